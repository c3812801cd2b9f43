// The display of quorlin_char (no Motif front end): its choices of mode, the
// set-up and main loop of the character modes on a pseudo-terminal, and
// what displayError does with the messages raised before and after the
// forms exist.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/core/tests/recording_front_end.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "tests/support/in_child.h"

namespace {

using testsupport::takeCalls;

// The pointers lead into the strings of args, so args must outlive the result and must not change
// in size while it is used. The closing null ends the vector as in main's argv and is not counted
// in argc.
std::vector<char *> vectorOf(std::vector<std::string> &args) {
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// Runs body with standard input, output and error on a new pseudo-terminal.
// The child's real standard output gets what body returns, "|" and what was
// written to the terminal.
testsupport::ChildResult onTerminal(const std::function<std::string()> &body) {
  return testsupport::in_child([&] {
    // Saved before descriptor 1 is pointed at the terminal; without it the result could not reach
    // the parent's capture.
    const int report = dup(1);
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 2;
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    std::string result = body() + "|";
    // The slave side is still open here, so a plain read would block once the terminal's output is
    // used up. Non-blocking, it fails instead and the loop ends.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[512];
    ssize_t n;
    while ((n = read(master, buffer, sizeof buffer)) > 0) result.append(buffer, n);
    if (write(report, result.data(), result.size()) < 0) return 3;
    return 0;
  });
}

TEST(CharDisplayChoice, DisplayNamesChangeNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"mkztkque"},
      {"mkztkque", "-display", ":2"},
      {"mkztkque", "-d", "dev1"},
      {"mkztkque", "-C"},
  };
  for (const auto &c : cases) {
    auto result = testsupport::in_child([&] {
      setenv("DISPLAY", ":1", 1);
      std::vector<std::string> args = c;
      std::vector<char *> argv = vectorOf(args);
      int argc = static_cast<int>(args.size());
      setupCharClient(argv.data());
      // Set to 1 before each of the two calls, so the 0 printed last shows that setDisplayMode
      // itself turns it off, whatever setDisplayMode2 did.
      setIsX(1);
      setDisplayMode2(argc, argv.data());
      const int first = getDisplayMode();
      setIsX(1);
      setDisplayMode(&argc, argv.data());
      printf("%d %d %d %d", first, getDisplayMode(), getTempDisplay(), getIsX());
      return 0;
    });
    EXPECT_EQ(result.out, "3 3 3 0") << c.size() << " " << c.back();
  }
}

TEST(CharDisplayChoice, ATerminalGivesTheCharacterScreen) {
  // DISPLAY and -d dev1 are as in a row of the test above, which gave 3; the terminal alone makes
  // it 2. Nothing follows the "|", so choosing the mode writes nothing to the terminal.
  auto result = onTerminal([] {
    setenv("DISPLAY", ":1", 1);
    std::vector<std::string> args = {"mkztkque", "-d", "dev1"};
    std::vector<char *> argv = vectorOf(args);
    int argc = 3;
    setupCharClient(argv.data());
    setDisplayMode2(argc, argv.data());
    const int first = getDisplayMode();
    setDisplayMode(&argc, argv.data());
    return std::to_string(first) + " " + std::to_string(getDisplayMode());
  });
  EXPECT_EQ(result.out, "2 2|");
}

TEST(CharDisplaySetUp, AStartUpErrorWaitsForAKeyBeforeTheScreen) {
  for (int error : {0, 1}) {
    auto result = onTerminal([error] {
      // The recording front end notes the name of a call instead of drawing, and its main loop
      // returns at once, so startDisplay comes back.
      setCharFrontEnd(testsupport::recordingFrontEnd());
      std::vector<std::string> args = {"lsztkque"};
      std::vector<char *> argv = vectorOf(args);
      int argc = 1;
      installClientHooks();
      setupCharClient(argv.data());
      // Has to be set before the display is set up, since the wait for a key comes ahead of
      // setupCharWindow.
      setAnErrorOccured(error);
      initDisplayMode(&argc, argv.data());
      startDisplay();
      return takeCalls();
    });
    std::string expected =
        "setupCharWindow,charHideAccept,charHideCancel,charHideDone,charHideSetEntries,"
        "mainCharacterLoop|";
    // The recorded call comes first in the order of events, but the prompt's text stands after the
    // "|" because onTerminal adds the terminal's output last.
    if (error) expected = "pressAnyKey," + expected + "\r\n-- Press Any Key To Continue --\r\n";
    EXPECT_EQ(result.out, expected) << "error flag " << error;
  }
}

TEST(CharDisplaySetUp, TheLineModeSetsNothingUpAndTheClientRunsItsOwnLoop) {
  auto result = testsupport::in_child([] {
    setCharFrontEnd(testsupport::recordingFrontEnd());
    std::vector<std::string> args = {"quorlin"};
    std::vector<char *> argv = vectorOf(args);
    int argc = 1;
    setupCharClient(argv.data());
    installClientHooks();
    // Raised on purpose: without a terminal even a start-up error brings no pressAnyKey and no
    // text on standard error.
    setAnErrorOccured(1);
    initDisplayMode(&argc, argv.data());
    startDisplay();
    cleanUpDisplay();
    printf("%s", takeCalls().c_str());
    return 0;
  });
  EXPECT_EQ(result.out,
            "charHideAccept,charHideCancel,charHideDone,charHideSetEntries,mainQuorCharLoop,"
            "cleanUpCharacterDisplay");
  EXPECT_EQ(result.err, "");
}

// displayError: the node made from a raised message, by when it comes.
class RaisedMessages : public ::testing::Test {
 protected:
  static testsupport::ChildResult raise(const std::function<std::string()> &body) {
    return testsupport::in_child([&] {
      setCharFrontEnd(testsupport::recordingFrontEnd());
      installClientHooks();
      setToDisplayMode(DISPLAY_CHARACTER);
      setTempDisplay(DISPLAY_CHARACTER);
      printf("%s", body().c_str());
      return 0;
    });
  }
  static std::string top() {
    NodePtr *node = getTopNode();
    return node ? std::string(node->name) : "none";
  }
};

TEST_F(RaisedMessages, BeforeTheFormsEveryMessageIsShownAndFreed) {
  auto result = raise([] {
    // setMemoryInited is not called here, unlike in the tests below; that stands for the time
    // before the forms. Both a message of kind 3 and an error are then shown and leave no node.
    initFormStacks();
    NLSCreateErrorNode(msg::GENConnecting_239, 3, "C", "next()", "tool", "host");
    NLSCreateErrorNode(msg::GENProgUnknown_384, NLSErrorType, "PU", nullptr, "foo");
    return takeCalls() + " " + top();
  });
  EXPECT_EQ(result.out, "charError,charError none");
}

TEST_F(RaisedMessages, AQuestionStaysOnTheStackForItsAnswer) {
  auto result = raise([] {
    initFormStacks();
    setMemoryInited(1);
    // Lies under the question, so the top name tells whether the question stayed ("Q") or was
    // taken off ("first").
    NodePtr *first = createErrorNode("first", 6, "a form", nullptr);
    pushCurrentNode(first);
    NLSCreateErrorNode(msg::GENProgUnknown_384, 3, "Q", "next()", "foo");
    auto *question = static_cast<ErrorNode *>(getTopNode()->record);
    return takeCalls() + " " + top() + " " + question->extra;
  });
  EXPECT_EQ(result.out, "charError Q next()");
}

TEST_F(RaisedMessages, ACharacterModeErrorIsShownFromTheStackAndTakenOff) {
  auto result = raise([] {
    initFormStacks();
    setMemoryInited(1);
    pushCurrentNode(createErrorNode("first", 6, "a form", nullptr));
    NLSCreateErrorNode(msg::GENProgUnknown_384, NLSErrorType, "PU", "dropped", "foo");
    // takeCalls also empties the record, so the second half of the result counts just the menu's
    // error.
    std::string current = takeCalls() + " " + top();
    // With a menu open the error goes on the menu stack, and the menu's
    // just-pushed state is as it was.
    NodePtr menu = {const_cast<char *>("menu"), NODE_MENU, nullptr};
    pushMenuStack(&menu);
    // Cleared after the push, so the 0 at the end shows that putting the error on the menu stack
    // and taking it off leaves the state alone.
    setJustPushed(0);
    NLSCreateErrorNode(msg::GENProgUnknown_384, NLSErrorType, "PU", nullptr, "foo");
    return current + " | " + takeCalls() + " " + top() + " " + std::to_string(getJustPushed());
  });
  EXPECT_EQ(result.out, "charError first | charError menu 0");
}

TEST_F(RaisedMessages, ACommandModeErrorStaysForTheFormsToUnwind) {
  auto result = raise([] {
    initFormStacks();
    setMemoryInited(1);
    // Replaces the character mode that raise has set. The message then goes to standard error as
    // text, and its node is still on top afterwards.
    setToDisplayMode(DISPLAY_COMMAND);
    setTempDisplay(DISPLAY_COMMAND);
    NLSCreateErrorNode(msg::GENProgUnknown_384, NLSErrorType, "PU", nullptr, "foo");
    return top();
  });
  EXPECT_EQ(result.out, "PU");
  EXPECT_EQ(result.err, "Unknown program: foo\n");
}

}  // namespace
