// A clock of the protocol engine for tests: whole seconds that only move when
// the engine waits with nothing to read (by the time it asked to wait) or
// when the test moves them, so that the 3-second resends and the 180-second
// time-outs run at once and every wait the engine asked for can be looked at.
#pragma once

#include <sys/select.h>

#include <ctime>
#include <functional>
#include <vector>

namespace testsupport {

// The wait still looks at the sockets for a moment of real time, so that a
// peer in another process has time to answer: up to real_wait_ms while an
// answer is due (a packet not yet acknowledged, a FIN not yet answered, or
// data just arrived), a few milliseconds while the engine only waits.
class FakeClock {
 public:
  explicit FakeClock(time_t start = 100000, int real_wait_ms = 0);
  ~FakeClock();
  FakeClock(const FakeClock &) = delete;
  FakeClock &operator=(const FakeClock &) = delete;

  // The clock the engine runs on now, or null.
  static FakeClock *current();

  time_t now() const { return static_cast<time_t>(now_us_ / 1000000); }
  void advance(int seconds) { now_us_ += static_cast<long long>(seconds) * 1000000; }
  // Every wait the engine asked for, in microseconds; -1 for no limit.
  const std::vector<long long> &waits() const { return waits_; }
  // How many of those waits had no limit.
  long waits_without_limit() const;
  // Runs before every wait (a peer's turn to answer).
  std::function<void()> before_wait;

 private:
  static time_t seam_now();
  static int seam_wait(int nfds, fd_set *readable, struct timeval *timeout);
  static bool answer_due();

  long long now_us_;
  int real_wait_ms_;
  bool received_ = false;
  std::vector<long long> waits_;
};

}  // namespace testsupport
