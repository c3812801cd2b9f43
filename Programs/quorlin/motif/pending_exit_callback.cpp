// Until the form builder is built: its exit callback, which ends the client.
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/pending.h"

void exitProgCallback(Widget, XtPointer, XtPointer) { cleanUpAndExit(0); }
