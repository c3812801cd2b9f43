// Until the operator-panel window is built: the graphic view shows no panel.
#include "Programs/quorlin/motif/pending.h"

Widget xBuildOpPanel(Widget, PrinterHost *, int, int, int) { return nullptr; }
