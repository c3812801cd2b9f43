// Services of the main window and of the menu dispatcher that the widget
// kit and the menus call. Until those are built, the client links the empty
// versions of libquorlin_motif_pending, each in a file of its own so that a
// working version, once linked, simply takes its place.
#pragma once

#include <X11/Intrinsic.h>

// Appends text to the message window.
void XErrorPrintf(const char *text);

// The one dispatcher of menu ids: the activate callback of every menu item,
// with the item's menu id as client data.
void menuCallback(Widget widget, XtPointer id, XtPointer callData);
