// The named callbacks of the graphic view's buttons: the view definition
// names each button's action ("exit()", "reset_printer()"), and the table
// gives the function.
#pragma once

#include <X11/Intrinsic.h>

// The function of the action name, called with the printer as client data;
// null for a name without one. No action has a function yet, so every
// button is built as one whose name is unknown.
XtCallbackProc findCallback(const char *name);
