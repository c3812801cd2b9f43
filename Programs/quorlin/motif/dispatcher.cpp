#include "Programs/quorlin/motif/dispatcher.h"

#include <cstdint>
#include <cstdio>

#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/cursors.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/x_errors.h"
#include "Programs/quorlin/motif/xzttext.h"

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

}  // namespace

void menuCallback(Widget, XtPointer clientData, XtPointer) {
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
