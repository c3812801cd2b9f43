// A printer's extended status: every condition it reports (and, for
// printer types 7 and 251, its informational conditions), shown as lists of
// their long texts in a window of its own or on the Status card of the
// printer's graphic view, and refilled after every status change.
//
// The printer's status record holds the handles of the one place that shows
// its lists (window, description label, icon, the two lists). Each printer
// has at most one window of its own; while its graphic view is open the
// handles are the Status card's, and the window, if one is open, stays but
// is no longer refilled. Closing a window touches only that window and the
// handles that are its own. extStatusDestroyCallback is the core's Motif
// service of interface command 7 (core/motif_services.h).
#pragma once

#include <X11/Intrinsic.h>

struct PrinterHost;

// Opens the printer's window, or raises the place that shows its lists: its
// window, or its graphic view switched to the Status card. Nothing without
// a status record. w is not used: the window hangs under the main window.
void createExtStatus(Widget w, PrinterHost *printer);
// Puts the lists on the Status card of a graphic view being built and
// gives the card the handles. Nothing without a status record.
void createNewExtStatus(Widget card, PrinterHost *printer);
// Refills the lists where they are shown; nothing when none are.
void updateExtStatus(PrinterHost *printer);
// The view whose Status card showed the lists is gone: the handles go back
// to the printer's window when it has one, else they are cleared.
void forgetStatusCard(PrinterHost *printer);
