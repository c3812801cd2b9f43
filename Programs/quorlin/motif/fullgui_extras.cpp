// The view's operations that nothing in the client calls.
#include <Xm/Xm.h>

#include <cstdint>

#include "Programs/quorlin/core/help_file.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/fullgui_callbacks.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"

namespace {

// Renews a printer's panel registration and offers a few small widget callbacks. Both validate
// functions look up the panel record and then ask the same question: the printer must have an
// entry, carry the panel feature and answer. If it does, the panel is registered again; if not,
// one closes the panel window and the other changes nothing. The map, unmap and popdown callbacks
// skip a null target.
bool offersPanel(PrinterHost *printer) {
  return printer->entry && (printer->entry->features & kFeatureOpPanel) && isBidi(printer);
}

// The flag is what later makes fullGUIDestroyCallback send the matching unregister request, so it
// has to be set with the registration.
void registerAgain(PrinterHost *printer, PrinterOpPanel *panel) {
  panel->registered = 1;
  qn_reg_panel(&printer->entry->address, qnCallback, printer->number);
}

}  // namespace

void CBnrmCancel(Widget, XtPointer data, XtPointer) {
  PrinterFullGUI *record = data ? findFullGUI(static_cast<PrinterHost *>(data)) : nullptr;
  if (record && record->board)
    XtVaSetValues(static_cast<Widget>(record->board), XmNuserData, nullptr, nullptr);
}

void CBnrmHelp(Widget, XtPointer topic, XtPointer) {
  FindHelp(nullptr, static_cast<char *>(topic));
}

void validateOpPanel(PrinterHost *printer) {
  PrinterOpPanel *panel = printer ? findPanel(printer) : nullptr;
  if (!panel || !panel->panelWindow) return;
  if (offersPanel(printer)) {
    registerAgain(printer, panel);
  } else {
    CBdestroyOpPanel(nullptr, printer);
  }
}

void validateFullGUI(PrinterHost *printer) {
  PrinterFullGUI *record = printer ? findFullGUI(printer) : nullptr;
  PrinterOpPanel *panel = printer ? findPanel(printer) : nullptr;
  if ((record && record->board) || !panel || !panel->viewPanel) return;
  if (offersPanel(printer)) registerAgain(printer, panel);
}

void mapWidget(Widget, XtPointer target, XtPointer) {
  // Mapping acts on an X window, which a widget has only once it is realized.
  if (target && XtIsRealized(static_cast<Widget>(target))) XtMapWidget(static_cast<Widget>(target));
}

void unmapWidget(Widget, XtPointer target, XtPointer) {
  if (target && XtIsRealized(static_cast<Widget>(target)))
    XtUnmapWidget(static_cast<Widget>(target));
}

void Button_Popdown(Widget w, XtPointer, XtPointer) {
  XtPointer held = nullptr;
  XtVaGetValues(w, XmNuserData, &held, nullptr);
  // The user data must be a widget or null, since it is cast as it stands.
  if (held) XtDestroyWidget(static_cast<Widget>(held));
}

void DesTest() {}
