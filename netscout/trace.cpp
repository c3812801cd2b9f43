#include "netscout/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>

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
    // Named on the command line: never through a link, and the user's own.
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    stream = fd < 0 ? nullptr : fdopen(fd, "w");
    if (!stream) {
      if (fd >= 0) close(fd);
      return false;
    }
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
