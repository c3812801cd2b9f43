// Until the settings tool's Apply is in: nothing is sent.
#include "Programs/quorlin/motif/pending.h"

void set_menu() {}
