// The decisions of the X start-up that need no display: command-line run or
// window by tool and flags, the display mode, and which arguments the
// toolkit must not see.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/motif/command_line_run.h"
#include "Programs/quorlin/motif/display_choice.h"
#include "Programs/quorlin/motif/toolkit_arguments.h"

namespace {

// An argument vector: the program name, then args, ended by a null pointer.
class Arguments {
 public:
  // The program name goes in before any pointer is taken, as the insertion moves the strings. The
  // pointers lead into texts_, and a short string keeps its characters inside the string object,
  // so an Arguments has to stay where it was made: a copy's vector_ would still point into the
  // first one's strings.
  explicit Arguments(std::vector<std::string> args) : texts_(std::move(args)) {
    texts_.insert(texts_.begin(), "tool");
    for (std::string &text : texts_) vector_.push_back(text.data());
    vector_.push_back(nullptr);
  }
  // Leaves out the ending null pointer, as main's argc does: {"-D", "-q"} gives 3, with argv()[3]
  // null.
  int argc() const { return static_cast<int>(texts_.size()); }
  char **argv() { return vector_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char *> vector_;
};

// Turns a result into words, so that a failed comparison prints "window" against "command line"
// and not two numbers. The "?" is for a value outside the three enumerators.
const char *name(XRun run) {
  switch (run) {
    case XRun::Window:
      return "window";
    case XRun::CommandLine:
      return "command line";
    case XRun::MissingC:
      return "-c missing";
  }
  return "?";
}

// The same flag weighs differently from tool to tool, so each row pairs a tool with its flags.
// With lsztkprt, -D opens the window unless a listing flag such as -q comes with it; with
// chztkprt, -D wins over -c. "-display" also differs: after it lsztkprt takes no notice of a -d,
// yet lsztkdev with -c counts "-display" itself as its -d. mkztkque with -q alone is MissingC, and
// -c added makes it a command-line run.
TEST(CommandLineRun, ByToolAndFlags) {
  using enum XRun;
  struct Case {
    const char *label;
    int tool;
    std::vector<std::string> args;
    XRun run;
  } cases[] = {
      {"lsztkprt alone lists", TOOL_LSZTKPRT, {}, CommandLine},
      {"lsztkprt -D opens", TOOL_LSZTKPRT, {"-D"}, Window},
      {"lsztkprt -D -q lists", TOOL_LSZTKPRT, {"-D", "-q"}, CommandLine},
      {"lsztkprt -dev is a -d", TOOL_LSZTKPRT, {"-dev"}, CommandLine},
      {"lsztkprt -display is no -d", TOOL_LSZTKPRT, {"-display", ":1", "-D"}, Window},
      {"lsztkprt -display then -d", TOOL_LSZTKPRT, {"-display", ":1", "-D", "-d", "x"}, Window},
      {"lsztkprt -D -l", TOOL_LSZTKPRT, {"-D", "-l"}, CommandLine},
      {"lsztkprt -D -s", TOOL_LSZTKPRT, {"-D", "-s"}, CommandLine},
      {"lsztkprt -D -f", TOOL_LSZTKPRT, {"-D", "-f"}, CommandLine},
      {"lsztkprt -D -L", TOOL_LSZTKPRT, {"-D", "-L"}, CommandLine},
      {"lsztkprt -D -v", TOOL_LSZTKPRT, {"-D", "-v", "view"}, CommandLine},
      {"lsztkprt -Dx is a -D", TOOL_LSZTKPRT, {"-Dx"}, Window},
      {"chztkprt -c", TOOL_CHZTKPRT, {"-c"}, CommandLine},
      {"chztkprt -D -c", TOOL_CHZTKPRT, {"-D", "-c"}, Window},
      {"chztkprt alone", TOOL_CHZTKPRT, {}, Window},
      {"chztkprt -B", TOOL_CHZTKPRT, {"-B"}, CommandLine},
      {"chztkprt -N", TOOL_CHZTKPRT, {"-N"}, CommandLine},
      {"chztkprt -x", TOOL_CHZTKPRT, {"-x"}, Window},
      {"lsztkdev -c", TOOL_LSZTKDEV, {"-c"}, Window},
      {"lsztkdev -c -d", TOOL_LSZTKDEV, {"-c", "-d", "dev1"}, CommandLine},
      {"lsztkdev -c -display", TOOL_LSZTKDEV, {"-c", "-display", ":1"}, CommandLine},
      {"lsztkdev -d", TOOL_LSZTKDEV, {"-d", "dev1"}, Window},
      {"rmztkdev -d", TOOL_RMZTKDEV, {"-d"}, CommandLine},
      {"rmztkdev alone", TOOL_RMZTKDEV, {}, Window},
      {"lsztkque -c -q", TOOL_LSZTKQUE, {"-c", "-q", "q1"}, CommandLine},
      {"lsztkque -q", TOOL_LSZTKQUE, {"-q", "q1"}, Window},
      {"rmztkque -q", TOOL_RMZTKQUE, {"-q", "q1"}, CommandLine},
      {"rmztkque alone", TOOL_RMZTKQUE, {}, Window},
      {"mkztkdev -d", TOOL_MKZTKDEV, {"-d", "x"}, MissingC},
      {"mkztkdev -c", TOOL_MKZTKDEV, {"-c"}, CommandLine},
      {"mkztkdev -c -d", TOOL_MKZTKDEV, {"-c", "-d", "x"}, CommandLine},
      {"mkztkdev -net", TOOL_MKZTKDEV, {"-net"}, CommandLine},
      {"mkztkdev -ser", TOOL_MKZTKDEV, {"-ser"}, CommandLine},
      {"mkztkdev -display only", TOOL_MKZTKDEV, {"-display", ":1"}, Window},
      {"mkztkdev alone", TOOL_MKZTKDEV, {}, Window},
      {"mkztkque -q", TOOL_MKZTKQUE, {"-q", "q1"}, MissingC},
      {"mkztkque -c -q", TOOL_MKZTKQUE, {"-c", "-q", "q1"}, CommandLine},
      {"mkztkque -d", TOOL_MKZTKQUE, {"-d", "dev1"}, CommandLine},
      {"mkztkque -b", TOOL_MKZTKQUE, {"-b"}, CommandLine},
      {"mkztkque -display", TOOL_MKZTKQUE, {"-display", ":1"}, Window},
      {"quorlin any", TOOL_QUORLIN, {"-q", "-c", "-d"}, Window},
      {"ztkprt any", TOOL_ZTKPRT, {"-q", "-c", "-d"}, Window},
      {"chztkdev any", TOOL_CHZTKDEV, {"-d", "dev1"}, Window},
      {"chztkque any", TOOL_CHZTKQUE, {"-q", "q1"}, Window},
      {"mkbootp any", TOOL_MKBOOTP, {"-g", "10.0.0.1", "-c"}, Window},
  };
  for (Case &c : cases) {
    // argv() hands out writable strings, so each row gets a vector of its own and the table stays
    // as written.
    Arguments arguments(c.args);
    EXPECT_STREQ(name(isCommandLineRun(c.tool, arguments.argc(), arguments.argv())), name(c.run))
        << c.label;
  }
}

// DISPLAY and the state of the terminals are passed in as plain values, so the rows do not depend
// on where the test runs. They fix the order of the rules: -C comes before all else, even xFlag 1,
// and the terminals then pick character or line mode; next xFlag gives Motif with no name
// recorded; then "-display" beats DISPLAY; the terminals decide last.
TEST(DisplayChoice, FromFlagsEnvironmentAndTerminals) {
  struct Case {
    const char *label;
    std::vector<std::string> args;
    int xFlag;
    const char *display;  // DISPLAY, null for unset
    bool terminals;
    int mode;
    int isX;
    const char *name;  // recorded, null for none
  } cases[] = {
      {"DISPLAY", {}, 0, ":3", false, DISPLAY_MOTIF, 1, ":3"},
      {"-display beats DISPLAY", {"-display", ":5"}, 0, ":3", false, DISPLAY_MOTIF, 1, ":5"},
      {"-display without a value", {"-display"}, 0, nullptr, true, DISPLAY_MOTIF, 1, nullptr},
      {"empty DISPLAY names one", {}, 0, "", true, DISPLAY_MOTIF, 1, ""},
      {"x name ignores the rest", {"-display", ":5"}, 1, ":3", true, DISPLAY_MOTIF, 1, nullptr},
      {"x name without a display", {}, 1, nullptr, false, DISPLAY_MOTIF, 1, nullptr},
      {"-C on terminals", {"-C"}, 0, ":3", true, DISPLAY_CHARACTER, 0, nullptr},
      {"-C off terminals", {"-C"}, 1, ":3", false, DISPLAY_LINE, 0, nullptr},
      {"no display, terminals", {}, 0, nullptr, true, DISPLAY_CHARACTER, 0, nullptr},
      {"no display, no terminals", {}, 0, nullptr, false, DISPLAY_LINE, 0, nullptr},
  };
  for (Case &c : cases) {
    Arguments arguments(c.args);
    const DisplayChoice choice =
        decideDisplayMode(arguments.argc(), arguments.argv(), c.xFlag, c.display, c.terminals);
    EXPECT_EQ(choice.mode, c.mode) << c.label;
    EXPECT_EQ(choice.isX, c.isX) << c.label;
    // An empty name still counts as a name: DISPLAY set to "" records "", while an unset one
    // records nothing and falls through to the terminals.
    EXPECT_EQ(choice.name.has_value(), c.name != nullptr) << c.label;
    if (choice.name && c.name) EXPECT_EQ(*choice.name, c.name) << c.label;
  }
}

TEST(DisplayChoice, StoredInTheCoreAndReadBack) {
  Arguments arguments({"-display", ":7"});
  int argc = arguments.argc();
  // Starting from 0 shows that the 1 read back below was set by the call. The second call, with
  // -C, then has to bring it back to 0.
  setIsX(0);
  EXPECT_EQ(chooseDisplayMode(&argc, arguments.argv()), 1);
  EXPECT_EQ(getDisplayMode(), DISPLAY_MOTIF);
  EXPECT_EQ(getIsX(), 1);
  EXPECT_STREQ(getDisplayName(), ":7");
  Arguments character({"-C"});
  argc = character.argc();
  // Unlike the table above, this call looks at the real terminals, so the expected result follows
  // the way the test is run. With any of the three descriptors redirected it is 0 and line mode,
  // otherwise 2 and character mode.
  const bool terminals = isatty(0) && isatty(1) && isatty(2);
  EXPECT_EQ(chooseDisplayMode(&argc, character.argv()), terminals ? 2 : 0);
  EXPECT_EQ(getDisplayMode(), terminals ? DISPLAY_CHARACTER : DISPLAY_LINE);
  EXPECT_EQ(getIsX(), 0);
}

// The toolkit accepts a shortened option, so a tool's own "-d" would be taken for "-display". Only
// a true beginning of an option is masked: "-disp" is, while "-display" in full passes and "-dev"
// passes because no option starts that way. "-selection" is masked as the beginning of
// "-selectionTimeout", and "+r" as that of "+rv". A lone "-" passes, though every dash option
// begins with it.
TEST(ToolkitArguments, MasksWhatAbbreviatesAToolkitOption) {
  struct Case {
    const char *argument;
    bool masked;
  } cases[] = {
      {"-d", true},         {"-disp", true}, {"-display", false},  {"-dev", false}, {"-g", true},
      {"-geometry", false}, {"-i", true},    {"-n", true},         {"-t", true},    {"-x", true},
      {"-xrm", false},      {"-f", true},    {"-fg", false},       {"-c", false},   {"-q", false},
      {"-D", false},        {"-net", false}, {"-", false},         {"+rv", false},  {"+r", true},
      {"10.0.0.1", false},  {"-bw", false},  {"-selection", true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ToolkitArguments::abbreviatesToolkitOption(c.argument), c.masked) << c.argument;
  }
}

// Masking replaces an argument in place and does not remove it, so the count stays at 7 and each
// value keeps its position. Both "-g" and "-d" turn into "-dev", which abbreviates no toolkit
// option, while "-display" and ":1" go through untouched.
TEST(ToolkitArguments, ThePrivateCopyLeavesTheToolsVector) {
  Arguments arguments({"-g", "10.0.0.1", "-display", ":1", "-d", "dev1"});
  ToolkitArguments copy(arguments.argc(), arguments.argv());
  ASSERT_EQ(*copy.argc(), 7);
  const std::vector<std::string> seen(copy.argv(), copy.argv() + *copy.argc());
  EXPECT_EQ(seen, (std::vector<std::string>{"tool", "-dev", "10.0.0.1", "-display", ":1", "-dev",
                                            "dev1"}));
  EXPECT_EQ(copy.argv()[7], nullptr);
  // The tool still has to parse its own flags after the toolkit has seen the copy, so the masked
  // positions 1 and 5 must read as before.
  EXPECT_STREQ(arguments.argv()[1], "-g");
  EXPECT_STREQ(arguments.argv()[5], "-d");
}

}  // namespace
