// Display dispatch: every node the client shows goes to `display`, which
// hands it to the Motif front end, the character front end or standard
// error by the display mode and the node's type. The same mode decides where
// the form controls are shown; this unit also makes both choices of display
// mode, sets the display up, runs its main loop and closes it.
#pragma once

struct NodePtr;
struct PrinterHost;

// Display modes.
enum DisplayModeCode : int {
  DISPLAY_MOTIF = 0,
  DISPLAY_CURSES = 1,     // reserved; nothing sets it, nothing is drawn
  DISPLAY_CHARACTER = 2,  // character screen on a terminal
  DISPLAY_LINE = 3,       // the character renderers in line output
  DISPLAY_COMMAND = 4,    // message texts only, on standard error
  DISPLAY_SILENT = 6,     // while the form engine rewinds
};

// Shows a node: errors that are not questions in the temporary mode, every
// other node in the display mode. A node without a renderer in that mode is
// not shown.
void display(NodePtr *node);
// Command mode: an error that is not a question is printed on standard error
// as it stands; nothing else is shown.
void displayCommand(NodePtr *node);

// First choice (at start-up): the Motif mode when the build has it, "-C" is
// absent and "-display" or DISPLAY names a display; else the character mode
// when standard input, output and error are terminals, else the line mode.
void setDisplayMode2(int argc, char **argv);
// Second choice (after the tool's parser): "-C", mkztkque's "-d", the X
// flag, "-display" and DISPLAY, as the first; the temporary mode follows.
// The Motif mode needs a running toolkit: without one (a command-line run
// whose parser did not end the program) the terminal decides instead.
void setDisplayMode(int *argc, char **argv);
// The second choice, then the display's set-up; ends with hideAll.
void initDisplayMode(int *argc, char **argv);
// The main loop of the mode; returns at once in the modes without one.
void startDisplay();
void cleanUpDisplay();
// Processes pending X events unless the temporary mode is non-zero.
void flushDisplay();
// The client's interfaceCommands hook: GUICommands in the Motif mode only.
void dispatchInterfaceCommand(PrinterHost *printer, int command);

// Form controls: the Motif version in mode 0, the character one in modes 2
// and 3, nothing otherwise.
void showAccept();
void hideAccept();
void showCancel();
void hideCancel();
void showDone();
void hideDone();
void showSetEntries();
void hideSetEntries();
void showAdd();
void showRemove();
void showRefresh();
void hideNextAndPrevious();
// Accept, Cancel, Next and Previous, Done and apply.
void hideAll();
// Motif mode only.
void setAcceptSensitive();
void setAcceptInSensitive();

// The character front end's input and cursor.
void getCDisplayInput();
void getMCDisplayInput();
void displayTCursorOn();

// State. The display and temporary modes start at 4, the rest at 0/none.
void setToDisplayMode(int mode);
int getDisplayMode();
void setTempDisplay(int mode);
int getTempDisplay();
void setIsX(int flag);
int getIsX();
// Keeps a copy of name (null for none).
void setDisplayName(const char *name);
const char *getDisplayName();
void setAnErrorOccured(int flag);
int getAnErrorOccured();

// Set by the printer lists once the first printer entry is in: the Motif
// status rows are drawn from then on.
extern int FLAG;
