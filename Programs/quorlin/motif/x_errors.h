// The message window's writer and the handlers of X and toolkit errors. The
// handlers report only while the debug trace is on; a toolkit error, after
// which the toolkit cannot go on, ends the client.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

// Appends text to the end of the message window (nothing without one).
void XErrorPrintf(const char *text);
// The X error handler: the error's text, as message 769, appended to the
// message window once the handler has returned (Xlib forbids requests
// inside it); returns 0.
int XWinError(Display *display, XErrorEvent *event);
// The toolkit's error handler: message 770 on standard error, also in the
// message window under the trace; ends the client with status 255.
void XtWinError(String message) _X_NORETURN;
// The toolkit's warning handler: message 771 in the message window under
// the trace.
void XtWinWarning(String message);
