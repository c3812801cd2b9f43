/*
 * Routes each node to the Motif front end, the character front end or standard error, and keeps
 * the state that decides which. display() picks one of two modes, the temporary one for errors
 * that are not questions and the display mode for the rest; the node's type then selects the
 * renderer. The form controls obey the display mode alone, so switching it also silences or
 * redirects the buttons. The second choice of mode brings the two modes together, and set-up, main
 * loop and clean-up then branch on the result.
 */
#include "Programs/quorlin/core/display.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Programs/quorlin/core/char_front_end.h"
#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/server.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"

int FLAG = 0;

namespace {

// Error kinds that are questions, kept on the form engine's stack.
constexpr int kQuestion = 3;
constexpr int kYesNoQuestion = 4;
// The kinds of message a node can carry (error to information).
constexpr int kFirstKind = 1;
constexpr int kLastKind = 6;
// The registration's "connecting" and "connected" notices.
constexpr int kRegistrationNotices = 2;

// Both modes start as command mode, so a message raised before any choice of display goes to
// standard error.
int displayMode = DISPLAY_COMMAND;
int tempDisplay = DISPLAY_COMMAND;
int isX = 0;
char *displayName = nullptr;
// Set when displayCommand prints a message that counts as an error; initDisplayMode reads it to
// hold the screen before the character window opens.
int anErrorOccured = 0;
// Grows to kRegistrationNotices and is not reset here, so the allowance is for the whole run.
int noticesWithServer = 0;

// Casts the record unchecked, so callers test for NODE_ERROR first. An error node without a record
// counts as no question.
bool isQuestion(const NodePtr *node) {
  const auto *error = static_cast<const ErrorNode *>(node->record);
  return error && (error->kind == kQuestion || error->kind == kYesNoQuestion);
}

bool characterMode(int mode) { return mode == DISPLAY_CHARACTER || mode == DISPLAY_LINE; }

bool onTerminals() { return isatty(0) && isatty(1) && isatty(2); }

// Calls one entry of the character front end's function table and does nothing when that entry is
// null. Args is deduced from the entry and from the arguments, and both must agree exactly, which
// is why callers cast the record to its precise type.
template <typename... Args>
void callChar(void (*CharFrontEnd::*member)(Args...), Args... args) {
  if (auto function = charFrontEnd().*member) function(args...);
}

// A form control: the Motif version in mode 0, the character one in modes 2
// and 3.
void control(void (*motif)(), void (*CharFrontEnd::*character)()) {
  // A null motif function means the control has no Motif version; in Motif mode the call then does
  // nothing, as mode 0 is no character mode either.
  if (displayMode == DISPLAY_MOTIF && motif) {
    motif();
  } else if (characterMode(displayMode)) {
    callChar(character);
  }
}

void motifDisplay(NodePtr *node) {
  void *record = node->record;
  switch (node->type) {
    case NODE_MENU:
      xParseMenu(static_cast<MenuNode *>(record), 0);
      break;
    case NODE_HELP:
      ShowHelp(record);
      break;
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      xSCList(static_cast<ListNode *>(record), 0);
      break;
    case NODE_STRING:
      // Typed values need the Accept button, so it is shown before the field. The character
      // counterpart below leaves this out.
      showAccept();
      xString(static_cast<StringNode *>(record), 0);
      break;
    case NODE_NUMBER:
      showAccept();
      xNumber(static_cast<NumberNode *>(record), 0);
      break;
    case NODE_ERROR:
      xError(static_cast<ErrorNode *>(record), 0);
      break;
    case NODE_STATIC:
      xStatic(static_cast<StaticNode *>(record), 0);
      break;
    case NODE_PANEL:
      xShowOpPanel(static_cast<PrinterHost *>(record));
      break;
    case NODE_STATUS_LINES:
      // Only the Motif rows wait for FLAG; the character renderer gets status lines regardless.
      if (FLAG) xPrinterStatusLines(static_cast<NodeArray *>(record));
      break;
    case NODE_COMMAND_ERRORS:
      xQueueError(node);
      break;
    default:
      break;
  }
}

void characterDisplay(NodePtr *node) {
  void *record = node->record;
  switch (node->type) {
    case NODE_MENU:
      callChar(&CharFrontEnd::charParseMenu, static_cast<MenuNode *>(record));
      break;
    case NODE_HELP:
      callChar(&CharFrontEnd::charHelp, record);
      break;
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      callChar(&CharFrontEnd::charSCList, static_cast<ListNode *>(record));
      break;
    case NODE_STRING:
      callChar(&CharFrontEnd::charString, static_cast<StringNode *>(record));
      break;
    case NODE_NUMBER:
      callChar(&CharFrontEnd::charNumber, static_cast<NumberNode *>(record));
      break;
    case NODE_ERROR:
      callChar(&CharFrontEnd::charError, static_cast<ErrorNode *>(record));
      break;
    case NODE_STATIC:
      callChar(&CharFrontEnd::charStatic, static_cast<StaticNode *>(record));
      break;
    case NODE_PANEL:
      // The one renderer here that takes no record, while the Motif panel is handed its printer.
      callChar(&CharFrontEnd::chDisplayOpPanel);
      break;
    case NODE_STATUS_LINES:
      callChar(&CharFrontEnd::charPrinterStatusLines, static_cast<NodeArray *>(record));
      break;
    case NODE_COMMAND_ERRORS:
      callChar(&CharFrontEnd::charQueueError, node);
      break;
    default:
      break;
  }
}

// The terminal decides between the character screen and the line mode.
void chooseTerminalMode(bool lineAsked) {
  // All three standard streams must be terminals. With output sent to a pipe, onTerminals() is
  // false and line mode is chosen even if nobody asked for it.
  displayMode = onTerminals() && !lineAsked ? DISPLAY_CHARACTER : DISPLAY_LINE;
  isX = 0;
}

// The display named by "-display", else by DISPLAY; null for none. *named
// is set when either names one.
const char *namedDisplay(int argc, char **argv, bool *named) {
  // "-display" as the last word still counts as naming a display, but yields null: the callers
  // then choose Motif without storing a name. The result points into argv or the environment and
  // is not the caller's to free.
  const int index = findFlag(argc, argv, "-display");
  if (index >= 0) {
    *named = true;
    return index + 1 < argc ? argv[index + 1] : nullptr;
  }
  const char *variable = getenv("DISPLAY");
  *named = variable != nullptr;
  return variable;
}

}  // namespace

void display(NodePtr *node) {
  if (!node) return;
  // With display mode 6 and temporary mode 4, a form is dropped while an information message is
  // still printed.
  const int mode = node->type == NODE_ERROR && !isQuestion(node) ? tempDisplay : displayMode;
  if (mode == DISPLAY_MOTIF) {
    motifDisplay(node);
  } else if (characterMode(mode)) {
    characterDisplay(node);
  } else if (mode == DISPLAY_COMMAND) {
    displayCommand(node);
  }
}

void displayCommand(NodePtr *node) {
  // Repeats the tests on type and question because this function can also be called directly, not
  // just through display().
  if (!node || node->type != NODE_ERROR || isQuestion(node)) return;
  const auto *error = static_cast<const ErrorNode *>(node->record);
  if (!error || error->kind < kFirstKind || error->kind > kLastKind) return;
  // The text goes through "%s" so that a percent sign in it is not read as a format. No newline is
  // added.
  fprintf(stderr, "%s", error->text ? error->text : "");
  // With a local server, the first two messages are taken for the registration notices and leave
  // the error flag alone; the third sets it. Without one, the first message already does.
  if (getLocalServer(nullptr, nullptr) && noticesWithServer < kRegistrationNotices) {
    ++noticesWithServer;
    return;
  }
  anErrorOccured = 1;
}

// Leaves the temporary mode untouched, so plain errors keep going where they went until
// setDisplayMode makes its choice.
void setDisplayMode2(int argc, char **argv) {
  if (haveMotifFrontEnd() && findFlag(argc, argv, "-C") < 0) {
    bool named = false;
    const char *name = namedDisplay(argc, argv, &named);
    if (named) {
      displayMode = DISPLAY_MOTIF;
      if (name) setDisplayName(name);
      isX = 1;
      return;
    }
  }
  chooseTerminalMode(false);
}

void setDisplayMode(int *argc, char **argv) {
  const bool characterAsked = findFlag(*argc, argv, "-C") >= 0;
  if (!haveMotifFrontEnd()) {
    chooseTerminalMode(false);
  } else {
    // The "-d" flag asks for line mode only when the tool is mkztkque; for other tools it has no
    // effect on the display.
    const bool lineAsked = getRealName() == TOOL_MKZTKQUE && findFlag(*argc, argv, "-d") >= 0;
    bool named = false;
    const char *name = nullptr;
    // Flag and environment are consulted only if neither "-C" nor line mode was asked for, so
    // those two win over a set DISPLAY.
    if (!characterAsked && !lineAsked) name = namedDisplay(*argc, argv, &named);
    // A command-line run started no toolkit: there is no window to draw in.
    if (!characterAsked && !lineAsked && (isX || named) && !Char_Mode) {
      // An isX left at 1 by the first choice is enough to come here, even when no display is named
      // any longer; the stored name is then kept.
      displayMode = DISPLAY_MOTIF;
      if (name) setDisplayName(name);
      isX = 1;
    } else {
      // "-C" rules out Motif but does not force the character screen: without terminals the result
      // is still line mode.
      chooseTerminalMode(lineAsked);
    }
  }
  // From here on plain errors appear in the same place as the forms, until one of the modes is set
  // separately.
  tempDisplay = displayMode;
}

void initDisplayMode(int *argc, char **argv) {
  setDisplayMode(argc, argv);
  if (displayMode == DISPLAY_MOTIF) {
    setupMotifWindow(*argc, argv);
  } else if (displayMode == DISPLAY_CURSES || displayMode == DISPLAY_CHARACTER) {
    // Messages already printed on the terminal would be lost once the character window takes it
    // over, so the user confirms them with a key first. Line mode skips both the wait and the
    // window.
    if (anErrorOccured) {
      char *text = NLSText(msg::GENPressAnyKey_377);
      fprintf(stderr, "\n%s\n", text ? text : "");
      Free(text);
      if (auto wait = charFrontEnd().pressAnyKey) wait();
    }
    callChar(&CharFrontEnd::setupCharWindow);
  }
  // Comes after the set-up because the controls call straight into the front end that was just
  // prepared.
  hideAll();
}

void startDisplay() {
  if (displayMode == DISPLAY_MOTIF) {
    startMotifWindow();
  } else if (displayMode == DISPLAY_CURSES || characterMode(displayMode)) {
    // The quorlin tool has a main loop of its own; the other tools share one. Command and silent
    // mode match neither branch and return at once.
    callChar(getRealName() == TOOL_QUORLIN ? &CharFrontEnd::mainQuorCharLoop
                                           : &CharFrontEnd::mainCharacterLoop);
  }
}

void cleanUpDisplay() {
  if (displayMode == DISPLAY_MOTIF) {
    cleanUpMotifDisplay();
  } else if (characterMode(displayMode)) {
    callChar(&CharFrontEnd::cleanUpCharacterDisplay);
  }
}

void flushDisplay() {
  // Tests the temporary mode, so X events are still processed while the display mode is silent
  // during a rewind.
  if (tempDisplay == DISPLAY_MOTIF) flushXEvents();
}

void dispatchInterfaceCommand(PrinterHost *printer, int command) {
  if (displayMode == DISPLAY_MOTIF) GUICommands(printer, command);
}

void showAccept() { control(xShowAccept, &CharFrontEnd::charShowAccept); }
void hideAccept() { control(xHideAccept, &CharFrontEnd::charHideAccept); }
void showCancel() { control(xShowCancel, &CharFrontEnd::charShowCancel); }
void hideCancel() { control(xHideCancel, &CharFrontEnd::charHideCancel); }
void showDone() { control(xShowDone, &CharFrontEnd::charShowDone); }
void hideDone() { control(xHideDone, &CharFrontEnd::charHideDone); }
void showSetEntries() { control(xShowSetEntries, &CharFrontEnd::charShowSetEntries); }
void hideSetEntries() { control(xHideSetEntries, &CharFrontEnd::charHideSetEntries); }
// Add, Remove and Refresh have no Motif version, and hideAll does not touch them.
void showAdd() { control(nullptr, &CharFrontEnd::charShowAdd); }
void showRemove() { control(nullptr, &CharFrontEnd::charShowRemove); }
void showRefresh() { control(nullptr, &CharFrontEnd::charShowRefresh); }
void hideNextAndPrevious() {
  if (displayMode == DISPLAY_MOTIF) xHideNextAndPrevious();
}

void hideAll() {
  hideAccept();
  hideCancel();
  hideNextAndPrevious();
  hideDone();
  hideSetEntries();
}

void setAcceptSensitive() {
  if (displayMode == DISPLAY_MOTIF) xSetAcceptSensitive();
}
void setAcceptInSensitive() {
  if (displayMode == DISPLAY_MOTIF) xSetAcceptInSensitive();
}

// These three do not look at the display mode, so the caller must know that the character front
// end is in use.
void getCDisplayInput() { callChar(&CharFrontEnd::getCharacterInput); }
void getMCDisplayInput() { callChar(&CharFrontEnd::getQuorCharInput); }
void displayTCursorOn() { callChar(&CharFrontEnd::turnCursorOn); }

// Changes the display mode only. To redirect plain messages as well, setTempDisplay has to be
// called too; a passing change is undone with the value getDisplayMode gave beforehand.
void setToDisplayMode(int mode) { displayMode = mode; }
int getDisplayMode() { return displayMode; }
void setTempDisplay(int mode) { tempDisplay = mode; }
int getTempDisplay() { return tempDisplay; }
void setIsX(int flag) { isX = flag; }
int getIsX() { return isX; }
void setDisplayName(const char *name) { replaceString(&displayName, name); }
// The pointer belongs to this unit and should not be held across a call of setDisplayName.
const char *getDisplayName() { return displayName; }
void setAnErrorOccured(int flag) { anErrorOccured = flag; }
int getAnErrorOccured() { return anErrorOccured; }
