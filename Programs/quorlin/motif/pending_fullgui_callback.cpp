// Until the graphic view is built: a double click on a row's status text
// opens nothing.
#include "Programs/quorlin/motif/pending.h"

void fullGUICallback(Widget, XtPointer, XtPointer) {}
