/*
 * Turns the nodes of the data model into the Motif forms of the main window and shows or hides the
 * buttons that end them. The form builders start with newWorkArea, which destroys the form before
 * it, add their widgets and manage the form last, so it is laid out once. Menu rows are chained
 * through previousWidget: a row hangs under the widget that the row before left there, and its
 * value starts right of titleSpacer. These handles are shared state that newWorkArea resets, so
 * the spacer has to be made after it and before the first row.
 */
#include "Programs/quorlin/motif/xztparsenodes.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/menu_builders.h"
#include "Programs/quorlin/motif/menu_handles.h"
#include "Programs/quorlin/motif/x_errors.h"
#include "Programs/quorlin/motif/xztbutton.h"
#include "Programs/quorlin/motif/xztdialogs.h"
#include "Programs/quorlin/motif/xztlabel.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/darray.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/privilege.h"

namespace {

// A menu longer than this is built behind the waiting dialog.
constexpr int kLongMenu = 100;
// The tool whose forms apply their values at once.
constexpr int kChztkprt = 2;
// A traps entry that the print-server forms show without its prompt or row.
constexpr const char *kTrapsLabel = "Print Server SNMP Traps";
// Stands in for the traps prompt, so the label still exists but shows no text.
constexpr const char *kBlankPrompt = "      ";
// Pixels between the spacer column and a row's first value, and between a
// blank label and the widget it precedes.
constexpr int kValueColumnOffset = 10;
// The offsets and spacings from here to kChildVerticalSpacing are in pixels. The two constants
// after those are counts that get multiplied by a character measure: with characters 8 pixels
// wide, 5 of them make an offset of 40 pixels.
constexpr int kButtonOffset = 5;
constexpr int kStaticOffset = 2;
constexpr int kFormVerticalSpacing = 5;
constexpr int kChildVerticalSpacing = 2;
constexpr int kFieldOffsetCharacters = 5;
constexpr int kFormWidthMargin = 8;
// The kinds of error node shown as a question.
constexpr int kQuestion = 3;
constexpr int kYesNoQuestion = 4;

// Seconds that xParseMenu sleeps once the waiting dialog is up.
unsigned longMenuPause = 2;
Widget workArea = nullptr;
Widget previousWidget = nullptr;
Widget titleSpacer = nullptr;
int formWidth = 0;
// Non-zero while pushSubMenuCallback is at work, so that a nested press is ignored.
unsigned char pushDownGuard = 0;

// The small fixed-size argument lists of the builders.
class Args {
 public:
  // Pointers and numbers need different casts to fit XtArgVal, so the branch is chosen at compile
  // time. Only the pointer itself is stored: what it points at must stay valid until the list has
  // been used.
  template <typename Value>
  Args &add(const char *name, Value value) {
    Arg arg;
    if constexpr (std::is_pointer_v<Value>) {
      XtSetArg(arg, const_cast<char *>(name), reinterpret_cast<XtArgVal>(value));
    } else {
      XtSetArg(arg, const_cast<char *>(name), static_cast<XtArgVal>(value));
    }
    args_.push_back(arg);
    return *this;
  }
  // The pointer is good only until the next add, which may move the vector's storage. Finish the
  // list first, then pass list and count together.
  ArgList list() { return args_.data(); }
  Cardinal count() const { return static_cast<Cardinal>(args_.size()); }

 private:
  std::vector<Arg> args_;
};

XtPointer asData(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

// Replaces the caller's pointer by the translated text, which is why the builders pass the address
// of the node's own field.
void translate(char **text) { *text = NLSTranslate(*text, 1); }

bool isSet(const char *text) { return text && *text; }

// Attached at the top under the previous widget.
Args underPrevious() {
  Args args;
  // With no previous widget the new one hangs from the top of the form.
  if (previousWidget) {
    args.add(XmNtopAttachment, XmATTACH_WIDGET).add(XmNtopWidget, previousWidget);
  } else {
    args.add(XmNtopAttachment, XmATTACH_FORM);
  }
  return args;
}

// The row's prompt at the form's left.
Widget MenuTitle(Widget form, const char *text) {
  const char *shown = std::string(text ? text : "") == kTrapsLabel ? kBlankPrompt : text;
  Args args = underPrevious();
  args.add(XmNleftAttachment, XmATTACH_FORM);
  return createXLabel(form, shown, 0, kAlignBeginning, args.list(), args.count());
}

// The first value of a row, in the value column.
Args inValueColumn() {
  Args args = underPrevious();
  // Attaching to the spacer, not to the row's own prompt, lines up the values of all rows however
  // long their prompts are.
  args.add(XmNleftAttachment, XmATTACH_WIDGET)
      .add(XmNleftWidget, titleSpacer)
      .add(XmNleftOffset, kValueColumnOffset);
  return args;
}

Args rightOf(Widget left, int offset) {
  Args args = underPrevious();
  args.add(XmNleftAttachment, XmATTACH_WIDGET).add(XmNleftWidget, left).add(XmNleftOffset, offset);
  return args;
}

// A field sits in wrappers: the one directly under the form is the row.
Widget outermostUnder(Widget form, Widget widget) {
  while (widget && XtParent(widget) != form) widget = XtParent(widget);
  return widget;
}

// A blank label, then "..." opening child.
void pushDownRow(Widget form, const char *prompt, NodePtr *child) {
  MenuTitle(form, prompt);
  Args blankArgs = inValueColumn();
  Widget blank = createXLabel(form, " ", 0, kAlignBeginning, blankArgs.list(), blankArgs.count());
  Args buttonArgs = rightOf(blank, kButtonOffset);
  // The button, not the blank label, is what the next row hangs under. The child node travels as
  // the callback's data, so it must outlive the form.
  previousWidget = createXButton(form, "", "...", nullptr, buttonArgs.list(), buttonArgs.count(),
                                 pushSubMenuCallback, child);
}

void xMenu(Widget form, NodePtr *child) {
  pushDownRow(form, static_cast<MenuNode *>(child->record)->prompt, child);
}

// false: the traps entry, which has no row.
bool xFunction(Widget form, NodePtr *child) {
  auto *function = static_cast<FunctionNode *>(child->record);
  // Tested before any widget is made, so the skipped entry leaves no gap and previousWidget stays
  // as it was.
  if (std::string(function->label ? function->label : "") == kTrapsLabel) return false;
  pushDownRow(form, function->label, child);
  return true;
}

void buildMenuList(Widget form, ListNode *list) {
  MenuTitle(form, list->label);
  Args args = inValueColumn();
  previousWidget = outermostUnder(form, buildOptionMenu(form, list, args.list(), args.count()));
}

void buildMenuString(Widget form, StringNode *node) {
  MenuTitle(form, node->description);
  Args args = inValueColumn();
  // createXText takes a string node or a number node; the one that doesn't apply is null, as
  // buildMenuNumber does the other way round.
  Widget field = createXText(form, "text", 0, 0, 0, 0, node, nullptr, args.list(), args.count());
  previousWidget = outermostUnder(form, field);
}

std::string rangePrompt(const NumberNode *node) {
  char text[1024];
  // A description "Copies" with the limits 1 and 99 gives "Copies (1 - 99)". A missing description
  // leaves just the range, and text beyond 1023 characters is cut off.
  snprintf(text, sizeof text, "%s (%d - %d)", node->description ? node->description : "",
           node->minimum, node->maximum);
  return text;
}

void buildMenuNumber(Widget form, NumberNode *node) {
  MenuTitle(form, rangePrompt(node).c_str());
  Args args = inValueColumn();
  Widget field = createXText(form, "text", 0, 0, 0, 0, nullptr, node, args.list(), args.count());
  previousWidget = outermostUnder(form, field);
}

void buildMenuStatic(Widget form, StaticNode *node) {
  MenuTitle(form, node->label);
  Args blankArgs = inValueColumn();
  Widget blank = createXLabel(form, " ", 0, kAlignBeginning, blankArgs.list(), blankArgs.count());
  Args valueArgs = rightOf(blank, kStaticOffset);
  previousWidget =
      createXLabel(form, node->value, 0, kAlignBeginning, valueArgs.list(), valueArgs.count());
}

// Builds child's row; false when the child's type has none.
bool buildRow(Widget form, NodePtr *child) {
  switch (child->type) {
    case NODE_MENU:
      xMenu(form, child);
      return true;
    case NODE_FUNCTION:
      return xFunction(form, child);
    case NODE_LIST:
    // Both kinds of list keep a ListNode as their record, so one builder serves them.
    case NODE_EXISTING_LIST:
      buildMenuList(form, static_cast<ListNode *>(child->record));
      return true;
    case NODE_STRING:
      buildMenuString(form, static_cast<StringNode *>(child->record));
      return true;
    case NODE_NUMBER:
      buildMenuNumber(form, static_cast<NumberNode *>(child->record));
      return true;
    case NODE_STATIC:
      buildMenuStatic(form, static_cast<StaticNode *>(child->record));
      return true;
    default:
      return false;
  }
}

// Function and static rows are left out: a form made only of those has nothing to accept, so
// xParseMenu shows no action button for it.
bool takesValues(int type) {
  return type == NODE_MENU || type == NODE_LIST || type == NODE_EXISTING_LIST ||
         type == NODE_STRING || type == NODE_NUMBER;
}

// What ends a form with values: Apply in chztkprt, Accept while creating or
// inside a sub-menu, Done at the top of a change.
void showFormAction() {
  // The order of the tests matters: chztkprt gets Apply whether or not a change or a sub-menu is
  // open. For other programs, Done needs both a change under way and no open sub-menu.
  if (getCurrentlyExecuting() == kChztkprt) {
    showSetEntries();
  } else if (!getInChange() || inMenu()) {
    showAccept();
  } else {
    showDone();
  }
}

Widget makeTitleSpacer(Widget form) {
  // The column is as wide as the wider of title and prompt. With 20 columns of 8 pixels the spacer
  // is 160 wide, and values start at 160 + 10 = 170. The width is kept to at least 1 because X
  // refuses windows of width 0, and XmNrecomputeSize is False so that the empty label doesn't
  // shrink it.
  const int columns = std::max(getTitleWidth(), getPromptWidth());
  Args args;
  args.add(XmNtopAttachment, XmATTACH_FORM)
      .add(XmNleftAttachment, XmATTACH_FORM)
      .add(XmNheight, 1)
      .add(XmNwidth, std::max(1, columns * getCharacterWidth()))
      .add(XmNrecomputeSize, False);
  return XtCreateManagedWidget("", xmLabelWidgetClass, form, args.list(), args.count());
}

// A mapped, sensitive button; without one, only the menu ids.
void showButton(Widget button) {
  if (!button) return;
  // The button is unmapped and mapped again but stays managed, so its parent keeps its place and
  // the other buttons don't move.
  XtSetMappedWhenManaged(button, True);
  setSensitive(button);
}

void hideButton(Widget button) {
  if (!button) return;
  XtSetMappedWhenManaged(button, False);
  setInsensitive(button);
}

void sensitiveIds(std::initializer_list<int> ids, bool sensitive) {
  for (int id : ids) sensitive ? setMenuBarIDSensitive(id) : setMenuBarIDInsensitive(id);
}

// The list table's forms: one band of the fraction base per item.
Widget tableColumn(Widget rows, int bands) {
  Args args;
  args.add(XmNshadowThickness, 0)
      .add(XmNhorizontalSpacing, 0)
      .add(XmNverticalSpacing, kChildVerticalSpacing)
      .add(XmNfractionBase, bands);
  return XtCreateWidget("", xmFormWidgetClass, rows, args.list(), args.count());
}

void tableButton(Widget column, ListNode *list, int i, const char *label, bool plain, bool usable) {
  Args args;
  args.add(XmNleftAttachment, XmATTACH_FORM)
      .add(XmNrightAttachment, XmATTACH_FORM)
      .add(XmNtopAttachment, XmATTACH_POSITION)
      .add(XmNtopPosition, i)
      .add(XmNbottomAttachment, XmATTACH_POSITION)
      .add(XmNbottomPosition, i + 1)
      .add(XmNuserData, asData(i));
  if (plain) args.add(XmNshadowThickness, 0).add(XmNalignment, XmALIGNMENT_BEGINNING);
  Widget button = createXButton(column, "", label && *label ? label : " ", nullptr, args.list(),
                                args.count(), listCallback, list);
  // Added after the button has been given listCallback, since Xt runs a widget's callbacks in the
  // order they were added. A press on a table button thus also acts as Accept.
  XtAddCallback(button, XmNactivateCallback, menuCallback, asData(kMenuAccept));
  XtSetSensitive(button, usable ? True : False);
}

// The common start of the one-field forms.
Widget oneFieldForm(char **title) {
  translate(title);
  setTitleBarText(*title);
  return newWorkArea(1, nullptr, 0);
}

// Give besidePrompt the same top offset, so that the prompt and its field stand on one line.
Widget fieldPrompt(Widget form, const char *text, int topOffset) {
  Args args;
  args.add(XmNtopAttachment, XmATTACH_FORM)
      .add(XmNtopOffset, topOffset)
      .add(XmNleftAttachment, XmATTACH_FORM);
  return createXLabel(form, text, 0, kAlignBeginning, args.list(), args.count());
}

Args besidePrompt(Widget prompt, int topOffset) {
  Args args;
  args.add(XmNtopAttachment, XmATTACH_FORM)
      .add(XmNtopOffset, topOffset)
      .add(XmNleftAttachment, XmATTACH_WIDGET)
      .add(XmNleftWidget, prompt)
      .add(XmNleftOffset, kFieldOffsetCharacters * getCharacterWidth());
  return args;
}

}  // namespace

Widget newWorkArea(int isForm, ArgList args, Cardinal argCount) {
  // The old form goes with its children, so the handles that pointed into it are cleared before
  // anything new is built. Widget pointers from an earlier form must not be used after this call.
  if (workArea) XtDestroyWidget(workArea);
  workArea = nullptr;
  previousWidget = nullptr;
  titleSpacer = nullptr;
  setCurrentTextHandle(nullptr);
  setCurrentSelectionHandle(nullptr);
  // The arguments are copied so that more can be added without touching the caller's array. A null
  // array is fine with a count of 0.
  std::vector<Arg> all(args, args + argCount);
  Arg arg;
  XtSetArg(arg, XmNshadowThickness, 0);
  all.push_back(arg);
  WidgetClass kind = xmRowColumnWidgetClass;
  if (isForm) {
    kind = xmFormWidgetClass;
    XtSetArg(arg, XmNhorizontalSpacing, 0);
    all.push_back(arg);
    XtSetArg(arg, XmNverticalSpacing, kFormVerticalSpacing);
    all.push_back(arg);
  }
  // Returned unmanaged: the caller adds the children and then manages it, which spares a new
  // layout for each child.
  workArea = XtCreateWidget("workArea", kind, getScrolledWindowHandle(), all.data(),
                            static_cast<Cardinal>(all.size()));
  XtAddCallback(
      workArea, XmNdestroyCallback,
      [](Widget destroyed, XtPointer, XtPointer) {
        // The handle is cleared only if it still names the widget being destroyed. Xt may finish a
        // destruction later, when workArea already holds the next form, and that handle must
        // survive.
        if (destroyed == workArea) workArea = nullptr;
      },
      nullptr);
  return workArea;
}

// Changes the handle without destroying the widget held before; the next newWorkArea destroys the
// one given here.
void setWorkAreaHandle(Widget widget) { workArea = widget; }
Widget getWorkAreaHandle() { return workArea; }
void setPreviousWidgetHandle(Widget widget) { previousWidget = widget; }
Widget getPreviousWidgetHandle() { return previousWidget; }

void setFormWidth() {
  // All terms are in characters until the last factor. A label width of 30, a prompt width of 20,
  // a title width of 12 and 8 pixels per character give (30 + 20 + 8) x 8 = 464 pixels.
  formWidth = (getLabelWidth() + std::max(getPromptWidth(), getTitleWidth()) + kFormWidthMargin) *
              getCharacterWidth();
}
int getFormWidth() { return formWidth; }

Widget createFormChild(Widget parent, XtPointer userData) {
  Args args;
  if (userData) args.add(XmNuserData, userData);
  // Without a computed width the form sizes itself, so setFormWidth has to run earlier for the
  // fixed width to apply.
  if (getRealName() != 0 && formWidth > 0) args.add(XmNwidth, formWidth);
  // A base of 100 lets children be placed in percent of the form's width and height.
  args.add(XmNfractionBase, 100)
      .add(XmNshadowThickness, 0)
      .add(XmNhorizontalSpacing, 0)
      .add(XmNverticalSpacing, kChildVerticalSpacing)
      .add(XmNallowOverlap, False);
  return XtCreateManagedWidget("", xmFormWidgetClass, parent, args.list(), args.count());
}

// Handles what is already pending and returns without waiting for more. Callbacks can run from
// inside this call, so a caller must be ready for them.
void flushXEvents() {
  XtAppContext context = getAppContext();
  if (!context) return;
  while (XtAppPending(context)) XtAppProcessEvent(context, XtIMAll);
}

void pushSubMenuCallback(Widget widget, XtPointer childNode, XtPointer) {
  // A value in error keeps the user on the present form until it is put right. The guard covers
  // events that are handled while menuCallback is still running: a second press then can't push
  // another menu.
  if (pushDownGuard || getValueInError()) return;
  pushDownGuard = 1;
  // The child is pushed before the accept is reported, so that menuCallback finds it on top of the
  // stack.
  pushMenuStack(static_cast<NodePtr *>(childNode));
  menuCallback(widget, asData(kMenuAccept), nullptr);
  pushDownGuard = 0;
}

void xParseMenu(MenuNode *menu, int) {
  // The widths have to be found first: setFormWidth and makeTitleSpacer both work from them.
  findMenuWidths(menu);
  setFormWidth();
  translate(&menu->title);
  setTitleBarText(menu->title);
  // A menu of 100 entries is built directly; one of 101 gets the waiting dialog.
  const bool longMenu = menu->count > kLongMenu;
  if (longMenu) {
    displayXWaiting();
    sleep(longMenuPause);
  }
  Widget form = newWorkArea(1, nullptr, 0);
  titleSpacer = makeTitleSpacer(form);
  // The first row hangs under the spacer, which is 1 pixel high and sits at the top of the form.
  previousWidget = titleSpacer;
  bool withValues = false;
  for (int i = 0; i < menu->count; ++i) {
    NodePtr *child = &menu->children[i];
    // Entries without a row are passed over before their type is looked at, so they can't bring up
    // an action button.
    if (!buildRow(form, child)) continue;
    // Stays true from the first row that takes a value, so the action is also shown again for each
    // row built after it.
    withValues = withValues || takesValues(child->type);
    if (withValues) showFormAction();
    // Keeps the waiting dialog drawn while the many rows are built.
    if (longMenu) flushXEvents();
  }
  if (longMenu) clearXWaiting();
  XtManageChild(form);
}

void xSCList(ListNode *list, int) {
  translate(&list->label);
  setTitleBarText(list->label);
  Args rowArgs;
  rowArgs.add(XmNorientation, XmHORIZONTAL).add(XmNpacking, XmPACK_TIGHT);
  Widget rows = newWorkArea(0, rowArgs.list(), rowArgs.count());
  // Motif refuses a fraction base of 0.
  const int bands = std::max(list->count, 1);
  Widget columns[3] = {tableColumn(rows, bands), tableColumn(rows, bands),
                       tableColumn(rows, bands)};
  const bool privileged = isPrivilidged() != 0;
  for (int i = 0; i < list->count; ++i) {
    ListStruct &item = list->items[i];
    if (!isSet(item.label)) continue;
    translate(&item.label);
    translate(&item.description);
    // An item without a printer code is shown but can't be pressed, unless the user is privileged.
    const bool usable = isSet(item.printer_code) || privileged;
    tableButton(columns[0], list, i, " ", false, usable);
    tableButton(columns[1], list, i, item.label, true, usable);
    tableButton(columns[2], list, i, item.description, true, usable);
  }
  XtManageChildren(columns, 3);
  XtManageChild(rows);
}

void xString(StringNode *node, int) {
  Widget form = oneFieldForm(&node->title);
  translate(&node->description);
  // The offset is in text baselines: with a baseline of 12 pixels the field starts 60 pixels down.
  const int top = kFieldOffsetCharacters * getTextBaseline();
  Widget prompt = fieldPrompt(form, node->description, top);
  Args args = besidePrompt(prompt, top);
  // The node's maxLength is passed on here, while the string rows of a menu pass 0.
  createXText(form, "text", 0, 0, 0, node->maxLength, node, nullptr, args.list(), args.count());
  XtManageChild(form);
}

void xNumber(NumberNode *node, int) {
  Widget form = oneFieldForm(&node->title);
  translate(&node->description);
  const int top = kFieldOffsetCharacters * getTextBaseline();
  Widget prompt = fieldPrompt(form, rangePrompt(node).c_str(), top);
  Args args = besidePrompt(prompt, top);
  createXText(form, "text", 0, 0, 0, 0, nullptr, node, args.list(), args.count());
  XtManageChild(form);
}

void xStatic(StaticNode *node, int) {
  translate(&node->label);
  translate(&node->value);
  Widget form = newWorkArea(1, nullptr, 0);
  // The label "State" and the value "Ready" become one text with five spaces between them; an
  // empty value adds neither spaces nor text.
  std::string text = node->label ? node->label : "";
  if (isSet(node->value)) text += std::string("     ") + node->value;
  Args args;
  args.add(XmNtopAttachment, XmATTACH_FORM)
      .add(XmNbottomAttachment, XmATTACH_FORM)
      .add(XmNleftAttachment, XmATTACH_FORM)
      .add(XmNtopOffset, kFieldOffsetCharacters * getCharacterHeight());
  createXLabel(form, text.c_str(), 0, kAlignBeginning, args.list(), args.count());
  setTitleBarText(" ");
  XtManageChild(form);
}

void xError(ErrorNode *error, int) {
  // Done before the kind is looked at, so the dialogs get the translated text in the node itself.
  // A kind not listed below shows nothing.
  translate(&error->text);
  switch (error->kind) {
    case NLSErrorType:
      xShowFatalError(error);
      break;
    case kQuestion:
    case kYesNoQuestion:
      xShowQuestion(error);
      break;
    case NLSInformationType:
      XErrorPrintf(error->text ? error->text : "");
      break;
    default:
      break;
  }
}

void xQueueError(NodePtr *node) {
  const auto *lines = static_cast<const darray *>(node->record);
  if (!lines) return;
  for (int i = 0; i < lines->count; ++i) XErrorPrintf(lines->items[i]);
}

void xShowAccept() {
  if (Widget accept = getAcceptHandle()) XtSetMappedWhenManaged(accept, True);
  // The button is mapped even while a value is in error, but it and the menu entry aren't made
  // sensitive: the user sees Accept and can't press it yet.
  if (getValueInError()) return;
  setMenuBarIDSensitive(kMenuAccept);
  setSensitive(getAcceptHandle());
}

void xHideAccept() {
  hideButton(getAcceptHandle());
  setMenuBarIDInsensitive(kMenuAccept);
}

void xShowSetEntries() {
  // With no such button the menu entry is left alone too, unlike Accept, whose menu entry is
  // switched even if the button doesn't exist.
  if (!getSetEntriesHandle()) return;
  showButton(getSetEntriesHandle());
  setMenuBarIDSensitive(kMenuApply);
}

void xHideSetEntries() {
  if (!getSetEntriesHandle()) return;
  hideButton(getSetEntriesHandle());
  setMenuBarIDInsensitive(kMenuApply);
}

void xShowDone() { showButton(getDoneHandle()); }
void xHideDone() { hideButton(getDoneHandle()); }

void xShowCancel() {
  if (!getCancelHandle()) return;
  showButton(getCancelHandle());
  sensitiveIds({kMenuCancel, kMenuReturnToMain}, true);
}

void xHideCancel() {
  if (!getCancelHandle()) return;
  hideButton(getCancelHandle());
  sensitiveIds({kMenuCancel, kMenuReturnToMain}, false);
}

void xShowNextAndPrevious() {
  setSensitive(getNextHandle());
  setSensitive(getPreviousHandle());
  if (Widget previous = getPreviousHandle()) XtSetMappedWhenManaged(previous, True);
  if (Widget next = getNextHandle()) XtSetMappedWhenManaged(next, True);
}

void xHideNextAndPrevious() {
  hideButton(getPreviousHandle());
  hideButton(getNextHandle());
}

// Changes only whether Accept can be used, not whether it is mapped. Unlike xShowAccept it doesn't
// ask about a value in error, so the caller has to know that the values are in order.
void xSetAcceptSensitive() {
  setMenuBarIDSensitive(kMenuAccept);
  setSensitive(getAcceptHandle());
}

void xSetAcceptInSensitive() {
  setMenuBarIDInsensitive(kMenuAccept);
  setInsensitive(getAcceptHandle());
}

// These four leave the mapping alone, so a button can be greyed at one end of a sequence and still
// be seen; xHideNextAndPrevious is what removes both from view.
void setNextSensitive() { setSensitive(getNextHandle()); }
void setNextInsensitive() { setInsensitive(getNextHandle()); }
void setPreviousSensitive() { setSensitive(getPreviousHandle()); }
void setPreviousInsensitive() { setInsensitive(getPreviousHandle()); }

#ifdef QUORLIN_TEST_SEAMS
// Lets tests build a long menu without the two seconds of sleep, by setting 0.
void setLongMenuPause(unsigned seconds) { longMenuPause = seconds; }
#endif
