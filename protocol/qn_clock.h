// The protocol's notion of time and its one wait. Every deadline of the
// engine is taken from qn_now and every wait goes through qn_wait, so test
// builds can run the 3-second resends and the 180-second time-outs on a
// clock of their own.
#pragma once

#include <signal.h>
#include <sys/select.h>

#include <ctime>

// Whole seconds of the system clock.
time_t qn_now();

// select() over the readable set; a null timeout waits without limit. With
// a mask, the signal mask is that one while the call waits (pselect), so
// that a signal blocked until the call cannot slip in before the wait.
int qn_wait(int nfds, fd_set *readable, struct timeval *timeout, const sigset_t *mask = nullptr);

// The UDP port of the management server (9199).
unsigned short qn_server_port();

#ifdef QUORLIN_TEST_SEAMS
struct QnClockSeam {
  time_t (*now)();
  int (*wait)(int nfds, fd_set *readable, struct timeval *timeout);
};
// Routes qn_now and qn_wait through the seam; null restores the system's
// (which runs QUORLIN_TEST_SECOND_MS milliseconds a second when that is set).
void qn_set_clock_seam(const QnClockSeam *seam);
// The server port of a test: the given one, or, when 0, the value of the
// environment variable QUORLIN_TEST_QN_PORT, else 9199.
void qn_set_server_port(unsigned short port);
#endif
