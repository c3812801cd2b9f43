// The view's life after it is built: closing it (its Exit action, the
// core's command, the window manager), the busy cursor, and the
// sensitivity that follows whether the printer answers.
#include <X11/IntrinsicP.h>
#include <Xm/Xm.h>

#include <cstdint>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/cursors.h"
#include "Programs/quorlin/motif/ext_status.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/panel_lock.h"
#include "Programs/quorlin/motif/selection_cards.h"
#include "Programs/quorlin/motif/xztoppanel_internal.h"
#include "datamodel/hooks.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_requests.h"

int Pressed_Exit_Button = 0;

namespace {

constexpr const char *kNoResponseTitle = "Printer Graphic Message";

bool printServer(const PrinterHost *printer) {
  return printer->entry->printer_type > kPrintServerTypes;
}

void destroyUnlessGoing(Widget w) {
  if (w && !w->core.being_destroyed) XtDestroyWidget(w);
}

void forgetHandles(PrinterFullGUI *record) {
  record->board = nullptr;
  record->iconButton = nullptr;
  record->tileBoard = nullptr;
}

}  // namespace

void exitCallback(void *, PrinterHost *printer) {
  if (!printer) return;
  // Before the shell goes: outside a callback its destroy handler runs at
  // once and must find the entry removed already.
  if (printServer(printer)) {
    Pressed_Exit_Button = 1;
    removeLockPanelEntry(printer->number);
  }
  forgetCards(printer->number);
  if (PrinterFullGUI *record = findFullGUI(printer)) {
    Widget board = static_cast<Widget>(record->board);
    Widget icon = static_cast<Widget>(record->iconButton);
    forgetHandles(record);
    if (icon) destroyUnlessGoing(XtParent(icon));
    if (board) destroyUnlessGoing(XtParent(board));
  }
  printer->rebuild = 0;
}

void fullGUIDestroyCallback(Widget, XtPointer number, XtPointer) {
  const int printerNumber = static_cast<int>(reinterpret_cast<intptr_t>(number));
  // The printer may be gone by now; what is kept by its number goes anyway.
  PrinterHost *printer = findPrinter(printerNumber, getAllPrinters());
  forgetCards(printerNumber);
  if (!printer || printServer(printer)) {
    if (!Pressed_Exit_Button) removeLockPanelEntry(printerNumber);
    Pressed_Exit_Button = 0;
  }
  if (!printer) return;
  if (PrinterFullGUI *record = findFullGUI(printer)) {
    destroyUnlessGoing(static_cast<Widget>(record->iconButton));
    if (record->board) destroyUnlessGoing(XtParent(static_cast<Widget>(record->board)));
    forgetHandles(record);
  }
  forgetStatusCard(printer);
  if (PrinterOpPanel *panel = findPanel(printer)) {
    panel->viewPanel = nullptr;
    if (!panel->panelWindow) {
      // No board shows the panel any more.
      forgetPanelContents(printer);
      if (panel->registered) {
        panel->registered = 0;
        qn_unreg_panel(&printer->entry->address, qnCallback, printer->number);
      }
    }
  }
  printer->rebuild = 0;
}

void setBusyFullGUI(PrinterHost *printer) {
  PrinterFullGUI *record = printer ? findFullGUI(printer) : nullptr;
  if (record && record->board) setCursor(static_cast<Widget>(record->board), kWatchCursorShape);
}

void clearBusyFullGUI(PrinterHost *printer) {
  PrinterFullGUI *record = printer ? findFullGUI(printer) : nullptr;
  if (record && record->board) unSetCursor(static_cast<Widget>(record->board));
}

void xFullGUISetSensitive(PrinterHost *printer, int on) {
  PrinterFullGUI *record = printer ? findFullGUI(printer) : nullptr;
  if (!record || !record->board) return;
  Widget board = static_cast<Widget>(record->board);
  if (on && isBidi(printer)) {
    XtSetSensitive(board, True);
    printer->rebuild = 1;
    createFGChildren(printer, XtParent(board), printer->number);
    clearBusyFullGUI(printer);
    return;
  }
  createNoResponseMessage(board, printer, kNoResponseTitle);
  XtSetSensitive(board, False);
}

void createNoResponseMessage(Widget, PrinterHost *, const char *) {}
