// The named callbacks of the graphic view's buttons: the view definition
// names each button's action ("exit()", "reset_printer()"), and the table
// gives the function, which the view registers with the printer as client
// data.
#pragma once

#include <X11/Intrinsic.h>

struct PrinterHost;

// One row of the table; a row without a name is empty.
struct CallbackEntry {
  const char *name;
  XtCallbackProc function;
};
constexpr int kCallbackRows = 50;

// Fills the first fourteen rows (once; again changes nothing).
void initCallbackArray();
// The table's 50 rows.
CallbackEntry *getCallbacksArray();
// The function of the first row named name; null for no match, "" and null.
XtCallbackProc findCallback(const char *name);

// The actions, each (button, printer, call data). The lock, unlock and
// reset actions send their request at once, without asking: the view's
// buttons are the user's explicit choice on the printer's own window.
void lockOpCallback(Widget w, XtPointer printer, XtPointer callData);
void unlockOpCallback(Widget w, XtPointer printer, XtPointer callData);
// The settings tool for the printer; "-a" (its print server) when the call
// data is a push-button record whose click count is kPrintServerChoice.
void detailedSettingsCallback(Widget w, XtPointer printer, XtPointer callData);
void quickSetupCallback(Widget w, XtPointer printer, XtPointer callData);
void resourceManagerCallback(Widget w, XtPointer printer, XtPointer callData);
// The Ztkprt entry of the Utilities menu, under the watch cursor.
void ztkprtCallback(Widget w, XtPointer printer, XtPointer callData);
void showButtonBarOneCallback(Widget w, XtPointer printer, XtPointer callData);
void showButtonBarTwoCallback(Widget w, XtPointer printer, XtPointer callData);
void showButtonBarThreeCallback(Widget w, XtPointer printer, XtPointer callData);
void showButtonBarFourCallback(Widget w, XtPointer printer, XtPointer callData);
void resetAdapterCallback(Widget w, XtPointer printer, XtPointer callData);
void resetPrinterCallback(Widget w, XtPointer printer, XtPointer callData);

// The click count that asks detailedSettingsCallback for the print server.
constexpr int kPrintServerChoice = 100;

// Operations of the view kept for the actions' callers; nothing in the
// client calls them now.
// Sets the user data of the printer's view board to 0.
void CBnrmCancel(Widget w, XtPointer printer, XtPointer callData);
// Shows the help text of the topic (client data: the topic, a char *).
void CBnrmHelp(Widget w, XtPointer topic, XtPointer callData);
// With the printer's panel window open: registers the panel again while
// the printer offers a panel and answers, else closes the window.
void validateOpPanel(PrinterHost *printer);
// Without a view board but with the view's panel handle set: registers the
// panel again while the printer offers a panel and answers.
void validateFullGUI(PrinterHost *printer);
// Map or unmap the window of target (client data).
void mapWidget(Widget w, XtPointer target, XtPointer callData);
void unmapWidget(Widget w, XtPointer target, XtPointer callData);
// Destroys the widget held in w's user data.
void Button_Popdown(Widget w, XtPointer clientData, XtPointer callData);
// Does nothing.
void DesTest();
