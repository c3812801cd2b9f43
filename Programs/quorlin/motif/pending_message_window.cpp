// No message window yet: its lines are dropped.
#include "Programs/quorlin/motif/pending.h"

void XErrorPrintf(const char *) {}
