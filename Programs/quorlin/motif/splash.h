// The start-up picture shown while the client registers with the management
// server (Popup_Splash_Screen and Destroy_Splash_Screen are core services).
#pragma once

#include <X11/Intrinsic.h>

// The splash shell while it exists, else null (also once a window manager
// has closed it).
extern Widget waitwin;

// Processes every pending event of the application context.
void flushPendingEvents();
