#include "npa_debug.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace netscout {

namespace {

unsigned long trace_mask = 0;
std::FILE *trace_stream = nullptr;
bool trace_stream_owned = false;

}  // namespace

unsigned long npa_debug_mask() { return trace_mask; }

std::FILE *npa_debug_stream() { return trace_stream ? trace_stream : stdout; }

bool npa_tracing(unsigned long bits) { return (trace_mask & bits) != 0; }

void npa_set_debug(unsigned long mask, std::FILE *stream) {
  npa_close_debug();
  trace_mask = mask;
  trace_stream = stream;
}

int npa_open_debug(const char *name) {
  if (trace_mask == 0) return 1;
  npa_close_debug();
  if (std::strcmp(name, "-") == 0) return 1;
  // A trace file named on a command line must not be a link that points the
  // trace at some other file, and the trace is the user's own.
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  std::FILE *stream = fd < 0 ? nullptr : fdopen(fd, "w");
  if (!stream) {
    if (fd >= 0) close(fd);
    std::fprintf(stderr, "Cannot open trace file %s: %s\n", name, std::strerror(errno));
    trace_mask = 0;
    return 0;
  }
  trace_stream = stream;
  trace_stream_owned = true;
  return 1;
}

void npa_close_debug() {
  if (trace_stream_owned) std::fclose(trace_stream);
  trace_stream = nullptr;
  trace_stream_owned = false;
}

}  // namespace netscout
