// Arbitrary bytes as a virtual queue file and as a BOOTP table. The tag
// reader must give pairs that write back to lines which read back to the
// same pairs; the duplicate test must agree with the plain rule: a line
// not beginning with "#" whose text before its first ":" is the name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Programs/quorlin/core/lp/bootp.h"
#include "Programs/quorlin/core/lp/tag_files.h"
#include "datamodel/fuzz/fuzz_support.h"
#include "datamodel/program_options.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs readTags(const std::string &bytes) {
  static const std::string path = privateInputFile("lp_files_fuzzer");
  writeInput(path, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
  clear_options();
  if (Read_tags(path.c_str()) != 0) std::abort();
  Pairs pairs;
  for (OptionList *o = option_list; o; o = o->next) pairs.emplace_back(o->name, o->value);
  clear_options();
  return pairs;
}

void checkTags(const std::string &bytes) {
  Pairs pairs = readTags(bytes);
  std::string lines;
  for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
    const auto &[name, value] = *pair;
    if (name.empty() || name.find_first_of("=\n") != std::string::npos) std::abort();
    if (value.find('\n') != std::string::npos) std::abort();
    lines += name + "=" + value + "\n";
  }
  if (readTags(lines) != pairs) std::abort();
}

bool hasEntry(const std::string &table, const std::string &name) {
  size_t start = 0;
  while (start < table.size()) {
    size_t end = table.find('\n', start);
    if (end == std::string::npos) end = table.size();
    std::string line = table.substr(start, end - start);
    if (line.empty() || line[0] != '#') {
      if (line.substr(0, line.find(':')) == name) return true;
    }
    start = end + 1;
  }
  return false;
}

void checkTable(std::string bytes) {
  FILE *table = fmemopen(bytes.data(), bytes.size(), "r");
  if (!table) return;  // an empty buffer, on some C libraries
  bool found = fFindString(table, "pr1") == 1;
  std::fclose(table);
  if (found != hasEntry(bytes, "pr1")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size);
  checkTags(bytes);
  checkTable(bytes);
  return 0;
}
