// quorlin_char's graphic view and extended status: none.
#include "Programs/quorlin/core/motif_services.h"

void xFullGUISetSensitive(PrinterHost *, int) {}
void setBusyFullGUI(PrinterHost *) {}
void exitCallback(void *, PrinterHost *) {}
void waitToOpenFullGUI(PrinterHost *) {}
void extStatusDestroyCallback(void *, PrinterHost *) {}
void xPanelLock(int, PrinterHost *) {}
