// Until the form builder is built: no work area is kept.
#include "Programs/quorlin/motif/pending.h"

void setWorkAreaHandle(Widget) {}
