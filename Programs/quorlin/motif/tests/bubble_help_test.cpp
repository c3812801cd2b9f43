// Bubble help on a private X server: one bubble under the widget, in the
// status line's font, moved back onto the screen, gone on leave, on a button
// press, on "D" and with the widget it hangs under; and the top-shell
// look-up.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <Xm/Label.h>

#include <string>
#include <vector>

#include "Programs/quorlin/motif/IconLabel.h"
#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/tests/IconLabel_fixture.h"
#include "Programs/quorlin/motif/tests/bubble_help_checks.h"
#include "Programs/quorlin/motif/xclient.h"

namespace iconlabel_test {

// Raises bubbles over label pictures and checks their place, look and removal, then the shells
// GetTopShell finds. The global BHelp is shared by the cases, so a case that raises a bubble also
// takes it down before it ends. Some cases call BubbleHelp directly and read BHelp right after the
// enter; others go through the server and must pump the event loop until the change arrives. The
// font resource lists a second font after kStatusFont, so the font check also shows that the first
// of a list is taken.
Options options() {
  return {"C", {std::string("Quorlin*statusLine.fontList: ") + kStatusFont + "  , fixed"}};
}

namespace {

constexpr const char *kText = "Paper tray 1";

TEST(BubbleHelp, EnterShowsOneBubbleUnderTheWidgetInTheStatusLineFont) {
  Board board(100, 100, 200, 100);
  Widget w = helpedPicture(board.board(), 10, 20, kText);
  board.show();
  pointAt(w);
  // The warp only asks the server to move the pointer; the enter event comes back later, so BHelp
  // cannot be read straight away.
  ASSERT_TRUE(testsupport::pump(app_context, [] { return BHelp != nullptr; }));
  settle();
  EXPECT_EQ(bubblesOf(w), 1);
  EXPECT_STREQ(XtName(BHelp), "Bubble_Help");
  EXPECT_EQ(XtParent(BHelp), w);
  EXPECT_TRUE(XtIsOverrideShell(BHelp));
  EXPECT_TRUE(viewable(XtWindow(BHelp)));
  // The shell's corner must meet the point one row below the picture's last, at its left edge.
  EXPECT_EQ(shellPosition(XtWindow(BHelp)), rootPoint(w, 0, w->core.height));
  Widget label = bubbleLabel();
  ASSERT_NE(label, nullptr);
  // The text serves as the label's widget name as well as its shown string.
  EXPECT_STREQ(XtName(label), kText);
  EXPECT_EQ(labelText(label), kText);
  EXPECT_EQ(labelFontName(label), fontName(kStatusFont));
  Pixel foreground = 0, background = 0;
  XtVaGetValues(label, XmNforeground, &foreground, XmNbackground, &background, nullptr);
  EXPECT_EQ(foreground, pixel("black"));
  EXPECT_EQ(background, pixel("yellow"));

  pointAt(nullptr);
  ASSERT_TRUE(testsupport::pump(app_context, [] { return BHelp == nullptr; }));
  settle();
  EXPECT_EQ(bubblesOf(w), 0);
}

TEST(BubbleHelp, AButtonPressOrDRemovesTheBubble) {
  for (const bool press : {true, false}) {
    SCOPED_TRACE(press ? "button press" : "D");
    Board board(100, 100, 200, 100);
    Widget w = helpedPicture(board.board(), 10, 20, kText);
    board.show();
    XEvent enter = crossing(w, EnterNotify);
    BubbleHelp(w, const_cast<char *>(kText), &enter, nullptr);
    ASSERT_NE(BHelp, nullptr);
    if (press) {
      XEvent event = {};
      event.xbutton.type = ButtonPress;
      event.xbutton.window = XtWindow(w);
      BubbleHelp(w, const_cast<char *>(kText), &event, nullptr);
    } else {
      // "D" is an order to remove the bubble, not a help text, and it must work without an event
      // to look at.
      BubbleHelp(w, const_cast<char *>("D"), nullptr, nullptr);
    }
    settle();
    EXPECT_EQ(BHelp, nullptr);
    EXPECT_EQ(bubblesOf(w), 0);
  }
}

TEST(BubbleHelp, ABubbleThatWouldLeaveTheScreenMovesLeft) {
  const int screen_width = WidthOfScreen(XtScreen(topLevel));
  struct Case {
    const char *what;
    std::string text;
  };
  const Case cases[] = {
      {"by its overflow", "Output bin full"},
      {"to the left edge when wider than the screen", std::string(200, 'x')},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The board starts 60 pixels from the right edge and the picture 10 further in, which leaves
    // 50 pixels for the bubble before it overflows.
    Board board(screen_width - 60, 100, 60, 100);
    Widget w = helpedPicture(board.board(), 10, 20, c.text.c_str());
    board.show();
    XEvent enter = crossing(w, EnterNotify);
    BubbleHelp(w, const_cast<char *>(c.text.c_str()), &enter, nullptr);
    ASSERT_NE(BHelp, nullptr);
    settle();
    const int label_width = bubbleLabel()->core.width;
    // On a screen 1024 wide, a label of 120 is expected at 904, so that its right edge meets the
    // screen's; one of 1200 would come out negative and is expected at 0.
    const int expected = label_width < screen_width ? screen_width - label_width : 0;
    EXPECT_EQ(shellPosition(XtWindow(BHelp)).first, expected);
    // Only x may change: the bubble stays right below the picture.
    EXPECT_EQ(shellPosition(XtWindow(BHelp)).second, rootPoint(w, 0, w->core.height).second);
    BubbleHelp(w, const_cast<char *>("D"), nullptr, nullptr);
  }
}

TEST(BubbleHelp, ASecondEnterLeavesOneBubble) {
  Board board(100, 100, 200, 100);
  Widget first = helpedPicture(board.board(), 10, 20, "first");
  Widget second = helpedPicture(board.board(), 100, 20, "second");
  board.show();
  // Through the toolkit's dispatch, which destroys the first bubble only
  // after the second exists.
  sendCrossing(first, EnterNotify);
  ASSERT_TRUE(testsupport::pump(app_context, [&] { return bubblesOf(first) == 1; }));
  sendCrossing(second, EnterNotify);
  ASSERT_TRUE(testsupport::pump(app_context, [&] { return bubblesOf(second) == 1; }));
  settle();
  EXPECT_EQ(bubblesOf(first), 0);
  ASSERT_NE(BHelp, nullptr);
  EXPECT_EQ(XtParent(BHelp), second);
  BubbleHelp(second, const_cast<char *>("D"), nullptr, nullptr);
}

TEST(BubbleHelp, ABubbleDiesWithItsWidget) {
  Board board(100, 100, 200, 100);
  Widget w = helpedPicture(board.board(), 10, 20, kText);
  Widget other = helpedPicture(board.board(), 100, 20, "other");
  board.show();
  sendCrossing(w, EnterNotify);
  ASSERT_TRUE(testsupport::pump(app_context, [] { return BHelp != nullptr; }));
  // The bubble is a popup child of w and goes with it, so BHelp has to be cleared then, or it
  // would point to a freed widget.
  XtDestroyWidget(w);
  settle();
  EXPECT_EQ(BHelp, nullptr);
  // With no bubble up, "D" from another widget must find nothing to destroy.
  BubbleHelp(other, const_cast<char *>("D"), nullptr, nullptr);
  EXPECT_EQ(BHelp, nullptr);
}

TEST(GetTopShell, TheNearestWindowManagerShell) {
  EXPECT_EQ(GetTopShell(topLevel), topLevel);
  EXPECT_EQ(GetTopShell(nullptr), nullptr);
  Board board(100, 100, 200, 100);
  Widget w = helpedPicture(board.board(), 10, 20, kText);
  Widget shell = XtParent(board.board());
  EXPECT_EQ(GetTopShell(shell), shell);
  EXPECT_EQ(GetTopShell(w), shell);
  board.show();
  XEvent enter = crossing(w, EnterNotify);
  BubbleHelp(w, const_cast<char *>(kText), &enter, nullptr);
  ASSERT_NE(BHelp, nullptr);
  // A bubble is no window-manager shell.
  EXPECT_EQ(GetTopShell(bubbleLabel()), shell);
  BubbleHelp(w, const_cast<char *>("D"), nullptr, nullptr);
}

}  // namespace

}  // namespace iconlabel_test
