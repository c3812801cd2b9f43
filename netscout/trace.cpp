#include "netscout/trace.h"

#include <cstdarg>
#include <cstring>

#include "common_libraries/files/own_file.h"
#include "common_libraries/trace/trace_switch.h"

// netscout's trace shares the protocol client's switch and stream.
namespace netscout {

bool tracing(unsigned long bits) {
  return (static_cast<unsigned long>(debug) & bits) != 0 && debug_file;
}

void set_trace(unsigned long mask, std::FILE *stream) {
  debug = static_cast<int>(mask);
  debug_file = stream;
}

bool open_trace(unsigned long mask, const char *name) {
  if (mask == 0) return true;
  std::FILE *stream = stdout;
  if (std::strcmp(name, "-") != 0) {
    // Named on the command line: only the user's own plain file.
    stream = fopen_own_file(name, 0600);
    if (!stream) return false;
  }
  set_trace(mask, stream);
  return true;
}

std::FILE *trace_stream() { return debug_file ? debug_file : stdout; }

void trace(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(trace_stream(), format, args);
  va_end(args);
}

}  // namespace netscout
