// Until the extended-status window is in: nothing opens.
#include "Programs/quorlin/motif/pending.h"

void createExtStatus(Widget, XtPointer, XtPointer) {}
