#include "Programs/quorlin/motif/ext_status.h"

void createExtStatus(Widget, XtPointer, XtPointer) {}
