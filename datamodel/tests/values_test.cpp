// Reading and setting form entries by tag, and the rules values pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datamodel/isvalid.h"
#include "datamodel/tests/message_spy.h"
#include "datamodel/validfunctions.h"

namespace {

using testsupport::clearMessages;
using testsupport::raisedMessages;
using testsupport::raisedNames;

// Gives the text of the newest raised message, or an empty string when nothing was raised, so
// back() is not called on an empty list.
std::string lastMessage() { return raisedMessages().empty() ? "" : raisedMessages().back().text; }

// SetUp does not call build(): tests that need the form call it themselves, and the others work on
// loose nodes that they free themselves. In those tests form_ is still null when TearDown runs.
class Values : public ::testing::Test {
 protected:
  // The recorded messages live outside the fixture, so those of an earlier test would otherwise
  // still be there for lastMessage() and raisedNames().
  void SetUp() override { clearMessages(); }
  void TearDown() override { freeNodePtr(form_, 0); }

  // A form: a string "name", a number "count" (0.0 to 500.0), a
  // list "mode", a static "info", and a sub-menu with a second "name" that
  // takes digits only and a number "ratio" with 2 decimals.
  void build() {
    // The sub-menu comes first because the top menu takes it as a ready record. The count given at
    // creation, 2 here and 5 for the top menu, matches the indexes filled with addMenuNode.
    MenuNode *inner = create_menu_node("Inner", "inner", "", "", "", 2, nullptr);
    addMenuNode(
        inner, 0, "name", NODE_STRING,
        createStringNode("Digits", "", "name", "", "", "", VALID_DIGITS, "", "", 8, "", ""));
    // Number entries hold integers scaled by their decimals: 100 with 2 decimals reads "1.00", and
    // the maximum 99999 stands for 999.99.
    addMenuNode(inner, 1, "ratio", NODE_NUMBER,
                createNumberNode("Ratio", "", "ratio", "", "", 100, 2, 0, 99999, "", "", 0));
    ListNode *list = createListNode("Mode", "", "mode", "", 0, 2);
    addListItem(list, 0, "Fast", "", "fast", "", "");
    addListItem(list, 1, "Slow", "", "slow", "", "");
    MenuNode *top = create_menu_node("Top", "top", "", "", "", 5, nullptr);
    // Starts as "x" and takes letters and "_" but not "q", up to 6 characters. StringRulesTable
    // depends on each of these settings.
    addMenuNode(
        top, 0, "name", NODE_STRING,
        createStringNode("Name", "", "name", "", "", "x", VALID_LETTERS, "_", "q", 6, "", ""));
    // With 1 decimal the start value 10 reads "1.0", and the limits 0 and 5000 are the 0.0 and
    // 500.0 that the range messages show.
    addMenuNode(top, 1, "count", NODE_NUMBER,
                createNumberNode("Count", "", "count", "", "", 10, 1, 0, 5000, "", "", 0));
    addMenuNode(top, 2, "mode", NODE_LIST, list);
    addMenuNode(top, 3, "info", NODE_STATIC, create_static_node("Info", "info", "v1"));
    addMenuNode(top, 4, "inner", NODE_MENU, inner);
    form_ = create_node_ptr(NODE_MENU, top, "top");
  }
  // These shortcuts go by the child positions set in build() and cast the record without checking
  // its type, so a change of order there must be repeated here. They need build() first, since
  // child() follows form_.
  StringNode *firstName() { return static_cast<StringNode *>(child(0).record); }
  NumberNode *count() { return static_cast<NumberNode *>(child(1).record); }
  ListNode *mode() { return static_cast<ListNode *>(child(2).record); }
  NodePtr &child(int i) { return static_cast<MenuNode *>(form_->record)->children[i]; }
  MenuNode *inner() { return static_cast<MenuNode *>(child(4).record); }

  NodePtr *form_ = nullptr;
};

// "name" occurs twice and the lookup gives the first in tree order, "x" from the top menu. "ratio"
// shows that the search also goes down into the sub-menu.
TEST_F(Values, GetByTagInTreeOrder) {
  build();
  EXPECT_STREQ(getNodeValue(form_, "name"), "x");
  EXPECT_STREQ(getNodeValue(form_, "count"), "1.0");
  EXPECT_STREQ(getNodeValue(form_, "mode"), "fast");
  EXPECT_STREQ(getNodeValue(form_, "info"), "v1");
  EXPECT_STREQ(getNodeValue(form_, "ratio"), "1.00");
  EXPECT_EQ(getNodeValue(form_, "missing"), nullptr);
  // The list keeps the repeated "name" and leaves out both the static entry "info" and the menu
  // "inner", although "info" can be read by its tag.
  darray *tags = getNodeTags(form_);
  // Copies the tags into strings of its own, so the comparison does not depend on the array freed
  // below.
  std::vector<std::string> got(tags->items, tags->items + tags->count);
  EXPECT_EQ(got, (std::vector<std::string>{"name", "count", "mode", "name", "ratio"}));
  darray_free(&tags);
}

TEST_F(Values, SearchGoesOnPastAnEntryThatRefuses) {
  build();
  // "123" has no letters: the first "name" refuses, the digits-only one takes it.
  EXPECT_STREQ(setNodeValue(form_, "name", "123"), "123");
  // A refusal leaves the saved value of the first entry as it was, even though the call as a whole
  // succeeds.
  EXPECT_STREQ(firstName()->saved, "x");
  EXPECT_STREQ(static_cast<StringNode *>(inner()->children[0].record)->saved, "123");
  // The first entry's refusal still raises its message, so a successful set can leave a message
  // behind.
  EXPECT_EQ(raisedNames(), (std::vector<std::string>{"BC"}));
}

// Calls getSetStringNode on the first "name" directly. Through setNodeValue a refused text would
// go on to the second "name" and its message could hide the one under test.
TEST_F(Values, StringRulesTable) {
  build();
  struct Case {
    const char *value;
    const char *message;  // null: accepted by the first entry
  };
  // The limit is 6, so the 7 characters of "abcdefg" are too many. In the last case the refused
  // character is itself a blank, which is why its message has three blanks in a row.
  for (const Case &c :
       {Case{"ab_c", nullptr},
        Case{"abcdefg", "The string abcdefg is too long for the tag name.\n"},
        Case{"aqb", "The character q in the string aqb is not valid for the tag name.\n"},
        Case{"a b", "The character   in the string a b is not valid for the tag name.\n"}}) {
    // All cases share one test and one node, so the messages are cleared for each of them as well
    // as in SetUp.
    clearMessages();
    StringNode *node = firstName();
    char *got = getSetStringNode(node, "name", c.value);
    if (!c.message) {
      EXPECT_STREQ(got, c.value);
      EXPECT_STREQ(node->value, c.value);
    } else {
      EXPECT_EQ(got, nullptr) << c.value;
      EXPECT_EQ(lastMessage(), c.message);
    }
  }
  // A tag other than the entry's own gives null, even for a text that this entry would accept.
  EXPECT_EQ(getSetStringNode(firstName(), "other", "abc"), nullptr);
}

// The digit class admits "0" and the exclude set takes it out again: in "10" the 1 passes and the
// 0 is refused.
TEST_F(Values, ExcludeSetWinsOverTheClasses) {
  StringNode *node = createStringNode("T", "", "t", "", "", "", VALID_DIGITS, "", "0", 5, "", "");
  EXPECT_EQ(getSetStringNode(node, "t", "10"), nullptr);
  EXPECT_EQ(lastMessage(), "The character 0 in the string 10 is not valid for the tag t.\n");
  EXPECT_EQ(isValidChar('0', VALID_DIGITS, nullptr, "0"), 0);
  // The include set adds single characters to the classes: "_" is no letter but passes because it
  // is listed.
  EXPECT_EQ(isValidChar('_', VALID_LETTERS, "_", nullptr), 1);
  EXPECT_EQ(isValidChar('\t', VALID_SPACE, nullptr, nullptr), 1);
  EXPECT_EQ(isValidChar('\x01', VALID_CONTROL, nullptr, nullptr), 1);
  EXPECT_EQ(isValidChar('!', VALID_PUNCTUATION, nullptr, nullptr), 1);
  // Classes are bits joined with "|", and a character in none of the chosen ones is refused.
  EXPECT_EQ(isValidChar('!', VALID_DIGITS | VALID_LETTERS, nullptr, nullptr), 0);
  // A byte above 127 belongs to neither class. Where char is signed it is negative, which a
  // character test has to allow for.
  EXPECT_EQ(isValidChar('\xe9', VALID_LETTERS | VALID_PUNCTUATION, nullptr, nullptr), 0);
  freeStringNode(node);
}

// An entry has two texts: value is the edit buffer and saved is the committed one. Only a text
// that passes every check reaches saved.
TEST_F(Values, RefusedValueIsNotCommitted) {
  initValidFunctionArray();
  StringNode *node =
      createStringNode("IP", "", "ip", "", "", "10.0.0.1", VALID_DIGITS | VALID_PUNCTUATION, "", "",
                       15, "valid_ip()", "");
  // The digits, the points and the length of 9 are all allowed, so the refusal comes from
  // valid_ip() alone.
  EXPECT_EQ(getSetStringNode(node, "ip", "300.1.1.1"), nullptr);
  EXPECT_EQ(lastMessage(), "ERROR: Invalid IP address: 300.1.1.1\n");
  EXPECT_STREQ(node->saved, "10.0.0.1");
  EXPECT_STREQ(node->value, "300.1.1.1");  // left in the edit buffer
  // A null value makes the call a read. It gives the saved text, not the refused one still in the
  // edit buffer.
  EXPECT_STREQ(getSetStringNode(node, "ip", nullptr), "10.0.0.1");
  // This address has exactly 15 characters, the entry's limit, so the limit itself is still
  // allowed.
  EXPECT_STREQ(getSetStringNode(node, "ip", "255.255.255.255"), "255.255.255.255");
  freeStringNode(node);
}

// The text is compared with the items' values such as "slow", not with their labels such as
// "Slow". current and saved hold the item's index, so "slow" gives 1.
TEST_F(Values, ListTakesOnlyItsItems) {
  build();
  EXPECT_STREQ(setNodeValue(form_, "mode", "slow"), "slow");
  EXPECT_EQ(mode()->current, 1);
  EXPECT_EQ(mode()->saved, 1);
  EXPECT_EQ(setNodeValue(form_, "mode", "turbo"), nullptr);
  EXPECT_EQ(lastMessage(), "The item turbo is not a valid choice for tag mode.\n");
  EXPECT_EQ(raisedNames().back(), "NVC");
  EXPECT_EQ(mode()->saved, 1);
  EXPECT_STREQ(getNodeValue(form_, "mode"), "slow");
}

// A static entry has no rules to pass, so the new text replaces the old one at once.
TEST_F(Values, StaticTakesAnyValue) {
  build();
  EXPECT_STREQ(setNodeValue(form_, "info", "v2"), "v2");
  EXPECT_STREQ(getNodeValue(form_, "info"), "v2");
}

TEST_F(Values, NumberRulesTable) {
  build();
  struct Case {
    const char *value;
    const char *held;  // null: refused with message
    int current;
    const char *message;
  };
  // The integer is the number times 10: "12.5" gives 125 and "12" gives 120, while the held text
  // stays as typed. "500.0" is exactly the maximum 5000 and "500.1" is one above it. A minus sign,
  // a second point and a second decimal are refused as characters, whatever the range. The twenty
  // nines do not fit an int and must be reported as out of range, not wrapped into it. The last
  // text passes because its leading zeros are dropped.
  const Case cases[] = {
      {"12.5", "12.5", 125, nullptr},
      {"12", "12", 120, nullptr},
      {"0", "0", 0, nullptr},
      {"500.0", "500.0", 5000, nullptr},
      {"500.1", nullptr, 0,
       "The number 500.1 is out of the range 0.0 to 500.0 for the tag count.\n"},
      {"-1", nullptr, 0, "The character - in the number -1 is not valid for the tag count.\n"},
      {"1a", nullptr, 0, "The character a in the number 1a is not valid for the tag count.\n"},
      {"1.2.3", nullptr, 0,
       "The character . in the number 1.2.3 is not valid for the tag count.\n"},
      {"1.25", nullptr, 0, "The character 5 in the number 1.25 is not valid for the tag count.\n"},
      {"99999999999999999999", nullptr, 0,
       "The number 99999999999999999999 is out of the range 0.0 to 500.0 for the tag count.\n"},
      {"00000012.5", "12.5", 125, nullptr},  // longer than the entry holds
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    clearMessages();
    NumberNode *node = count();
    // The cases work on the same entry one after another, so a refusal is checked against whatever
    // the case before it left, not against the start value.
    int before = node->saved;
    char *got = setNodeValue(form_, "count", c.value);
    if (c.held) {
      ASSERT_NE(got, nullptr) << lastMessage();
      EXPECT_STREQ(got, c.held);
      EXPECT_EQ(node->current, c.current);
      EXPECT_EQ(node->saved, c.current);
    } else {
      EXPECT_EQ(got, nullptr);
      EXPECT_EQ(lastMessage(), c.message);
      EXPECT_EQ(node->saved, before);
    }
  }
}

// The fraction is filled up with zeros to 2 places before the point goes: ".5" becomes 50 and
// "12.5" becomes 1250, while "12.05" keeps its inner zero and becomes 1205.
TEST_F(Values, TwoDecimalPlaces) {
  NumberNode *node = createNumberNode("R", "", "r", "", "", 0, 2, 0, 100000, "", "", 0);
  for (auto [text, value] : std::vector<std::pair<const char *, int>>{
           {"12.5", 1250}, {"12", 1200}, {"12.05", 1205}, {".5", 50}}) {
    ASSERT_NE(getSetNumberNode(node, "r", text), nullptr) << text;
    EXPECT_EQ(node->current, value) << text;
  }
  EXPECT_EQ(isValidNumber("12.345", node), 0);  // more places than the entry: not range-tested
  std::string text = "12.345";
  // A text with too many places is refused and left unchanged, so a caller can still show it as
  // typed.
  EXPECT_EQ(stripDecimal(text, node), 0);
  EXPECT_EQ(text, "12.345");
  text = "7";
  // Without a point the text gets one zero for each decimal place: "7" becomes "700".
  EXPECT_EQ(stripDecimal(text, node), 1);
  EXPECT_EQ(text, "700");
  freeNumberNode(node);
}

// Unlike getSetNumberNode, which refuses a number out of range, this call puts the nearest limit
// in its place. 0 then means that the value was replaced, not that the entry was left alone: with
// the range 1 to 10, "20" leaves 10 and "0" leaves 1.
TEST_F(Values, ResultStringClampsNumbers) {
  NumberNode *node = createNumberNode("N", "", "n", "", "", 5, 0, 1, 10, "", "", 0);
  EXPECT_EQ(validateResultString(node, NODE_NUMBER, "20"), 0);
  EXPECT_EQ(node->current, 10);
  EXPECT_STREQ(node->valueText, "10");
  EXPECT_EQ(raisedNames(), (std::vector<std::string>{"TL"}));
  EXPECT_EQ(lastMessage(), "The number is too large.\nUsing largest possible value instead: 10\n");
  EXPECT_EQ(validateResultString(node, NODE_NUMBER, "0"), 0);
  EXPECT_EQ(node->current, 1);
  EXPECT_EQ(lastMessage(),
            "The number is too small.\nUsing the smallest possible value instead: 1\n");
  EXPECT_EQ(validateResultString(node, NODE_NUMBER, "7"), 1);
  EXPECT_EQ(node->current, 7);
  EXPECT_EQ(node->saved, 5);  // not committed here
  freeNumberNode(node);
  // An overlong text is cut to 3 characters and still gives 1, where getSetStringNode would refuse
  // it.
  StringNode *string = createStringNode("S", "", "s", "", "", "", VALID_LETTERS, "", "", 3, "", "");
  EXPECT_EQ(validateResultString(string, NODE_STRING, "abcdef"), 1);
  EXPECT_STREQ(string->value, "abc");  // cut to the buffer
  freeStringNode(string);
}

// The two conversions work inside the node, between current and valueText. The value 1205 becomes
// "12.05", and "3.5" comes back as 350 because the missing second place counts as 0.
TEST_F(Values, NumberTextAndValue) {
  NumberNode *node = createNumberNode("N", "", "n", "", "", 0, 2, 0, 99999, "", "", 0);
  node->current = 1205;
  numberToString(node);
  EXPECT_STREQ(node->valueText, "12.05");
  // Fits, since the buffer has just held the longer "12.05".
  std::strcpy(node->valueText, "3.5");
  numberToLong(node);
  EXPECT_EQ(node->current, 350);
  freeNumberNode(node);
}

TEST_F(Values, ValidationFunctionsByName) {
  initValidFunctionArray();
  EXPECT_EQ(findValidFunct(nullptr), nullptr);
  EXPECT_EQ(findValidFunct(""), nullptr);
  EXPECT_EQ(findValidFunct("no_such()"), nullptr);
  EXPECT_EQ(findValidFunct("valid_ip()"), valid_ip);
  EXPECT_EQ(findValidFunct("valid_null_printer_host()"), VALIDHOSTORNULLFUNCTNAME);
  ValidFunct *table = getValidFunctArray();
  // The table has 22 filled rows, 0 to 21. Row 22 is the first cleared one, and its null name
  // marks the end. A function added to the table moves these numbers.
  EXPECT_STREQ(table[0].name, "valid_queue_name()");
  EXPECT_STREQ(table[21].name, "valid_Yoln_flash_file()");
  EXPECT_EQ(table[22].name, nullptr);
  // An entry without a function name, or with one the table lacks, is accepted: no function to run
  // means no objection.
  for (const char *name : {(const char *)nullptr, "", "unknown()"}) {
    StringNode *node = createStringNode("S", "", "s", "", "", "", 0, "", "", 3, name, "");
    EXPECT_EQ(validateValidationFunctions(node, NODE_STRING), 1);
    freeStringNode(node);
  }
  NumberNode *number =
      createNumberNode("N", "", "n", "", "", 0, 0, 0, 9, "valid_not_null()", "", 0);
  // Empties the text by hand to give valid_not_null() something to refuse. The 0 below shows that
  // number entries run their function too.
  number->valueText[0] = '\0';
  EXPECT_EQ(validateValidationFunctions(number, NODE_NUMBER), 0);
  freeNumberNode(number);
}

}  // namespace
