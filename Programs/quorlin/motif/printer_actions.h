// The single-printer actions of the menus: the row popup's items, and the
// printer-selection dialogs once per chosen printer. Those that change a
// printer or its print server (remove, reset printer, reset print server,
// lock and unlock the operator panel) ask first in a question dialog and
// send their request only on OK.
#pragma once

#include <X11/Intrinsic.h>

// The menu ids of single-printer actions.
enum PrinterActionId : int {
  kActionRemove = 13,
  kActionPrintServerSettings = 21,
  kActionPrinterSettings = 22,
  kActionRefresh = 23,
  kActionExtendedStatus = 25,
  kActionPrinterGraphic = 27,
  kActionOperatorPanel = 29,
  kActionResetPrintServer = 32,
  kActionResetPrinter = 34,
  kActionLockPanel = 36,
  kActionUnlockPanel = 38,
  kActionResourceManagement = 49,
  kActionQuickSetup = 51,
};

// Runs action id for the printer of that number (0: the active printer);
// message 679 when there is no such printer. Ends by polling the server.
void workWithAPrinter(int id, int number);
// OK of a question dialog (client data: the printer's number; the dialog's
// user data: the menu id): sends the request, or message 679 when the
// printer went meanwhile.
void implementThePrinterFunction(Widget dialog, XtPointer number, XtPointer callData);
// Closes the printer's windows (graphic view, panel window, status row,
// extended status) and removes it at the server. Nothing before the first
// status rows are built, for number 0, or for a printer no longer known.
void removeThePrinter(int number);
