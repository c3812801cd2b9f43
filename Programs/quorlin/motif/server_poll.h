// The protocol client inside the toolkit's main loop, for the client under
// its own name: the protocol socket is an input source whose readiness runs
// the core's reply handling, and one toolkit timer stays armed with the time
// to the protocol's nearest deadline, so that resends and time-outs happen
// while the client idles. pollServer and startTimeOut, which the protocol
// calls on every send, are among the core's Motif services.
#pragma once

#include <X11/Intrinsic.h>

// Sets the column title, starts polling and registers the socket.
void setupQuor();
// Input procedure of the protocol socket.
void readClientInput(XtPointer clientData, int *socket, XtInputId *input);

#ifdef QUORLIN_TEST_SEAMS
// The pending timer, 0 when none.
XtIntervalId pollTimer();
// Back to before the first call of pollServer.
void resetPolling();
#endif
