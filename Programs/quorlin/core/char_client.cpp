// The client and its character front end, joined: the front end's terminal
// functions behind the core's front-end table, and the client's state behind
// the front end's hooks.
#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/charhelp.h"
#include "Programs/quorlin/core/char/charparsenodes.h"
#include "Programs/quorlin/core/char/charquor.h"
#include "Programs/quorlin/core/char/input.h"
#include "Programs/quorlin/core/char/oppanel.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char_front_end.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/sighand.h"

void installCharFrontEnd() {
  // The braces null every member, so one that is not assigned below stays null instead of holding
  // garbage.
  CharFrontEnd frontEnd{};
  frontEnd.charParseMenu = charParseMenu;
  // The table declares this member with a void pointer, so a lambda restores the darray type. It
  // captures nothing, which is what lets it convert to a plain function pointer.
  frontEnd.charHelp = [](void *help) { charHelp(static_cast<darray *>(help)); };
  frontEnd.charSCList = charSCList;
  frontEnd.charString = charString;
  frontEnd.charNumber = charNumber;
  frontEnd.charError = charError;
  frontEnd.charStatic = charStatic;
  frontEnd.charQueueError = charQueueError;
  frontEnd.charShowAccept = charShowAccept;
  frontEnd.charHideAccept = charHideAccept;
  frontEnd.charShowCancel = charShowCancel;
  frontEnd.charHideCancel = charHideCancel;
  frontEnd.charShowDone = charShowDone;
  frontEnd.charHideDone = charHideDone;
  frontEnd.charShowSetEntries = charShowSetEntries;
  frontEnd.charHideSetEntries = charHideSetEntries;
  frontEnd.charShowAdd = charShowAdd;
  frontEnd.charShowRemove = charShowRemove;
  frontEnd.charShowRefresh = charShowRefresh;
  frontEnd.charPrinterStatusLines = charPrinterStatusLines;
  frontEnd.chDisplayOpPanel = chDisplayOpPanel;
  frontEnd.getCharacterInput = getCharacterInput;
  frontEnd.getQuorCharInput = getQuorCharInput;
  frontEnd.mainQuorCharLoop = mainQuorCharLoop;
  frontEnd.mainCharacterLoop = mainCharacterLoop;
  frontEnd.setupCharWindow = setupCharWindow;
  frontEnd.pressAnyKey = pressAnyKey;
  frontEnd.cleanUpCharacterDisplay = cleanUpCharacterDisplay;
  frontEnd.turnCursorOn = turnCursorOn;
  // The table is copied by assignment, so this local may go out of scope.
  setCharFrontEnd(frontEnd);

  CharScreenHooks hooks{};
  hooks.getDisplayMode = getDisplayMode;
  hooks.setToDisplayMode = setToDisplayMode;
  hooks.getAboutMessage = getAboutMessage;
  // A null top node is a valid answer: redrawScreen() then falls through to redrawPrinterScreen.
  hooks.getTopNode = getTopNode;
  hooks.display = display;
  hooks.displayCharHelp = displayCharHelp;
  hooks.redrawPrinterScreen = reDisplayPrinterScreen;
  hooks.getTitleWidth = getTitleWidth;
  hooks.getLabelWidth = getLabelWidth;
  hooks.getAllStatic = getAllStatic;
  // tiReadKey() and waitForLargeEnoughScreen() block this set together with SIGWINCH around their
  // check and wait; a null answer means SIGWINCH alone is blocked.
  hooks.waitSignals = handledSignalSet;
  // Called without a null test before each wait for a key or a new size, while the signals are
  // still blocked, and again in tiReadKey() once the mask is restored, so this hook must be set.
  hooks.serviceSignals = handlePendingSignal;
  setCharScreenHooks(hooks);
}
