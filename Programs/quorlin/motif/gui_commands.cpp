// The numbered printer-window commands the core gives through its
// interfaceCommands hook.
#include "Programs/quorlin/core/motif_services.h"
#include "datamodel/hooks.h"
#include "datamodel/numbers.h"
#include "datamodel/selecting.h"

namespace {

// The plain numbers and the COMMAND_ constants share one range: they are case labels of the same
// switch in GUICommands, so two equal values would not compile.
enum WindowCommand : int {
  kChangePanel = 0,
  kPanelInsensitive = 1,
  kGraphicViewInsensitive = 2,
  kRedrawRows = COMMAND_REDRAW_STATUS_LINES,
  kPanelSensitive = 4,
  kGraphicViewSensitive = 5,
  kGraphicViewBusy = 6,
  kCloseExtendedStatus = COMMAND_CLOSE_EXTENDED_STATUS,
  kCloseGraphicView = COMMAND_CLOSE_GRAPHIC_VIEW,
  kClosePanelWindow = COMMAND_CLOSE_PANEL_WINDOW,
  kRemoveRow = COMMAND_REMOVE_STATUS_LINE,
  kOpenGraphicViewLater = 11,
};

// Every viewed printer's row, with every status as if it were new.
void redrawRows() {
  // The flag outlives this call, so its old value is kept and put back below; otherwise later
  // status passes would go on treating every status as new.
  const char sendAll = getSendAllStatuses();
  setSendAllStatuses(1);
  xPrinterStatusLines(getCurrentlyViewedPrinters());
  setSendAllStatuses(sendAll);
}

}  // namespace

// A number without a case does nothing. The printer is handed on unchecked, and kRedrawRows
// ignores it because it works on the list of viewed printers.
void GUICommands(PrinterHost *printer, int command) {
  switch (command) {
    case kChangePanel:
      xChangeOpPanel(printer);
      break;
    case kPanelInsensitive:
      xOpPanelSetSensitive(printer, 0);
      break;
    case kGraphicViewInsensitive:
      xFullGUISetSensitive(printer, 0);
      break;
    case kRedrawRows:
      redrawRows();
      break;
    case kPanelSensitive:
      xOpPanelSetSensitive(printer, 1);
      break;
    case kGraphicViewSensitive:
      xFullGUISetSensitive(printer, 1);
      break;
    case kGraphicViewBusy:
      setBusyFullGUI(printer);
      break;
    case kCloseExtendedStatus:
      // This and the two other window closings call Xt-style callbacks directly: no widget started
      // them, so the widget is null and the printer goes in as client data.
      extStatusDestroyCallback(nullptr, printer);
      break;
    case kCloseGraphicView:
      exitCallback(nullptr, printer);
      break;
    case kClosePanelWindow:
      CBdestroyOpPanel(nullptr, printer);
      break;
    case kRemoveRow:
      removeStatusLine(printer);
      break;
    case kOpenGraphicViewLater:
      waitToOpenFullGUI(printer);
      break;
    default:
      break;
  }
}
