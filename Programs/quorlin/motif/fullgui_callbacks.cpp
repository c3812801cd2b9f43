/*
 * Maps the action names of a layout definition to callbacks and carries out the actions: locking,
 * resets, starting tools and switching button bars. initCallbackArray must run first, because
 * findCallback searches only the table it fills. The callbacks take their printer from the client
 * data. Requests to a print server and the cursor timer carry the printer's number instead of its
 * pointer, so that whatever runs later can look the printer up again. Bar switching works on the
 * widgets below the board kept in the view's record.
 */
#include "Programs/quorlin/motif/fullgui_callbacks.h"

#include <X11/IntrinsicP.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <cstring>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/companions.h"
#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/ext_status.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/main_window.h"
#include "datamodel/hooks.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_requests.h"

namespace {

// How long the view's watch cursor shows after starting ztkprt.
constexpr unsigned long kZtkprtCursorMilliseconds = 1000;

PrinterHost *printerOf(XtPointer data) { return static_cast<PrinterHost *>(data); }

bool printServer(const PrinterHost *printer) {
  return printer->entry->printer_type > kPrintServerTypes;
}

void exitAction(Widget w, XtPointer printer, XtPointer) { exitCallback(w, printerOf(printer)); }

void extStatusAction(Widget w, XtPointer printer, XtPointer) {
  createExtStatus(w, printerOf(printer));
}

// Static storage, so rows beyond the named ones have a null name, which findCallback skips.
CallbackEntry table[kCallbackRows];

// The parentheses are part of the name: a definition must spell "exit()", as "exit" finds nothing.
constexpr CallbackEntry kNamed[] = {
    {"lock_oppanel()", lockOpCallback},
    {"unlock_oppanel()", unlockOpCallback},
    {"detailed_settings()", detailedSettingsCallback},
    {"quick_setup()", quickSetupCallback},
    {"resource_manager()", resourceManagerCallback},
    {"ztkprt()", ztkprtCallback},
    {"exit()", exitAction},
    {"display_button_bar_one()", showButtonBarOneCallback},
    {"display_button_bar_two()", showButtonBarTwoCallback},
    {"display_button_bar_three()", showButtonBarThreeCallback},
    {"display_button_bar_four()", showButtonBarFourCallback},
    {"reset_adapter()", resetAdapterCallback},
    {"reset_printer()", resetPrinterCallback},
    {"create_ext_status()", extStatusAction},
};
// initCallbackArray copies every row without a bounds check, so too many names must stop the
// build.
static_assert(std::size(kNamed) <= kCallbackRows);

// Both requests share one reply callback. Printers that are not print servers get the request too,
// but no refresh after it.
void lockOrUnlock(PrinterHost *printer, bool lock) {
  if (!printer) return;
  const NetAddress *address = &printer->entry->address;
  if (lock) {
    qn_lock_panel(address, lockOppanelCallback, printer->number);
  } else {
    qn_unlock_panel(address, lockOppanelCallback, printer->number);
  }
  if (printServer(printer)) refreshPrinter(printer);
}

// The view's bars are the board's children named "BUTTON_BAR", numbered
// from 1 in their user data; other widgets of the board may carry small
// numbers too.
Widget buttonBar(Widget board, intptr_t number) {
  // The children are read from the widget's private record, and that cast is valid only for a
  // composite.
  if (!board || !XtIsComposite(board)) return nullptr;
  const CompositeWidget composite = reinterpret_cast<CompositeWidget>(board);
  for (Cardinal i = 0; i < composite->composite.num_children; ++i) {
    Widget child = composite->composite.children[i];
    if (strcmp(XtName(child), "BUTTON_BAR") != 0) continue;
    // Preset because a child without this resource leaves the variable untouched.
    XtPointer data = nullptr;
    XtVaGetValues(child, XmNuserData, &data, nullptr);
    if (reinterpret_cast<intptr_t>(data) == number) return child;
  }
  return nullptr;
}

// The bar a button belongs to: its ancestor just below the board.
Widget barOf(Widget button, Widget board) {
  // A button of a plain bar is one step away, one in a scrolled bar several, through the inner
  // board and the scrolled window. The result is null when the button is not below this board.
  Widget w = button;
  while (w && XtParent(w) != board) w = XtParent(w);
  return w;
}

void showButtonBar(Widget w, PrinterHost *printer, int number) {
  PrinterFullGUI *record = printer ? findFullGUI(printer) : nullptr;
  if (!record || !record->board) return;
  Widget board = static_cast<Widget>(record->board);
  Widget bar = buttonBar(board, number);
  if (!bar) return;
  Widget shown = barOf(w, board);
  // The bar hidden is the one holding the pressed button, not the one recorded as current. If it
  // is also the bar asked for, it stays mapped. Unrealized widgets have no window to map or unmap.
  if (shown && shown != bar && XtIsRealized(shown)) XtUnmapWidget(shown);
  if (XtIsRealized(bar)) XtMapWidget(bar);
  // Back to counting from 0: bar number 2 is stored as index 1.
  record->buttonBarIndex = number - 1;
}

void clearZtkprtCursor(XtPointer number, XtIntervalId *) {
  // The printer may have gone while the timer ran, so it is found again by number.
  const int printerNumber = static_cast<int>(reinterpret_cast<intptr_t>(number));
  clearBusyFullGUI(findPrinter(printerNumber, getAllPrinters()));
}

}  // namespace

void initCallbackArray() {
  for (size_t i = 0; i < std::size(kNamed); ++i) table[i] = kNamed[i];
}

CallbackEntry *getCallbacksArray() { return table; }

XtCallbackProc findCallback(const char *name) {
  // A null or empty name gives no callback, and so does a name the table lacks.
  if (!name || !*name) return nullptr;
  for (const CallbackEntry &row : table) {
    if (row.name && strcmp(row.name, name) == 0) return row.function;
  }
  return nullptr;
}

void lockOpCallback(Widget, XtPointer printer, XtPointer) {
  lockOrUnlock(printerOf(printer), true);
}

void unlockOpCallback(Widget, XtPointer printer, XtPointer) {
  lockOrUnlock(printerOf(printer), false);
}

void detailedSettingsCallback(Widget, XtPointer printer, XtPointer callData) {
  const auto *pressed = static_cast<const XmPushButtonCallbackStruct *>(callData);
  // The click count doubles as a signal: a caller that passes kPrintServerChoice there selects the
  // tool's other mode. Without call data the answer is false.
  startSettingsTool(printerOf(printer), pressed && pressed->click_count == kPrintServerChoice);
}

void quickSetupCallback(Widget, XtPointer printer, XtPointer) {
  startQuickSetup(printerOf(printer));
}

void resourceManagerCallback(Widget, XtPointer printer, XtPointer) {
  startResourceManager(printerOf(printer));
}

void ztkprtCallback(Widget w, XtPointer data, XtPointer) {
  PrinterHost *printer = printerOf(data);
  setBusyFullGUI(printer);
  // Flushed before the program is started, so the watch cursor reaches the screen first.
  flushDisplay();
  menuCallback(w, reinterpret_cast<XtPointer>(static_cast<intptr_t>(kProgramZtkprt)), nullptr);
  if (!printer) return;
  // A timer rather than a sleep, as the dispatcher's: the view keeps
  // drawing meanwhile.
  const XtPointer number = reinterpret_cast<XtPointer>(static_cast<intptr_t>(printer->number));
  if (XtAppContext context = getAppContext()) {
    XtAppAddTimeOut(context, kZtkprtCursorMilliseconds, clearZtkprtCursor, number);
  } else {
    // With no application context there can be no timer, so the cursor is put back at once rather
    // than left as a watch.
    clearBusyFullGUI(printer);
  }
}

void showButtonBarOneCallback(Widget w, XtPointer printer, XtPointer) {
  // The number passed here matches the bar's user data, one more than its index in the definition.
  showButtonBar(w, printerOf(printer), 1);
}
void showButtonBarTwoCallback(Widget w, XtPointer printer, XtPointer) {
  showButtonBar(w, printerOf(printer), 2);
}
void showButtonBarThreeCallback(Widget w, XtPointer printer, XtPointer) {
  showButtonBar(w, printerOf(printer), 3);
}
void showButtonBarFourCallback(Widget w, XtPointer printer, XtPointer) {
  showButtonBar(w, printerOf(printer), 4);
}

void resetAdapterCallback(Widget, XtPointer data, XtPointer) {
  if (PrinterHost *printer = printerOf(data))
    qn_reset_adapter(&printer->entry->address, resetAdaptersCallback, printer->number);
}

void resetPrinterCallback(Widget, XtPointer data, XtPointer) {
  if (PrinterHost *printer = printerOf(data))
    qn_reset_printer(&printer->entry->address, resetPrintersCallback, printer->number);
}
