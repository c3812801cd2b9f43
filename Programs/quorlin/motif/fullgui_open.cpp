// Opening a printer's graphic view from its status row, from the menus, or
// by the core's command two seconds after the printer came back.
#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <cstdint>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/sighand.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/xclient.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/hooks.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_response.h"

namespace {

// Decides whether a printer's graphic view may open and, if so, hands the printer to buildFullGUI.
// A double click and the delayed timer both end in openFullGUI, which raises a view that already
// exists and otherwise refuses, with a message, a printer that needs flashing, does not answer, or
// has a print server type without the panel feature. The order of these checks decides which
// message the user sees.
constexpr int kDoubleClick = 2;
constexpr unsigned long kOpenDelayMs = 2000;
void tell(int message, const char *name, PrinterHost *printer) {
  NLSCreateErrorNode(message, NLSInformationType, name, nullptr, getPrinterName(printer),
                     getPort(printer->entry));
}

// The timer names its printer by number: it may have been removed meanwhile.
void openLater(XtPointer number, XtIntervalId *) {
  PrinterHost *printer =
      findPrinter(static_cast<int>(reinterpret_cast<intptr_t>(number)), getAllPrinters());
  if (printer) openFullGUI(printer);
}

}  // namespace

void fullGUICallback(Widget, XtPointer printer, XtPointer callData) {
  const auto *click = static_cast<XmPushButtonCallbackStruct *>(callData);
  // Motif counts quick successive clicks, so only the second of a series opens the view; a first
  // or third click does nothing, nor does null call data.
  if (click && click->click_count == kDoubleClick) openFullGUI(static_cast<PrinterHost *>(printer));
}

void openFullGUI(PrinterHost *printer) {
  if (!printer) return;
  PrinterFullGUI *record = findFullGUI(printer);
  if (record && record->board) {
    Widget shell = XtParent(static_cast<Widget>(record->board));
    // An unrealized shell has no window to raise, but its view still counts as open and is not
    // built twice.
    if (XtIsRealized(shell)) XRaiseWindow(XtDisplay(shell), XtWindow(shell));
    return;
  }
  const int type = printer->entry->printer_type;
  const uint16_t features = printer->entry->features;
  if (GenGuiCheck(static_cast<short>(type)) && (features & kFeatureNeedsFlash)) {
    NLSCreateErrorNode(msg::GENAdapterNeedsFlashing_207, NLSInformationType, "ANF", nullptr,
                       getPrinterName(printer));
    return;
  }
  if (!isBidi(printer)) {
    tell(msg::QNNpaOffOrNotSupported_681, "NOONS", printer);
    return;
  }
  if (type > kPrintServerTypes && !(features & kFeatureOpPanel)) {
    tell(msg::QNNotSupportedClientUnReg_2656, "NOONS", printer);
    return;
  }
  buildFullGUI(printer);
}

void waitToOpenFullGUI(PrinterHost *printer) {
  if (!printer) return;
  // Xt's timer list must not be entered from a signal handler while it is being changed, so
  // signals wait until the timer is in.
  blockSignals();
  XtAppAddTimeOut(app_context, kOpenDelayMs, openLater,
                  reinterpret_cast<XtPointer>(static_cast<intptr_t>(printer->number)));
  unblockSignals();
}
