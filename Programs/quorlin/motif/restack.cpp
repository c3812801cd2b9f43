/*
 * Restores the stacking order of a board's child windows after an exposure, with a flag that turns
 * away nested calls.
 */
#include "Programs/quorlin/motif/restack.h"

#include <X11/StringDefs.h>

#include <vector>

namespace {

bool restacking = false;

}  // namespace

void exposeEventHandler(Widget board, XtPointer, XEvent *event, Boolean *) {
  if (event->type == Expose && event->xexpose.count == 0) reLayOutChildren(board);
}

void reLayOutChildren(Widget board) {
  if (restacking) return;
  restacking = true;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(board, XtNchildren, &children, XtNnumChildren, &count, nullptr);
  // Top first: XRestackWindows puts each window below the one before it.
  std::vector<Window> windows;
  windows.reserve(count);
  // Runs from the last child to the first: children A, B, C are listed as C, B, A, which leaves C
  // on top.
  for (Cardinal i = count; i-- > 0;) {
    const Window window = XtWindowOfObject(children[i]);
    if (window != 0) windows.push_back(window);
  }
  if (!windows.empty()) {
    XRestackWindows(XtDisplay(board), windows.data(), static_cast<int>(windows.size()));
  }
  restacking = false;
}
