// The empty Motif services: all of them in quorlin_char, whose display mode
// is never the Motif one, so none of these is reached there; they exist
// because the core calls them. The Motif client links those its front end
// does not provide yet (the X start-up is in stub_xstart.cpp, the main
// window and its poll in stub_mainwindow.cpp, the forms and help in
// stub_forms.cpp, the operator-panel window and the printer-window commands
// in stub_oppanel.cpp). The panel-lock hook stays the data model's empty
// one.
#include "Programs/quorlin/core/motif_services.h"

void xPrinterStatusLines(NodeArray *) {}

void xFullGUISetSensitive(PrinterHost *, int) {}
void setBusyFullGUI(PrinterHost *) {}
void extStatusDestroyCallback(void *, PrinterHost *) {}
void exitCallback(void *, PrinterHost *) {}
void removeStatusLine(PrinterHost *) {}
void waitToOpenFullGUI(PrinterHost *) {}

void CreatingDevice() {}
void DestroyWindow() {}
void setPrinterCount(int, int) {}
