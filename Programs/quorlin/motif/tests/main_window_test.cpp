// The main window built in-process on a private X server, once per binary:
// under the client's own name (MAIN_WINDOW_PROGRAM "quorlin") and under a
// tool name. Its tree by widget name, the action bar, the message window and
// its writers, the dispatcher's own arms, About, the error handlers, the text
// fields of forms and the server poll.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <Xm/Form.h>
#include <Xm/MessageB.h>
#include <Xm/Text.h>

#include <unistd.h>

#include <cstdint>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/server_poll.h"
#include "Programs/quorlin/motif/tests/main_window_fixture.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/x_errors.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "common_libraries/trace/trace_switch.h"
#include "datamodel/nodes.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_requests.h"
#include "tests/support/in_child.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/x_client.h"

namespace {

// These tests are built for two program names; the cases branch on this where the client and a
// tool differ.
const bool kOwnName = std::string(MAIN_WINDOW_PROGRAM) == "quorlin";

Display *display() { return XtDisplay(topLevel); }

void pump() { testsupport::pump_pending(app_context, display()); }

// Reads the whole message window. The string from Motif is a copy that must be released with
// XtFree.
std::string messages() {
  char *text = XmTextGetString(getErrorWidgetHandle());
  std::string kept = text ? text : "";
  XtFree(text);
  return kept;
}

// Menu ids travel as client data, with the number itself stored in the pointer.
XtPointer asData(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

Widget find(const char *path) { return XtNameToWidget(shellWindow, path); }

// The window and its message text outlive each test, so SetUp switches the trace off and empties
// the text before the next one compares it.
class MainWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mainwindow::buildOnce(); }
  void SetUp() override {
    debug = 0;
    clearErrorWindow();
  }
  void TearDown() override { debug = 0; }
};

// A dotted path must match level by level, while a leading star finds the name at any depth below
// the shell.
TEST_F(MainWindow, TreeByName) {
  for (const char *path :
       {"panedWindow", "panedWindow.formPane", "panedWindow.formPane.menuBar",
        "panedWindow.formPane.actionBar", "panedWindow.formPane.ScrolledWindow", "*ErrorWindow"}) {
    EXPECT_NE(find(path), nullptr) << path;
  }
  EXPECT_EQ(find("*ErrorWindow"), getErrorWidgetHandle());
  EXPECT_EQ(find("panedWindow.formPane.ScrolledWindow"), getScrolledWindowHandle());
  EXPECT_EQ(find("panedWindow.formPane.actionBar"), getActionBarHandle());
  // The front-panel probe is gone once measured.
  EXPECT_EQ(find("*FrontPanel"), nullptr);
  EXPECT_GT(getFPCharWidth(), 0);
  EXPECT_EQ(getFrontPanelType(), kOwnName ? 1 : 0);
  // The title read back is the widget's own string and is not freed here.
  char *title = nullptr;
  XtVaGetValues(shellWindow, XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, kOwnName ? "Quorlin" : "Ztkprt");
  EXPECT_TRUE(XtIsRealized(shellWindow));
}

// Under a tool name each button exists and its getter returns the same widget. Under the client's
// own name neither widget nor handle exists. A null label leaves the text unchecked, as for NEXT
// and PREV.
TEST_F(MainWindow, ActionBarButtons) {
  struct Button {
    const char *name;
    const char *label;
    Widget handle;
  } const buttons[] = {
      {"SetEntries", "Apply", getSetEntriesHandle()},
      {"Accept", "Accept", getAcceptHandle()},
      {"Done", "Done", getDoneHandle()},
      {"NEXT", nullptr, getNextHandle()},
      {"PREV", nullptr, getPreviousHandle()},
      {"Cancel", "Cancel", getCancelHandle()},
  };
  for (const Button &b : buttons) {
    const std::string path = std::string("*actionBar.") + b.name;
    Widget widget = find(path.c_str());
    if (!kOwnName) {
      ASSERT_NE(widget, nullptr) << b.name;
      EXPECT_EQ(widget, b.handle) << b.name;
      if (b.label) EXPECT_EQ(widgetkit::labelText(widget), b.label) << b.name;
    } else {
      EXPECT_EQ(widget, nullptr) << b.name;
      EXPECT_EQ(b.handle, nullptr) << b.name;
    }
  }
}

// Measures the baseline of "W" in the title bar's font by itself and compares it with the stored
// one. A baseline of 12 would call for an action bar 36 high.
TEST_F(MainWindow, ActionBarIsThreeBaselinesOfTheTitleFont) {
  XmFontList fonts = nullptr;
  XtVaGetValues(getTitleBarHandle(), XmNfontList, &fonts, nullptr);
  XmString w = xztCreateString("W");
  const Dimension baseline = XmStringBaseline(fonts, w);
  XmStringFree(w);
  ASSERT_GT(baseline, 0);
  EXPECT_EQ(getLabelBaseline(), baseline);
  Dimension height = 0;
  XtVaGetValues(getActionBarHandle(), XmNheight, &height, nullptr);
  EXPECT_EQ(height, 3 * baseline);
}

TEST_F(MainWindow, ArrowsAndUnknownIdsReachTheMessageWindow) {
  // A tool has the arrow buttons, so their callbacks are run. The client has none, and its ids go
  // straight to the dispatcher; the messages must be the same either way.
  if (!kOwnName) {
    XtCallCallbacks(getNextHandle(), XmNactivateCallback, nullptr);
    XtCallCallbacks(getPreviousHandle(), XmNactivateCallback, nullptr);
  } else {
    menuCallback(nullptr, asData(kMenuNext), nullptr);
    menuCallback(nullptr, asData(kMenuPrevious), nullptr);
  }
  menuCallback(nullptr, asData(99), nullptr);
  // These messages put the newline in front, so the text starts with one and does not end with
  // one.
  EXPECT_EQ(messages(), "\nMenuButton NEXT.\nMenuButton PREVIOUS.\nMenuButton: 99.");
  menuCallback(nullptr, asData(kMenuClearMessages), nullptr);
  EXPECT_EQ(messages(), "");
}

TEST_F(MainWindow, TheMessageWindowsPopupClearsIt) {
  Widget clear = XtNameToWidget(getErrorWidgetHandle(), "*menuPopup.Clear");
  ASSERT_NE(clear, nullptr);
  XErrorPrintf("something");
  XtCallCallbacks(clear, XmNactivateCallback, nullptr);
  EXPECT_EQ(messages(), "");
}

TEST_F(MainWindow, MessageWindowAppendsAndRefusesASecond) {
  XErrorPrintf("one\n");
  XErrorPrintf("two");
  EXPECT_EQ(messages(), "one\ntwo");
  Widget board = widgetkit::board();
  // A second creation returns the existing widget and reports the refusal in it. As "two" ended
  // without a newline, the error text follows it on the same line.
  EXPECT_EQ(createXText(board, "another", 1, 1, 2, 0, nullptr, nullptr, nullptr, 0),
            getErrorWidgetHandle());
  EXPECT_EQ(messages(), "one\ntwoError: Window already exist.");
  EXPECT_EQ(XtNameToWidget(board, "*another"), nullptr);
}

// A null text becomes a single blank, and a newline inside a text splits the compound string into
// two lines.
TEST_F(MainWindow, CompoundStrings) {
  XmString blank = xztCreateString(nullptr);
  char *text = static_cast<char *>(
      XmStringUnparse(blank, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  EXPECT_STREQ(text, " ");
  XtFree(text);
  XmStringFree(blank);
  XmString lines = xztCreateString("first\nsecond");
  EXPECT_EQ(XmStringLineCount(lines), 2);
  XmStringFree(lines);
}

TEST_F(MainWindow, AboutHasOnlyOk) {
  menuCallback(nullptr, asData(kMenuAbout), nullptr);
  Widget about = find("*aboutDialog");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(XtIsManaged(about));
  EXPECT_EQ(widgetkit::labelText(XmMessageBoxGetChild(about, XmDIALOG_OK_BUTTON)), "OK");
  // A null child means that the button is absent from the dialog, not merely insensitive.
  EXPECT_EQ(XmMessageBoxGetChild(about, XmDIALOG_HELP_BUTTON), nullptr);
  EXPECT_EQ(XmMessageBoxGetChild(about, XmDIALOG_CANCEL_BUTTON), nullptr);
  // Takes the dialog down again, since the shell is shared with the tests that follow.
  XtUnmanageChild(about);
}

// The X error handler is process-wide, so the previous one is kept and put back before the final
// check.
TEST_F(MainWindow, XErrorsShowOnlyUnderTheTrace) {
  XErrorHandler previous = XSetErrorHandler(XWinError);
  // An id that no pixmap was created under, so freeing it makes the server answer with BadPixmap.
  const Pixmap bogus = 0x7ffffff;
  XFreePixmap(display(), bogus);
  // Xlib only queues the request. The sync sends it and waits for the server, so the error has
  // reached the handler before the messages are read.
  XSync(display(), False);
  pump();
  EXPECT_EQ(messages(), "");
  debug = 1;
  XFreePixmap(display(), bogus);
  XSync(display(), False);
  testsupport::pump(app_context, [] { return !messages().empty(); });
  XSetErrorHandler(previous);
  // Searching backwards from position 0 tests for a prefix; the details after it are left open.
  EXPECT_EQ(messages().rfind("X Window System ERROR: BadPixmap", 0), 0u) << messages();
}

// Xt calls the warning handler directly inside XtAppWarning, so unlike the X errors no sync or
// event loop is needed here.
TEST_F(MainWindow, ToolkitWarningsShowOnlyUnderTheTrace) {
  XtAppSetWarningHandler(app_context, XtWinWarning);
  XtAppWarning(app_context, "quiet");
  EXPECT_EQ(messages(), "");
  debug = 1;
  XtAppWarning(app_context, "careful");
  EXPECT_EQ(messages(), "Xt WARNING: careful\n");
}

// The cursor change must not realize a widget that is not managed. A null widget has to be
// accepted as well.
TEST_F(MainWindow, WatchCursorLeavesAnUnmanagedWidgetAlone) {
  Widget board = widgetkit::board();
  Widget hidden = XtVaCreateWidget("hidden", xmFormWidgetClass, board, nullptr);
  WatchCursor(1, hidden);
  EXPECT_FALSE(XtIsRealized(hidden));
  WatchCursor(1, getScrolledWindowHandle());
  WatchCursor(0, getScrolledWindowHandle());
  WatchCursor(0, nullptr);
}

TEST_F(MainWindow, PollTimer) {
  resetPolling();
  debug = 1;
  // The poll writes its trace to standard output, so capturing starts before the call and ends
  // before the text is compared.
  widgetkit::StandardOutputCapture capture;
  pollServer(1);
  const std::string trace = capture.finish();
  // With nothing pending no timer may stay armed, whichever name the program has.
  EXPECT_EQ(pollTimer(), 0u);
  if (kOwnName) {
    EXPECT_EQ(trace,
              "The program is quorlin allow polling\n1,1:Time Check. Proc 0 Data 1\n"
              "1:Time out turned off\n1,2:Time Check. Proc 0 Data 1\n");
  } else {
    EXPECT_EQ(trace,
              "The program is not quorlin don't allow polling\n"
              "Time 0: In pollServer already. Proc 0 Data 1\n");
  }
}

// The answer callback is a plain function and cannot capture a local, so the count lives at file
// level and is reset before use.
int answered = 0;
void countAnswer(ResponseRecord *, int) { ++answered; }

// The client under its own name against the simulated server, which drops
// the first two copies of a request: the timer alone drives the resends.
TEST_F(MainWindow, ThePollTimerDrivesResendsWhileIdle) {
  if (!kOwnName) GTEST_SKIP() << "the tools never poll";
  testsupport::SimQuorlind sim(
      xstart::environment().root().dir(), testsupport::SimQuorlind::loopback_for("poll"),
      R"({"faults": [{"dir": "in", "what": "data", "nth": 1, "count": 2, "action": "drop"}]})");
  sim.connectEngine();
  // A short acknowledgement timeout keeps the resends quick; it shows up again as the interval
  // 1000 in the trace below.
  qn_ack_timeout = 1;
  setToDisplayMode(0);
  resetPolling();
  setupQuor();
  answered = 0;
  // Copies one and two are dropped and the third is answered, so one answer and two "drop-in"
  // events are expected. Nothing but the event loop runs meanwhile, which leaves the resending to
  // the timer.
  ASSERT_EQ(qn_send_packet(8, 1, 0, nullptr, 0, countAnswer, 0), 1);
  EXPECT_TRUE(testsupport::pump(
      app_context, [] { return answered == 1; }, 20000));
  int drops = 0;
  for (const testsupport::SimQuorlind::Event &event : sim.log()) drops += event.kind == "drop-in";
  EXPECT_EQ(drops, 2) << "the third copy got through";

  // A pending request arms the timer; the next send replaces it.
  ASSERT_EQ(qn_send_packet(8, 1, 0, nullptr, 0, countAnswer, 0), 1);
  pump();
  EXPECT_NE(pollTimer(), 0u);
  debug = 1;
  widgetkit::StandardOutputCapture capture;
  ASSERT_EQ(qn_send_packet(8, 1, 0, nullptr, 0, countAnswer, 0), 1);
  pump();
  const std::string trace = capture.finish();
  // Switched off once the capture has ended, so the remaining polls write no trace.
  debug = 0;
  EXPECT_NE(trace.find(": Time out removed."), std::string::npos) << trace;
  EXPECT_NE(trace.find(",2:Time out changed to: 1000 Proc: "), std::string::npos) << trace;
  // One answer came from the first request and two more are due from the pair just sent, hence 3.
  EXPECT_TRUE(testsupport::pump(
      app_context, [] { return answered == 3; }, 20000));
  testsupport::pump(
      app_context, [] { return pollTimer() == 0; }, 20000);
  EXPECT_EQ(pollTimer(), 0u) << "nothing pending, no timer";
  // Closes the engine's socket and marks it as gone, so that later code does not use a stale
  // descriptor.
  close(qn_cli_sd);
  qn_cli_sd = -1;
}

// Last: the child's exit also ends what the binary's environment holds (its
// tree, its X server), so the server's files live in a tree of the test's own.
TEST_F(MainWindow, AToolkitErrorEndsTheClient) {
  const testsupport::TempRoot own;
  testsupport::SimQuorlind sim(own.dir(), testsupport::SimQuorlind::loopback_for("xterror"));
  // The toolkit error handler ends the process, so it runs in a child. Returning 0 would show that
  // the handler came back.
  const testsupport::ChildResult child = testsupport::in_child([&sim] {
    sim.connectEngine();
    // Set under both names, so it is the program name that decides whether the unregistering
    // command goes out.
    client_registered = 1;
    XtAppSetErrorHandler(app_context, XtWinError);
    XtAppError(app_context, "broken");
    return 0;
  });
  // An exit status keeps just its low byte, so 255 is what a parent sees after exit(-1).
  EXPECT_EQ(child.status, 255);
  EXPECT_NE(child.err.find("Xt ERROR: broken\n"), std::string::npos) << child.err;
  bool unregistered = false;
  for (const auto &command : sim.commands())
    unregistered |= command.number("cmd") == 6 && command.number("sub") == 2;
  EXPECT_EQ(unregistered, kOwnName) << "only the client under its own name is registered";
}

}  // namespace
