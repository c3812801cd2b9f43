// The empty operator-panel window and printer-window commands of
// quorlin_char.
#include "Programs/quorlin/core/motif_services.h"

void xShowOpPanel(PrinterHost *) {}
void xChangeOpPanel(PrinterHost *) {}
void xOpPanelSetSensitive(PrinterHost *, int) {}
void CBdestroyOpPanel(void *, PrinterHost *) {}

void GUICommands(PrinterHost *, int) {}
