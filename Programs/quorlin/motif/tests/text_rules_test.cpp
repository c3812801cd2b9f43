// The text fields' rules without a display: the keystroke filter, the
// lengths and widths fields take from their nodes, and the message window's
// cursor offset.
#include "Programs/quorlin/motif/text_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "datamodel/nodes.h"

namespace {

// A field of the given length that takes digits, with no extra and no excluded characters.
EntryRules digits(int maxLength) { return {maxLength, VALID_DIGITS, "", ""}; }

// One call of the filter with its expected result. The bell is expected where part of an insertion
// goes in and part is lost. A complete refusal leaves it false, whether for a full field or
// because no character was valid.
struct FilterCase {
  const char *label;
  int currentLength;
  std::string insertion;
  EntryRules rules;
  // Set for text the program puts in itself: "1000" then goes whole into a field of three that
  // already holds three characters.
  bool ignoreLength;
  bool accepted;
  std::string kept;
  // The refused characters in the order they came, so "x1y2" gives "xy". Characters cut off for
  // lack of room are not listed: "2345" with room for two keeps "23" and reports nothing.
  std::string rejected;
  bool bell;
};

TEST(TextFilter, Table) {
  // The order of checks shows in the rows. A full field is refused before its characters are
  // looked at, so "x" is not reported there. In a field with room, bad characters go first and the
  // rest is cut to the room left.
  const FilterCase cases[] = {
      {"a deletion is accepted", 3, "", digits(3), false, true, "", "", false},
      {"a letter into a digits field", 0, "a", digits(5), false, false, "", "a", false},
      {"12a4 into an empty width-3 number field", 0, "12a4", digits(3), false, true, "124", "a",
       true},
      {"a full field refuses silently", 3, "5", digits(3), false, false, "", "", false},
      {"a full field with a bad character stays silent", 3, "x", digits(3), false, false, "", "",
       false},
      {"cut to the room left", 1, "2345", digits(3), false, true, "23", "", true},
      {"what fits goes in without bell", 1, "23", digits(3), false, true, "23", "", false},
      {"decimals take the decimal character",
       0,
       "1.5",
       {4, VALID_DIGITS, ".", ""},
       false,
       true,
       "1.5",
       "",
       false},
      {"decimals take no other punctuation",
       0,
       "1,5",
       {4, VALID_DIGITS, ".", ""},
       false,
       true,
       "15",
       ",",
       true},
      {"the exclude set beats the class",
       0,
       "ab:c",
       {10, VALID_LETTERS | VALID_PUNCTUATION, "", ":"},
       false,
       true,
       "abc",
       ":",
       true},
      {"the exclude set beats the include set",
       0,
       "a-",
       {10, VALID_LETTERS, "-", "-"},
       false,
       true,
       "a",
       "-",
       true},
      {"every refused character reported in order", 0, "x1y2", digits(9), false, true, "12", "xy",
       true},
      {"nothing left is a refusal", 0, "xy", digits(9), false, false, "", "xy", false},
      {"the program's own text ignores the length", 3, "1000", digits(3), true, true, "1000", "",
       false},
  };
  for (const FilterCase &c : cases) {
    const FilterResult result =
        filterInsertion(c.currentLength, c.insertion, c.rules, c.ignoreLength);
    EXPECT_EQ(result.accepted, c.accepted) << c.label;
    EXPECT_EQ(result.kept, c.kept) << c.label;
    EXPECT_EQ(result.rejected, c.rejected) << c.label;
    EXPECT_EQ(result.bell, c.bell) << c.label;
  }
}

// The limit lies between 62 and 63: 62 is kept, while 63 and above become 19. Some prompts give
// 255 whatever the node's maximum is. The whole prompt must match, so "Hostname:" with its colon
// falls back to 19.
TEST(TextFieldLength, Table) {
  struct Case {
    const char *label;
    int nodeMax;
    const char *prompt;
    int expected;
  } const cases[] = {
      {"long field named Name", 80, "Name", 19},
      {"exactly 63", 63, "Name", 19},
      {"62 is kept", 62, "Name", 62},
      {"Hostname", 80, "Hostname", 255},
      {"a short Hostname field too", 20, "Hostname", 255},
      {"Device name", 80, "Device name", 255},
      {"Absolute path to device", 63, "Absolute path to device", 255},
      {"a prompt that only begins like one", 80, "Hostname:", 19},
      {"no prompt", 30, nullptr, 30},
  };
  for (const Case &c : cases)
    EXPECT_EQ(stringFieldMaxLength(c.nodeMax, c.prompt), c.expected) << c.label;
}

// The caller's columns take precedence over the node's length, and either is held to 25. Scrolling
// follows from the chosen number being above 25, so 10 columns for a length of 30 do not scroll.
// With both at 0 the result is 0 columns.
TEST(TextFieldColumns, Table) {
  struct Case {
    const char *label;
    int columns;
    int nodeLength;
    int expectedColumns;
    bool scrolled;
  } const cases[] = {
      {"maximum 30: 25 columns, scrolled", 0, 30, 25, true},
      {"maximum 25 fits", 0, 25, 25, false},
      {"maximum 26 scrolls", 0, 26, 25, true},
      {"the caller's columns win", 10, 30, 10, false},
      {"the caller's wide columns scroll", 40, 5, 25, true},
      {"nothing given: the default width", 0, 0, 0, false},
  };
  for (const Case &c : cases) {
    const FieldColumns result = fieldColumns(c.columns, c.nodeLength);
    EXPECT_EQ(result.columns, c.expectedColumns) << c.label;
    EXPECT_EQ(result.scrolled, c.scrolled) << c.label;
  }
}

// The expected values count from the end of the text back to its last newline, that newline
// included: "ab\ncd" has 5 characters and its newline at index 2, which gives 3. Without a newline
// the whole length counts, and the result is at least 1, also for empty and null text.
TEST(BeginingOfLastLine, Table) {
  struct Case {
    const char *text;
    int expected;
  } const cases[] = {
      {"", 1}, {"a", 1}, {"abc\n", 1}, {"abcd", 4}, {"ab\ncd", 3}, {"\nMenuButton NEXT.", 17},
  };
  for (const Case &c : cases) EXPECT_EQ(beginingOfLastLine(c.text), c.expected) << c.text;
  EXPECT_EQ(beginingOfLastLine(nullptr), 1);
}

}  // namespace
