/*
 * Works out what may enter a text field, how long and wide the field is, and where the cursor
 * stands after an append. The functions don't call one another and keep no state, so each result
 * follows from the arguments and the constants below. The character rules are applied before the
 * length, so refused characters take up no room.
 */
#include "Programs/quorlin/motif/text_rules.h"

#include <algorithm>
#include <cstring>

#include "datamodel/isvalid.h"

namespace {

constexpr int kLongStringLimit = 63;
constexpr int kLongStringCut = 19;
constexpr int kAddressLength = 255;
constexpr int kWidestField = 25;

// The prompts of fields that hold host names and device paths.
constexpr const char *kAddressPrompts[] = {"Device name", "Hostname", "Absolute path to device"};

}  // namespace

FilterResult filterInsertion(int currentLength, const std::string &insertion,
                             const EntryRules &rules, bool ignoreLength) {
  FilterResult result;
  if (insertion.empty()) {
    result.accepted = true;
    return result;
  }
  if (!ignoreLength && currentLength >= rules.maxLength) return result;
  for (char c : insertion) {
    if (isValidChar(static_cast<unsigned char>(c), rules.validType, rules.include.c_str(),
                    rules.exclude.c_str())) {
      result.kept += c;
    } else {
      result.rejected += c;
    }
  }
  bool cut = false;
  if (!ignoreLength) {
    const auto room = static_cast<size_t>(std::max(rules.maxLength - currentLength, 0));
    if (result.kept.size() > room) {
      // With a maximum of 5, 3 characters present and "a1bc" inserted where digits are refused,
      // "abc" is cut to "ab" and the bell is set.
      result.kept.resize(room);
      cut = true;
    }
  }
  result.accepted = !result.kept.empty();
  result.bell = result.accepted && (cut || !result.rejected.empty());
  return result;
}

int stringFieldMaxLength(int nodeMaxLength, const char *prompt) {
  int length = nodeMaxLength >= kLongStringLimit ? kLongStringCut : nodeMaxLength;
  if (prompt) {
    for (const char *address : kAddressPrompts)
      if (std::strcmp(prompt, address) == 0) length = kAddressLength;
  }
  return length;
}

FieldColumns fieldColumns(int columns, int nodeLength) {
  const int wanted = columns >= 1 ? columns : std::max(nodeLength, 0);
  return {std::min(wanted, kWidestField), wanted > kWidestField};
}

int beginingOfLastLine(const char *text) {
  const int n = text ? static_cast<int>(std::strlen(text)) : 0;
  if (n - 1 < 1 || text[n - 1] == '\n') return 1;
  // For "ab\ncd" the search stops at index 2, and 5 - 2 gives 3.
  int position = n - 1;
  while (position > 0 && text[position] != '\n') --position;
  return n - position;
}
