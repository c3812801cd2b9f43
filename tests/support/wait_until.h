// Waiting for a condition with a time limit, in place of a fixed sleep: the
// test goes on as soon as the condition holds, and a slow machine only makes
// it wait longer, never fail.
#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Looks at condition until it holds or limit has passed, every interval in
// between, and once more at the limit. True when it held.
bool wait_until(const std::function<bool()> &condition, std::chrono::milliseconds limit,
                std::chrono::milliseconds interval = std::chrono::milliseconds(10));

}  // namespace testsupport
