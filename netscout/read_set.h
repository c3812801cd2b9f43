// The descriptors one wait of the select loop watches for input. Unlike an
// fd_set it has no upper bound on descriptor numbers, so that a large probe
// budget can be waited on with poll().
#pragma once

#include <algorithm>
#include <vector>

namespace netscout {

class ReadSet {
 public:
  void add(int fd) {
    auto at = std::lower_bound(fds_.begin(), fds_.end(), fd);
    if (at == fds_.end() || *at != fd) fds_.insert(at, fd);
  }
  bool contains(int fd) const { return std::binary_search(fds_.begin(), fds_.end(), fd); }
  void remove(int fd) {
    auto at = std::lower_bound(fds_.begin(), fds_.end(), fd);
    if (at != fds_.end() && *at == fd) fds_.erase(at);
  }
  void clear() { fds_.clear(); }
  bool empty() const { return fds_.empty(); }
  // The highest descriptor plus one, 0 for an empty set.
  int highest_plus_one() const { return fds_.empty() ? 0 : fds_.back() + 1; }
  const std::vector<int> &descriptors() const { return fds_; }

 private:
  std::vector<int> fds_;  // ascending
};

// Waits until a descriptor of the set is readable or the time-out (in
// microseconds, rounded up to whole milliseconds; negative: no limit) has
// passed, and leaves only the readable descriptors in the set. Returns their
// number, 0 after the time-out, -1 when the wait fails.
int wait_readable(ReadSet &set, long long timeout);

}  // namespace netscout
