// The rows in view. X coordinates are 16-bit, so one row-column cannot hold
// thousands of rows at distinct places: every row exists, but only those
// that fit in the scrolled window are managed, and a vertical scroll bar of
// our own beside it runs over the number of rows.
#pragma once

#include <X11/Intrinsic.h>

// At the end of the first pass: the scroll bar is made, the work area
// managed and the first rows that fit are shown.
void startRowWindow(Widget workArea);
// After rows came or went: the rows from the current first one that fit are
// the managed ones. Nothing before startRowWindow.
void showRowWindow();
// Shows the rows from row first on (kept within the rows there are).
void scrollRowsTo(int first);

#ifdef QUORLIN_TEST_SEAMS
Widget rowScrollBar();
// The first row in view.
int rowWindowTop();
// Forgets the work area; the scroll bar stays.
void resetRowWindow();
#endif
