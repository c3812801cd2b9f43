// The fixed waits of the network transports (retries, the pause before a
// device link, the wait for the printer to close). Test builds can shorten
// every one of them at once: QUORLIN_TEST_SECOND_MS gives the milliseconds
// that one second of waiting lasts.
#pragma once

#include <sys/time.h>

// Sleeps for the given seconds.
void transport_wait(unsigned seconds);
// The time-out of a select that waits at most the given seconds.
timeval transport_timeout(unsigned seconds);
