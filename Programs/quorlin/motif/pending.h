// Services of other parts of the client that the main window calls before
// those parts are built. libquorlin_motif_pending holds empty or minimal
// versions, one function to a file, so that the working version, once
// linked, simply takes its place and the file goes.
#pragma once

#include <X11/Intrinsic.h>

// The status rows: button-press handler that posts the popup menu (client
// data) on button 3; and a new copy of the rows' column title.
void popupMenu(Widget widget, XtPointer menu, XEvent *event, Boolean *more);
char *getPrinterLineTitle();
