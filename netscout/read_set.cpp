/*
 * Waits with poll() on the descriptors of a set and refills the same set with those that are
 * ready.
 */
#include "netscout/read_set.h"

#include <poll.h>

#include <climits>

namespace netscout {

int wait_readable(ReadSet &set, long long timeout) {
  std::vector<pollfd> polled;
  for (int fd : set.descriptors()) polled.push_back({fd, POLLIN, 0});
  int ms = -1;
  if (timeout >= 0) {
    // Rounding up keeps a wait of 1 microsecond from becoming a zero time-out that spins; 1500
    // gives 2 ms.
    long long rounded = (timeout + 999) / 1000;
    ms = rounded > INT_MAX ? INT_MAX : static_cast<int>(rounded);
  }
  int n = poll(polled.data(), polled.size(), ms);
  // Cleared before the result is checked, so a time-out or failure leaves it empty.
  set.clear();
  if (n <= 0) return n;
  // Errors and hang-ups count as readable, so that the owner's read meets them.
  for (const pollfd &p : polled)
    if (p.revents & (POLLIN | POLLERR | POLLHUP)) set.add(p.fd);
  return static_cast<int>(set.size());
}

}  // namespace netscout
