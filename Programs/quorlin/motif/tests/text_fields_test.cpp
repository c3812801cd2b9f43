// The text fields of forms on the private X server of the main window's
// binary: edits through XmTextInsert run the keystroke filter, the focus
// leaving a field runs its validation, the marker and the core's count of
// values in error follow.
#include <gtest/gtest.h>

#include <Xm/Label.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>

#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/tests/main_window_fixture.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "datamodel/nodes.h"
#include "datamodel/validfunctions.h"
#include "tests/support/x_client.h"

namespace {

// XmTextGetString hands back a copy that the caller owns, so the text is moved into a std::string
// before XtFree releases it. A null result reads as an empty string.
std::string textOf(Widget field) {
  char *text = XmTextGetString(field);
  std::string kept = text ? text : "";
  XtFree(text);
  return kept;
}

std::string messages() { return textOf(getErrorWidgetHandle()); }

// Nodes made for one test, freed after it; the fields go with their board.
class TextFields : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mainwindow::buildOnce(); }
  // The messages and the count of values in error are reached through free functions and not
  // through the fixture, so both are reset here. The tests can then compare against absolute
  // counts such as 2, 1 and 0.
  void SetUp() override {
    initValidFunctionArray();
    clearErrorWindow();
    clearValueInError();
    board_ = widgetkit::board(600, 400);
  }
  // The board's parent is destroyed first, and the fields go with it. The nodes they were created
  // with are freed after that, so no live field is left with a freed node.
  void TearDown() override {
    XtDestroyWidget(XtParent(board_));
    for (StringNode *node : strings_) freeStringNode(node);
    for (NumberNode *node : numbers_) freeNumberNode(node);
  }

  // The node is kept in strings_ for TearDown, so a test must not free it. The defaults leave the
  // field without a validation function, extra or excluded characters, or a default text.
  StringNode *string(const char *prompt, int validType, int maxLength, const char *validation = "",
                     const char *include = "", const char *exclude = "",
                     const char *defaultValue = "") {
    StringNode *node = createStringNode("t", prompt, "TAG", "", "", defaultValue, validType,
                                        include, exclude, maxLength, validation, "");
    strings_.push_back(node);
    return node;
  }
  NumberNode *number(int minimum, int maximum, int decimals = 0) {
    NumberNode *node =
        createNumberNode("t", "n", "TAG", "", "", minimum, decimals, minimum, maximum, "", "", 0);
    numbers_.push_back(node);
    return node;
  }
  // A field belongs to a string node or a number node, and the other pointer is null. A number
  // field is therefore made with field(nullptr, number(...)).
  Widget field(StringNode *s, NumberNode *n = nullptr) {
    return createXText(board_, "field", 0, 0, 1, 0, s, n, nullptr, 0);
  }
  // What the focus leaving the field does.
  static void leave(Widget field) {
    // No real focus moves. The callbacks are called directly with the losing-focus reason and a
    // null event, so a callback that runs here has to manage without an event.
    XmAnyCallbackStruct data = {XmCR_LOSING_FOCUS, nullptr};
    XtCallCallbacks(field, XmNlosingFocusCallback, &data);
  }
  static Pixel markerColour(Widget field) {
    Widget wrapper = XtParent(field);
    // The child list belongs to the wrapper and must not be freed. The marker is read as child 0,
    // so it has to be created in the wrapper before the text widget.
    WidgetList children = nullptr;
    XtVaGetValues(wrapper, XmNchildren, &children, nullptr);
    Pixel colour = 0;
    XtVaGetValues(children[0], XmNforeground, &colour, nullptr);
    return colour;
  }

  Widget board_ = nullptr;
  std::vector<StringNode *> strings_;
  std::vector<NumberNode *> numbers_;
};

TEST_F(TextFields, InsertionsRunTheFilter) {
  Widget width3 = field(nullptr, number(0, 999));
  XmTextSetString(width3, const_cast<char *>(""));
  clearErrorWindow();
  // The range 0 to 999 gives a field three characters wide. From "12a4" the letter is dropped
  // before the length is counted, so "124" still fits and the 4 is not lost.
  XmTextInsert(width3, 0, const_cast<char *>("12a4"));
  EXPECT_EQ(textOf(width3), "124");
  EXPECT_EQ(messages(), "ERROR: \"a\" is not a valid character.\n");
  clearErrorWindow();
  // The field already holds three characters, so the insertion is refused for its length and the
  // bad "x" is not reported either.
  XmTextInsert(width3, 3, const_cast<char *>("5x"));
  EXPECT_EQ(textOf(width3), "124") << "a full field refuses silently";
  EXPECT_EQ(messages(), "");

  Widget decimals = field(nullptr, number(0, 999, 1));
  XmTextSetString(decimals, const_cast<char *>(""));
  // One decimal place admits the decimal character but not the comma, so "1,5" becomes "15". The
  // "." inserted at position 1 then gives "1.5".
  XmTextInsert(decimals, 0, const_cast<char *>("1,5"));
  EXPECT_EQ(textOf(decimals), "15");
  XmTextInsert(decimals, 1, const_cast<char *>("."));
  EXPECT_EQ(textOf(decimals), "1.5");

  // The punctuation class would let ":" in, but the node's exclude set names it, and the exclude
  // set wins.
  Widget letters = field(string("Name", VALID_LETTERS | VALID_PUNCTUATION, 30, "", "", ":"));
  clearErrorWindow();
  XmTextInsert(letters, 0, const_cast<char *>("a:b"));
  EXPECT_EQ(textOf(letters), "ab");
  EXPECT_EQ(messages(), "ERROR: \":\" is not a valid character.\n");
}

TEST_F(TextFields, LengthsAndWidthsFromTheNode) {
  StringNode *name = string("Name", VALID_LETTERS, 80);
  Widget nameField = field(name);
  // Creating the field writes the effective length back into the node: a maximum of 80 becomes 19
  // here, while the prompt "Hostname" below makes it 255.
  EXPECT_EQ(name->maxLength, 19);
  XmTextInsert(nameField, 0, const_cast<char *>(std::string(30, 'a').c_str()));
  EXPECT_EQ(textOf(nameField).size(), 19u);

  // 255 characters go into the node's value storage, grown to hold them.
  StringNode *host = string("Hostname", VALID_LETTERS, 80);
  Widget hostField = field(host);
  EXPECT_EQ(host->maxLength, 255);
  const std::string longName(255, 'h');
  XmTextInsert(hostField, 0, const_cast<char *>(longName.c_str()));
  // The value is read from the node after the field is left, since that is when the typed text has
  // to have reached its storage.
  leave(hostField);
  EXPECT_EQ(std::string(host->value), longName);

  Widget wide = field(string("Name", VALID_LETTERS, 30));
  short columns = 0;
  XtVaGetValues(wide, XmNcolumns, &columns, nullptr);
  // A maximum of 30 is more than the 25 columns shown, so the text sits in a scrolled window,
  // which is then its direct parent.
  EXPECT_EQ(columns, 25);
  EXPECT_TRUE(XmIsScrolledWindow(XtParent(wide)));

  // A valid type of 0 allows no character class, and the field is made read-only.
  Widget readOnly = field(string("Name", 0, 10));
  Boolean editable = True;
  XtVaGetValues(readOnly, XmNeditable, &editable, nullptr);
  EXPECT_FALSE(editable);
}

TEST_F(TextFields, AOneBlankDefaultShowsAnEmptyField) {
  struct Case {
    const char *label;
    const char *defaultValue;
    const char *shown;
  } const cases[] = {
      {"one blank", " ", ""},
      {"a word", "Letter", "Letter"},
      {"two blanks", "  ", "  "},
  };
  for (const Case &c : cases) {
    Widget f = field(string("Name", VALID_LETTERS, 10, "", "", "", c.defaultValue));
    EXPECT_EQ(textOf(f), c.shown) << c.label;
    // What is typed into the empty field is the whole value.
    XmTextInsert(f, XmTextGetLastPosition(f), const_cast<char *>("q"));
    EXPECT_EQ(textOf(f), std::string(c.shown) + "q") << c.label;
  }
}

TEST_F(TextFields, ANumberOutOfRangeTakesTheNearerLimit) {
  struct Case {
    const char *label;
    int minimum;
    int maximum;
    const char *typed;
    const char *shown;
  } const cases[] = {
      {"below 10-999", 10, 999, "5", "10"},
      {"below 1-9", 1, 9, "0", "1"},
      {"above 10-50", 10, 50, "75", "50"},
      {"within 10-999", 10, 999, "42", "42"},
  };
  for (const Case &c : cases) {
    Widget f = field(nullptr, number(c.minimum, c.maximum));
    XmTextSetString(f, const_cast<char *>(c.typed));
    leave(f);
    EXPECT_EQ(textOf(f), c.shown) << c.label;
    // A number out of range is corrected and not refused, so it must not raise the count: 75 in
    // the range 10 to 50 turns into 50 and the count stays 0.
    EXPECT_EQ(getValueInError(), 0) << c.label;
  }
}

TEST_F(TextFields, ValuesInErrorAreMarkedAndCounted) {
  Widget first = field(string("Name", VALID_LETTERS, 10, "valid_not_null()"));
  Widget second = field(string("Name", VALID_LETTERS, 10, "valid_not_null()"));
  // Both start empty, which their function refuses.
  EXPECT_EQ(getValueInError(), 2);
  EXPECT_EQ(markerColour(first), getErrorColor());
  // This guards the marker checks: if the error colour equalled the background, a marked and an
  // unmarked field would look the same.
  EXPECT_NE(getErrorColor(), getBgColor());
  XmTextInsert(first, 0, const_cast<char *>("a"));
  leave(first);
  EXPECT_EQ(getValueInError(), 1) << "Accept stays insensitive";
  EXPECT_EQ(markerColour(first), getBgColor());
  XmTextInsert(second, 0, const_cast<char *>("b"));
  leave(second);
  EXPECT_EQ(getValueInError(), 0);
  // Leaving again without a change checks nothing.
  leave(second);
  // A second decrement for the same field would take the count below 0, so the unchanged field
  // must leave it alone.
  EXPECT_EQ(getValueInError(), 0);
}

}  // namespace
