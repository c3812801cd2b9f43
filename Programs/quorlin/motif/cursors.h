// The cursors of the client's windows. WatchCursor, the busy cursor the core
// switches, is one of the core's Motif services (core/motif_services.h).
#pragma once

#include <X11/Intrinsic.h>

// The watch cursor of the X cursor font.
constexpr unsigned kWatchCursorShape = 150;

// A new cursor of shape (X cursor font) on widget's window; an unrealized
// widget is ignored.
void setCursor(Widget widget, unsigned shape);
// Removes the cursor defined on widget's window.
void unSetCursor(Widget widget);
