// What the operator-panel window shows, without a display: a screen's runs
// before they become compound strings, the cut of a screen out of the
// panel's contents, the LEDs' looks and the window's title.
#include "Programs/quorlin/motif/panel_look.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/gengui_oppanel.h"
#include "datamodel/printer.h"

namespace {

using Runs = std::vector<std::pair<std::string, std::string>>;

// Flattens the runs to pairs of tag and text, which compare with == and can be printed by the test
// framework when they differ.
Runs normalRuns(const ScreenRuns &runs) {
  Runs out;
  for (const ScreenRun &run : runs.runs) out.emplace_back(run.tag, run.text);
  return out;
}

// Takes the same tags with the text of the blink-off phase; the table compares it only for screens
// that blink.
Runs blinkOffRuns(const ScreenRuns &runs) {
  Runs out;
  for (const ScreenRun &run : runs.runs) out.emplace_back(run.tag, run.blinkOff);
  return out;
}

// Spells out counted spans as one attribute per character: {{5, 0x3}, {3, 0x1}} gives five times
// 0x3, then three times 0x1.
std::vector<int> rowsOf(std::initializer_list<std::pair<int, int>> spans) {
  std::vector<int> attributes;
  for (const auto &[count, attribute] : spans)
    attributes.insert(attributes.end(), count, attribute);
  return attributes;
}

// The text is given without line breaks, rows times columns characters long; the breaks appear in
// the expected runs, where buildScreenRuns adds them.
struct RunCase {
  const char *label;
  int rows;
  int columns;
  std::string text;
  std::vector<int> attributes;
  Runs normal;
  bool blinks;
  Runs blinkOff;  // only when blinks
};

// In these attributes 0x1 is normal, 0x2 blinks and 0x4 underlines. The list starts with a normal
// run for 0x1, so a first character of 0x3 or 0x4 leaves that run empty. A line break belongs to
// the run before it: row 1 ends in "\n" even though row 2 is underlined.
TEST(ScreenRuns, Table) {
  const std::string row1 = "READY           ";
  const std::string row2 = "Tray 1 LETTER   ";
  const RunCase cases[] = {
      {"a normal row, then an underlined one",
       2,
       16,
       row1 + row2,
       rowsOf({{16, 0x1}, {16, 0x4}}),
       {{"normal", row1 + "\n"}, {"underline", row2}},
       false,
       {}},
      {"blinking characters are blanked in the blink-off version; a change of attribute that keeps "
       "the normal bit starts a run",
       1,
       8,
       "PAPER OK",
       rowsOf({{5, 0x3}, {3, 0x1}}),
       {{"normal", ""}, {"normal", "PAPER"}, {"normal", " OK"}},
       true,
       {{"normal", ""}, {"normal", "     "}, {"normal", " OK"}}},
      {"both bits: an empty normal run, then the underline run",
       1,
       4,
       "ab  ",
       rowsOf({{2, 0x1}, {2, 0x5}}),
       {{"normal", "ab"}, {"normal", ""}, {"underline", "  "}},
       false,
       {}},
      {"a change to a value without either bit continues the run",
       1,
       3,
       "xyz",
       rowsOf({{1, 0x1}, {2, 0x8}}),
       {{"normal", "xyz"}},
       false,
       {}},
      {"the first character underlined: the leading normal run stays empty",
       2,
       2,
       "abcd",
       rowsOf({{4, 0x4}}),
       {{"normal", ""}, {"underline", "ab\ncd"}},
       false,
       {}},
      {"no rows: one empty normal run", 0, 16, "", {}, {{"normal", ""}}, false, {}},
  };
  for (const RunCase &c : cases) {
    SCOPED_TRACE(c.label);
    const ScreenRuns runs = buildScreenRuns(c.text, c.attributes, c.rows, c.columns);
    EXPECT_EQ(normalRuns(runs), c.normal);
    EXPECT_EQ(runs.blinks, c.blinks);
    // When nothing blinks the blink-off texts are left unchecked, so the table leaves them empty.
    if (c.blinks) EXPECT_EQ(blinkOffRuns(runs), c.blinkOff);
  }
}

// Alternating attributes on a 4 x 40 screen: a run per character, past any
// fixed number of runs.
TEST(ScreenRuns, AlternatingAttributesMakeARunPerCharacter) {
  std::string text;
  std::vector<int> attributes;
  for (int i = 0; i < 160; ++i) {
    text += static_cast<char>('A' + i % 26);
    // Even positions are normal and odd ones underlined. The first character is 0x1 and joins the
    // leading run, so there is no empty run and the count is exactly 160.
    attributes.push_back(i % 2 ? 0x4 : 0x1);
  }
  const ScreenRuns runs = buildScreenRuns(text, attributes, 4, 40);
  ASSERT_EQ(runs.runs.size(), 160u);
  std::string joined;
  for (const ScreenRun &run : runs.runs) joined += run.text;
  std::string expected;
  // A break stands between rows and not after the last one: 160 characters and 3 breaks make 163.
  for (int row = 0; row < 4; ++row) expected += (row ? "\n" : "") + text.substr(row * 40, 40);
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(runs.runs[1].tag, "underline");
  EXPECT_EQ(runs.runs[2].tag, "normal");
}

// A panel record over the given contents; the test keeps the buffers.
struct PanelFixture {
  std::string screen;
  std::vector<unsigned char> attributes;
  PrinterOpPanel panel{};
  PanelFixture(std::string text, std::vector<unsigned char> bytes)
      : screen(std::move(text)), attributes(std::move(bytes)) {
    // Empty input becomes a null pointer, the state of a panel that has received nothing, and the
    // waiting notice depends on it. The pointers lead into this object's own buffers, so a copy of
    // the fixture would still point at the original.
    panel.screen = screen.empty() ? nullptr : screen.data();
    panel.screenLength = static_cast<int>(screen.size());
    panel.attributes = attributes.empty() ? nullptr : attributes.data();
    panel.attributeLength = static_cast<int>(attributes.size());
  }
};

// Each pair maps a received byte to an attribute: 2 becomes 0x3 and 4 becomes 0x5. A byte without
// a pair, such as 0, becomes 0x1.
int pairs[][2] = {{1, 0x1}, {2, 0x3}, {4, 0x5}};

// A span holds offset, length, number of pairs and the pairs. Text spans carry no pairs, since
// characters are taken as they come.
PanelScreen screenOf(int rows, int columns, PanelSpan text, PanelSpan attribute) {
  PanelScreen screen{};
  screen.rows = rows;
  screen.columns = columns;
  screen.text = text;
  screen.attribute = attribute;
  return screen;
}

struct CutCase {
  const char *label;
  std::string screenText;
  std::vector<unsigned char> attributeBytes;
  PanelScreen screen;
  std::string text;
  std::vector<int> attributes;
};

// The result has rows times columns entries whatever was received. In the second case offset 1 of
// "abc" yields "bc" and four blanks, while offset 1 of {2, 2} yields one mapped 0x3 and then five
// times 0x1.
TEST(CutScreen, Table) {
  const CutCase cases[] = {
      {"text and attributes by their maps",
       "xxREADYxx",
       {0, 1, 2, 4, 1},
       screenOf(1, 5, {2, 5, 0, nullptr}, {0, 5, 3, pairs}),
       "READY",
       {0x1, 0x1, 0x3, 0x5, 0x1}},
      {"a map past the received text and attributes reads blanks and 0x1",
       "abc",
       {2, 2},
       screenOf(1, 6, {1, 6, 0, nullptr}, {1, 6, 3, pairs}),
       "bc    ",
       {0x3, 0x1, 0x1, 0x1, 0x1, 0x1}},
      {"a map starting beyond everything received",
       "abc",
       {2},
       screenOf(1, 3, {50, 3, 0, nullptr}, {70, 3, 3, pairs}),
       "   ",
       {0x1, 0x1, 0x1}},
      {"no text yet: the waiting notice",
       "",
       {},
       screenOf(1, 16, {0, 16, 0, nullptr}, {0, 16, 3, pairs}),
       "Please Wait...  ",
       std::vector<int>(16, 0x1)},
      {"a screen larger than its text map is filled with blanks",
       "ab",
       {},
       screenOf(2, 2, {0, 2, 0, nullptr}, {0, 0, 0, nullptr}),
       "ab  ",
       std::vector<int>(4, 0x1)},
  };
  for (const CutCase &c : cases) {
    SCOPED_TRACE(c.label);
    PanelFixture fixture(c.screenText, c.attributeBytes);
    const ScreenContents contents = cutScreen(fixture.panel, c.screen);
    EXPECT_EQ(contents.text, c.text);
    EXPECT_EQ(contents.attributes, c.attributes);
  }
}

// Offset 1 holds byte 2, which the pairs turn into 0x62. Offset 2 lies outside the two bytes, and
// the result is 0x1, which ledLook reads as off.
TEST(CutLedAttribute, StaysWithinTheReceivedBytes) {
  int ledPairs[][2] = {{1, 0x40}, {2, 0x62}};
  PanelFixture fixture("", {0, 2});
  PanelLed led{};
  led.attribute = {1, 1, 2, ledPairs};
  EXPECT_EQ(cutLedAttribute(fixture.panel, led), 0x62);
  led.attribute.offset = 2;  // one past the received bytes
  EXPECT_EQ(cutLedAttribute(fixture.panel, led), 0x1);
}

// The intensities the X colour database gives the five LED colours.
constexpr Rgb kNamed[kLedColourCount] = {
    {0xffff, 0xffff, 0xffff}, {0xffff, 0, 0}, {0, 0xffff, 0}, {0, 0, 0xffff}, {0xffff, 0xa5a5, 0}};

struct LedCase {
  const char *label;
  int attribute;
  bool on;
  bool blink;
  Rgb colour;
};

// Bit 0x1 switches the LED off and 0x2 makes it blink, independently of each other, as 0x03 shows.
// The higher bits choose colours, which are mixed per channel: 0x180 joins blue's 0xffff to
// orange's 0xffff and 0xa5a5.
TEST(LedLook, Table) {
  const LedCase cases[] = {
      {"red and green mix", 0x60, true, false, {0xffff, 0xffff, 0}},
      {"the off bit wins over the colours", 0x61, false, false, {}},
      {"blinking green and red", 0x62, true, true, {0xffff, 0xffff, 0}},
      {"no colour bit is black", 0x00, true, false, {0, 0, 0}},
      {"orange", 0x100, true, false, {0xffff, 0xa5a5, 0}},
      {"blue and orange", 0x180, true, false, {0xffff, 0xa5a5, 0xffff}},
      {"off and blinking", 0x03, false, true, {}},
  };
  for (const LedCase &c : cases) {
    SCOPED_TRACE(c.label);
    const LedLook look = ledLook(c.attribute);
    EXPECT_EQ(look.on, c.on);
    EXPECT_EQ(look.blink, c.blink);
    // The colour is compared only for a lit LED, so the rows with the off bit leave it at its
    // default.
    if (c.on) EXPECT_EQ(mixLedColours(look.colours, kNamed), c.colour);
  }
}

TEST(OpPanelTitle, NameAndPortCharacter) {
  EXPECT_EQ(opPanelTitle("lab1", '9'), "lab1-9");
  // A zero port character must add nothing: a NUL appended to the string would make it one longer
  // than "lab1-" and the comparison would fail.
  EXPECT_EQ(opPanelTitle("lab1", 0), "lab1-");
}

}  // namespace
