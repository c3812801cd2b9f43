// The help window on the main window's private X server: one shell for
// every topic, refilled and shown from its first line, hidden by OK alone.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <Xm/Text.h>

#include <string>
#include <vector>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/tests/forms_fixture.h"
#include "Programs/quorlin/motif/tests/main_window_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xzthelp.h"
#include "datamodel/darray.h"
#include "tests/support/x_client.h"

namespace {

// Returns a copy of the help text. Motif hands out an allocated string, which goes back through
// XtFree once it is in the std::string; a null result reads as empty.
std::string helpText() {
  char *text = XmTextGetString(getHelpText());
  std::string kept = text ? text : "";
  XtFree(text);
  return kept;
}

// An unrealized shell has no window yet, so the realized test must come before the attributes are
// asked for. IsViewable also requires the window's ancestors to be mapped.
bool viewable() {
  XWindowAttributes attributes;
  if (!XtIsRealized(getHelpShell())) return false;
  XGetWindowAttributes(XtDisplay(getHelpShell()), XtWindow(getHelpShell()), &attributes);
  return attributes.map_state == IsViewable;
}

// Mapping and unmapping reach the client as events, so the state is polled while the event loop
// runs rather than read once.
bool waitViewable(bool wanted) {
  return testsupport::pump(app_context, [&] { return viewable() == wanted; });
}

// Owns the line array handed to ShowHelp and frees it at the end of the test. Copying is barred
// because two owners would free the same array.
class Lines {
 public:
  explicit Lines(const std::vector<std::string> &lines) {
    darray_new(&lines_);
    for (const std::string &line : lines) darray_add(lines_, line.c_str());
  }
  ~Lines() { darray_free(&lines_); }
  Lines(const Lines &) = delete;
  Lines &operator=(const Lines &) = delete;
  darray *get() { return lines_; }

 private:
  darray *lines_ = nullptr;
};

class HelpWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mainwindow::buildOnce(); }
};

TEST_F(HelpWindow, TopicsShareOneShellAndStartAtTheTop) {
  std::vector<std::string> many;
  for (int i = 0; i < 60; ++i) many.push_back("line " + std::to_string(i));
  Lines first(many);
  EXPECT_EQ(ShowHelp(first.get()), 0);
  ASSERT_TRUE(waitViewable(true));
  Widget shell = getHelpShell();
  EXPECT_EQ(std::string(XtName(shell)), "Quorlin_Help");
  EXPECT_NE(XtNameToWidget(shell, "pane.scrollSW.scroll"), nullptr);
  EXPECT_NE(XtNameToWidget(shell, "pane.form.OK"), nullptr);
  // Leaves the first topic scrolled to its end. Without this the top position would be 0 anyway
  // and the last check would prove nothing.
  XmTextSetTopCharacter(getHelpText(), XmTextGetLastPosition(getHelpText()));

  Lines second({"Second topic", "its last line"});
  EXPECT_EQ(ShowHelp(second.get()), 0);
  forms::pump();
  EXPECT_EQ(getHelpShell(), shell);
  // Each line gets a newline, the last one included.
  EXPECT_EQ(helpText(), "Second topic\nits last line\n");
  EXPECT_EQ(XmTextGetTopCharacter(getHelpText()), 0);
}

// An empty array and a null pointer take the same path: the result is 1 instead of 0, and the
// placeholder stands without a trailing newline.
TEST_F(HelpWindow, NoLinesSayThereIsNoHelp) {
  Lines none({});
  EXPECT_EQ(ShowHelp(none.get()), 1);
  EXPECT_EQ(helpText(), "No Help is Available");
  EXPECT_EQ(ShowHelp(nullptr), 1);
  EXPECT_EQ(helpText(), "No Help is Available");
}

TEST_F(HelpWindow, OkHidesAndTheNextTopicShows) {
  Lines topic({"topic"});
  ShowHelp(topic.get());
  ASSERT_TRUE(waitViewable(true));
  // Runs the button's callbacks directly, so no pointer events are needed.
  XtCallCallbacks(XtNameToWidget(getHelpShell(), "pane.form.OK"), XmNactivateCallback, nullptr);
  EXPECT_TRUE(waitViewable(false));
  ShowHelp(topic.get());
  EXPECT_TRUE(waitViewable(true));
}

// Sends the client message that a window manager sends for its close box. With an empty event mask
// the X server delivers it to the client that created the window, which is this process.
TEST_F(HelpWindow, TheCloseBoxLeavesItOpen) {
  Lines topic({"topic"});
  ShowHelp(topic.get());
  ASSERT_TRUE(waitViewable(true));
  Display *display = XtDisplay(getHelpShell());
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = XtWindow(getHelpShell());
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, XtWindow(getHelpShell()), False, NoEventMask, &event);
  // The message travels through the server and back, so events are handled before the shell is
  // checked.
  forms::pump();
  forms::pump();
  EXPECT_TRUE(viewable());
}

TEST_F(HelpWindow, LongLinesScrollAcross) {
  const std::string wide(120, 'w');
  Lines topic({wide});
  ShowHelp(topic.get());
  forms::pump();
  EXPECT_EQ(helpText(), wide + "\n");
  // Starts as True so that the False below has to come from the widget.
  Boolean wraps = True;
  XtVaGetValues(getHelpText(), XmNwordWrap, &wraps, nullptr);
  EXPECT_FALSE(wraps);
  Widget across = nullptr;
  // The scroll bar belongs to the scrolled window around the text, hence the parent.
  XtVaGetValues(XtParent(getHelpText()), XmNhorizontalScrollBar, &across, nullptr);
  ASSERT_NE(across, nullptr);
  EXPECT_TRUE(XtIsManaged(across));
}

}  // namespace
