/*
 * Runs one menu action on one printer, looked up by number. workWithAPrinter either acts at once,
 * by calling the callback or window function that fits, or has askFirst put up a question for the
 * actions that change something. That question carries the menu id as the dialog's user data and
 * the printer's number as client data, so implementThePrinterFunction can rebuild the request on
 * OK without a pointer kept in between. Removal goes on to removeThePrinter, which has the
 * printer's windows closed before it asks the core to remove it.
 */
#include "Programs/quorlin/motif/printer_actions.h"

#include <Xm/MessageB.h>
#include <Xm/MwmUtil.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <cstdio>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/cursors.h"
#include "Programs/quorlin/motif/ext_status.h"
#include "Programs/quorlin/motif/fullgui_callbacks.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/panel_toggle.h"
#include "Programs/quorlin/motif/x_errors.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztdialogs.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/privilege.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "protocol/qn_requests.h"

namespace {

// Move and resize; border, resize handles and title.
constexpr int kQuestionFunctions = MWM_FUNC_RESIZE | MWM_FUNC_MOVE;
// MWM_DECOR_ALL is not among the bits, so they list what is shown; the window menu and the
// minimize and maximize buttons stay off.
constexpr int kQuestionDecorations = MWM_DECOR_BORDER | MWM_DECOR_RESIZEH | MWM_DECOR_TITLE;
// The server polls after every action.
constexpr int kPollsAfterAction = 10;

// Small integers travel inside the pointer itself, so nothing is allocated and nothing has to be
// freed when a dialog goes. The step through intptr_t matches the pointer's width; asInt undoes
// it.
XtPointer asData(intptr_t value) { return reinterpret_cast<XtPointer>(value); }
int asInt(XtPointer data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

// Falls back on the scrolled window while there is no work area, so that dialogs and the watch
// cursor still have a widget to use.
Widget workArea() {
  Widget area = getWorkAreaHandle();
  return area ? area : getScrolledWindowHandle();
}

void printerGone() {
  NLSCreateErrorNode(msg::QNNoPrinterInfo_679, NLSInformationType, "CAST", nullptr);
}

// The question of an action, with the printer's name and port character.
char *questionText(int id, PrinterHost *printer) {
  const char *name = getPrinterName(printer);
  const int port = getPort(printer->entry);
  switch (id) {
    case kActionRemove:
      return NLSText(msg::QNRemoveThePrinter_713, name, port);
    case kActionResetPrintServer:
      return NLSText(msg::QNResetTheAdapter_722, name);
    case kActionResetPrinter:
      return NLSText(msg::QNResetThePrinter_723, name, port);
    case kActionLockPanel:
      return NLSText(msg::QNLockThePanel_671, name, port);
    default:
      // Reached for kActionUnlockPanel: workWithAPrinter passes askFirst just the four ids above
      // and this one.
      return NLSText(msg::QNUnlockThePanel_747, name, port);
  }
}

XtArgVal stringArg(XmString string) { return reinterpret_cast<XtArgVal>(string); }

// Returns as soon as the question is on the screen; the answer arrives later through the callbacks
// added at the end.
void askFirst(int id, PrinterHost *printer) {
  char *text = questionText(id, printer);
  XmString message = xztCreateString(text);
  FRee(text);
  char *okText = NLSText(msg::GENOk_357);
  char *cancelText = NLSText(msg::GENCancel_227);
  XmString ok = xztCreateString(okText);
  XmString cancel = xztCreateString(cancelText);
  XmString title = xztCreateString(" ");
  FRee(okText);
  FRee(cancelText);
  // Exactly as many slots as there are settings below; one more setting needs a larger array.
  Arg args[9];
  Cardinal n = 0;
  // The increment stands outside XtSetArg because the macro evaluates its first argument more than
  // once.
  XtSetArg(args[n], XmNdialogTitle, stringArg(title)), ++n;
  XtSetArg(args[n], XmNmessageString, stringArg(message)), ++n;
  XtSetArg(args[n], XmNmessageAlignment, XmALIGNMENT_CENTER), ++n;
  XtSetArg(args[n], XmNokLabelString, stringArg(ok)), ++n;
  XtSetArg(args[n], XmNcancelLabelString, stringArg(cancel)), ++n;
  // Keeps Motif from taking the dialog down by itself when a button is pressed; that is left to
  // clearPopup.
  XtSetArg(args[n], XmNautoUnmanage, False), ++n;
  XtSetArg(args[n], XmNuserData, asData(id)), ++n;
  XtSetArg(args[n], XmNmwmFunctions, kQuestionFunctions), ++n;
  XtSetArg(args[n], XmNmwmDecorations, kQuestionDecorations), ++n;
  Widget dialog = XmCreateQuestionDialog(workArea(), const_cast<char *>("Question"), args, n);
  // The message box keeps its own copies of the compound strings, so these are freed once it is
  // created.
  XmStringFree(message);
  XmStringFree(ok);
  XmStringFree(cancel);
  XmStringFree(title);
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  // The number is passed rather than the printer, which may be gone by the time the user answers.
  // Xt calls the callbacks in the order they were added, so the action reads the dialog's user
  // data before clearPopup gets the dialog.
  XtAddCallback(dialog, XmNokCallback, implementThePrinterFunction, asData(printer->number));
  XtAddCallback(dialog, XmNokCallback, clearPopup, nullptr);
  XtAddCallback(dialog, XmNcancelCallback, clearPopup, nullptr);
  XtManageChild(dialog);
}

// The row's panel icon: the first child of the row's first child.
Widget firstChild(Widget widget) {
  if (!widget || !XtIsComposite(widget)) return nullptr;
  WidgetList children = nullptr;
  Cardinal count = 0;
  // The toolkit hands out the widget's own child array here, not a copy, so it must not be freed
  // or changed.
  XtVaGetValues(widget, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  return count ? children[0] : nullptr;
}

// Opens the panel as if the row's icon had been pressed: popup gets a made-up activate callback,
// with kOpenRequestClicks as its click count. The other fields, the event among them, are zero.
// Without a status row or an icon in it nothing opens.
void openPanelWindow(PrinterHost *printer) {
  PrinterStatus *status = findStatus(printer);
  Widget icon = status ? firstChild(firstChild(static_cast<Widget>(status->statusRow))) : nullptr;
  if (!icon) return;
  XmPushButtonCallbackStruct request = {};
  request.reason = XmCR_ACTIVATE;
  request.click_count = kOpenRequestClicks;
  popup(icon, printer, &request);
}

void unknownId(int id) {
  // The longest line takes 26 bytes: 13 up to the number, 11 for the lowest int, the full stop and
  // the terminator.
  char line[40];
  std::snprintf(line, sizeof line, "\nMenuButton: %d.", id);
  XErrorPrintf(line);
}

}  // namespace

void workWithAPrinter(int id, int number) {
  PrinterHost *printer =
      findPrinter(number ? number : getActivePrinterNumber(), clientAllPrinters());
  if (!printer) {
    printerGone();
  } else {
    switch (id) {
      case kActionRemove:
      case kActionResetPrintServer:
      case kActionResetPrinter:
      case kActionLockPanel:
      case kActionUnlockPanel:
        askFirst(id, printer);
        break;
      case kActionPrintServerSettings:
      case kActionPrinterSettings: {
        XmPushButtonCallbackStruct choice = {};
        choice.reason = XmCR_ACTIVATE;
        // The click count tells the callback which settings are wanted: kPrintServerChoice for id
        // 21, 1 for id 22.
        choice.click_count = id == kActionPrintServerSettings ? kPrintServerChoice : 1;
        detailedSettingsCallback(workArea(), printer, &choice);
        break;
      }
      case kActionRefresh:
        refreshPrinter(printer);
        break;
      case kActionExtendedStatus:
        createExtStatus(getScrolledWindowHandle(), printer);
        break;
      case kActionResourceManagement:
        resourceManagerCallback(workArea(), printer, nullptr);
        break;
      case kActionQuickSetup:
        quickSetupCallback(workArea(), printer, nullptr);
        break;
      case kActionPrinterGraphic:
        openFullGUI(printer);
        break;
      case kActionOperatorPanel:
        openPanelWindow(printer);
        break;
      default:
        unknownId(id);
        break;
    }
  }
  // Also reached when the printer was not found, and for a question it runs while the dialog is
  // still waiting for its answer.
  warmUpQuorlin(kPollsAfterAction);
}

// Looks the printer up afresh, since it may have been removed while the question stood open. The
// id comes from the dialog, so the dialog must still exist here.
void implementThePrinterFunction(Widget dialog, XtPointer numberData, XtPointer) {
  XtPointer idData = nullptr;
  XtVaGetValues(dialog, XmNuserData, &idData, nullptr);
  const int id = asInt(idData);
  const int number = asInt(numberData);
  PrinterHost *printer = findPrinter(number, clientAllPrinters());
  if (!printer) {
    printerGone();
    return;
  }
  // The menus grey these for a user who may not administer, but other
  // paths reach them too.
  if (!isPrivilidged()) return;
  const NetAddress *address = &printer->entry->address;
  switch (id) {
    case kActionRemove:
      removeThePrinter(number);
      break;
    case kActionResetPrintServer:
      qn_reset_adapter(address, resetAdaptersCallback, number);
      break;
    case kActionResetPrinter:
      qn_reset_printer(address, resetPrintersCallback, number);
      break;
    case kActionLockPanel:
      qn_lock_panel(address, lockOppanelCallback, number);
      // Locking and unlocking share one reply callback.
      break;
    case kActionUnlockPanel:
      qn_unlock_panel(address, lockOppanelCallback, number);
      break;
    default:
      std::printf("MenuButton: %d.\n", id);
      break;
  }
}

void removeThePrinter(int number) {
  if (!CanRemove || number == 0) return;
  // Every return from here on has to take the watch cursor off again.
  setCursor(workArea(), kWatchCursorShape);
  PrinterHost *printer = findPrinter(number, clientAllPrinters());
  if (!printer) {
    unSetCursor(workArea());
    return;
  }
  // Closing the panel window must not unregister: the removal does that.
  PrinterOpPanel *panel = findPanel(printer);
  // The flag is kept aside and cleared while the windows close, then put back.
  const unsigned char registered = panel ? panel->registered : 0;
  if (panel) panel->registered = 0;
  PrinterFullGUI *view = findFullGUI(printer);
  // Each command is sent only when its window exists, so a printer with just a status row gets
  // just COMMAND_REMOVE_STATUS_LINE.
  if (view && view->board) GUICommands(printer, COMMAND_CLOSE_GRAPHIC_VIEW);
  if (panel && panel->panelWindow) GUICommands(printer, COMMAND_CLOSE_PANEL_WINDOW);
  PrinterStatus *status = findStatus(printer);
  if (status && status->statusRow) GUICommands(printer, COMMAND_REMOVE_STATUS_LINE);
  if (status && status->window) GUICommands(printer, COMMAND_CLOSE_EXTENDED_STATUS);
  // Restored before removePrinter, so that the removal finds the registration as it was.
  if (panel) panel->registered = registered;
  // Comes last because the commands above still need the printer.
  removePrinter(printer);
  unSetCursor(workArea());
}
