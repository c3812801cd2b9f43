// The form builder on the main window's private X server, under the
// client's own name and under a tool name: menu forms over hand-built
// trees, the action shown after their rows, list tables, one-field forms,
// static texts, error nodes and their dialogs, the action-bar buttons.
#include <gtest/gtest.h>

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/tests/forms_fixture.h"
#include "Programs/quorlin/motif/tests/main_window_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztdialogs.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "datamodel/darray.h"
#include "datamodel/nodes.h"
#include "datamodel/privilege.h"
#include "tests/support/in_child.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_client.h"

namespace {

using forms::children;
using forms::texts;

// Copies the message window's text and releases the widget's allocated string. Tests compare it as
// a whole, which works because SetUp empties the window.
std::string messages() {
  char *text = XmTextGetString(getErrorWidgetHandle());
  std::string kept = text ? text : "";
  XtFree(text);
  return kept;
}

std::string titleLine() { return forms::labelOf(getTitleBarHandle()); }

// Keeps the trees a test builds through menu and list and frees them at the end, so test bodies
// can leave early on a failed assertion without leaking them. Error nodes are not tracked here and
// are freed by the tests themselves.
class Forms : public forms::FormTest {
 protected:
  void TearDown() override {
    // Widgets go first and nodes second, because callbacks and rows of the work area may still
    // point into the trees.
    FormTest::TearDown();
    for (MenuNode *menu : menus_) forms::freeMenu(menu);
    for (ListNode *list : lists_) freeListNode(list);
  }
  MenuNode *menu(const char *title, const std::vector<std::string> &kinds) {
    menus_.push_back(forms::menu(title, kinds));
    return menus_.back();
  }
  ListNode *list(const char *title, int count) {
    lists_.push_back(forms::list(title, count));
    return lists_.back();
  }
  // The rows' widgets of the current menu form, the title spacer left out.
  static std::vector<Widget> rows() {
    std::vector<Widget> all = children(getWorkAreaHandle());
    // The spacer is the first managed child. An absent work area gives an empty vector, which the
    // check keeps from being erased from.
    if (!all.empty()) all.erase(all.begin());
    return all;
  }

  std::vector<MenuNode *> menus_;
  std::vector<ListNode *> lists_;
};

// The waiting dialog as a timer run inside the build sees it.
bool waitingSeenDuringBuild(MenuNode *menu) {
  // Static because the timer lambda cannot capture. It is cleared on each call so that an earlier
  // case's result does not carry over.
  static bool seen;
  seen = false;
  // The zero-delay timer tells the two kinds of build apart. If the build handles events, it fires
  // inside and finds the dialog's handle set. Otherwise it first fires in the pump after the
  // build, when the handle is null, and seen stays false.
  XtAppAddTimeOut(
      app_context, 0, [](XtPointer, XtIntervalId *) { seen = getXWaitingHandle() != nullptr; },
      nullptr);
  xParseMenu(menu, 0);
  forms::pump();
  return seen;
}

TEST_F(Forms, LongMenusBuildBehindTheWaitingDialog) {
  // The two cases sit on either side of the limit: 100 rows build without the dialog, and the
  // 101st row brings it up.
  struct Case {
    const char *label;
    int children;
    bool waiting;
  } cases[] = {{"100 rows", 100, false}, {"101 rows", 101, true}};
  for (const Case &c : cases) {
    MenuNode *long_menu = menu("Long", std::vector<std::string>(c.children, "t"));
    EXPECT_EQ(waitingSeenDuringBuild(long_menu), c.waiting) << c.label;
    // Whichever way the form was built, no waiting dialog may be left once the pump returns.
    EXPECT_EQ(getXWaitingHandle(), nullptr) << c.label;
    EXPECT_TRUE(forms::dialogs("WorkingD").empty()) << c.label;
    // A static row is its prompt, a blank and the value.
    EXPECT_EQ(rows().size(), static_cast<size_t>(3 * c.children)) << c.label;
    EXPECT_EQ(titleLine(), "Long") << c.label;
  }
}

TEST_F(Forms, TheActionAfterTheRows) {
  if (forms::ownName()) GTEST_SKIP() << "no action bar under the client's own name";
  // Each case sets the engine's state and names the one button expected, if there is one. Rows
  // without input give no button. With an input row, executing 2 gives Apply. Executing 1 gives
  // Accept while creating; while changing, it gives Done at the top and Accept once a sub-menu is
  // on the stack.
  struct Case {
    const char *label;
    std::vector<std::string> kinds;
    int executing;
    int inChange;
    bool subMenuOpen;
    bool accept, apply, done;
  } cases[] = {
      {"static and function rows only", {"t", "f", "t"}, 0, 0, false, false, false, false},
      {"chztkprt, one string row", {"s"}, 2, 0, false, false, true, false},
      {"creating tool", {"t", "s"}, 1, 0, false, true, false, false},
      {"changing tool at the top", {"n", "t"}, 1, 1, false, false, false, true},
      {"changing tool in a sub-menu", {"l"}, 1, 1, true, true, false, false},
  };
  for (const Case &c : cases) {
    // The previous case's button would otherwise still be showing and would count against this
    // one.
    forms::resetForms();
    setCurrentlyExecuting(c.executing);
    setInChange(c.inChange);
    MenuNode *sub = menu("Open", {"t"});
    NodePtr open = {const_cast<char *>("open"), NODE_MENU, sub};
    // This has to precede the build, because the choice between Done and Accept depends on whether
    // a menu is open at that moment.
    if (c.subMenuOpen) pushMenuStack(&open);
    xParseMenu(menu("Form", c.kinds), 0);
    forms::pump();
    EXPECT_EQ(forms::shown(getAcceptHandle()), c.accept) << c.label;
    EXPECT_EQ(forms::shown(getSetEntriesHandle()), c.apply) << c.label;
    EXPECT_EQ(forms::shown(getDoneHandle()), c.done) << c.label;
    // The stack holds the address of the local node open, so it is emptied before that node goes
    // out of scope at the end of the iteration.
    initFormStacks();
  }
}

TEST_F(Forms, RowTextsAndTheTrapsEntry) {
  // The four kinds are chosen so that a row can vanish, be blanked or appear in full. Only labels
  // are read back, so the input fields of the number and string rows do not show up in the
  // expected texts.
  MenuNode *form = menu("Print server", {"n", "s", "f", "m"});
  // The traps entry: as a prompt six blanks, as a function no row.
  StringNode *traps = static_cast<StringNode *>(form->children[1].record);
  // The string row keeps its place and its field; only its prompt is replaced by blanks. The
  // function row with the same text adds nothing at all.
  replaceString(&traps->description, "Print Server SNMP Traps");
  auto *function = static_cast<FunctionNode *>(form->children[2].record);
  replaceString(&function->label, "Print Server SNMP Traps");
  xParseMenu(form, 0);
  std::vector<std::string> shown = texts(getWorkAreaHandle());
  // Spacer; number prompt; string prompt; the sub-menu's prompt, " ", "...".
  const std::vector<std::string> expected = {"",   "Copies (1 - 99)", "      ", "Sub menu", " ",
                                             "..."};
  EXPECT_EQ(shown, expected);
}

TEST_F(Forms, ValuesStartInOneColumn) {
  xParseMenu(menu("Form", {"s", "t", "m"}), 0);
  forms::pump();
  std::vector<Widget> all = children(getWorkAreaHandle());
  Widget spacer = all.front();
  // Every row's first value is attached to the spacer, 10 pixels right.
  int attached = 0;
  // Counts the widgets whose left side hangs on the spacer. The form has three rows of different
  // kinds, so exactly three are expected; a row aligned to its own prompt instead would lower the
  // count.
  for (Widget child : all) {
    Widget left = nullptr;
    int offset = 0;
    XtVaGetValues(child, XmNleftWidget, &left, XmNleftOffset, &offset, nullptr);
    if (left == spacer) {
      EXPECT_EQ(offset, 10);
      ++attached;
    }
  }
  EXPECT_EQ(attached, 3);
  Dimension height = 0;
  XtVaGetValues(spacer, XmNheight, &height, nullptr);
  // The spacer exists for alignment and takes up a single pixel of height.
  EXPECT_EQ(height, 1);
}

TEST_F(Forms, SubMenuButtonPushesAndAccepts) {
  MenuNode *form = menu("Top", {"m"});
  xParseMenu(form, 0);
  // The last widget of the sub-menu row is its "..." button.
  Widget more = rows().back();
  ASSERT_EQ(forms::labelOf(more), "...");
  // The same button is activated twice. With a value in error nothing is pushed and the title
  // stays "Top". After the count is cleared, the press pushes the sub-menu and accepts it, so the
  // title becomes "Sub" and inMenu reports 1.
  anotherValueInError();
  XtCallCallbacks(more, XmNactivateCallback, nullptr);
  EXPECT_EQ(titleLine(), "Top") << "a value in error blocks the push-down";
  EXPECT_EQ(inMenu(), 0);
  clearValueInError();
  XtCallCallbacks(more, XmNactivateCallback, nullptr);
  EXPECT_EQ(titleLine(), "Sub");
  EXPECT_EQ(inMenu(), 1);
}

TEST_F(Forms, ListTableBands) {
  // The middle item has an empty label on purpose. It gets no button in any of the three columns,
  // yet its band stays reserved, so the items around it keep their own positions.
  ListNode *choices = list("Queues", 3);
  addListItem(choices, 0, "lp0", "first", "a", "", "");
  addListItem(choices, 1, "", "unlabelled", "b", "", "");
  addListItem(choices, 2, "lp2", "third", "c", "code", "");
  xSCList(choices, 0);
  forms::pump();
  EXPECT_EQ(titleLine(), "Queues");
  std::vector<Widget> columns = children(getWorkAreaHandle());
  ASSERT_EQ(columns.size(), 3u);
  const std::vector<std::vector<std::string>> labels = {
      {" ", " "}, {"lp0", "lp2"}, {"first", "third"}};
  for (size_t column = 0; column < 3; ++column) {
    int base = 0;
    XtVaGetValues(columns[column], XmNfractionBase, &base, nullptr);
    // The fraction base equals the number of items, including the unlabelled one, so each item has
    // a band one unit high.
    EXPECT_EQ(base, 3);
    EXPECT_EQ(texts(columns[column]), labels[column]) << "column " << column;
    std::vector<int> bands;
    // A button's top position and its user data both hold the item's index. With item 1 left out,
    // the bands are 0 to 1 and 2 to 3, which makes the collected tops 0 and 2.
    for (Widget button : children(columns[column])) {
      int top = -1, bottom = -1;
      XtPointer data = nullptr;
      XtVaGetValues(button, XmNtopPosition, &top, XmNbottomPosition, &bottom, XmNuserData, &data,
                    nullptr);
      EXPECT_EQ(bottom, top + 1);
      EXPECT_EQ(reinterpret_cast<intptr_t>(data), top);
      bands.push_back(top);
    }
    EXPECT_EQ(bands, (std::vector<int>{0, 2})) << "column " << column;
  }
  // The tests run as root, who may use an item without printer code too.
  ASSERT_EQ(isPrivilidged(), 1);
  for (Widget column : columns) {
    for (Widget button : children(column)) EXPECT_TRUE(XtIsSensitive(button));
  }
  // A choice stores its index and accepts.
  XtCallCallbacks(children(columns[1]).back(), XmNactivateCallback, nullptr);
  // The button pressed is the second child of its column but belongs to item 2. Storing the
  // child's position would give 1, so this tells the two apart.
  EXPECT_EQ(choices->current, 2);
}

TEST_F(Forms, EmptyListRenders) {
  // A list without items still produces the three columns, each empty.
  xSCList(list("No queues", 0), 0);
  forms::pump();
  std::vector<Widget> columns = children(getWorkAreaHandle());
  ASSERT_EQ(columns.size(), 3u);
  for (Widget column : columns) {
    int base = 0;
    XtVaGetValues(column, XmNfractionBase, &base, nullptr);
    // A form's fraction base must not be zero, so with no items it is 1 and not the item count.
    EXPECT_EQ(base, 1);
    EXPECT_TRUE(children(column).empty());
  }
}

TEST_F(Forms, OneFieldFormsAndStaticText) {
  // The holder is not shown itself. It owns the three nodes, which are passed to the one-field
  // builders directly and freed with the menu in TearDown.
  MenuNode *holder = menu("Holder", {"s", "n", "t"});
  auto *name = static_cast<StringNode *>(holder->children[0].record);
  xString(name, 0);
  EXPECT_EQ(titleLine(), "T");
  std::vector<Widget> all = children(getWorkAreaHandle());
  // The two children are the prompt's label and the field's side of the row.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(forms::labelOf(all[0]), "Name");
  // The wildcard finds the text field at any depth below the work area, so the test does not
  // depend on the containers around it.
  Widget field = XtNameToWidget(getWorkAreaHandle(), "*text");
  ASSERT_NE(field, nullptr);
  short columns = 0;
  XtVaGetValues(field, XmNcolumns, &columns, nullptr);
  EXPECT_EQ(columns, name->maxLength);

  xNumber(static_cast<NumberNode *>(holder->children[1].record), 0);
  EXPECT_EQ(texts(getWorkAreaHandle()).front(), "Copies (1 - 99)");

  auto *label = static_cast<StaticNode *>(holder->children[2].record);
  xStatic(label, 0);
  // Unlike a static row in a menu, the one-field form joins label and value in a single widget.
  // With an empty value the padding goes as well, leaving just "Label".
  EXPECT_EQ(texts(getWorkAreaHandle()), (std::vector<std::string>{"Label     value"}));
  // The static form puts a single blank in the title bar, which replaces the title left by the
  // form before it.
  EXPECT_EQ(titleLine(), " ");
  replaceString(&label->value, "");
  xStatic(label, 0);
  EXPECT_EQ(texts(getWorkAreaHandle()), (std::vector<std::string>{"Label"}));
}

TEST_F(Forms, ErrorNodesByKind) {
  // Kind 6 writes its text to the message window and opens no dialog. The node is freed right
  // after the call, as with the other error nodes here, so nothing shown later may depend on it.
  NodePtr *information = createErrorNode("I", 6, "Queue created.\n", nullptr);
  xError(static_cast<ErrorNode *>(information->record), 0);
  EXPECT_EQ(messages(), "Queue created.\n");
  freeNodePtr(information, 0);

  // Kind 2 has no effect: the message window still holds just the earlier text, and neither kind
  // of dialog is open.
  NodePtr *unknown = createErrorNode("U", 2, "never shown", nullptr);
  xError(static_cast<ErrorNode *>(unknown->record), 0);
  freeNodePtr(unknown, 0);
  EXPECT_EQ(messages(), "Queue created.\n");
  EXPECT_TRUE(forms::dialogs("ErrorD").empty());
  EXPECT_TRUE(forms::dialogs("Question").empty());

  // Two errors in a row: one dialog under the client's own name.
  for (const char *text : {"first\n", "second\n"}) {
    NodePtr *error = createErrorNode("E", 1, text, nullptr);
    xError(static_cast<ErrorNode *>(error->record), 0);
    freeNodePtr(error, 0);
  }
  forms::pump();
  std::vector<Widget> open = forms::dialogs("ErrorD");
  // Under a tool name each error opens its own dialog. Under the client's own name the second is
  // dropped while the first is open, so in both cases the first entry carries "first".
  ASSERT_EQ(open.size(), forms::ownName() ? 1u : 2u);
  EXPECT_EQ(forms::messageOf(open[0]), "first");
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(open[0], XmDIALOG_CANCEL_BUTTON)));
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(open[0], XmDIALOG_HELP_BUTTON)));
  // The value is 1 even where two dialogs are open, so it works as a flag and not as a count.
  EXPECT_EQ(getFatalErrors(), 1);
  // Closing goes through the OK callback, as a click would, and this also takes the fatal-error
  // flag back to zero.
  for (Widget dialog : open) XtCallCallbacks(dialog, XmNokCallback, nullptr);
  forms::pump();
  EXPECT_TRUE(forms::dialogs("ErrorD").empty());
  EXPECT_EQ(getFatalErrors(), 0);

  // Once it is closed, the next error opens again.
  NodePtr *later = createErrorNode("E", 1, "third\n", nullptr);
  xError(static_cast<ErrorNode *>(later->record), 0);
  freeNodePtr(later, 0);
  EXPECT_EQ(forms::dialogs("ErrorD").size(), 1u);
}

TEST_F(Forms, QuestionsByKind) {
  // Both kinds ask a question and differ in the cancel button: kind 3 offers "Exit " with a
  // trailing blank, kind 4 "Cancel". The following two tests run what those buttons do.
  struct Case {
    const char *label;
    int kind;
    const char *cancel;
  } cases[] = {{"kind 3", 3, "Exit "}, {"kind 4", 4, "Cancel"}};
  for (const Case &c : cases) {
    NodePtr *question = createErrorNode("Q", c.kind, "Go on?\n", "x()");
    xError(static_cast<ErrorNode *>(question->record), 0);
    freeNodePtr(question, 0);
    std::vector<Widget> open = forms::dialogs("Question");
    ASSERT_EQ(open.size(), 1u) << c.label;
    EXPECT_EQ(forms::messageOf(open[0]), "Go on?") << c.label;
    EXPECT_EQ(forms::labelOf(XmMessageBoxGetChild(open[0], XmDIALOG_CANCEL_BUTTON)), c.cancel)
        << c.label;
    EXPECT_EQ(forms::labelOf(XmMessageBoxGetChild(open[0], XmDIALOG_OK_BUTTON)), "OK") << c.label;
    EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(open[0], XmDIALOG_HELP_BUTTON))) << c.label;
    // Closes the question so that the next case again finds exactly one. A shell marked for
    // destruction is already skipped by dialogs, so no pump is needed in between.
    clearPopup(open[0], nullptr, nullptr);
  }
}

TEST_F(Forms, QuestionOfKind3EndsTheClientOnCancel) {
  NodePtr *question = createErrorNode("Q", 3, "Leave?\n", "x()");
  xError(static_cast<ErrorNode *>(question->record), 0);
  freeNodePtr(question, 0);
  Widget open = forms::dialogs("Question").at(0);
  // Cancelling ends the process, so it is run in a child to keep the test binary alive. The 99 is
  // reached only if the callback returns, which makes a status of 0 proof that the client exited
  // by itself.
  testsupport::ChildResult ended = testsupport::in_child([&] {
    XtCallCallbacks(open, XmNcancelCallback, nullptr);
    return 99;
  });
  EXPECT_EQ(ended.status, 0);
}

TEST_F(Forms, QuestionOfKind4CancelsTheForm) {
  // Cancel reaches the form engine: its count of values in error goes.
  NodePtr *question = createErrorNode("Q", 4, "Really?\n", "x()");
  xError(static_cast<ErrorNode *>(question->record), 0);
  freeNodePtr(question, 0);
  // Raised after the question is open, so that the drop to zero can be put down to the cancel
  // callback.
  anotherValueInError();
  XtCallCallbacks(forms::dialogs("Question").at(0), XmNcancelCallback, nullptr);
  forms::pump();
  EXPECT_EQ(getValueInError(), 0);
  EXPECT_TRUE(forms::dialogs("Question").empty());
}

TEST_F(Forms, HiddenButtonsKeepTheirPlace) {
  if (forms::ownName()) GTEST_SKIP() << "no action bar under the client's own name";
  Widget accept = getAcceptHandle();
  // The geometry is read while the button is visible and again after hiding. Equal values mean
  // that the action bar was not laid out anew and the neighbouring buttons did not move.
  xShowAccept();
  forms::pump();
  Position x = 0, y = 0;
  Dimension width = 0, height = 0;
  XtVaGetValues(accept, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
  xHideAccept();
  forms::pump();
  EXPECT_FALSE(forms::mapped(accept));
  EXPECT_FALSE(XtIsSensitive(accept));
  Position x2 = 0, y2 = 0;
  Dimension width2 = 0, height2 = 0;
  XtVaGetValues(accept, XmNx, &x2, XmNy, &y2, XmNwidth, &width2, XmNheight, &height2, nullptr);
  EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({x2, y2, width2, height2}));
  XWindowAttributes attributes;
  XGetWindowAttributes(XtDisplay(accept), XtWindow(accept), &attributes);
  // IsUnmapped refers to the button's own window. If just an ancestor were unmapped, the state
  // would be IsUnviewable.
  EXPECT_EQ(attributes.map_state, IsUnmapped);

  // A value in error: Accept shows, but stays insensitive.
  anotherValueInError();
  xShowAccept();
  EXPECT_TRUE(forms::mapped(accept));
  EXPECT_FALSE(XtIsSensitive(accept));
  clearValueInError();
  // Clearing the count does not by itself make the button sensitive in this test; xShowAccept is
  // called again to evaluate it.
  xShowAccept();
  EXPECT_TRUE(forms::shown(accept));

  xShowNextAndPrevious();
  EXPECT_TRUE(forms::shown(getNextHandle()));
  EXPECT_TRUE(forms::shown(getPreviousHandle()));
  // Greys Next out without hiding it, so it stays mapped.
  setNextInsensitive();
  EXPECT_TRUE(forms::mapped(getNextHandle()));
  EXPECT_FALSE(XtIsSensitive(getNextHandle()));
  xHideNextAndPrevious();
  EXPECT_FALSE(forms::mapped(getNextHandle()));
  EXPECT_FALSE(forms::mapped(getPreviousHandle()));
}

TEST_F(Forms, QueueErrorLinesGoToTheMessageWindow) {
  darray *lines = nullptr;
  ASSERT_EQ(darray_new(&lines), 1);
  darray_add(lines, "lpadmin: first\n");
  darray_add(lines, "lpadmin: second\n");
  // The node is a local wrapper around the array. xQueueError reads the lines in order, and the
  // array remains the test's to free afterwards.
  NodePtr node = {const_cast<char *>("ERR"), NODE_COMMAND_ERRORS, lines};
  xQueueError(&node);
  EXPECT_EQ(messages(), "lpadmin: first\nlpadmin: second\n");
  darray_free(&lines);
}

TEST_F(Forms, FormWidthFromTheWidestTexts) {
  setTitleWidth(10);
  setPromptWidth(20);
  setLabelWidth(5);
  setFormWidth();
  // Label and prompt width plus 8 give 33 characters, multiplied by the character width. The
  // title's 10 characters are fewer and do not affect the result.
  EXPECT_EQ(getFormWidth(), (5 + 20 + 8) * getCharacterWidth());
  // The second argument comes back as the row's user data, and the row is divided into 100 units.
  Widget row = createFormChild(getScrolledWindowHandle(), reinterpret_cast<XtPointer>(7));
  XtPointer data = nullptr;
  int base = 0;
  Dimension width = 0;
  XtVaGetValues(row, XmNuserData, &data, XmNfractionBase, &base, XmNwidth, &width, nullptr);
  EXPECT_EQ(reinterpret_cast<intptr_t>(data), 7);
  EXPECT_EQ(base, 100);
  if (!forms::ownName()) EXPECT_EQ(width, getFormWidth());
  // The row hangs directly on the scrolled window, outside the work area that TearDown destroys,
  // so it is removed here.
  XtDestroyWidget(row);
}

}  // namespace

namespace {

// Pictures of a menu form, a list table and an error dialog for a person to
// look at; nothing is compared.
TEST_F(Forms, ScreenshotsForAPerson) {
  const std::string screen = DisplayString(XtDisplay(topLevel));
  // The program name becomes part of the file names, so runs under different names do not
  // overwrite each other's pictures.
  const std::string run = MAIN_WINDOW_PROGRAM;
  xParseMenu(menu("Create a queue", {"s", "n", "l", "t", "m"}), 0);
  forms::pump();
  testsupport::screenshot(screen, "forms_" + run + "_menu");
  ListNode *queues = list("Queues", 3);
  addListItem(queues, 0, "lp0", "Laser in room 12", "a", "code", "");
  addListItem(queues, 1, "lp1", "Line printer", "b", "", "");
  addListItem(queues, 2, "lp2", "Colour printer", "c", "code", "");
  xSCList(queues, 0);
  forms::pump();
  testsupport::screenshot(screen, "forms_" + run + "_list");
  NodePtr *error = createErrorNode("E", 1, "The queue name is already used.\n", nullptr);
  xError(static_cast<ErrorNode *>(error->record), 0);
  freeNodePtr(error, 0);
  // Waits until the dialog exists and is realized, since a picture taken earlier could miss it.
  // This is the one condition that can fail the test.
  ASSERT_TRUE(testsupport::pump(app_context, [] {
    std::vector<Widget> open = forms::dialogs("ErrorD");
    return !open.empty() && XtIsRealized(open[0]);
  }));
  forms::pump();
  testsupport::screenshot(screen, "forms_" + run + "_error");
}

}  // namespace
