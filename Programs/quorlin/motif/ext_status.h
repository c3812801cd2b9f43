// The extended-status window of a printer: the entry point the graphic
// view's "create_ext_status()" button and the row popup's Extended Status
// use.
#pragma once

#include <X11/Intrinsic.h>

// Opens the printer's extended-status window (client data: the printer).
// The window itself is not built yet: nothing opens.
void createExtStatus(Widget parent, XtPointer printer, XtPointer callData);
