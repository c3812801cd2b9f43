// The operator-panel toggle of a printer's status row: a click opens the
// printer's panel window, or closes it.
#pragma once

#include <X11/Intrinsic.h>

// The click count of an activation that asks to open (or raise) the window
// rather than toggle it.
constexpr int kOpenRequestClicks = 100;

// Activate callback of a row's printer picture (client data: the printer).
// A printer whose server offers no operator panel, or whose window cannot be
// built, leaves the toggle released. Opening registers the panel with the
// server and closing unregisters it, unless the graphic view shows it too.
void popup(Widget toggle, XtPointer printer, XtPointer callData);
