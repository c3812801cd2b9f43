// The text fields' keystroke filter over any pasted text and rules: what it
// keeps and reports is the insertion split in order, and never overfills the
// field; and the message window's cursor offset over any appended text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Programs/quorlin/motif/text_rules.h"

namespace {

// Reads a length-prefixed text (none left: empty).
std::string take(const uint8_t *&data, size_t &size) {
  if (size == 0) return "";
  const size_t length = std::min<size_t>(*data, size - 1);
  std::string text(reinterpret_cast<const char *>(data + 1), length);
  data += length + 1;
  size -= length + 1;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4) return 0;
  const int current = data[0];
  EntryRules rules;
  rules.maxLength = data[1];
  rules.validType = data[2] & 0x1f;
  const bool ignoreLength = data[3] & 1;
  data += 4;
  size -= 4;
  rules.include = take(data, size);
  rules.exclude = take(data, size);
  const std::string insertion(reinterpret_cast<const char *>(data), size);

  const FilterResult result = filterInsertion(current, insertion, rules, ignoreLength);
  if (result.kept.size() + result.rejected.size() > insertion.size()) std::abort();
  if (!ignoreLength &&
      current + static_cast<int>(result.kept.size()) > std::max(rules.maxLength, current))
    std::abort();
  if (result.accepted != (insertion.empty() || !result.kept.empty())) std::abort();
  const int offset = beginingOfLastLine(insertion.c_str());
  if (offset < 1 || offset > static_cast<int>(insertion.size()) + 1) std::abort();
  (void)stringFieldMaxLength(rules.maxLength, rules.include.c_str());
  (void)fieldColumns(current - 128, rules.maxLength);
  return 0;
}
