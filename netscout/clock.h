// The one clock of netscout's schedules: monotonic, in microseconds.
//
// Every resend, expiry and wait deadline is an absolute point on this clock,
// so that deadlines less than a second away are neither rounded to 0 (a busy
// spin) nor to a whole second. Tests swap in a clock they move by hand.
#pragma once

#include <cstdint>

namespace netscout {

// Microseconds on a monotonic clock; only differences mean anything.
using Micros = std::int64_t;

constexpr Micros kMicrosPerSecond = 1000000;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Micros now() = 0;
};

// The clock the program reads; the monotonic system clock unless a test has
// installed another one.
Micros now();

// Installs a clock (nullptr restores the system clock) and returns the one
// it replaces. The caller keeps ownership.
Clock *set_clock(Clock *clock);

// A clock that stands still until it is moved.
class ManualClock : public Clock {
 public:
  explicit ManualClock(Micros start = 1000 * kMicrosPerSecond) : now_(start) {}
  Micros now() override { return now_; }
  void advance(Micros by) { now_ += by; }
  void set(Micros to) { now_ = to; }

 private:
  Micros now_;
};

// Installs a clock for the lifetime of this object.
class ScopedClock {
 public:
  explicit ScopedClock(Clock &clock) : saved_(set_clock(&clock)) {}
  ~ScopedClock() { set_clock(saved_); }
  ScopedClock(const ScopedClock &) = delete;
  ScopedClock &operator=(const ScopedClock &) = delete;

 private:
  Clock *saved_;
};

}  // namespace netscout
