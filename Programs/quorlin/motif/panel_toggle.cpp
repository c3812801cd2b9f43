/*
 * Opens, raises or closes a printer's panel window when its row is activated, and sets the row's
 * button to match where the request opens, raises or fails. The panel's window pointer decides
 * between opening and closing, so it is stored once the window is built and cleared before the
 * window is destroyed. Registration with the server follows the same path, and a destroy callback
 * on the toggle clears the printer's reference to it.
 */
#include "Programs/quorlin/motif/panel_toggle.h"

#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <cstdint>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/panel_lock.h"
#include "Programs/quorlin/motif/xztbutton.h"
#include "Programs/quorlin/motif/xztoppanel.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"

namespace {

bool panelSupported(const PrinterHost *printer) {
  return printer->entry && (printer->entry->features & kFeatureOpPanel);
}

// Needs an open window: panelWindow is the board inside the shell, not the shell itself.
Widget shellOf(const PrinterOpPanel *panel) {
  return XtParent(static_cast<Widget>(panel->panelWindow));
}

void closeWindow(PrinterHost *printer, PrinterOpPanel *panel) {
  Widget shell = shellOf(panel);
  auto icon = static_cast<Widget>(panel->panelHandle);
  // Inside a callback the destruction waits for the end of the dispatch:
  // the shell's destroy callback then finds the window forgotten.
  panel->panelWindow = nullptr;
  panel->panelHandle = nullptr;
  if (icon) XtDestroyWidget(icon);
  XtDestroyWidget(shell);
  // The registered flag is cleared along with the request, so a second close cannot unregister
  // twice.
  if (panel->viewPanel || !panel->registered) return;
  panel->registered = 0;
  qn_unreg_panel(&printer->entry->address, qnCallback, printer->number);
}

// The row, and with it the toggle, may go before the printer: the printer
// then forgets it.
void toggleDestroyed(Widget toggle, XtPointer number, XtPointer) {
  // The callback carries the number, not a pointer, so a printer that has left the list is simply
  // not found.
  PrinterHost *printer =
      findPrinter(static_cast<int>(reinterpret_cast<intptr_t>(number)), clientAllPrinters());
  if (printer && printer->panelToggle == toggle) printer->panelToggle = nullptr;
}

void keepToggle(Widget toggle, PrinterHost *printer) {
  // Opening again from the same toggle must not add another destroy callback.
  if (printer->panelToggle == toggle) return;
  printer->panelToggle = toggle;
  XtAddCallback(toggle, XmNdestroyCallback, toggleDestroyed,
                reinterpret_cast<XtPointer>(static_cast<intptr_t>(printer->number)));
}

void openWindow(Widget toggle, PrinterHost *printer, PrinterOpPanel *panel) {
  Widget board = xCreateOpPanel(printer);
  if (!board) {
    xSetButton(toggle, 0);
    return;
  }
  panel->panelWindow = board;
  keepToggle(toggle, printer);
  xSetButton(toggle, 1);
  if (!panel->viewPanel) {
    panel->registered = 1;
    qn_reg_panel(&printer->entry->address, qnCallback, printer->number);
  }
  panel->changed = 1;
  xShowOpPanel(printer);
  Widget shell = XtParent(board);
  XtManageChild(shell);
  // XtGrabNone leaves the client's other windows usable while the panel is up.
  XtPopup(shell, XtGrabNone);
}

}  // namespace

void popup(Widget toggle, XtPointer clientData, XtPointer callData) {
  auto *printer = static_cast<PrinterHost *>(clientData);
  // From now on panel replies leave the lock display of this printer's
  // view as it is (other printers' views go on showing theirs).
  if (LockPanelEntry *entry = printer ? findLockPanelEntry(printer->number) : nullptr)
    entry->state = kLockDisplayKept;
  const auto *click = static_cast<XmPushButtonCallbackStruct *>(callData);
  // Without call data the activation counts as a plain toggle.
  const bool openRequest = click && click->click_count == kOpenRequestClicks;
  PrinterOpPanel *panel = findPanel(printer);
  if (!panel && panelSupported(printer)) panel = panelPart(printer);
  if (!panel) {
    xSetButton(toggle, 0);
    return;
  }
  if (panel->panelWindow && openRequest) {
    Widget shell = shellOf(panel);
    // XMapRaised also maps a window that is currently unmapped, which raising alone would not do.
    XMapRaised(XtDisplay(shell), XtWindow(shell));
    xSetButton(toggle, 1);
  } else if (panel->panelWindow) {
    closeWindow(printer, panel);
  } else if (panelSupported(printer)) {
    openWindow(toggle, printer, panel);
  } else {
    // A panel record may exist for a printer without the feature bit; no window is opened for it.
    xSetButton(toggle, 0);
  }
}
