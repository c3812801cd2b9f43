/*
 * Polls a condition against a steady-clock deadline, so a change of the system time does not move
 * the limit.
 */
#include "tests/support/wait_until.h"

#include <thread>

namespace testsupport {

bool wait_until(const std::function<bool()> &condition, std::chrono::milliseconds limit,
                std::chrono::milliseconds interval) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return condition();
    // The sleep is cut to the time left: 3 ms when 3 remain of the limit.
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(interval, deadline - now));
  }
  return true;
}

}  // namespace testsupport
