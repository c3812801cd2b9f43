/*
 * Builds the client's text widgets and keeps the values typed into them within their nodes' rules.
 * createXText makes the widget and attaches the callbacks: verifyText filters each edit before it
 * is shown, and validationCallback checks the whole value on leaving the field and colours the
 * marker beside it. The two are linked by newText, which an edit sets and a validation clears, so
 * an unchanged field is not checked again. The message window, current field and selection are
 * module-wide handles that the callbacks keep up to date.
 */
#include "Programs/quorlin/motif/xzttext.h"

#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/text_rules.h"
#include "Programs/quorlin/motif/x_errors.h"
#include "Programs/quorlin/motif/xztlabel.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/isvalid.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"

namespace {

constexpr int kBellVolume = 100;

Widget messageWindow = nullptr;
Widget currentSelection = nullptr;
Widget currentText = nullptr;
// One flag for all fields, not one per field: an edit in any of them sets it, and the next
// validation clears it.
int newText = 0;
int ignoreLength = 0;

// Whether each live entry field's value is in error. The node records have
// no such flag, and the state belongs to the field that shows it: a new field
// starts valid, so only a value found in error changes the core's count.
std::unordered_map<Widget, bool> fieldInError;

// Destroy callback of the editable fields. Without it the handles would go on naming a destroyed
// widget and the map would keep its entry.
void forgetField(Widget field, XtPointer, XtPointer) {
  fieldInError.erase(field);
  if (currentText == field) currentText = nullptr;
  if (currentSelection == field) currentSelection = nullptr;
}

int fieldKind(Widget field) {
  // Motif writes a value of pointer size here, so it is read into a pointer and narrowed
  // afterwards; an int variable would be overrun.
  XtPointer data = nullptr;
  XtVaGetValues(field, XmNuserData, &data, nullptr);
  return static_cast<int>(reinterpret_cast<intptr_t>(data));
}

EntryRules rulesOf(int kind, void *node) {
  EntryRules rules;
  if (kind == kStringField) {
    auto *string = static_cast<StringNode *>(node);
    rules.maxLength = string->maxLength;
    rules.validType = string->validType;
    rules.include = string->includeSet ? string->includeSet : "";
    rules.exclude = string->excludeSet ? string->excludeSet : "";
  } else {
    auto *number = static_cast<NumberNode *>(node);
    rules.maxLength = number->width;
    rules.validType = VALID_DIGITS;
    // The catalogue text chosen here lists the characters a number may hold besides digits; a node
    // with decimals gets a different text.
    rules.include =
        NLSTextString(number->decimals ? msg::GENDecimalChar_246 : msg::NLSFirstValue_1);
  }
  return rules;
}

// The node's value storage holds maxLength characters; a raised maximum
// needs room for it before the field accepts that many.
void growStringNode(StringNode *node, int maxLength) {
  // A smaller or equal maximum fits the storage already there, so only the limit changes.
  if (maxLength <= node->maxLength) {
    node->maxLength = maxLength;
    return;
  }
  // Each copy is made before the old text is freed, and maxLength is raised only after both have
  // grown. If memory runs out midway the old limit stays, so it never exceeds either buffer.
  for (char **text : {&node->value, &node->saved}) {
    char *grown = createString(maxLength, *text);
    if (!grown) return;
    Free(*text);
    *text = grown;
  }
  node->maxLength = maxLength;
}

// A default of one blank stands for an empty entry, as in the record: shown,
// it would end up inside the value typed next to it ("q1 ").
const char *initialString(const StringNode *node) {
  // A value already entered wins over the saved one, and both win over the default.
  for (const char *text : {node->value, node->saved})
    if (text && *text) return text;
  const char *given = node->defaultValue;
  return given && *given && std::strcmp(given, " ") != 0 ? given : "";
}

// The marker beside a field: the last label of its wrapper.
Widget markerOf(Widget field) {
  Widget wrapper = XtParent(field);
  // A scrolled text has Motif's scrolled window as its parent, so the wrapper is one level further
  // up.
  if (XmIsScrolledWindow(wrapper)) wrapper = XtParent(wrapper);
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(wrapper, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = count; i > 0; --i)
    if (XmIsLabel(children[i - 1])) return children[i - 1];
  return nullptr;
}

void markField(Widget field, bool inError) {
  // A valid field's marker is drawn in the background colour, which hides the "X" while it keeps
  // its place in the row.
  if (Widget marker = markerOf(field))
    XtVaSetValues(marker, XmNforeground, inError ? getErrorColor() : getBgColor(), nullptr);
  if (inError) {
    anotherValueInError();
  } else {
    anotherValueNotInError();
  }
}

// The marker is created before the caller adds the field, which puts it to the left in the
// horizontal row.
Widget makeWrapper(Widget parent, ArgList args, Cardinal argCount) {
  std::vector<Arg> all(args, args + argCount);
  Arg more[2];
  XtSetArg(more[0], XmNrowColumnType, XmWORK_AREA);
  XtSetArg(more[1], XmNorientation, XmHORIZONTAL);
  all.insert(all.end(), more, more + 2);
  Widget wrapper = XmCreateRowColumn(parent, const_cast<char *>(""), all.data(),
                                     static_cast<Cardinal>(all.size()));
  XtManageChild(wrapper);
  Widget marker = createXLabel(wrapper, "X", 0, kAlignCentre, nullptr, 0);
  XtVaSetValues(marker, XmNforeground, getBgColor(), nullptr);
  return wrapper;
}

}  // namespace

// Collects the resources first, creates the widget from them, and only then adds the callbacks, so
// the initial value does not pass through verifyText.
Widget createXText(Widget parent, const char *name, int scrolled, int isMessageWindow, int rows,
                   int columns, StringNode *stringNode, NumberNode *numberNode, ArgList args,
                   Cardinal argCount) {
  void *node = stringNode ? static_cast<void *>(stringNode) : static_cast<void *>(numberNode);
  std::vector<Arg> textArgs;
  auto add = [&textArgs](String resource, XtArgVal value) {
    Arg arg;
    XtSetArg(arg, resource, value);
    textArgs.push_back(arg);
  };
  Widget home = parent;
  bool editable = false;
  int length = 0;
  std::string initial;
  if (node) {
    // With a node, the wrapper is the direct child of parent, so the caller's args go to it and
    // not to the text.
    home = makeWrapper(parent, args, argCount);
  } else {
    textArgs.assign(args, args + argCount);
  }
  if (stringNode) {
    growStringNode(stringNode,
                   stringFieldMaxLength(stringNode->maxLength, stringNode->description));
    length = stringNode->maxLength;
    initial = initialString(stringNode);
    editable = stringNode->validType != 0;
    add(XmNuserData, kStringField);
  } else if (numberNode) {
    length = numberNode->width;
    initial = numberNode->valueText ? numberNode->valueText : "";
    editable = true;
    add(XmNuserData, kNumberField);
  }
  if (length > 0) add(XmNmaxLength, length);
  // The list holds only a pointer into initial, which must stay unchanged until the widget has
  // been created.
  if (node) add(XmNvalue, reinterpret_cast<XtArgVal>(initial.data()));
  if (rows > 1) add(XmNrows, rows);
  const bool multiLine = scrolled || rows > 1;
  add(XmNeditMode, multiLine ? XmMULTI_LINE_EDIT : XmSINGLE_LINE_EDIT);
  add(XmNwordWrap, multiLine ? True : False);
  const FieldColumns width = fieldColumns(columns, length);
  if (width.columns > 0) add(XmNcolumns, width.columns);
  add(XmNautoShowCursorPosition, True);
  add(XmNeditable, editable ? True : False);
  add(XmNcursorPositionVisible, editable ? True : False);

  const bool inScrolledWindow = scrolled || width.scrolled;
  const auto count = static_cast<Cardinal>(textArgs.size());
  Widget field = inScrolledWindow
                     ? XmCreateScrolledText(home, const_cast<char *>(name), textArgs.data(), count)
                     : XmCreateText(home, const_cast<char *>(name), textArgs.data(), count);
  if (editable) {
    // Without this, validationCallback below would return at once and a node whose stored value is
    // wrong would show no mark.
    newText = 1;
    XtAddCallback(field, XmNmodifyVerifyCallback, verifyText, node);
    XtAddCallback(field, XmNlosingFocusCallback, validationCallback, node);
    XtAddCallback(field, XmNdestroyCallback, forgetField, nullptr);
    // The entry must exist before the first validation, which leaves the marker and the core's
    // count alone for a field it does not find.
    fieldInError[field] = false;
    validationCallback(field, node, nullptr);
    XtAddEventHandler(field, ButtonPressMask, False, selectCallback, nullptr);
    currentText = field;
  }
  if (isMessageWindow) {
    if (messageWindow) {
      XErrorPrintf("Error: Window already exist.");
      // For a scrolled text the parent goes, so that no empty scrolled window is left behind.
      XtDestroyWidget(inScrolledWindow ? XtParent(field) : field);
      return messageWindow;
    }
    messageWindow = field;
  }
  XtAddCallback(field, XmNlosePrimaryCallback, loosePrimaryCallback, nullptr);
  XtAddCallback(field, XmNgainPrimaryCallback, gainPrimaryCallback, nullptr);
  XtManageChild(field);
  return field;
}

void verifyText(Widget field, XtPointer node, XtPointer verifyData) {
  auto *verify = static_cast<XmTextVerifyCallbackStruct *>(verifyData);
  // A pure deletion inserts nothing to filter, but it still changes the value and so calls for a
  // validation.
  if (!verify->text || !verify->text->ptr || verify->text->length <= 0) {
    newText = 1;
    return;
  }
  // What the edit replaces leaves the field first: overtyping a selection
  // in a full field is not adding to it.
  const auto replaced = verify->endPos - verify->startPos;
  // With 8 characters in the field and 3 of them selected, the filter is told 5, so a maximum of 8
  // leaves room for 3 new ones.
  const FilterResult result =
      filterInsertion(static_cast<int>(XmTextGetLastPosition(field) - replaced),
                      std::string(verify->text->ptr, static_cast<size_t>(verify->text->length)),
                      rulesOf(fieldKind(field), node), ignoreLength != 0);
  for (char c : result.rejected) {
    char *line = NLSText(msg::ZTKInvalidChar_517, c);
    XErrorPrintf(line);
    FRee(line);
  }
  // A refused edit leaves the text as it was, so it returns before newText is set.
  if (!result.accepted) {
    verify->doit = False;
    return;
  }
  if (result.bell) {
    Boolean bell = True;
    XtVaGetValues(field, XmNverifyBell, &bell, nullptr);
    if (bell) XBell(XtDisplay(field), kBellVolume);
  }
  // The kept characters are never more than were inserted.
  std::memcpy(verify->text->ptr, result.kept.data(), result.kept.size());
  // Motif inserts this many characters from the buffer: if only the digit of "a1b" is kept, the
  // length drops from 3 to 1.
  verify->text->length = static_cast<int>(result.kept.size());
  newText = 1;
}

void validationCallback(Widget field, XtPointer node, XtPointer) {
  if (!newText) return;
  const int kind = fieldKind(field);
  char *text = XmTextGetString(field);
  const int inRange = validateResultString(node, kind, text);
  XtFree(text);
  const bool valid = validateValidationFunctions(node, kind) == 1;
  newText = 0;
  // An out-of-range number is replaced by the node's own text. Setting it runs verifyText again,
  // and ignoreLength keeps the length check from refusing it.
  if (kind == kNumberField && !inRange) {
    ignoreLength = 1;
    XmTextSetString(field, static_cast<NumberNode *>(node)->valueText);
    ignoreLength = 0;
  }
  auto state = fieldInError.find(field);
  // Only a change of state goes on to markField. A field left twice with the same wrong value is
  // thus counted once, and it is taken off the count once when corrected.
  if (state == fieldInError.end() || state->second == !valid) return;
  state->second = !valid;
  markField(field, !valid);
}

void selectCallback(Widget field, XtPointer, XEvent *event, Boolean *) {
  if (event->type == ButtonPress && event->xbutton.button == Button1) currentText = field;
}

void gainPrimaryCallback(Widget field, XtPointer, XtPointer) { currentSelection = field; }

void loosePrimaryCallback(Widget, XtPointer, XtPointer) { currentSelection = nullptr; }

void clearErrorWindow() {
  if (messageWindow) XmTextSetString(messageWindow, const_cast<char *>(""));
}

// Only forgets the handles and destroys no widget. While messageWindow is set, createXText refuses
// another message window, so this has to run before a new one is made.
void setupTextHandles() {
  messageWindow = nullptr;
  currentSelection = nullptr;
  currentText = nullptr;
}

Widget getErrorWidgetHandle() { return messageWindow; }
Widget getCurrentSelectionHandle() { return currentSelection; }
Widget getCurrentTextHandle() { return currentText; }
void setCurrentTextHandle(Widget field) { currentText = field; }
void setCurrentSelectionHandle(Widget field) { currentSelection = field; }
void setNewText(int flag) { newText = flag; }
int getNewText() { return newText; }
void setIgnoreLastPosition(int flag) { ignoreLength = flag; }
int getIgnoreLastPosition() { return ignoreLength; }
