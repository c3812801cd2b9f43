#include "trace.h"

#include <cstdarg>

namespace netscout {
namespace {

unsigned long mask = 0;
std::FILE *stream = nullptr;

}  // namespace

bool tracing(unsigned long bits) { return (mask & bits) != 0; }

void set_trace(unsigned long m, std::FILE *s) {
  mask = m;
  stream = s;
}

std::FILE *trace_stream() { return stream ? stream : stdout; }

void trace(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(trace_stream(), format, args);
  va_end(args);
}

}  // namespace netscout
