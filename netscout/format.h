// printf into a std::string of whatever length the result needs.
#pragma once

#include <string>

namespace netscout {

std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace netscout
