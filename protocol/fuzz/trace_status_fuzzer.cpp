// The trace's status decoder over arbitrary server data: every block decodes
// or writes nothing, never reads past the data, and the line stays in bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "protocol/qn_debug.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  debug = QN_TRACE_STATUS;
  debug_file = fopen("/dev/null", "w");
  return debug_file ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  debug_status(data, size);
  if (strlen(debug_status_line) >= QN_STATUS_LINE_SIZE) __builtin_trap();
  return 0;
}
