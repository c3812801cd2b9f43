// Keeps a board's overlapping pictures in the order they were made: an
// exposure may have raised one over its later siblings, and the board puts
// them back, the last child on top.
#pragma once

#include <X11/Intrinsic.h>

// An event handler for exposures of board: restacks its children after the
// last expose event of a series (count 0); other events do nothing.
void exposeEventHandler(Widget board, XtPointer data, XEvent *event, Boolean *continue_to_dispatch);

// Restacks board's children in creation order; a child without a window of
// its own stands for its parent's window, a child without any window yet is
// left out. Does nothing when called from within itself.
void reLayOutChildren(Widget board);
