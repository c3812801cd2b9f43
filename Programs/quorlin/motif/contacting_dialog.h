// The "Contacting" notice of CreatingDevice and DestroyWindow (the core's
// Motif services, core/motif_services.h).
#pragma once

#include <X11/Intrinsic.h>

// The working dialog "working" while it stands, else null.
extern Widget workingCreatingDialog;
