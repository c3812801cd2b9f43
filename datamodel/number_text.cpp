// Numbers of number entries as text.
#include <algorithm>
#include <string>

#include "datamodel/isvalid.h"
#include "datamodel/memory.h"
#include "datamodel/numbers.h"

namespace {

constexpr size_t kLongestText = 100;

}  // namespace

char *longPlusDecToString(long value, int decimals) {
  if (decimals <= 0) return createString(kLongestText, std::to_string(value).c_str());
  // The magnitude's digits, padded so that at least one is left of the
  // decimal character.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  size_t places = std::min(static_cast<size_t>(decimals), kLongestText);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string text = value < 0 ? "-" : "";
  text += digits.substr(0, digits.size() - places);
  text += getDecimalChar();
  text += digits.substr(digits.size() - places);
  return createString(kLongestText, text.c_str());
}
