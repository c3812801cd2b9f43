/*
 * Formats in two passes, one to measure and one to write; an empty result or a formatting error
 * gives an empty string.
 */
#include "format.h"

#include <cstdarg>
#include <cstdio>

namespace netscout {

std::string format(const char *spec, ...) {
  va_list args, again;
  va_start(args, spec);
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, spec, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, spec, again);
  va_end(again);
  return text;
}

}  // namespace netscout
