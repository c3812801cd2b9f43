// NLSText composes a text from the catalogue with operands from its command
// line: the format and the operands here come from the input, split at NULs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common_libraries/NLS/operand_compose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t end = input.find('\0', start);
    parts.push_back(input.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const std::string format = parts.front();
  parts.erase(parts.begin());
  if (composeWithOperands(format.c_str(), parts).size() > 1023) abort();
  return 0;
}
