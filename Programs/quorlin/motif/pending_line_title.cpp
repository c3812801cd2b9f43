// Until the status rows are built: no column title.
#include "Programs/quorlin/motif/pending.h"
#include "datamodel/memory.h"

char *getPrinterLineTitle() { return createString(0, ""); }
