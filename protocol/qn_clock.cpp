/*
 * Picks, at each call, between the system's clock and wait and a replacement for them. In builds
 * with QUORLIN_TEST_SEAMS an installed seam wins, then the scaled clock if test_second_ms is not
 * zero, then the system; other builds hold the system path alone. Time and waits are scaled by the
 * same factor, so a deadline taken from qn_now and the wait towards it shrink together.
 */
#include "protocol/qn_clock.h"

#ifdef QUORLIN_TEST_SEAMS
#include <chrono>
#include <cstdlib>
#endif

namespace {

constexpr unsigned short QN_SERVER_PORT = 9199;

int system_wait(int nfds, fd_set *readable, struct timeval *timeout, const sigset_t *mask) {
  if (!mask) return select(nfds, readable, nullptr, nullptr, timeout);
  struct timespec limit = {};
  // pselect counts in nanoseconds: 250000 microseconds become 250000000.
  if (timeout) limit = {timeout->tv_sec, static_cast<long>(timeout->tv_usec) * 1000};
  return pselect(nfds, readable, nullptr, nullptr, timeout ? &limit : nullptr, mask);
}

#ifdef QUORLIN_TEST_SEAMS
const QnClockSeam *clock_seam = nullptr;
unsigned short test_port = 0;

// A test may run a whole program's protocol seconds faster: the variable
// QUORLIN_TEST_SECOND_MS gives the milliseconds of one second, as it does
// for the transports' own waits.
long test_second_ms() {
  // Read once, at the first call; later changes of the variable have no effect. 0 means no
  // scaling, and the callers test for it before fast_now divides by it.
  static const long ms = [] {
    const char *text = getenv("QUORLIN_TEST_SECOND_MS");
    const long value = text ? atol(text) : 0;
    return value > 0 ? value : 0;
  }();
  return ms;
}

// Counts from the first call on the steady clock, so setting the system time does not disturb it.
// At 100 milliseconds a second, 250 elapsed milliseconds add 2 to base.
time_t fast_now() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  static const time_t base = time(nullptr);
  const long long elapsed_ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
  return base + static_cast<time_t>(elapsed_ms / test_second_ms());
}

int fast_wait(int nfds, fd_set *readable, struct timeval *timeout, const sigset_t *mask) {
  if (!timeout) return system_wait(nfds, readable, nullptr, mask);
  // Multiplies before dividing to keep the fraction: 3 seconds at 100 milliseconds a second give
  // 300000 microseconds.
  const long long us = (static_cast<long long>(timeout->tv_sec) * 1000000 + timeout->tv_usec) *
                       test_second_ms() / 1000;
  struct timeval scaled = {static_cast<time_t>(us / 1000000),
                           static_cast<suseconds_t>(us % 1000000)};
  return system_wait(nfds, readable, &scaled, mask);
}
#endif

}  // namespace

time_t qn_now() {
#ifdef QUORLIN_TEST_SEAMS
  if (clock_seam) return clock_seam->now();
  if (test_second_ms()) return fast_now();
#endif
  return time(nullptr);
}

int qn_wait(int nfds, fd_set *readable, struct timeval *timeout, const sigset_t *mask) {
#ifdef QUORLIN_TEST_SEAMS
  if (clock_seam) return clock_seam->wait(nfds, readable, timeout);
  if (test_second_ms()) return fast_wait(nfds, readable, timeout, mask);
#endif
  return system_wait(nfds, readable, timeout, mask);
}

unsigned short qn_server_port() {
#ifdef QUORLIN_TEST_SEAMS
  if (test_port) return test_port;
  if (const char *text = getenv("QUORLIN_TEST_QN_PORT")) {
    char *end = nullptr;
    // The whole text must be a number from 1 to 65535; "9200x" falls back to the built-in port.
    long port = strtol(text, &end, 10);
    if (end != text && *end == '\0' && port > 0 && port < 65536)
      return static_cast<unsigned short>(port);
  }
#endif
  return QN_SERVER_PORT;
}

#ifdef QUORLIN_TEST_SEAMS
void qn_set_clock_seam(const QnClockSeam *seam) { clock_seam = seam; }
void qn_set_server_port(unsigned short port) { test_port = port; }
#endif
