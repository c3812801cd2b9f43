// Services of other parts of the client that the main window calls before
// those parts are built. libquorlin_motif_pending holds empty or minimal
// versions, one function to a file, so that the working version, once
// linked, simply takes its place and the file goes.
#pragma once

#include <X11/Intrinsic.h>

// A status row's callbacks (client data: the printer): the printer
// picture's activate toggles the operator-panel window; a double click on
// the status text opens the graphic view.
void popup(Widget toggle, XtPointer printer, XtPointer callData);
void fullGUICallback(Widget widget, XtPointer printer, XtPointer callData);
