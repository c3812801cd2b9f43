// The dispatch of a build with the Motif front end, over a recording
// stand-in of the Motif services and a recording character front end: which
// renderer each (mode, node type) reaches, the mode-4 texts, the form
// controls, the printer-window commands and the second choice of mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/tests/recording_front_end.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "tests/support/in_child.h"

namespace {

using testsupport::takeCalls;

// The expected calls by node type in the Motif mode. String and number forms give two calls, the
// accept control before the renderer, and the order matters because the calls are compared as one
// string. A type without an entry must reach no renderer; status lines are absent because SetUp
// leaves FLAG at 0.
const std::map<int, std::string> kMotifRenderers = {
    {NODE_MENU, "xParseMenu"},
    {NODE_HELP, "ShowHelp"},
    {NODE_LIST, "xSCList"},
    {NODE_EXISTING_LIST, "xSCList"},
    {NODE_STRING, "xShowAccept,xString"},
    {NODE_NUMBER, "xShowAccept,xNumber"},
    {NODE_ERROR, "xError"},
    {NODE_STATIC, "xStatic"},
    {NODE_PANEL, "xShowOpPanel"},
    {NODE_COMMAND_ERRORS, "xQueueError"},
};

// Expected for both the character and the line mode. Unlike the Motif table it has status lines,
// which these modes show even with FLAG at 0, and its string and number forms make no separate
// accept call.
const std::map<int, std::string> kCharRenderers = {
    {NODE_MENU, "charParseMenu"},
    {NODE_HELP, "charHelp"},
    {NODE_LIST, "charSCList"},
    {NODE_EXISTING_LIST, "charSCList"},
    {NODE_STRING, "charString"},
    {NODE_NUMBER, "charNumber"},
    {NODE_ERROR, "charError"},
    {NODE_STATIC, "charStatic"},
    {NODE_PANEL, "chDisplayOpPanel"},
    {NODE_STATUS_LINES, "charPrinterStatusLines"},
    {NODE_COMMAND_ERRORS, "charQueueError"},
};

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    setCharFrontEnd(testsupport::recordingFrontEnd());
    // FLAG is a global that one test sets to 1; without this reset the status-line result would
    // depend on the order of the tests.
    FLAG = 0;
    // Discards calls left by earlier tests, since the record is shared and is emptied only by
    // taking it.
    takeCalls();
  }
  void TearDown() override {
    setToDisplayMode(DISPLAY_COMMAND);
    setTempDisplay(DISPLAY_COMMAND);
    setAnErrorOccured(0);
  }

  // Shows a node of the type in the mode (the temporary mode too) and
  // returns the calls.
  static std::string shown(int mode, int type, int kind = 1, int tempMode = -1) {
    setToDisplayMode(mode);
    // The default of -1 means the same mode for both. A test passes a fourth argument only to make
    // the temporary mode differ from the display mode.
    setTempDisplay(tempMode < 0 ? mode : tempMode);
    ErrorNode error = {kind, const_cast<char *>("text\n"), nullptr};
    // Only an error node gets a record. For the other types it is null, which is enough because
    // the renderers here are recorders and the test concerns only which of them is called.
    NodePtr node = {const_cast<char *>("n"), type, type == NODE_ERROR ? &error : nullptr};
    // In the command mode an error text goes to standard error; it is captured and dropped to keep
    // it out of the test's output.
    testing::internal::CaptureStderr();
    display(&node);
    testing::internal::GetCapturedStderr();
    return takeCalls();
  }
};

TEST_F(Dispatch, EveryModeAndNodeTypeReachesItsRenderer) {
  const std::map<int, const std::map<int, std::string> *> byMode = {
      {DISPLAY_MOTIF, &kMotifRenderers}, {DISPLAY_CHARACTER, &kCharRenderers},
      {DISPLAY_LINE, &kCharRenderers},   {DISPLAY_COMMAND, nullptr},
      {DISPLAY_CURSES, nullptr},         {DISPLAY_SILENT, nullptr}};
  for (const auto &[mode, renderers] : byMode) {
    // Walks the type numbers from the first to the last, so a type missing from a table is tested
    // too: its expected string stays empty. The modes with a null table expect no call for any
    // type.
    for (int type = NODE_PLACEHOLDER; type <= NODE_COMMAND_ERRORS; ++type) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " type " + std::to_string(type));
      std::string expected;
      if (renderers && renderers->count(type)) expected = renderers->at(type);
      EXPECT_EQ(shown(mode, type), expected);
    }
  }
}

TEST_F(Dispatch, StatusRowsInTheMotifModeWaitForTheFirstPrinterEntry) {
  EXPECT_EQ(shown(DISPLAY_MOTIF, NODE_STATUS_LINES), "");
  FLAG = 1;
  EXPECT_EQ(shown(DISPLAY_MOTIF, NODE_STATUS_LINES), "xPrinterStatusLines");
}

// Kinds 1 and 6 are routed by the temporary mode, kinds 3 and 4 by the display mode. In the first
// case the display mode is silent, yet kind 1 with a temporary character mode reaches charError;
// in the last, kind 4 stays unseen although the temporary mode is the character one.
TEST_F(Dispatch, ErrorsUseTheTemporaryModeAndQuestionsTheDisplayMode) {
  struct Case {
    const char *label;
    int mode, kind, tempMode;
    const char *expected;
  } cases[] = {
      {"error while rewinding reaches the screen", DISPLAY_SILENT, 1, DISPLAY_CHARACTER,
       "charError"},
      {"information while parsing reaches the screen", DISPLAY_COMMAND, 6, DISPLAY_MOTIF, "xError"},
      {"question follows the display mode", DISPLAY_CHARACTER, 3, DISPLAY_COMMAND, "charError"},
      {"yes/no question while parsing is not shown", DISPLAY_COMMAND, 4, DISPLAY_CHARACTER, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(shown(c.mode, NODE_ERROR, c.kind, c.tempMode), c.expected);
  }
}

TEST_F(Dispatch, CommandModePrintsErrorTextsAsTheyStand) {
  setToDisplayMode(DISPLAY_COMMAND);
  setTempDisplay(DISPLAY_COMMAND);
  // The percent signs check that the text is not used as a format: as one, %s and %d would read
  // arguments that do not exist and %n would write through one.
  ErrorNode error = {1, const_cast<char *>("50%s done %n %d\n"), nullptr};
  NodePtr node = {const_cast<char *>("E"), NODE_ERROR, &error};
  ErrorNode question = {3, const_cast<char *>("Sure?\n"), nullptr};
  NodePtr asked = {const_cast<char *>("Q"), NODE_ERROR, &question};
  NodePtr menu = {const_cast<char *>("M"), NODE_MENU, nullptr};
  ErrorNode unknown = {9, const_cast<char *>("no such kind\n"), nullptr};
  NodePtr odd = {const_cast<char *>("O"), NODE_ERROR, &unknown};
  testing::internal::CaptureStderr();
  display(&node);
  display(&asked);
  display(&menu);
  display(&odd);
  // Four nodes are displayed but just the first prints. The question of kind 3, the menu and the
  // unknown kind 9 add nothing to standard error in this mode.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "50%s done %n %d\n");
  // No server is known: every printed text is a start-up error.
  EXPECT_EQ(getAnErrorOccured(), 1);
}

TEST_F(Dispatch, FormControlsFollowTheMode) {
  struct Case {
    const char *label;
    int mode;
    void (*control)();
    const char *expected;
  } cases[] = {
      {"accept, Motif", DISPLAY_MOTIF, showAccept, "xShowAccept"},
      {"accept, character", DISPLAY_CHARACTER, showAccept, "charShowAccept"},
      {"accept, line", DISPLAY_LINE, hideAccept, "charHideAccept"},
      {"accept, command", DISPLAY_COMMAND, showAccept, ""},
      {"cancel, Motif", DISPLAY_MOTIF, showCancel, "xShowCancel"},
      {"done, character", DISPLAY_CHARACTER, showDone, "charShowDone"},
      {"apply, Motif", DISPLAY_MOTIF, hideSetEntries, "xHideSetEntries"},
      {"add has no Motif control", DISPLAY_MOTIF, showAdd, ""},
      {"add, character", DISPLAY_CHARACTER, showAdd, "charShowAdd"},
      {"refresh, line", DISPLAY_LINE, showRefresh, "charShowRefresh"},
      {"next and previous, character", DISPLAY_CHARACTER, hideNextAndPrevious, ""},
      {"next and previous, Motif", DISPLAY_MOTIF, hideNextAndPrevious, "xHideNextAndPrevious"},
      {"sensitive accept, character", DISPLAY_CHARACTER, setAcceptSensitive, ""},
      {"insensitive accept, Motif", DISPLAY_MOTIF, setAcceptInSensitive, "xSetAcceptInSensitive"},
      {"all, Motif", DISPLAY_MOTIF, hideAll,
       "xHideAccept,xHideCancel,xHideNextAndPrevious,xHideDone,xHideSetEntries"},
      {"all, character", DISPLAY_CHARACTER, hideAll,
       "charHideAccept,charHideCancel,charHideDone,charHideSetEntries"},
      {"all, silent", DISPLAY_SILENT, hideAll, ""},
  };
  // Each control takes no argument and reads the display mode set just before it. An empty
  // expected string means the mode has no such control, and the hideAll rows also fix the order in
  // which the controls are hidden.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    setToDisplayMode(c.mode);
    c.control();
    EXPECT_EQ(takeCalls(), c.expected);
  }
}

TEST_F(Dispatch, PrinterWindowCommandsReachTheMotifFrontEndOnly) {
  for (int mode : {DISPLAY_MOTIF, DISPLAY_CHARACTER, DISPLAY_LINE, DISPLAY_COMMAND}) {
    setToDisplayMode(mode);
    dispatchInterfaceCommand(nullptr, 5);
    dispatchInterfaceCommand(nullptr, 12);
    EXPECT_EQ(takeCalls(), mode == DISPLAY_MOTIF ? "GUICommands 5,GUICommands 12" : "")
        << "mode " << mode;
  }
}

TEST_F(Dispatch, FlushAndEndFollowTheModes) {
  // Flushing goes by the temporary mode and cleaning up by the display mode, so each half sets
  // only the one it tests. The second flush, in the character mode, adds no call, which leaves a
  // single flushXEvents.
  setTempDisplay(DISPLAY_MOTIF);
  flushDisplay();
  setTempDisplay(DISPLAY_CHARACTER);
  flushDisplay();
  EXPECT_EQ(takeCalls(), "flushXEvents");
  setToDisplayMode(DISPLAY_MOTIF);
  cleanUpDisplay();
  setToDisplayMode(DISPLAY_LINE);
  cleanUpDisplay();
  setToDisplayMode(DISPLAY_COMMAND);
  cleanUpDisplay();
  EXPECT_EQ(takeCalls(), "cleanUpMotifDisplay,cleanUpCharacterDisplay");
}

// The choices of display mode, each in a child (standard input, output and
// error are pipes there: no terminal), reported as "mode X name".
struct Choice {
  const char *label;
  std::vector<std::string> args;  // after the program name
  const char *display;            // DISPLAY, or null
  int tool;
  int isX;
  int charMode;  // 1: no toolkit was started
  // The printed line, with "-" for a null name: "3 0 -" is the line mode with the X flag off and
  // no display name.
  const char *expected;
};

// The hook takes no arguments, so the case's tool reaches it through this variable, set in the
// child before the hook is installed.
int chosenTool = 0;
int theChosenTool() { return chosenTool; }

// Runs one case in its own process, so the environment, hooks and globals it changes do not reach
// the next case. Only the child's output is returned, not its exit status.
std::string choose(const Choice &c, bool first) {
  return testsupport::in_child([&] {
           chosenTool = c.tool;
           ProgramHooks hooks = {};
           hooks.getRealName = theChosenTool;
           setProgramHooks(hooks);
           if (c.display) {
             setenv("DISPLAY", c.display, 1);
           } else {
             // The test run may have inherited a DISPLAY, which would decide the cases that are
             // meant to have none.
             unsetenv("DISPLAY");
           }
           std::vector<char *> argv = {const_cast<char *>("tool")};
           for (const std::string &a : c.args) argv.push_back(const_cast<char *>(a.c_str()));
           argv.push_back(nullptr);
           // The closing null is not counted: no arguments give 1, and "-display" with ":2" gives
           // 3.
           int argc = static_cast<int>(argv.size()) - 1;
           setIsX(c.isX);
           Char_Mode = c.charMode;
           if (first) {
             setDisplayMode2(argc, argv.data());
           } else {
             setDisplayMode(&argc, argv.data());
             // The second choice must set both modes alike. If they differ the child ends before
             // printing, so the output lacks the expected line and the case fails.
             if (getTempDisplay() != getDisplayMode()) return 1;
           }
           const char *name = getDisplayName();
           printf("%d %d %s", getDisplayMode(), getIsX(), name ? name : "-");
           return 0;
         })
      .out;
}

// The cases show what outranks what. An option beats DISPLAY, and mkztkque with -d gets the line
// mode even with DISPLAY and the X flag set, while the same -d given to TOOL_MKZTKDEV leaves the
// choice to DISPLAY. A charMode of 1 also overrides DISPLAY.
TEST(DisplayModeChoice, SecondChoiceTable) {
  const Choice cases[] = {
      {"DISPLAY names the display", {}, ":1", TOOL_LSZTKQUE, 0, 0, "0 1 :1"},
      {"-display beats DISPLAY", {"-display", ":2"}, ":1", TOOL_LSZTKQUE, 0, 0, "0 1 :2"},
      {"-C asks for the terminal", {"-C"}, ":1", TOOL_LSZTKQUE, 0, 0, "3 0 -"},
      {"the X flag alone", {}, nullptr, TOOL_LSZTKQUE, 1, 0, "0 1 -"},
      {"no display: line mode without a terminal", {}, nullptr, TOOL_LSZTKQUE, 0, 0, "3 0 -"},
      {"mkztkque -d asks for the line mode", {"-d", "dev1"}, ":1", TOOL_MKZTKQUE, 1, 0, "3 0 -"},
      {"mkztkque -display counts as -d", {"-display", ":2"}, nullptr, TOOL_MKZTKQUE, 0, 0, "3 0 -"},
      {"-d of another tool changes nothing", {"-d", "dev1"}, ":1", TOOL_MKZTKDEV, 0, 0, "0 1 :1"},
      {"a command-line run has no window", {}, ":1", TOOL_MKZTKDEV, 0, 1, "3 0 -"},
  };
  for (const Choice &c : cases) EXPECT_EQ(choose(c, false), c.expected) << c.label;
}

// The first choice is tried with one tool and both flags at 0, so only the arguments and DISPLAY
// decide: -C wins over a set DISPLAY, and with neither the result is the line mode.
TEST(DisplayModeChoice, FirstChoiceTable) {
  const Choice cases[] = {
      {"DISPLAY", {}, ":1", TOOL_LSZTKQUE, 0, 0, "0 1 :1"},
      {"-display", {"-display", ":3"}, nullptr, TOOL_LSZTKQUE, 0, 0, "0 1 :3"},
      {"-C with DISPLAY", {"-C"}, ":1", TOOL_LSZTKQUE, 0, 0, "3 0 -"},
      {"nothing", {}, nullptr, TOOL_LSZTKQUE, 0, 0, "3 0 -"},
  };
  for (const Choice &c : cases) EXPECT_EQ(choose(c, true), c.expected) << c.label;
}

}  // namespace
