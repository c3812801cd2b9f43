// The library's notion of now: a monotonic clock behind one seam, so that the
// resend and reply deadlines can be driven by a fake clock in tests.
#pragma once

#include <chrono>

namespace netscout {

using NpaTime = std::chrono::steady_clock::time_point;
using NpaDuration = std::chrono::steady_clock::duration;

class NpaClock {
 public:
  virtual ~NpaClock() = default;
  virtual NpaTime now() const = 0;
};

class SteadyNpaClock final : public NpaClock {
 public:
  NpaTime now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace netscout
