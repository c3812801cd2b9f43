// What the client core calls of the Motif front end. The Motif client links
// the working versions; quorlin_char links empty ones (stub_*.cpp), none of
// which is reached there because its display mode is never the Motif one.
#pragma once

struct MenuNode;
struct ListNode;
struct StringNode;
struct NumberNode;
struct ErrorNode;
struct StaticNode;
struct NodePtr;
struct NodeArray;
struct PrinterHost;

// 1 in a build with the Motif front end, 0 in quorlin_char.
int haveMotifFrontEnd();

// Start-up: the program-name step of the Motif path; 1 for a command-line
// run (no X started), 0 once the toolkit runs.
int setupXClient(int *argc, char **argv);
// After a run started by another user has become root: the toolkit's
// resources are the client's own tables and resource file alone, so that no
// setting of the user's names a file the toolkit then opens as root.
void forgetUserResources();
void Popup_Splash_Screen();
void Destroy_Splash_Screen();
void setupMotifWindow(int argc, char **argv);
void startMotifWindow();
void cleanUpMotifDisplay();
void flushXEvents();
void pollServer(int fromTimeOut);

// Drawing; the second argument of the record renderers is 0.
void xParseMenu(MenuNode *menu, int unused);
void xSCList(ListNode *list, int unused);
void xString(StringNode *node, int unused);
void xNumber(NumberNode *node, int unused);
void xError(ErrorNode *node, int unused);
void xStatic(StaticNode *node, int unused);
// 0, or 1 when there are no lines to show.
int ShowHelp(void *help);
void xQueueError(NodePtr *node);
void xPrinterStatusLines(NodeArray *printers);
// The record of the panel node the core draws is the printer.
void xShowOpPanel(PrinterHost *printer);

// Form controls.
void xShowAccept();
void xHideAccept();
void xShowDone();
void xHideDone();
void xShowCancel();
void xHideCancel();
void xShowSetEntries();
void xHideSetEntries();
void xShowNextAndPrevious();
void xHideNextAndPrevious();
void xSetAcceptSensitive();
void xSetAcceptInSensitive();

// The printer windows behind GUICommands; the widget arguments are 0.
void xChangeOpPanel(PrinterHost *printer);
void xOpPanelSetSensitive(PrinterHost *printer, int sensitive);
void xFullGUISetSensitive(PrinterHost *printer, int sensitive);
void setBusyFullGUI(PrinterHost *printer);
void extStatusDestroyCallback(void *widget, PrinterHost *printer);
void exitCallback(void *widget, PrinterHost *printer);
void CBdestroyOpPanel(void *widget, PrinterHost *printer);
void removeStatusLine(PrinterHost *printer);
void waitToOpenFullGUI(PrinterHost *printer);
// The data model's panel-lock hook: the lock state of a panel reply.
void xPanelLock(int lockState, PrinterHost *printer);

// Numbered printer-window commands (0 to 11; others do nothing).
void GUICommands(PrinterHost *printer, int command);

// The main window's notices.
void CreatingDevice();
void DestroyWindow();
void setPrinterCount(int count, int mode);
void WatchCursor(int on, void *widget);
