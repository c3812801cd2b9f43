// The form engine over small in-memory trees, with a recording character
// front end (and recording Motif services) in place of the renderers: Accept
// and Cancel, next strings and function nodes, the rewinds, who frees the
// nodes of the stacks, and the widths the renderers lay out by.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/nextfunctions.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/tests/form_trees.h"
#include "Programs/quorlin/core/tests/recording_front_end.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/nodes.h"

namespace {

using testsupport::takeCalls;

// Error kinds that are questions.
constexpr int kQuestion = 3;
constexpr int kYesNoQuestion = 4;

// What every Accept and Cancel does first.
const std::string kHides = "charHideDone,charHideAccept,charHideSetEntries";

// Looks at the node the user would see, whichever stack it is on, and gives "none" when there is
// no such node.
std::string topName() {
  NodePtr *top = getTopNode();
  return top ? std::string(top->name) : "none";
}

// The handlers are plain functions without a context, so they share this list; a test clears it
// before it counts.
std::vector<std::string> &handlerCalls() {
  static std::vector<std::string> calls;
  return calls;
}

void recordInstall(int, int, int) { handlerCalls().push_back("install_queue"); }
// Writes the integers in the order in which they were received, so that a change in the order of
// the arguments shows.
void recordArguments(int a, int b, int c) {
  handlerCalls().push_back(std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c));
}

// The engine keeps its stacks, trees, modes and bindings in globals. SetUp therefore puts each of
// them in a known state, and TearDown frees the nodes and returns to command mode, so the tests
// can run in any order.
class FormEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    setCharFrontEnd(testsupport::recordingFrontEnd());
    setToDisplayMode(DISPLAY_CHARACTER);
    setTempDisplay(DISPLAY_CHARACTER);
    initNextFunctionArray();
    ASSERT_EQ(initFormStacks(), 1);
    setMainNode(testsupport::engineMainTree());
    // Without this a rewind ends the program, as the death test further down relies on.
    setOkToRewind(1);
    setInChange(0);
    setJustPushed(0);
    clearValueInError();
    handlerCalls().clear();
    // Throws away what the set-up itself recorded, so a test starts with an empty record.
    // takeCalls hands over the calls and forgets them, which is why tests also call it without
    // using the result.
    takeCalls();
  }

  void TearDown() override {
    // Frees the stacks and trees, including nodes a test has left pushed, so the tests need not
    // pop everything before they end.
    freeFormRoots();
    initNextFunctionArray();
    setToDisplayMode(DISPLAY_COMMAND);
    setTempDisplay(DISPLAY_COMMAND);
    setCurrentlyExecuting(0);
    setOkToRewind(0);
  }

  // A failed ASSERT returns from this helper but not from the test that called it, so the test
  // goes on with the old top node.
  static void push(const char *name) { ASSERT_EQ(pushMainTreeNode(name), 0) << name; }

  // The current place, from the children the stack holds.
  static int place() {
    // The children fill from index 0 and the first one without a name ends the count. An empty
    // stack gives -1, a single node 0 and a second one 1.
    const auto *stack = static_cast<MenuNode *>(getCurrentNode()->record);
    int held = 0;
    while (held < stack->count && stack->children[held].name) ++held;
    return held - 1;
  }

  // The casts are not checked: the caller must know that the top node is a list, or for the next
  // helper a string field.
  static ListNode *topList() { return static_cast<ListNode *>(getTopNode()->record); }
  static StringNode *topString() { return static_cast<StringNode *>(getTopNode()->record); }
};

TEST_F(FormEngine, AcceptOnAChoiceListCommitsTheHighlightedItemAndFollowsItsNext) {
  struct Case {
    const char *label;
    int item;
    const char *top;
    int place;
    const char *calls;
    const char *handlers;
  };
  const Case cases[] = {
      {"a node of the main tree is pushed", 0, "name_field", 1, ",charShowCancel,charString", ""},
      {"a bound next function runs", 1, "ztkprtTopNode", 0, ",charSCList", "install_queue"},
      {"a name found nowhere shows the same node", 2, "ztkprtTopNode", 0, ",charSCList", ""},
      {"an unbound next function leads nowhere", 3, "ztkprtTopNode", 0, ",charSCList", ""},
      {"a name only in the additional tree", 4, "extra_only", 1, ",charShowCancel,charString", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // Starts each row from the default bindings, so that the two bindings made below are the only
    // changes in force.
    initNextFunctionArray();
    ASSERT_TRUE(testsupport::bindNextFunction("install_queue()", recordInstall));
    // A row without a handler.
    ASSERT_TRUE(testsupport::bindNextFunction("run_old_prog()", nullptr));
    // A new tree for each row; setting it also frees the one from the row before.
    setAdditionalNode(testsupport::engineAdditionalTree());
    handlerCalls().clear();
    push("ztkprtTopNode");
    ListNode *tools = topList();
    // Highlights the item as the user would. Accept has to copy it to saved before it asks for the
    // next string, which is taken from the saved item.
    tools->current = c.item;
    takeCalls();
    acceptNode();
    // The order counts: the buttons are hidden first and then the node now on top is drawn. Cancel
    // is shown just in the rows where a second node was pushed.
    EXPECT_EQ(takeCalls(), kHides + c.calls);
    EXPECT_EQ(tools->saved, c.item);
    EXPECT_EQ(topName(), c.top);
    // Tells a pushed node, at place 1, from the same list shown again, at place 0; the name on top
    // alone would not show a second push of the same node.
    EXPECT_EQ(place(), c.place);
    std::string handlers;
    for (const std::string &call : handlerCalls()) handlers += call;
    EXPECT_EQ(handlers, c.handlers);
    while (!emptyCurrentStack()) popCurrentNode();
  }
}

TEST_F(FormEngine, TheAdditionalTreeIsSearchedFirstAndGivesACopy) {
  NodePtr *additional = testsupport::engineAdditionalTree();
  setAdditionalNode(additional);
  push("ztkprtTopNode");
  topList()->current = 5;  // "in_both", a name of both trees
  acceptNode();
  EXPECT_STREQ(topString()->title, "Additional copy");
  const auto *top = static_cast<MenuNode *>(additional->record);
  // A different record address proves that the stack holds its own copy, which is what makes
  // freeing the tree below possible while the node is still shown.
  EXPECT_NE(getTopNode()->record, top->children[1].record);
  // Setting none frees the tree; the pushed copy stays usable.
  setAdditionalNode(nullptr);
  EXPECT_FALSE(areThereAdditionalNodes());
  EXPECT_STREQ(topString()->title, "Additional copy");
}

TEST_F(FormEngine, AFieldInErrorRefusesAcceptAndCancelBringsTheOldValueBack) {
  setToDisplayMode(DISPLAY_MOTIF);
  // Both modes are switched, so the calls are recorded with the x names of the Motif services.
  setTempDisplay(DISPLAY_MOTIF);
  push("settings");
  auto *settings = static_cast<MenuNode *>(getTopNode()->record);
  // Points into the menu that is already on the current-node stack. The menu stack merely refers
  // to it, so popping the field must not free it.
  NodePtr *field = &settings->children[0];
  auto *record = static_cast<StringNode *>(field->record);
  ASSERT_EQ(pushMenuStack(field), 0);
  // The push marks the node as just pushed, and the first Accept would then leave it open.
  // Clearing the mark lets the next Accept act on the field at once.
  setJustPushed(0);
  strcpy(record->value, "bad");
  takeCalls();
  anotherValueInError();
  EXPECT_EQ(takeCalls(), "xSetAcceptInSensitive");

  // While the count of values in error is above 0, Accept returns before it hides, commits or
  // draws anything.
  acceptNode();
  EXPECT_EQ(takeCalls(), "");
  EXPECT_STREQ(record->saved, "old");
  EXPECT_EQ(topName(), "sub_field");

  // Cancel is still allowed with a value in error: it puts "old" back from saved, clears the
  // count, makes Accept available again and closes the field.
  cancelNode();
  EXPECT_EQ(takeCalls(), "xSetAcceptSensitive,xHideDone,xHideAccept,xHideSetEntries,xParseMenu");
  EXPECT_STREQ(record->value, "old");
  EXPECT_EQ(getValueInError(), 0);
  EXPECT_EQ(topName(), "settings");

  // Accept works again: it closes the field, and the menu's own Accept
  // commits what was edited under it.
  ASSERT_EQ(pushMenuStack(field), 0);
  setJustPushed(0);
  strcpy(record->value, "good");
  // Accept on the field just closes it and leaves saved at "old". The commit comes from the second
  // Accept, on the menu below, which goes through its children.
  acceptNode();
  EXPECT_FALSE(inMenu());
  EXPECT_STREQ(record->saved, "old");
  acceptNode();
  EXPECT_STREQ(record->saved, "good");
}

TEST_F(FormEngine, TheValuesInErrorCountNeverGoesBelowNothing) {
  setToDisplayMode(DISPLAY_MOTIF);
  anotherValueInError();
  anotherValueInError();
  takeCalls();
  // The count runs 2, 1, 0 and then stays at 0. Accept becomes available once, on the step from 1
  // to 0, and the surplus call at 0 neither draws nor goes negative.
  anotherValueNotInError();
  EXPECT_EQ(takeCalls(), "");  // one is still in error
  anotherValueNotInError();
  EXPECT_EQ(takeCalls(), "xSetAcceptSensitive");
  anotherValueNotInError();
  EXPECT_EQ(takeCalls(), "");
  EXPECT_EQ(getValueInError(), 0);
}

TEST_F(FormEngine, CommitAndUndoByNodeType) {
  push("count_field");
  auto *number = static_cast<NumberNode *>(getTopNode()->record);
  // Changes just the number. The commit copies it to saved and rewrites the text to "42"; the undo
  // later takes 42 back from saved, over the uncommitted 7.
  number->current = 42;
  acceptResults(getTopNode());
  EXPECT_EQ(number->saved, 42);
  EXPECT_STREQ(number->valueText, "42");
  number->current = 7;
  cancelResults(getTopNode());
  EXPECT_EQ(number->current, 42);
  EXPECT_STREQ(number->valueText, "42");

  // A menu commits everything under it.
  push("settings");
  auto *settings = static_cast<MenuNode *>(getTopNode()->record);
  auto *sub = static_cast<StringNode *>(settings->children[0].record);
  strcpy(sub->value, "new");
  acceptResults(getTopNode());
  EXPECT_STREQ(sub->saved, "new");
  // The undo goes to the last committed value, which is now "new", not to the one the field was
  // created with.
  strcpy(sub->value, "other");
  cancelResults(getTopNode());
  EXPECT_STREQ(sub->value, "new");
}

TEST_F(FormEngine, AJustPushedMenuStaysOnTopForTheFirstAccept) {
  push("settings");
  auto *settings = static_cast<MenuNode *>(getTopNode()->record);
  // The sub-menu belongs to the menu below it, and pushing it sets the just-pushed mark that the
  // first Accept uses up.
  NodePtr *inner = &settings->children[1];
  ASSERT_EQ(pushMenuStack(inner), 0);
  EXPECT_EQ(getJustPushed(), 1);
  takeCalls();
  acceptNode();
  EXPECT_EQ(takeCalls(), kHides + ",charParseMenu");
  EXPECT_EQ(topName(), "inner");
  EXPECT_EQ(getJustPushed(), 0);
  // The mark is gone, so this Accept closes the sub-menu. Both calls draw a menu, so just the name
  // on top tells them apart.
  acceptNode();
  EXPECT_EQ(takeCalls(), kHides + ",charParseMenu");
  EXPECT_EQ(topName(), "settings");
  EXPECT_FALSE(inMenu());
}

TEST_F(FormEngine, AFunctionNodeRunsWithItsSecondFirstAndThirdInteger) {
  struct Case {
    const char *label;
    const char *function;
    const char *handlers;
  };
  // The lookup compares the whole string with its brackets, so "build_information_araea" does not
  // find the handler bound under the name with "()". In all three rows the node is closed and the
  // menu drawn again.
  const Case cases[] = {
      {"a bound function", "build_information_araea()", "2,1,3"},
      {"an unknown function does nothing", "no_such()", ""},
      {"a name without its brackets", "build_information_araea", ""},
  };
  push("settings");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    handlerCalls().clear();
    ASSERT_TRUE(testsupport::bindNextFunction("build_information_araea()", recordArguments));
    // The integers are stored as 1, 2, 3 and the handler receives them as 2, 1, 3; the swap of the
    // first two is part of the contract with the handlers.
    FunctionNode *record = createFunctionNode("Run", c.function, 1, 2, 3);
    // A node on the C++ stack is enough here, because the menu stack does not take ownership. That
    // is also why the record is freed by hand at the end of the loop.
    NodePtr function = {const_cast<char *>("run"), NODE_FUNCTION, record};
    ASSERT_EQ(pushMenuStack(&function), 0);
    takeCalls();
    acceptNode();
    EXPECT_EQ(takeCalls(), kHides + ",charParseMenu");
    EXPECT_FALSE(inMenu());
    std::string handlers;
    for (const std::string &call : handlerCalls()) handlers += call;
    EXPECT_EQ(handlers, c.handlers);
    freeFunctionNode(record);
  }
}

TEST_F(FormEngine, CancelOnTheFirstNodeEmptiesTheStackAndThenDoesNothing) {
  push("ztkprtTopNode");
  // There is no node below to return to, so nothing is drawn and the Cancel button goes. On the
  // empty stack the second Cancel still hides the other buttons but pops nothing.
  cancelNode();
  EXPECT_EQ(takeCalls(), kHides + ",charHideCancel");
  EXPECT_TRUE(emptyCurrentStack());
  cancelNode();
  EXPECT_EQ(takeCalls(), kHides);
  EXPECT_TRUE(emptyCurrentStack());
}

TEST_F(FormEngine, CancelPassesOverTheErrorsUnderWhatItCloses) {
  push("ztkprtTopNode");
  push("settings");
  auto *settings = static_cast<MenuNode *>(getTopNode()->record);
  ASSERT_EQ(pushMenuStack(&settings->children[1]), 0);
  ASSERT_EQ(pushMenuMessage(createErrorNode("E1", NLSErrorType, "one", nullptr)), 0);
  ASSERT_EQ(pushMenuMessage(createErrorNode("E2", NLSErrorType, "two", nullptr)), 0);
  ASSERT_EQ(pushMenuMessage(createErrorNode("Q", kYesNoQuestion, "sure?", "remove_que_dev()")), 0);
  takeCalls();
  // Closes the question and then drops E2 and E1 below it, so the user is not led back through old
  // errors; the sub-menu is the first node that is not an error.
  cancelNode();
  EXPECT_EQ(takeCalls(), kHides + ",charParseMenu");
  EXPECT_EQ(topName(), "inner");

  // On the current-node stack too: the errors under the popped node go.
  cancelNode();
  ASSERT_FALSE(inMenu());
  // Current-node stack now, from the bottom: ztkprtTopNode, settings, E3, Q2. Q3 goes on the menu
  // stack over them.
  ASSERT_EQ(pushCurrentNode(createErrorNode("E3", NLSErrorType, "three", nullptr)), 0);
  ASSERT_EQ(pushCurrentNode(createErrorNode("Q2", kQuestion, "sure?", "")), 0);
  ASSERT_EQ(pushMenuMessage(createErrorNode("Q3", kQuestion, "on top", "")), 0);
  takeCalls();
  // The question on the menu stack goes; the current top is left.
  cancelNode();
  EXPECT_EQ(takeCalls(), kHides + ",charError");
  EXPECT_EQ(topName(), "Q2");
  // Now Q2 itself is closed and E3 under it is dropped as well. Cancel is shown because
  // ztkprtTopNode still lies below settings.
  cancelNode();
  EXPECT_EQ(takeCalls(), kHides + ",charShowCancel,charParseMenu");
  EXPECT_EQ(topName(), "settings");
}

TEST_F(FormEngine, AQuestionRaisedOverAMenuIsTheStacksToFree) {
  push("settings");
  // A menu has to be open here, so that the question raised below lands on the menu stack and not
  // on the current-node stack.
  auto *settings = static_cast<MenuNode *>(getTopNode()->record);
  ASSERT_EQ(pushMenuStack(&settings->children[1]), 0);
  // Raised for the one call that creates the message and lowered straight after, so that the
  // global does not stay changed for later tests.
  setMemoryInited(1);
  NLSCreateErrorNode(msg::GENProgUnknown_384, kYesNoQuestion, "Q", "remove_que_dev()", "foo");
  setMemoryInited(0);
  EXPECT_EQ(topName(), "Q");
  // The node was created inside the call and the test holds no pointer to it, so popping is the
  // only chance to free it. The menu under it must survive, since settings owns that one.
  cancelNode();  // a question left unfreed here is a leak the sanitizer reports
  EXPECT_EQ(topName(), "inner");
}

TEST_F(FormEngine, ARewindReturnsToTheFirstNodeWithoutDrawing) {
  push("ztkprtTopNode");
  push("name_field");
  push("count_field");
  push("settings");
  auto *settings = static_cast<MenuNode *>(getTopNode()->record);
  ASSERT_EQ(pushMenuStack(&settings->children[1]), 0);
  // Puts another operation in force, so that the checks at the end can see the rewind set it back
  // to the client's own tool.
  setCurrentlyExecuting(8);
  takeCalls();
  rewindCurrentNode();
  // Three nodes and an open sub-menu are removed, yet hiding Cancel is the one call made: the
  // caller is expected to draw.
  EXPECT_EQ(takeCalls(), "charHideCancel");
  EXPECT_TRUE(atStartOfCurrentNode());
  EXPECT_FALSE(inMenu());
  EXPECT_EQ(topName(), "ztkprtTopNode");
  EXPECT_EQ(getDisplayMode(), DISPLAY_CHARACTER);
  EXPECT_EQ(getCurrentlyExecuting(), clientRealName());
  EXPECT_EQ(clientTempName(), clientRealName());
}

using FormEngineDeathTest = FormEngine;

TEST_F(FormEngineDeathTest, ARewindThatIsNotAllowedEndsTheProgramNormally) {
  push("ztkprtTopNode");
  push("name_field");
  // The second node matters: there is something to rewind, and just the permission is withheld.
  // EXPECT_EXIT runs the rewind in a process of its own, so the stacks here stay for TearDown to
  // free.
  setOkToRewind(0);
  EXPECT_EXIT(rewindCurrentNode(), ::testing::ExitedWithCode(0), "");
}

TEST_F(FormEngine, SettingTheOperationSetsTheSavedToolIndex) {
  // One call must set both values: the operation in force and the tool index kept beside it.
  setCurrentlyExecuting(13);
  EXPECT_EQ(getCurrentlyExecuting(), 13);
  EXPECT_EQ(clientTempName(), 13);
}

TEST_F(FormEngine, NextStringsByNodeType) {
  push("ztkprtTopNode");
  // Saved and current are made to differ on purpose. Item 1 leads to "install_queue()", so the
  // answer shows that the committed item is asked and not the highlighted one.
  topList()->saved = 1;
  topList()->current = 0;  // highlighted, not committed
  EXPECT_STREQ(getNextString(getTopNode()), "install_queue()");
  push("count_field");
  EXPECT_STREQ(getNextString(getTopNode()), "settings");
  // For a question the next string is the function to run on a yes. The node was not pushed on a
  // stack, so the test has to free it.
  NodePtr *question = createErrorNode("Q", kYesNoQuestion, "sure?", "remove_que_dev()");
  EXPECT_STREQ(getNextString(question), "remove_que_dev()");
  freeNodePtr(question, 0);
  StaticNode *line = testsupport::staticLine("a", "b");
  NodePtr staticNode = {const_cast<char *>("s"), NODE_STATIC, line};
  // A static line leads nowhere and gives a null, as does a null node; callers have to be ready
  // for that.
  EXPECT_EQ(getNextString(&staticNode), nullptr);
  freeStaticNode(line);
  EXPECT_EQ(getNextString(nullptr), nullptr);
}

TEST_F(FormEngine, NodesAreFoundByNameAndBySubstring) {
  EXPECT_EQ(getNextNode(getMainNode(), "no_such_node"), nullptr);
  EXPECT_EQ(getNextNode(getMainNode(), nullptr), nullptr);
  EXPECT_EQ(getNextNode(nullptr, "settings"), nullptr);

  // The result belongs to the caller, who frees it below; the main tree keeps its own nodes.
  NodePtr *settings = getNextNode(getMainNode(), "settings");
  ASSERT_NE(settings, nullptr);
  // Depth first: the sub-menu's child comes before the later sibling.
  NodePtr *found = getNextSubNode(settings, "options");
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->name, "inner_options");
  auto *inner =
      static_cast<MenuNode *>(static_cast<MenuNode *>(settings->record)->children[1].record);
  EXPECT_EQ(found, &inner->children[0]);  // the node itself, not a copy
  EXPECT_EQ(getNextSubNode(settings, "nothing"), nullptr);
  freeNodePtr(settings, 0);
}

// The change form of a stored device: the fill puts the device's nodes on
// Extra, and a view of them goes on the current-node stack.
class ChangeMode : public FormEngine {
 protected:
  // Exchanges the stacks so that the ordinary pushes land on Extra, then exchanges them back.
  // Afterwards Extra holds name_field at 0 and count_field at 1, the indexes changeView relies on.
  static void fillExtra() {
    ASSERT_EQ(exchangeCurrentAndExtra(), 0);
    push("name_field");
    push("count_field");
    ASSERT_EQ(exchangeCurrentAndExtra(), 0);
  }

  // A menu over Extra's own records, as the change form is built.
  static NodePtr *changeView() {
    // Needs a filled Extra, since it reads the first two children. The menu links to their records
    // without copying them, so the view must be gone before Extra is freed.
    auto *extraMenu = static_cast<MenuNode *>(getExtraNode()->record);
    return create_node_ptr(
        NODE_MENU,
        testsupport::menuOf(
            "Change", "change_dev_or_que()",
            {testsupport::link("name_field", NODE_STRING, extraMenu->children[0].record),
             testsupport::link("count_field", NODE_NUMBER, extraMenu->children[1].record)}),
        "CHQD");
  }
};

TEST_F(ChangeMode, TheFillGoesToExtraAndTheStacksComeBack) {
  push("ztkprtTopNode");
  fillExtra();
  // 1 is the place of the second node pushed by the fill. The two names show that the roots are
  // back in their own roles after the double exchange.
  EXPECT_EQ(getExtraPlace(), 1);
  EXPECT_TRUE(atStartOfCurrentNode());
  EXPECT_STREQ(getCurrentNode()->name, "Current");
  EXPECT_STREQ(getExtraNode()->name, "Extra");
}

TEST_F(ChangeMode, CancelClosesTheViewAndEmptiesExtra) {
  push("ztkprtTopNode");
  fillExtra();
  NodePtr *view = changeView();
  // The stack takes over the view's own node, but the records shown in it stay Extra's, so closing
  // the view must not free them.
  ASSERT_EQ(pushCurrentView(view), 0);
  setInChange(1);
  // One Cancel does three things: it pops the view, empties Extra, whose place goes back to -1,
  // and leaves change mode.
  cancelNode();
  EXPECT_EQ(topName(), "ztkprtTopNode");
  EXPECT_EQ(getExtraPlace(), -1);
  EXPECT_EQ(getInChange(), 0);
}

TEST_F(ChangeMode, AViewNeverOutlivesTheNodesItShows) {
  push("ztkprtTopNode");
  fillExtra();
  ASSERT_EQ(pushCurrentView(changeView()), 0);
  // Nothing can exchange the stacks under a view.
  EXPECT_EQ(exchangeCurrentAndExtra(), -1);
  ASSERT_EQ(pushCurrentNode(createErrorNode("E", NLSErrorType, "failed", nullptr)), 0);
  setInChange(1);
  // Cancel pops the error; emptying Extra then takes the view with it.
  cancelNode();
  EXPECT_EQ(topName(), "ztkprtTopNode");
  EXPECT_EQ(getExtraPlace(), -1);
}

TEST_F(ChangeMode, OnlyAMenuOverAFilledExtraIsAView) {
  NodePtr *view = create_node_ptr(
      NODE_MENU,
      testsupport::menuOf("Change", "",
                          {testsupport::link("s", NODE_STATIC, testsupport::staticLine("", ""))}),
      "CHQD");
  // A refused push leaves the node with the caller, who has to free it; the same holds for the
  // error node below, refused because it is not a menu.
  EXPECT_EQ(pushCurrentView(view), -1);  // Extra is empty
  freeNodePtr(view, 0);
  fillExtra();
  NodePtr *error = createErrorNode("E", NLSErrorType, "x", nullptr);
  EXPECT_EQ(pushCurrentView(error), -1);
  freeNodePtr(error, 0);
}

TEST_F(ChangeMode, DoneIsShownWhenTheLastMenuClosesInChangeMode) {
  push("settings");
  auto *settings = static_cast<MenuNode *>(getTopNode()->record);
  setInChange(1);
  ASSERT_EQ(pushMenuStack(&settings->children[1]), 0);
  takeCalls();
  // Pops directly, without Accept or Cancel, so the Done button is the single call recorded. It is
  // shown since no menu is left open and change mode is on.
  popMenuStack();
  EXPECT_EQ(takeCalls(), "charShowDone");
  setInChange(0);
}

// Every path that frees a node, many times over, in and out of change mode:
// the sanitizers report any node freed twice, used after it was freed, or
// never freed.
TEST_F(ChangeMode, AThousandCyclesFreeEveryNodeOnce) {
  // The handler rewinds from inside Accept, so the nodes Accept was working on may go while it is
  // still running; Accept must not use them afterwards.
  ASSERT_TRUE(
      testsupport::bindNextFunction("install_queue()", [](int, int, int) { rewindCurrentNode(); }));
  setAdditionalNode(testsupport::engineAdditionalTree());
  for (int i = 0; i < 1000; ++i) {
    push("ztkprtTopNode");
    // Starts the chain of next strings: item 0 leads to name_field, that to count_field and that
    // to settings, so three Accepts put four nodes on the stack.
    topList()->current = 0;
    acceptNode();  // name_field
    acceptNode();  // count_field
    acceptNode();  // settings
    auto *settings = static_cast<MenuNode *>(getTopNode()->record);
    pushMenuStack(&settings->children[1]);
    pushMenuMessage(createErrorNode("Q", kYesNoQuestion, "sure?", ""));
    cancelNode();  // the question
    cancelNode();  // the sub-menu
    fillExtra();
    // Pushed over the settings node, with its records on Extra; both have to be gone before the
    // round ends.
    pushCurrentView(changeView());
    setInChange(1);
    // Even rounds leave change mode through Cancel, which takes the error and the view with it.
    // Odd rounds go straight to the rewind with the view still on the stack, so both ways of
    // closing it are covered.
    if (i % 2 == 0) {
      // Out of change mode by Cancel, over an error.
      pushCurrentNode(createErrorNode("E", NLSErrorType, "failed", nullptr));
      cancelNode();
      ASSERT_EQ(topName(), "settings") << i;
    }
    rewindCurrentNode();
    ASSERT_TRUE(atStartOfCurrentNode()) << i;
    topList()->current = 1;
    acceptNode();  // install_queue(): a rewind at the first node
    topList()->current = 4;
    acceptNode();  // extra_only, a copy from the additional tree
    // In rounds 0, 3, 6 and so on the additional tree is replaced while a copy of one of its nodes
    // is on top, which would show a copy that still shared memory with the old tree.
    if (i % 3 == 0) setAdditionalNode(testsupport::engineAdditionalTree());
    // The first Cancel pops the copy, the second the first node, so the next round starts with
    // empty stacks.
    cancelNode();
    cancelNode();
    ASSERT_TRUE(emptyCurrentStack()) << i;
    ASSERT_EQ(getExtraPlace(), -1) << i;
  }
  EXPECT_EQ(getExtraPlace(), -1);
}

// Widths of the texts as the renderers show them.
TEST(MenuWidths, ByChildType) {
  struct Case {
    const char *label;
    std::vector<NodePtr> children;
    // What the four getters should give afterwards. In the number row the prompt is 14: 4 for
    // "abcd" and 10 more for the range. In the list row the label is 1, the width of the current
    // item "a", although "longer item" is wider.
    int title, prompt, labelWidth, allStatic;
  };
  using testsupport::link;
  const std::string forty(40, 'x');
  Case cases[] = {
      {"a static-only menu",
       {link("s", NODE_STATIC, testsupport::staticLine("Title", "text"))},
       5,
       0,
       4,
       1},
      {"a 40-character static is cut to 25",
       {link("s", NODE_STATIC, testsupport::staticLine("", forty.c_str()))},
       0,
       0,
       25,
       1},
      {"a number prompt with its range",
       {link("n", NODE_NUMBER, testsupport::numberField("Count", "abcd", "", 5, 1, 255))},
       5,
       14,
       1,
       0},
      {"a string's label room is its length",
       {link("f", NODE_STRING, testsupport::stringField("Name", "", "", 12)),
        link("s", NODE_STATIC, testsupport::staticLine("", "ab"))},
       4,
       0,
       12,
       0},
      {"a sub-menu and a function give five",
       {link("m", NODE_MENU,
             testsupport::menuOf("Sub", "",
                                 {link("s", NODE_STATIC, testsupport::staticLine("", ""))})),
        link("f", NODE_FUNCTION, createFunctionNode("Run it", "x()", 0, 0, 0))},
       6,
       6,
       5,
       0},
      {"a list measures its current item",
       {link("l", NODE_LIST, testsupport::choiceList("Tools", {{"a", ""}, {"longer item", ""}}))},
       5,
       0,
       1,
       0},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.label);
    MenuNode *menu = testsupport::menuOf("menu", "", c.children);
    // The results are kept in globals that the getters read. Each call has to start them afresh,
    // or the 25 from the second row would still be there when the next one expects 1.
    findMenuWidths(menu);
    EXPECT_EQ(getTitleWidth(), c.title);
    EXPECT_EQ(getPromptWidth(), c.prompt);
    EXPECT_EQ(getLabelWidth(), c.labelWidth);
    EXPECT_EQ(getAllStatic(), c.allStatic);
    // The children's records were created for this menu alone, and the 1 has them freed along with
    // it.
    freeMenuNode(menu, 1);
  }
}

TEST(MenuWidths, CatalogueReferencesAreTranslatedInPlace) {
  // Both texts are references to catalogue messages, so measuring them as they stand would give 7
  // each, the length of "MSG#316", and not the 15 and 16 expected below.
  StaticNode *line = testsupport::staticLine("MSG#316", "MSG#315");
  MenuNode *menu = testsupport::menuOf("menu", "", {testsupport::link("s", NODE_STATIC, line)});
  findMenuWidths(menu);
  // The node's own strings are replaced, so the renderer finds the translated text there. In a
  // menu the static's label counts for the title width and its value for the label width.
  EXPECT_STREQ(line->label, "Current Printer");
  EXPECT_STREQ(line->value, "Choose a Printer");
  EXPECT_EQ(getTitleWidth(), 15);
  EXPECT_EQ(getLabelWidth(), 16);
  freeMenuNode(menu, 1);

  ListNode *list = testsupport::choiceList("Tools", {{"MSG#316", ""}, {"ab", ""}});
  // The helper list is given just labels and next strings, so the description is put in
  // afterwards. replaceString works on the item's own string, which the list frees later.
  replaceString(&list->items[1].description, "MSG#315");
  findSCListWidth(list);
  EXPECT_STREQ(list->items[0].label, "Current Printer");
  EXPECT_STREQ(list->items[1].description, "Choose a Printer");
  // Here all the items are measured and not just the current one: the widest label is "Current
  // Printer" with 15 against 2 for "ab", and the widest description has 16.
  EXPECT_EQ(getLabelWidth(), 15);
  EXPECT_EQ(getDescWidth(), 16);
  freeListNode(list);
}

}  // namespace
