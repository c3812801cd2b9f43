// Driving the engine in time: the one wait of the protocol, the poll of the
// Motif client's timer, and the two scans that resend what is not
// acknowledged, resend the client's FIN, and end commands and responses that
// got no answer in time.
#pragma once

#include <signal.h>
#include <sys/select.h>

#include <cstdint>

// Waits for the server's packets and, when fd is 0 or more, for fd too, at
// most (seconds, microseconds), or without a limit of the caller's with
// (0, 0); never past the engine's nearest deadline. -1 when the wait failed
// (a signal included); 0 when it ended without input (the scans have run),
// and at once, without waiting, when the scans ended a command by time-out,
// so that the caller looks at what it waits for before any wait; 1 when a
// datagram was read and handled; 2 when only fd is readable.
int qn_select(int fd, int seconds, int microseconds);

// For a program whose signal handlers only record the signal: qn_select
// blocks the signals while it calls the hook, waits with them unblocked
// again (so that one arriving in between still ends the wait) and, when one
// ended the wait, calls the hook again before it returns -1. The hook acts
// on what the handlers recorded. Null (the default) for none.
void qn_set_interrupt_hook(void (*hook)(), const sigset_t *signals);

// Runs both scans and, when milliseconds is not null, stores the time to the
// nearest deadline (whole seconds times 1000), 0 when none is armed. 1.
int qn_poll_timeouts(int *milliseconds);

// Runs both scans, adds the socket to the set, raises *highest to the socket
// plus 1, sets *wait to the nearest deadline in seconds and *none to 1 when
// no deadline is armed.
void qn_cli_sentq_select_info(int *highest, fd_set *set, struct timeval *wait, int *none);

// The scans: the seconds to the nearest deadline left in their table (at
// least 1), 0 when none is armed.
int qn_cli_timeout_sentq();
int qn_cli_timeout_active();

// Tells a command's callback that it timed out; the caller removes the session.
void qn_cli_transmit_timeout(uint16_t client_ident);
