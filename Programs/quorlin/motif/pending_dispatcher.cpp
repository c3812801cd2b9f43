// No dispatcher yet: a menu id does nothing.
#include "Programs/quorlin/motif/pending.h"

void menuCallback(Widget, XtPointer, XtPointer) {}
