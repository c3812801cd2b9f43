// The terminal layer on real pseudo-terminals: the size check, raw and
// cooked mode, window-size changes while a key is awaited, and the utility
// line input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Programs/quorlin/core/char/tests/pty_program.h"
#include "tests/support/temp_root.h"

namespace chartest {
namespace {

// Puts the driver's path in front, so that the scenario name lands in the driver's argv[1] and its
// values follow.
std::vector<std::string> driver(std::vector<std::string> args) {
  args.insert(args.begin(),
              testsupport::built_program("Programs/quorlin/core/char/tests/ti_pty_driver"));
  return args;
}

// A window of 80 columns gives 79 usable ones. One column or one line short of the minimum gives
// line mode's fixed 78 and 30000, whatever the real size.
TEST(PtyTerminal, SizeDecidesTheDisplayMode) {
  const struct {
    const char *label;
    int cols, rows;
    const char *expect;
  } sizes[] = {
      {"80x23 is enough", 80, 23, "mode=2 cols=79 rows=23"},
      {"wider and taller", 120, 40, "mode=2 cols=119 rows=40"},
      {"79 columns", 79, 24, "mode=3 cols=78 rows=30000"},
      {"22 lines", 80, 22, "mode=3 cols=78 rows=30000"},
  };
  for (const auto &s : sizes) {
    SCOPED_TRACE(s.label);
    PtyProgram program(driver({"size"}), s.cols, s.rows);
    EXPECT_TRUE(program.waitFor(s.expect)) << program.output();
    EXPECT_EQ(program.finish(), 0);
  }
  // The window of 80 by 24 would be enough, but setupterm fails on the name and tiInit gives up
  // before it looks at a size.
  PtyProgram unknown(driver({"size"}), 80, 24, "no-such-terminal");
  EXPECT_TRUE(unknown.waitFor("mode=3 cols=78 rows=30000")) << unknown.output();
  EXPECT_EQ(unknown.finish(), 0);
}

TEST(PtyTerminal, RawAndCookedModes) {
  PtyProgram program(driver({"modes"}), 80, 24);
  // 127 is the erase character set on the pseudo-terminal; a 0 here would mean that the switch to
  // raw mode failed.
  EXPECT_TRUE(program.waitFor("raw erase=127 echo=0 icanon=0 cooked=0")) << program.output();
  EXPECT_TRUE(program.waitFor("cooked ok=1 echo=1 icanon=1 cooked=1")) << program.output();
  EXPECT_EQ(program.finish(), 0);
}

TEST(PtyTerminal, TooSmallWindowWaitsWithoutTakingKeys) {
  PtyProgram program(driver({"resize"}), 80, 24);
  ASSERT_TRUE(program.waitFor("READY")) << program.output();
  program.resize(79, 24);
  ASSERT_TRUE(program.waitFor("Screen Size Error, the screen must be 80X24 or larger"))
      << program.output();
  // The wait reads nothing and runs in cooked mode, so this byte stays queued in the terminal. No
  // Enter follows it, so the reader gets it only once raw mode is back.
  program.type("x");
  program.resize(80, 22);  // still too small: the message again
  ASSERT_TRUE(program.waitFor("Screen Size Error")) << program.output();
  program.resize(80, 24);
  ASSERT_TRUE(program.waitFor("REDRAWN")) << program.output();
  // The key typed during the wait is still there for the reader.
  EXPECT_TRUE(program.waitFor("KEY=x")) << program.output();
  EXPECT_EQ(program.finish(), 0);
}

TEST(PtyTerminal, LargerWindowIsRedrawn) {
  PtyProgram program(driver({"resize"}), 80, 24);
  ASSERT_TRUE(program.waitFor("READY")) << program.output();
  program.resize(100, 30);
  ASSERT_TRUE(program.waitFor("REDRAWN")) << program.output();
  program.type("y");
  EXPECT_TRUE(program.waitFor("KEY=y")) << program.output();
  // Looks through the output from the start, so a message shown briefly before the redraw fails
  // the test too.
  EXPECT_EQ(program.output().find("Screen Size Error"), std::string::npos);
  EXPECT_EQ(program.finish(), 0);
}

// A number is checked at each digit, not at Enter: within 10 to 99 the first key 1 is refused
// because 1 is below 10, nothing is held, and Enter then gives -1. Within 0 to 99, 12 is held and
// a 3 would make 123, so it rings and 12 remains.
TEST(PtyTerminal, LineInput) {
  const struct {
    const char *label;
    std::vector<std::string> args;
    std::vector<std::string> keys;  // each then awaited as echoed
    // Runs parallel to keys; an empty entry means that the key prints nothing to wait for.
    std::vector<std::string> echoes;
    const char *result;
  } cases[] = {
      {"a prefix below the minimum rings",
       {"number", "99", "10"},
       {"1", "\r"},
       {"\a", ""},
       "VALUE=-1"},
      {"digits and erase",
       {"number", "99", "0"},
       {"4", "\x7f", "3", "2", "\r"},
       {"4", "\b \b", "3", "2", ""},
       "VALUE=32"},
      {"a third digit over the maximum rings",
       {"number", "99", "0"},
       {"1", "2", "3", "\r"},
       {"1", "2", "\a", ""},
       "VALUE=12"},
      {"password",
       {"passwd"},
       {"\r", "abcdefgh", "i", "\r"},
       {"", "********", "\a", ""},
       "PASS=abcdefgh"},
      {"password refuses other characters", {"passwd"}, {"a b", "\r"}, {"*\a*", ""}, "PASS=ab"},
      {"file name", {"filename"}, {"/tmp/x.y", "\r"}, {"/tmp/x.y", ""}, "FILE=/tmp/x.y"},
      {"empty file name", {"filename"}, {"\r"}, {""}, "FILE="},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    PtyProgram program(driver(c.args), 80, 24);
    ASSERT_TRUE(program.waitFor("READY")) << program.output();
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      program.type(c.keys[i]);
      if (!c.echoes[i].empty()) {
        ASSERT_TRUE(program.waitFor(c.echoes[i])) << program.output();
      }
    }
    EXPECT_TRUE(program.waitFor(c.result)) << program.output();
    EXPECT_EQ(program.finish(), 0);
    // An Enter that did not end the input rang no bell.
    if (std::string(c.label) == "password") {
      // Eight stars starting at p end at p + 7, so the first bell must be at p + 8, rung by the
      // refused ninth character. A bell from the first Enter would stand before p.
      EXPECT_EQ(program.output().find("\a"), program.output().find("********") + 8);
    }
  }
}

}  // namespace
}  // namespace chartest
