// The character forms over fed keys and a caught screen: the key rules of
// one answer, the renderers' numbering and prompts, errors, questions and
// help, and the help file's reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Programs/quorlin/core/char/charparsenodes.h"
#include "Programs/quorlin/core/char/input.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_test_seams.h"
#include "Programs/quorlin/core/char_front_end.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/help_file.h"
#include "Programs/quorlin/core/tests/form_trees.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/darray.h"
#include "datamodel/nodes.h"
#include "datamodel/privilege.h"
#include "tests/support/temp_root.h"

namespace {

using testsupport::link;

// DEL, the erase character that the tests give the terminal unless a case passes another.
constexpr int kErase = 127;
const std::string kBell = "\a";

// Counts overlapping places too, since the search goes on one character after each hit: "aa" is
// found twice in "aaa".
int count(const std::string &text, const std::string &part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A list of n items, each with a printer code, so numbered for every user.
ListNode *numberedList(int n) {
  std::vector<testsupport::Item> items;
  // All labels are made before the first c_str() is taken; a vector that grew afterwards could
  // move its strings and leave the items with dead pointers.
  std::vector<std::string> labels;
  for (int i = 1; i <= n; ++i) labels.push_back("Item " + std::to_string(i));
  for (const std::string &label : labels) items.push_back({label.c_str(), ""});
  ListNode *list = testsupport::choiceList("Items", items);
  for (int i = 0; i < list->count; ++i) replaceString(&list->items[i].printer_code, "N");
  return list;
}

// The exit key and the end of the keys end the program with status 0, which
// must not pass for a test's success: outside the cases that expect it, an
// exit fails the test program.
bool exitExpected = true;
void failUnexpectedExit() {
  if (exitExpected) return;
  std::fputs("the tool ended in the middle of a test\n", stderr);
  // Ends at once with status 1. An ordinary exit must not be called from inside an exit handler.
  std::_Exit(1);
}

class CharForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static, so the handler is registered once for the whole program and not once a test.
    static const bool guarded = std::atexit(failUnexpectedExit) == 0;
    ASSERT_TRUE(guarded);
    exitExpected = false;
    // Fixes the terminal type and an 80 by 24 screen before the window is set up, so the output
    // does not depend on where the tests run.
    setenv("TERM", "tmux-256color", 1);
    setenv("COLUMNS", "80", 1);
    setenv("LINES", "24", 1);
    installCharFrontEnd();
    tiCaptureOutput(&out_);
    setupCharWindow();
    ASSERT_EQ(getDisplayMode(), DISPLAY_CHARACTER);
    setTempDisplay(DISPLAY_CHARACTER);
    ASSERT_EQ(initFormStacks(), 1);
    // The prompt mask, the flags and the status are shared by the whole program; each test starts
    // from the same values whatever the last one left.
    resetThePrompt();
    setFirstTime(1);
    setInMenuItem(0);
    setJustPushed(0);
    SetNodeStatus(1);
  }
  void TearDown() override {
    // The end of the test program is an exit too, so it is allowed again between tests.
    exitExpected = true;
    // The keys and the output are members of the fixture, so the terminal layer must let go of
    // both before they are destroyed.
    tiFeedKeys(nullptr, 0);
    tiCaptureOutput(nullptr);
    freeFormRoots();
    setToDisplayMode(DISPLAY_COMMAND);
    setTempDisplay(DISPLAY_COMMAND);
  }

  // Shows the node as the tool's top node and clears the output.
  NodePtr *show(int type, void *record) {
    EXPECT_EQ(pushCurrentNode(create_node_ptr(type, record, "shown")), 0);
    display(getTopNode());
    // Drops the first drawing, so a later search finds just what the answer caused to be drawn.
    out_.clear();
    return getTopNode();
  }

  // One answer typed with keys; the output it gave.
  std::string answer(const std::string &keys, int erase = kErase) {
    // Kept in a member because tiFeedKeys gets its address. The keys must complete the answer:
    // running out of them ends the tool.
    keys_ = keys;
    tiFeedKeys(&keys_, erase);
    getCharacterInput();
    tiFeedKeys(nullptr, 0);
    std::string taken;
    taken.swap(out_);
    return taken;
  }

  std::string out_;
  std::string keys_;
};

ListNode *topList() { return static_cast<ListNode *>(getTopNode()->record); }

TEST_F(CharForms, KeyRulesOnAList) {
  struct Case {
    const char *label;
    int items;
    unsigned extraPrompts;  // besides the list's own
    // Literals are split after \x7f because a hex escape would swallow a digit that follows it.
    std::string keys;
    int bells;
    // Counted from 0, while the typed numbers count from 1: with 12 items "123\r" rings at the 3,
    // keeps 12 and picks index 11.
    int picked;  // the item selected afterwards (-1: none)
    unsigned char status;
    int erase = kErase;  // the terminal's erase character
  } cases[] = {
      {"a third digit rings and keeps 12", 12, 0, "123\r", 1, 11, 1},
      {"backspace erases a digit", 13, 0,
       "12\x7f"
       "3\r",
       0, 12, 1},
      {"backspace on nothing rings", 3, 0,
       "\x7f"
       "2\r",
       1, 1, 1},
      {"DEL that is no erase character is dropped", 3, 0,
       "\x7f"
       "2\r",
       0, 1, 1, 0},
      {"an empty Enter rings and waits", 3, 0, "\r1\r", 1, 0, 1},
      {"a number not shown rings", 3, 0,
       "4\r\x7f"
       "1\r",
       1, 0, 1},
      {"a leading letter of no active key rings", 3, 0, "x1\r", 1, 0, 1},
      {"the accept letter alone accepts", 3, 1u << PROMPT_ACCEPT, "a\r", 0, -1, 1},
      {"upper case works as lower case", 3, 1u << PROMPT_ACCEPT, "A\r", 0, -1, 1},
      {"a digit after a letter rings", 3, 1u << PROMPT_ACCEPT, "a1\r", 1, -1, 1},
      {"cancel sets status 0", 3, 1u << PROMPT_CANCEL, "c\r", 0, -1, 0},
      {"redraw leaves the screen waiting", 3, 0, "r\r2\r", 0, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(initFormStacks(), 1);
    show(NODE_LIST, numberedList(c.items));
    // Starts without a pick, so the rows that expect -1 show that a letter answer selects no item.
    topList()->current = -1;
    setPrompt(getThePrompt() | c.extraPrompts);
    // The opposite of the expected status, so the check fails if the answer does not set it.
    SetNodeStatus(c.status == 1 ? 0 : 1);
    EXPECT_EQ(count(answer(c.keys, c.erase), kBell), c.bells);
    EXPECT_EQ(topList()->current, c.picked);
    EXPECT_EQ(GetNodeStatus(), c.status);
  }
}

TEST_F(CharForms, AnEmptyEnterRedrawsTheScreen) {
  show(NODE_LIST, numberedList(3));
  const std::string shown = answer("\r1\r");
  const std::size_t bell = shown.find(kBell);
  ASSERT_NE(bell, std::string::npos);
  EXPECT_NE(shown.find("Item 3", bell), std::string::npos);
  EXPECT_NE(shown.find("Choice: ", bell), std::string::npos);
}

TEST_F(CharForms, ListNumbersFollowThePrinterCodeAndPrivilege) {
  ListNode *list = testsupport::choiceList("Tools", {{"Coded", ""}, {"Plain", ""}, {"Last", ""}});
  replaceString(&list->items[0].printer_code, "N");
  replaceString(&list->items[2].printer_code, "N");
  EXPECT_EQ(pushCurrentNode(create_node_ptr(NODE_LIST, list, "tools")), 0);
  display(getTopNode());
  // Depends on the user that runs the test, so the expectations for the uncoded item follow it.
  const bool privileged = isPrivilidged() != 0;
  EXPECT_NE(out_.find("  1) Coded"), std::string::npos);
  EXPECT_NE(out_.find(privileged ? "  2) Plain" : "     Plain"), std::string::npos);
  // The unnumbered item still uses up its number.
  EXPECT_NE(out_.find("  3) Last"), std::string::npos);
  // Position 1 is the second item, so its number is 2, or 0 when it cannot be chosen. The third
  // item is 3 in both cases.
  EXPECT_EQ(validInputAt(1), privileged ? 2 : 0);
  EXPECT_EQ(validInputAt(2), 3);
}

TEST_F(CharForms, FieldAnswers) {
  struct Case {
    const char *label;
    const char *value;
    std::string keys;
    const char *after;  // the field's value afterwards
    int bells;
  } cases[] = {
      {"the current value seeds the answer", "old", "\r", "old", 0},
      {"typed keys follow the value", "ab", "c\r", "abc", 0},
      {"typed keys stop at the limit", "abcd", "ef\r", "abcde", 1},
      {"a letter of an active key alone is the action", "", "a\r", "", 0},
      {"a character the field refuses rings", "", "1x\r", "x", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(initFormStacks(), 1);
    // The limit is 5: with "abcd" given, the e of "ef" fits and the f rings, leaving "abcde".
    StringNode *field = testsupport::stringField("Name", "", c.value, 5);
    field->validType = VALID_LETTERS;
    show(NODE_STRING, field);
    // Makes a an active key. It counts as the action when it is the whole answer, as in the row
    // with the empty value, where the field stays empty.
    charShowAccept();
    SetNodeStatus(0);
    EXPECT_EQ(count(answer(c.keys), kBell), c.bells);
    EXPECT_STREQ(static_cast<StringNode *>(getTopNode()->record)->value, c.after);
    EXPECT_EQ(GetNodeStatus(), 1);
  }
}

TEST_F(CharForms, AValueLongerThanTheLimitIsSeededWholeAndKeptOnEnter) {
  NumberNode *field = testsupport::numberField("Offset", "Offset", "", -100, -100, 999);
  ASSERT_EQ(getMaxString(nullptr), 0);
  show(NODE_NUMBER, field);
  // The premise of the test: "-100" has four characters, and the limit must be below that.
  ASSERT_GT(std::string(field->valueText).size(),
            static_cast<std::size_t>(getMaxString(getTopNode())));
  SetNodeStatus(0);
  const std::string shown = answer("5\r");  // full: the key rings
  EXPECT_EQ(count(shown, kBell), 1);
  EXPECT_NE(shown.find("-100"), std::string::npos);
  EXPECT_STREQ(field->valueText, "-100");
  EXPECT_EQ(field->current, -100);
  EXPECT_EQ(GetNodeStatus(), 1);
}

TEST_F(CharForms, QuestionsTakeTheirKeys) {
  struct Case {
    int kind;
    std::string keys;
    int bells;
    unsigned char status;
  } cases[] = {
      {3, "ny\r", 1, 1},
      {4, "n\r", 0, 0},
      {4, "y\r", 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(initFormStacks(), 1);
    NodePtr *question = createErrorNode("Q", c.kind, "Remove it?", "");
    ASSERT_EQ(pushCurrentNode(question), 0);
    display(getTopNode());
    // Kind 3 has no No key, so in "ny\r" the n rings and the y answers; kind 4 takes n as an
    // answer with status 0.
    EXPECT_EQ(promptIsSet(PROMPT_NO), c.kind == 4 ? 1 : 0);
    out_.clear();
    EXPECT_EQ(count(answer(c.keys), kBell), c.bells);
    EXPECT_EQ(GetNodeStatus(), c.status);
    EXPECT_EQ(getThePrompt(), kDefaultPrompt);
  }
}

TEST_F(CharForms, AnErrorShowsOnlyOkRedrawAndExitAndGivesTheMaskBack) {
  show(NODE_LIST, numberedList(3));
  const unsigned before = getThePrompt();
  keys_ = "1o\r";  // a number is no answer to an error
  // Fed before the call because displayError reads its answer itself, without returning to the
  // test.
  tiFeedKeys(&keys_, kErase);
  displayError("Not allowed.\n", 1, "E", nullptr);
  tiFeedKeys(nullptr, 0);
  EXPECT_EQ(count(out_, kBell), 1);
  EXPECT_NE(out_.find("[o] OK, [r] Redraw Screen, "), std::string::npos);
  EXPECT_NE(out_.find("[e] Exit "), std::string::npos);
  EXPECT_EQ(out_.find("[?]"), std::string::npos);
  EXPECT_EQ(getThePrompt(), before);
  // The list under the error still has its three numbers, so it can be answered again.
  EXPECT_EQ(validInputCount(), 3);
}

TEST_F(CharForms, TheFirstInvalidFieldOfAMenuIsPushed) {
  StringNode *name = testsupport::stringField("Name", "", "", 8);
  replaceString(&name->validationFunction, "valid_not_null()");
  // Count holds 5 within 1 to 9 and passes; the empty name fails valid_not_null(), so it is the
  // first invalid field.
  MenuNode *menu = testsupport::menuOf(
      "Settings", "",
      {link("count", NODE_NUMBER, testsupport::numberField("Count", "", "", 5, 1, 9)),
       link("name", NODE_STRING, name)});
  keys_ = "x";  // the key that the validation's message waits for
  tiFeedKeys(&keys_, kErase);
  // Done without show, which would clear the output that the last check needs.
  EXPECT_EQ(pushCurrentNode(create_node_ptr(NODE_MENU, menu, "settings")), 0);
  display(getTopNode());
  tiFeedKeys(nullptr, 0);
  ASSERT_TRUE(inMenu());
  EXPECT_EQ(getTopMenuNode()->record, name);
  EXPECT_EQ(getInMenuItem(), 1);
  EXPECT_EQ(GetNodeStatus(), 1);
  EXPECT_EQ(out_.find("  1) "), std::string::npos);  // nothing drawn
}

TEST_F(CharForms, AMenuNumbersItsChildrenAndPicksByNumber) {
  MenuNode *menu = testsupport::menuOf(
      "Settings", "",
      {link("note", NODE_STATIC, testsupport::staticLine("Note", "read me")),
       link("count", NODE_NUMBER, testsupport::numberField("Count", "", "", 5, 1, 9)),
       link("name", NODE_STRING, testsupport::stringField("Name", "", "old", 8))});
  show(NODE_MENU, menu);
  // The static line gets 0 and, unlike an unnumbered list item, uses up no number: count is 1 and
  // name is 2, so the answer 2 below opens name.
  EXPECT_EQ(validInputAt(0), 0);
  EXPECT_EQ(validInputAt(1), 1);
  EXPECT_EQ(validInputAt(2), 2);
  EXPECT_EQ(promptIsSet(PROMPT_ACCEPT), 1);
  EXPECT_EQ(promptIsSet(PROMPT_RANGE), 1);
  answer("2\r");
  ASSERT_TRUE(inMenu());
  EXPECT_STREQ(getTopMenuNode()->name, "name");
}

TEST_F(CharForms, HelpShowsOkRedrawExitAndTheScreenReturns) {
  testsupport::TempRoot root;
  root.write("/usr/quorlin/etc/catalogs/C/quorlin.help",
             "))Begin: items_help\nHow to pick an item.\n))End: items_help\n");
  setenv("LANG", "C", 1);
  ListNode *list = numberedList(3);
  replaceString(&list->help, "items_help");
  show(NODE_LIST, list);
  const unsigned before = getThePrompt();
  // One call takes three answers: ? opens the help, o leaves it, and 1 picks the first item, index
  // 0.
  const std::string shown = answer("?\ro\r1\r");
  const std::size_t help = shown.find("How to pick an item.");
  ASSERT_NE(help, std::string::npos);
  EXPECT_NE(shown.find("[o] OK, [r] Redraw Screen, [e] Exit", help), std::string::npos);
  EXPECT_NE(shown.find("Item 3", help), std::string::npos);
  EXPECT_EQ(getThePrompt(), before);
  EXPECT_EQ(getInHelp(), nullptr);
  EXPECT_EQ(topList()->current, 0);
}

TEST_F(CharForms, TheExitKeyAndTheEndOfTheInputEndTheTool) {
  // The second string has no Enter, so the keys run out in the middle of an answer.
  for (const std::string keys : {"e\r", "1"}) {
    SCOPED_TRACE(keys);
    show(NODE_LIST, numberedList(3));
    // The statement runs in a child process, so allowing the exit there leaves the guard of this
    // process on. Without it the handler would turn status 0 into 1.
    EXPECT_EXIT(
        {
          exitExpected = true;
          answer(keys);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// The help file's reader.
class HelpFile : public ::testing::Test {
 protected:
  std::vector<std::string> read(const std::string &contents, const char *tag, int *result) {
    const std::string path = root_.write("/help", contents);
    darray *lines = nullptr;
    EXPECT_EQ(darray_new(&lines), 1);
    *result = ReadHelp(path.c_str(), tag, lines);
    std::vector<std::string> got(lines->items, lines->items + lines->count);
    darray_free(&lines);
    return got;
  }
  testsupport::TempRoot root_;
};

TEST_F(HelpFile, Topics) {
  // Gives one piece of 80 and one of 20.
  const std::string line100(100, 'x');
  // A topic begins at a marker whose name starts with the tag, so Add_Printer finds
  // Add_Printer_Help first. A tag that is not found gives 0 and no lines, unlike an empty tag,
  // which gives -1.
  struct Case {
    const char *label;
    std::string contents;
    const char *tag;
    int result;
    std::vector<std::string> lines;
  } cases[] = {
      {"the first topic that begins with the tag",
       "))Begin: Add_Printer_Help\nlonger\n))End: Add_Printer_Help\n"
       "))Begin: Add_Printer\nexact\n))End: Add_Printer\n",
       "Add_Printer",
       0,
       {"longer"}},
      {"lines outside topics and other markers add nothing",
       "before\n))Begin: a\none\n))Begin: b\n))End: b\ntwo\n))End: a\nafter\n",
       "a",
       0,
       {"one", "two"}},
      {"a long line gives pieces of 80",
       "))Begin: t\n" + line100 + "\n))End: t\n",
       "t",
       0,
       {line100.substr(0, 80), line100.substr(80)}},
      {"a final CR or LF is cut; CRLF keeps its CR",
       "))Begin: t\nunix\ncrlf\r\nat the end\r",
       "t",
       0,
       {"unix", "crlf\r", "at the end"}},
      {"no such topic", "))Begin: t\nx\n))End: t\n", "u", 0, {}},
      {"an empty tag", "))Begin: \nx\n", "", -1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    int result = 99;
    EXPECT_EQ(read(c.contents, c.tag, &result), c.lines);
    EXPECT_EQ(result, c.result);
  }
  darray *lines = nullptr;
  ASSERT_EQ(darray_new(&lines), 1);
  EXPECT_EQ(ReadHelp(root_.path("/missing").c_str(), "t", lines), -1);
  // The file of the last row still exists, so this -1 comes from the null tag.
  EXPECT_EQ(ReadHelp(root_.path("/help").c_str(), nullptr, lines), -1);
  darray_free(&lines);
}

// The help node FindHelp shows, caught by a recording renderer.
std::vector<std::string> shownHelp;
// The front end's entry is a plain function, so the lines are passed on through a global, as
// copies that outlive the call.
void recordHelp(void *help) {
  const auto *lines = static_cast<const darray *>(help);
  shownHelp.assign(lines->items, lines->items + lines->count);
}

TEST_F(HelpFile, AMissingFileOrTopicNamesTheTagAndTheFile) {
  setenv("LANG", "C", 1);
  CharFrontEnd frontEnd{};
  frontEnd.charHelp = recordHelp;
  setCharFrontEnd(frontEnd);
  setToDisplayMode(DISPLAY_LINE);
  const std::string path = root_.path("/usr/quorlin/etc/catalogs/C/quorlin.help");
  // No file has been written yet; the next call meets a file that lacks the topic, with the same
  // kind of message.
  FindHelp(nullptr, "Nowhere");
  EXPECT_EQ(shownHelp, (std::vector<std::string>{"No Help available.", "Help Topic ID: Nowhere",
                                                 "Help File: " + path}));
  root_.write("/usr/quorlin/etc/catalogs/C/quorlin.help", "))Begin: Other\nx\n))End: Other\n");
  // The client under its own name, without a form: its status screen's tag.
  FindHelp(nullptr, nullptr);
  EXPECT_EQ(shownHelp.at(1), "Help Topic ID: quorlin_help_char_tag");
  root_.write("/usr/quorlin/etc/catalogs/C/other.help", "))Begin: Other\nfound\n))End: Other\n");
  // A file name replaces quorlin.help in the same directory, and a topic that is found is shown
  // without the three lines of the message.
  FindHelp("other.help", "Other");
  EXPECT_EQ(shownHelp, std::vector<std::string>{"found"});
  setToDisplayMode(DISPLAY_COMMAND);
  setCharFrontEnd({});
}

}  // namespace
