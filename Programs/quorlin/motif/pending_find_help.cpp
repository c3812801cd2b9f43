// Until the core's help reader is in: the help window says there is none.
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/pending.h"

void FindHelp(const char *, const char *) { ShowHelp(nullptr); }
