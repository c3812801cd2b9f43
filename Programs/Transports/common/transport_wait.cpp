/*
 * Scales waits given in seconds and turns them into a sleep or a select time-out.
 */
#include "Programs/Transports/common/transport_wait.h"

#include <sys/time.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>

namespace {

long long wait_milliseconds(unsigned seconds) {
  long long per_second = 1000;
#ifdef QUORLIN_TEST_SEAMS
  if (const char *scale = std::getenv("QUORLIN_TEST_SECOND_MS")) per_second = std::atoll(scale);
#endif
  return per_second * seconds;
}

timespec as_timespec(long long ms) {
  // 2500 ms becomes 2 s and 500000000 ns.
  return {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
}

}  // namespace

void transport_wait(unsigned seconds) {
  timespec left = as_timespec(wait_milliseconds(seconds));
  // nanosleep stores the time remaining in left, so a wait broken by a signal goes on for the rest
  // only.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

timeval transport_timeout(unsigned seconds) {
  timespec when = as_timespec(wait_milliseconds(seconds));
  return {when.tv_sec, static_cast<suseconds_t>(when.tv_nsec / 1000)};
}
