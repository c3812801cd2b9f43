/*
 * Reads time through a replaceable clock pointer that starts at the monotonic system clock.
 */
#include "netscout/clock.h"

#include <ctime>

namespace netscout {
namespace {

class MonotonicClock : public Clock {
 public:
  Micros now() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<Micros>(ts.tv_sec) * kMicrosPerSecond + ts.tv_nsec / 1000;
  }
};

MonotonicClock system_clock;
Clock *current = &system_clock;

}  // namespace

Micros now() { return current->now(); }

Clock *set_clock(Clock *clock) {
  // The system clock is reported as nullptr, so handing the result back to set_clock restores
  // either kind of clock.
  Clock *previous = current == &system_clock ? nullptr : current;
  current = clock ? clock : &system_clock;
  return previous;
}

}  // namespace netscout
