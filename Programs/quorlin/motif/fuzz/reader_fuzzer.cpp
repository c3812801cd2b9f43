// The graphic view's definition reader over any strings: one line each
// between newlines, as GenGuiReadFile hands a file's strings over.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/fullgui_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else if (data[i] != '\0')
      lines.back() += static_cast<char>(data[i]);
  }
  lines.emplace_back();  // the end marker
  std::vector<char *> strings;
  for (std::string &line : lines) strings.push_back(line.data());
  FullGuiDefinition definition{};
  if (fullGuiParse(&definition, strings.data(), "fuzz.def")) FullGuiFree(&definition);
  return 0;
}
