#include "Programs/quorlin/motif/dispatcher.h"

#include <cstdint>
#include <cstdio>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/help_file.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printer_settings.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/companions.h"
#include "Programs/quorlin/motif/cursors.h"
#include "Programs/quorlin/motif/find_printer.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/printer_actions.h"
#include "Programs/quorlin/motif/printer_selection.h"
#include "Programs/quorlin/motif/web_browser.h"
#include "Programs/quorlin/motif/x_errors.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

// How long the watch cursor shows after an action.
constexpr unsigned long kCursorMilliseconds = 1000;

// 1 while a form-engine step runs: such steps do not nest, and an activation
// inside one leaves the cursor alone.
unsigned char menuBusy = 0;
// The cursor is removed by a timer rather than after a sleep, so the window
// keeps drawing meanwhile; a later action restarts the second.
XtIntervalId cursorTimer = 0;

void removeWatchCursor(XtPointer, XtIntervalId *) {
  cursorTimer = 0;
  unSetCursor(getScrolledWindowHandle());
}

void scheduleCursorRemoval() {
  XtAppContext context = getAppContext();
  if (!context) {
    unSetCursor(getScrolledWindowHandle());
    return;
  }
  if (cursorTimer) XtRemoveTimeOut(cursorTimer);
  cursorTimer = XtAppAddTimeOut(context, kCursorMilliseconds, removeWatchCursor, nullptr);
}

void unknownId(int id) {
  char line[40];
  std::snprintf(line, sizeof line, "\nMenuButton: %d.", id);
  XErrorPrintf(line);
}

// A form-engine step: never inside another.
void formStep(void (*step)()) {
  if (menuBusy) return;
  menuBusy = 1;
  step();
  menuBusy = 0;
}

// Back to the tool's first form, whatever the rewind setting.
void returnToMain() {
  const int kept = okToRewind();
  setOkToRewind(1);
  rewindCurrentNode();
  setOkToRewind(kept);
  xHideAccept();
  xHideSetEntries();
  display(getTopNode());
}

// The yes/no question whose yes starts this tool again.
constexpr int kYesNoQuestion = 4;

}  // namespace

void menuCallback(Widget widget, XtPointer clientData, XtPointer) {
  const int id = static_cast<int>(reinterpret_cast<intptr_t>(clientData));
  if (!menuBusy) setCursor(getScrolledWindowHandle(), kWatchCursorShape);
  switch (id) {
    case kMenuExit:
      cleanUpAndExit(0);
    case kMenuClearMessages:
      clearErrorWindow();
      break;
    case kMenuAbout:
      displayAboutMessage();
      break;
    case kMenuAccept:
    case kMenuDone:
      formStep(acceptNode);
      break;
    case kMenuApply:
      formStep(set_menu);
      break;
    case kMenuReturnToMain:
      formStep(returnToMain);
      break;
    case kMenuCancel:
      formStep(cancelNode);
      break;
    case kMenuFindPrinter:
      PrinterSearchCallback(widget);
      break;
    case kMenuHelp:
      FindHelp(nullptr, nullptr);
      break;
    case kMenuRestart:
      NLSCreateErrorNode(msg::QNRestartClient_2790, kYesNoQuestion, "NR", "restart()");
      break;
    // The bar's items that act on printers chosen in a dialog.
    case kSelectAddPrinter:
    case kSelectRemovePrinter:
    case kSelectPrinterName:
    case kSelectCommunityName:
    case kSelectRefreshPrinters:
    case kSelectExtendedStatus:
    case kSelectPrinterGraphic:
    case kSelectOperatorPanel:
    case kSelectOnlyThesePrinters:
    case kSelectResetPrintServers:
    case kSelectResetPrinters:
    case kSelectLockPanels:
    case kSelectUnlockPanels:
    case kSelectSavePrinterView:
      displayPrinterSelection(id);
      break;
    // The programs started beside the client.
    case kProgramChangePrinterSettings:
    case kProgramChangePrintServerSettings:
    case kProgramViewPrintServerSettings:
    case kProgramViewPrinterSettings:
    case kProgramZtkprt:
    case kProgramResourceManagement:
    case kProgramQuickSetup:
    case kProgramQuorlinAction:
    case kProgramPlugAndPrint:
    case kProgramPrinterDiscovery:
      executeProgram(id);
      break;
    case kMenuPrinterWebPage:
      LaunchPrinterSpecificBrowser(id);
      break;
    // The row popup's items act on the active printer.
    case kActionRemove:
    case kActionPrintServerSettings:
    case kActionPrinterSettings:
    case kActionRefresh:
    case kActionExtendedStatus:
    case kActionPrinterGraphic:
    case kActionOperatorPanel:
    case kActionResetPrintServer:
    case kActionResetPrinter:
    case kActionLockPanel:
    case kActionUnlockPanel:
    case kActionResourceManagement:
    case kActionQuickSetup:
      workWithAPrinter(id, 0);
      break;
    case kMenuNext:
      XErrorPrintf("\nMenuButton NEXT.");
      break;
    case kMenuPrevious:
      XErrorPrintf("\nMenuButton PREVIOUS.");
      break;
    default:
      unknownId(id);
      break;
  }
  if (!menuBusy) scheduleCursorRemoval();
}

void displayAboutMessage() { showAboutDialog(getScrolledWindowHandle(), 1); }
