// The help window: one dialog shell "Quorlin_Help" for the client's whole
// run, built on the first help node, hidden by its OK button and shown
// again, refilled, for the next. ShowHelp is the core's Motif service for
// help nodes (core/motif_services.h).
#pragma once

#include <X11/Intrinsic.h>

// Activate callback of OK: pops the window down; it is kept.
void ShowHelp_OK(Widget widget, XtPointer clientData, XtPointer callData);
// The shell and its text, or null before the first help node.
Widget getHelpShell();
Widget getHelpText();
