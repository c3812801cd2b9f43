#include "Programs/quorlin/motif/fullgui_callbacks.h"

XtCallbackProc findCallback(const char *) { return nullptr; }
