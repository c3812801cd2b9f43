// The empty operator-panel window of quorlin_char.
#include "Programs/quorlin/core/motif_services.h"

void xShowOpPanel(PrinterHost *) {}
void xChangeOpPanel(PrinterHost *) {}
void xOpPanelSetSensitive(PrinterHost *, int) {}
void CBdestroyOpPanel(void *, PrinterHost *) {}
