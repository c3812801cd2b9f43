// The empty Motif services: all of them in quorlin_char, whose display mode
// is never the Motif one, so none of these is reached there; they exist
// because the core calls them. The Motif client links those its front end
// does not provide yet (the X start-up is in stub_xstart.cpp, the main
// window and its poll in stub_mainwindow.cpp). The panel-lock
// hook stays the data model's empty one.
#include "Programs/quorlin/core/motif_services.h"

void flushXEvents() {}

void xParseMenu(MenuNode *, int) {}
void xSCList(ListNode *, int) {}
void xString(StringNode *, int) {}
void xNumber(NumberNode *, int) {}
void xError(ErrorNode *, int) {}
void xStatic(StaticNode *, int) {}
void ShowHelp(void *) {}
void xQueueError(NodePtr *) {}
void xPrinterStatusLines(NodeArray *) {}
void xShowOpPanel(PrinterOpPanel *) {}

void xShowAccept() {}
void xHideAccept() {}
void xShowDone() {}
void xHideDone() {}
void xShowCancel() {}
void xHideCancel() {}
void xShowSetEntries() {}
void xHideSetEntries() {}
void xShowNextAndPrevious() {}
void xHideNextAndPrevious() {}
void xSetAcceptSensitive() {}
void xSetAcceptInSensitive() {}

void xChangeOpPanel(PrinterHost *) {}
void xOpPanelSetSensitive(PrinterHost *, int) {}
void xFullGUISetSensitive(PrinterHost *, int) {}
void setBusyFullGUI(PrinterHost *) {}
void extStatusDestroyCallback(void *, PrinterHost *) {}
void exitCallback(void *, PrinterHost *) {}
void CBdestroyOpPanel(void *, PrinterHost *) {}
void removeStatusLine(PrinterHost *) {}
void waitToOpenFullGUI(PrinterHost *) {}

void GUICommands(PrinterHost *, int) {}

void CreatingDevice() {}
void DestroyWindow() {}
void setPrinterCount(int, int) {}
