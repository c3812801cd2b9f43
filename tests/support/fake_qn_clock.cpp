/*
 * Puts a test's clock and wait in place of the engine's own. The seam functions are static and
 * reach the live object through installed, so one FakeClock may exist at a time. Each wait is
 * recorded, gives before_wait a turn, looks at the sockets briefly and moves the time if nothing
 * came.
 */
#include "tests/support/fake_qn_clock.h"

#include <algorithm>

#include "protocol/qn_clock.h"
#include "protocol/qn_engine.h"

namespace testsupport {
namespace {

FakeClock *installed = nullptr;

}  // namespace

FakeClock::FakeClock(time_t start, int real_wait_ms)
    : now_us_(static_cast<long long>(start) * 1000000), real_wait_ms_(real_wait_ms) {
  // Set before the seam goes in and cleared after it is taken out, because the seam functions use
  // it without a null check.
  installed = this;
  static const QnClockSeam seam = {seam_now, seam_wait};
  qn_set_clock_seam(&seam);
}

FakeClock::~FakeClock() {
  qn_set_clock_seam(nullptr);
  installed = nullptr;
}

FakeClock *FakeClock::current() { return installed; }

long FakeClock::waits_without_limit() const {
  return static_cast<long>(std::count(waits_.begin(), waits_.end(), -1));
}

time_t FakeClock::seam_now() { return installed->now(); }

bool FakeClock::answer_due() {
  if (installed->received_) return true;
  for (int i = 0; SentQueueEntry *entry = cli_sentq_at(i); i++)
    if (entry->acked_count < entry->packet_count) return true;
  for (int i = 0; ActiveEntry *entry = cli_active_at(i); i++)
    if (entry->fin_deadline != 0) return true;
  return false;
}

int FakeClock::seam_wait(int nfds, fd_set *readable, struct timeval *timeout) {
  FakeClock &clock = *installed;
  long long asked =
      timeout ? static_cast<long long>(timeout->tv_sec) * 1000000 + timeout->tv_usec : -1;
  clock.waits_.push_back(asked);
  if (clock.before_wait) clock.before_wait();
  // With real_wait_ms 50 and 3 s asked for, select waits 50 ms if an answer is due, else 5 ms;
  // silence then adds 3 s to the clock.
  long long real_us = static_cast<long long>(answer_due() ? clock.real_wait_ms_
                                                          : std::min(clock.real_wait_ms_, 5)) *
                      1000;
  if (asked >= 0 && asked < real_us) real_us = asked;
  timeval real{static_cast<time_t>(real_us / 1000000), static_cast<suseconds_t>(real_us % 1000000)};
  int ready = select(nfds, readable, nullptr, nullptr, &real);
  clock.received_ = ready != 0;
  if (ready != 0) return ready;
  // Nothing to read: the time the engine asked for passes at once. A wait
  // without a limit moves the clock by a second, so a test that waits for
  // nothing cannot hang.
  clock.now_us_ += asked >= 0 ? asked : 1000000;
  return 0;
}

}  // namespace testsupport
