// Services of other parts of the client that the main window calls before
// those parts are built. libquorlin_motif_pending holds empty or minimal
// versions, one function to a file, so that the working version, once
// linked, simply takes its place and the file goes.
#pragma once

#include <X11/Intrinsic.h>

// The extended-status window of a printer (client data: the printer).
void createExtStatus(Widget parent, XtPointer printer, XtPointer callData);
