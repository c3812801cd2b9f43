// The numbered printer-window commands the core gives the Motif front end
// (through its interfaceCommands hook).
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "datamodel/numbers.h"

namespace {

enum GuiCommand : int {
  kChangePanel = 0,
  kPanelInsensitive = 1,
  kViewInsensitive = 2,
  kRedrawRows = 3,
  kPanelSensitive = 4,
  kViewSensitive = 5,
  kViewBusy = 6,
  kCloseExtendedStatus = 7,
  kCloseView = 8,
  kClosePanel = 9,
  kRemoveRow = 10,
  kOpenViewLater = 11,
};

}  // namespace

void GUICommands(PrinterHost *printer, int command) {
  switch (command) {
    case kChangePanel:
      xChangeOpPanel(printer);
      break;
    case kPanelInsensitive:
      xOpPanelSetSensitive(printer, 0);
      break;
    case kViewInsensitive:
      xFullGUISetSensitive(printer, 0);
      break;
    case kRedrawRows:
      setSendAllStatuses(1);
      xPrinterStatusLines(clientViewedPrinters());
      setSendAllStatuses(0);
      break;
    case kPanelSensitive:
      xOpPanelSetSensitive(printer, 1);
      break;
    case kViewSensitive:
      xFullGUISetSensitive(printer, 1);
      break;
    case kViewBusy:
      setBusyFullGUI(printer);
      break;
    case kCloseExtendedStatus:
      extStatusDestroyCallback(nullptr, printer);
      break;
    case kCloseView:
      exitCallback(nullptr, printer);
      break;
    case kClosePanel:
      CBdestroyOpPanel(nullptr, printer);
      break;
    case kRemoveRow:
      removeStatusLine(printer);
      break;
    case kOpenViewLater:
      waitToOpenFullGUI(printer);
      break;
    default:
      break;
  }
}
