// The one dispatcher of menu ids: every menu item, the tools' action-bar
// buttons and a few named callbacks end here, and the id picks the action.
#pragma once

#include <X11/Intrinsic.h>

// Menu ids with an action of their own here.
enum MenuId : int {
  kMenuExit = 1,
  kMenuClearMessages = 6,
  kMenuAbout = 40,
  kMenuAccept = 41,
  kMenuApply = 42,
  kMenuReturnToMain = 43,
  kMenuDone = 44,
  kMenuCancel = 45,
  kMenuNext = 46,
  kMenuPrevious = 47,
  kMenuFindPrinter = 53,
  kMenuHelp = 57,
  kMenuRestart = 68,
};

// The activate callback of every menu item (client data: the menu id). While
// no form-engine step runs, the work area shows the watch cursor for a
// second.
void menuCallback(Widget widget, XtPointer id, XtPointer callData);
// Opens the About box over the work area.
void displayAboutMessage();
