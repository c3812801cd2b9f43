// Services of other parts of the client that the main window calls before
// those parts are built. libquorlin_motif_pending holds empty or minimal
// versions, one function to a file, so that the working version, once
// linked, simply takes its place and the file goes.
#pragma once

#include <X11/Intrinsic.h>

struct PrinterHost;

// The settings tool's Apply: sends the changed values of the current tag
// menu to the server and waits for the answer.
void set_menu();

// The operator panel's board in parent: in the picture form (textForm 0) the
// graphic view's, centred in its panel area. Null until the panel is built.
Widget xBuildOpPanel(Widget parent, PrinterHost *printer, int textForm, int x, int y);

// A status row's printer picture: its activate toggles the operator-panel
// window (client data: the printer).
void popup(Widget toggle, XtPointer printer, XtPointer callData);
