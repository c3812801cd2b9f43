/*
 * Opens the trace file and decides whether step lines are written, through the shared debug and
 * debug_file. take handles options one at a time; complete must follow the last, since -d and -t
 * may come in either order. trace then writes only with both a file and the steps bit.
 */
#include "Programs/filter_common/filter_trace.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common_libraries/trace/trace_file.h"
#include "common_libraries/trace/trace_switch.h"

bool FilterTrace::take(int option, const char *value) {
  if (option == 'd') {
    debug = atoi(value);
    mask_given_ = true;
    return true;
  }
  if (option != 't') return false;
  open_file(value);
  return true;
}

void FilterTrace::open_file(const char *name) {
  if (debug_file) fclose(debug_file);
  const int fd = open_trace_file(name);
  debug_file = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!debug_file) {
    if (fd >= 0) close(fd);
    fprintf(stderr, "\n%s: Can't Open debug file '%s' for writing.\n\n", program_, name);
    exit(255);
  }
}

bool FilterTrace::complete() {
  // The flag counts, not the mask's value, so -d 0 without a file is refused too.
  if (mask_given_ && !debug_file) return false;
  if (debug_file && !mask_given_) debug = kTraceSteps;
  return true;
}

void trace(const char *format, const std::string &text) {
  if ((debug & kTraceSteps) && debug_file) {
    fprintf(debug_file, format, text.c_str());
    fflush(debug_file);
  }
}
