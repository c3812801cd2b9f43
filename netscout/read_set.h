// The descriptors one wait of the select loop watches for input. Unlike an
// fd_set it has no upper bound on descriptor numbers, so that a large probe
// budget can be waited on with poll().
#pragma once

#include <cstddef>
#include <vector>

namespace netscout {

class ReadSet {
 public:
  void add(int fd) {
    if (fd < 0) return;
    if (static_cast<std::size_t>(fd) >= bits_.size()) bits_.resize(fd + 1, 0);
    if (!bits_[fd]) ++count_;
    bits_[fd] = 1;
  }
  bool contains(int fd) const {
    return fd >= 0 && static_cast<std::size_t>(fd) < bits_.size() && bits_[fd];
  }
  void remove(int fd) {
    if (!contains(fd)) return;
    bits_[fd] = 0;
    --count_;
  }
  void clear() {
    bits_.clear();
    count_ = 0;
  }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  // The highest descriptor plus one, 0 for an empty set.
  int highest_plus_one() const {
    for (std::size_t i = bits_.size(); i > 0; --i)
      if (bits_[i - 1]) return static_cast<int>(i);
    return 0;
  }
  // The descriptors, ascending.
  std::vector<int> descriptors() const {
    std::vector<int> fds;
    fds.reserve(count_);
    for (std::size_t i = 0; i < bits_.size(); ++i)
      if (bits_[i]) fds.push_back(static_cast<int>(i));
    return fds;
  }

 private:
  std::vector<char> bits_;  // indexed by descriptor
  std::size_t count_ = 0;
};

// Waits until a descriptor of the set is readable or the time-out (in
// microseconds, rounded up to whole milliseconds; negative: no limit) has
// passed, and leaves only the readable descriptors in the set. Returns their
// number, 0 after the time-out, -1 when the wait fails.
int wait_readable(ReadSet &set, long long timeout);

}  // namespace netscout
