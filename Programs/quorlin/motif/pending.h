// Services of other parts of the client that the main window calls before
// those parts are built. libquorlin_motif_pending holds empty or minimal
// versions, one function to a file, so that the working version, once
// linked, simply takes its place and the file goes.
#pragma once

#include <X11/Intrinsic.h>

// A status row's callback (client data: the printer): a double click on the
// status text opens the graphic view.
void fullGUICallback(Widget widget, XtPointer printer, XtPointer callData);
