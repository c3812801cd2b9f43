// quorlin_char's status rows, window commands and count line: none.
#include "Programs/quorlin/core/motif_services.h"

void xPrinterStatusLines(NodeArray *) {}
void removeStatusLine(PrinterHost *) {}
void GUICommands(PrinterHost *, int) {}
void CreatingDevice() {}
void DestroyWindow() {}
void setPrinterCount(int, int) {}
