// The restacking of a board's pictures after exposure, on a private X
// server: the last child on top again, whatever was raised by hand.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <vector>

#include "Programs/quorlin/motif/IconLabel.h"
#include "Programs/quorlin/motif/restack.h"
#include "Programs/quorlin/motif/tests/IconLabel_fixture.h"

namespace iconlabel_test {

// The tests put overlapping pictures on a board, disturb their stacking with raise and lower
// calls, and compare the order the X server reports with the order of creation. One test goes
// through exposeEventHandler with synthetic Expose events, the other calls reLayOutChildren
// directly. Both read the result back after settle(), since the requests must have reached the
// server before the order is queried.
Options options() { return {}; }

namespace {

// The board's child windows, bottom first.
std::vector<Window> stacking(Widget board) {
  Window root = 0, parent = 0;
  Window *children = nullptr;
  unsigned count = 0;
  std::vector<Window> windows;
  if (XQueryTree(display(), XtWindow(board), &root, &parent, &children, &count)) {
    windows.assign(children, children + count);
    XFree(children);
  }
  return windows;
}

std::vector<Window> windowsOf(const std::vector<Widget> &widgets) {
  std::vector<Window> windows;
  for (Widget w : widgets) windows.push_back(XtWindow(w));
  return windows;
}

// The offsets grow by one pixel, 20 to a row, so the pictures overlap: number 149 sits at x 19, y
// 17.
std::vector<Widget> pictures(Widget board, int count) {
  std::vector<Widget> made;
  for (int i = 0; i < count; ++i) {
    made.push_back(XtVaCreateManagedWidget("picture", iconLabelWidgetClass, board, XtNx,
                                           10 + i % 20, XtNy, 10 + i / 20, XtNlabel, "Tray",
                                           nullptr));
  }
  return made;
}

// In an Expose event, count is the number of further exposures still to follow, so 0 marks the
// last of a series.
void sendExpose(Widget board, int count) {
  XEvent event = {};
  event.xexpose.type = Expose;
  event.xexpose.window = XtWindow(board);
  event.xexpose.width = 10;
  event.xexpose.height = 10;
  event.xexpose.count = count;
  XSendEvent(display(), XtWindow(board), False, ExposureMask, &event);
  settle();
}

TEST(Restack, TheLastExposeOfASeriesRestoresTheCreationOrder) {
  Board board(0, 0, 200, 100);
  XtAddEventHandler(board.board(), ExposureMask, False, exposeEventHandler, nullptr);
  const std::vector<Widget> made = pictures(board.board(), 3);
  board.show();
  // Establishes creation order as the starting point before a picture is raised.
  sendExpose(board.board(), 0);
  ASSERT_EQ(stacking(board.board()), windowsOf(made));

  XRaiseWindow(display(), XtWindow(made[0]));
  settle();
  // Raising the first picture moves it to the end of the bottom-first list: 1, 2, 0.
  const std::vector<Window> raised = {XtWindow(made[1]), XtWindow(made[2]), XtWindow(made[0])};
  ASSERT_EQ(stacking(board.board()), raised);
  // More exposures of the series to come.
  sendExpose(board.board(), 2);
  EXPECT_EQ(stacking(board.board()), raised);
  sendExpose(board.board(), 0);
  EXPECT_EQ(stacking(board.board()), windowsOf(made));
}

TEST(Restack, ManyChildrenAndChildrenWithoutAWindow) {
  Board board(0, 0, 200, 100);
  const std::vector<Widget> made = pictures(board.board(), 150);
  board.show();
  // Made after the board was shown and never managed: no window.
  Widget hidden = XtVaCreateWidget("hidden", iconLabelWidgetClass, board.board(), nullptr);
  ASSERT_FALSE(XtIsRealized(hidden));
  // Disturbs both ends of the stack, so a correct result needs the first picture moved down and
  // the last one moved up.
  XRaiseWindow(display(), XtWindow(made[0]));
  XLowerWindow(display(), XtWindow(made[149]));
  reLayOutChildren(board.board());
  settle();
  EXPECT_EQ(stacking(board.board()), windowsOf(made));
}

}  // namespace

}  // namespace iconlabel_test
