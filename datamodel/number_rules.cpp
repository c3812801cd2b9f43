// Number entries: their texts, values and ranges.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"
#include "datamodel/numbers.h"

namespace {

// The value of a digit string (an optional leading minus), saturating far
// outside every int so that range tests stay right for any length.
long long digitsValue(const std::string &digits) {
  // Ten times INT_MAX lies beyond every int, and one more digit on top of it still fits a long
  // long, so the loop cannot overflow.
  constexpr long long kSaturated = 10LL * INT_MAX;
  bool negative = !digits.empty() && digits[0] == '-';
  long long value = 0;
  // Reading stops at the first character that is no digit: "12x" gives 12, and an empty text or a
  // lone minus gives 0.
  for (size_t i = negative ? 1 : 0; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
    value = std::min(kSaturated, value * 10 + (digits[i] - '0'));
  return negative ? -value : value;
}

// Brings a saturated value back into int range, so an overlong entry becomes INT_MAX or INT_MIN
// instead of wrapping.
int clampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The value of text, its fraction cut to the node's decimal places.
long long truncatedValue(const char *text, const NumberNode *node) {
  std::string digits = text ? text : "";
  const char *decimal = getDecimalChar();
  size_t at = digits.find(decimal);
  size_t places = static_cast<size_t>(std::max(node->decimals, 0));
  // With two decimals "12.345" has three fraction digits, so it is cut to "12.34", and
  // stripDecimal then makes "1234" of it. Without the cut stripDecimal would refuse the text and
  // leave the decimal character in it.
  if (at != std::string::npos && digits.size() - at - std::strlen(decimal) > places)
    digits.resize(at + std::strlen(decimal) + places);
  stripDecimal(digits, node);
  return digitsValue(digits);
}

// The buffer needs numberTextRoom(node) + 1 bytes with the last one already zero: strncpy adds no
// terminator to a text that fills the room.
void storeText(NumberNode *node, const char *text) {
  std::strncpy(node->valueText, text, static_cast<size_t>(numberTextRoom(node)));
}

}  // namespace

// The longest text the node must hold, not counting the terminator. Both limits are written out
// because a negative minimum can be longer than the maximum: with one decimal, -100 becomes
// "-10.0", five characters, while 50 becomes "5.0".
int numberTextRoom(const NumberNode *node) {
  size_t room = static_cast<size_t>(std::max(node->width, 0));
  for (int limit : {node->minimum, node->maximum}) {
    char *text = longPlusDecToString(limit, node->decimals);
    room = std::max(room, std::strlen(text));
    Free(text);
  }
  return static_cast<int>(room);
}

// Turns the text into a plain digit string in the node's units by removing the decimal character
// and padding the fraction with zeros. With two decimals "1.5" becomes "150" and "7" becomes
// "700". Returns 0 and leaves the text as it was when the fraction has too many digits.
int stripDecimal(std::string &text, const NumberNode *node) {
  const char *decimal = getDecimalChar();
  size_t at = text.find(decimal);
  size_t fraction = 0;
  size_t places = static_cast<size_t>(std::max(node->decimals, 0));
  if (at != std::string::npos) {
    fraction = text.size() - at - std::strlen(decimal);
    if (fraction > places) return 0;
    text.erase(at, std::strlen(decimal));
  }
  text.append(places - fraction, '0');
  return 1;
}

// Tells the side on which a value misses the range: -1 below the minimum, 1 above the maximum. The
// comparison is made in long long, before any clamping to int, so a huge entry still counts as too
// large.
int isValidNumber(const char *text, const NumberNode *node) {
  std::string digits = text ? text : "";
  if (!stripDecimal(digits, node)) return 0;
  long long value = digitsValue(digits);
  if (value < node->minimum) return -1;
  if (value > node->maximum) return 1;
  return 0;
}

// Sets only the value being edited; the committed one in saved stays.
void numberToLong(NumberNode *node) {
  node->current = clampToInt(truncatedValue(node->valueText, node));
}

void numberToString(NumberNode *node) {
  char *text = longPlusDecToString(node->current, node->decimals);
  storeText(node, text ? text : "");
  Free(text);
}

// Takes an entered text into the node and returns 1 when it was accepted. Any type but NODE_STRING
// is treated as a NumberNode, so callers must pass no other record.
int validateResultString(void *record, int type, const char *text) {
  if (!record) return 0;
  if (type == NODE_STRING) {
    auto *node = static_cast<StringNode *>(record);
    std::strncpy(node->value, text ? text : "", static_cast<size_t>(std::max(node->maxLength, 0)));
    return 1;
  }
  auto *node = static_cast<NumberNode *>(record);
  int range = isValidNumber(text, node);
  if (range != 0) {
    // An entry out of range is replaced by the nearer limit. The text is rewritten before the
    // message is raised, because the message shows valueText, which by then holds that limit.
    node->current = range < 0 ? node->minimum : node->maximum;
    numberToString(node);
    NLSCreateErrorNode(range < 0 ? msg::DIGTooSmall_137 : msg::DIGTooLarge_136, NLSInformationType,
                       range < 0 ? "TS" : "TL", nullptr, node->valueText);
    return 0;
  }
  node->current = clampToInt(truncatedValue(text, node));
  storeNumberText(node, text);
  return 1;
}

// Keeps the user's own spelling when it fits. A longer text, say one with many leading zeros, is
// replaced by the normal form of its value.
void storeNumberText(NumberNode *node, const char *text) {
  if (lenstr(text) <= numberTextRoom(node)) {
    storeText(node, text ? text : "");
    return;
  }
  // numberToString writes from current, so current is borrowed for the conversion and put back
  // afterwards.
  int current = node->current;
  node->current = clampToInt(truncatedValue(text, node));
  numberToString(node);
  node->current = current;
}
