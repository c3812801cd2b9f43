// The status keys made from the server's status records.
#include <cstdio>
#include <string>
#include <vector>

#include "datamodel/status_internal.h"
#include "protocol/qn_response.h"

namespace {

// Stands for no status at all and is tested before the bits, since as a bit pattern it would set
// all of them.
constexpr uint16_t kNoStatus = 65535;
constexpr int kUnset = 255;  // the largest byte value stands for "any"

// The bits of the second code family, in the order their keys are made.
constexpr uint16_t kStatusBits[] = {1, 2, 4, 8, 16, 32, 512, 16384};

enum BlockKind { kPlain = 0, kInput = 1, kOutput = 2, kOther = 3 };

// Both ends belong to the range, so 2001 and 3000 are included.
bool isHpType(int printerType) { return printerType >= 2001 && printerType <= 3000; }

// A block's value as a 16-bit number; a text or no value counts as 0.
unsigned valueAsWord(const ExtStatusBlock &block) {
  switch (block.value_type) {
    case QN_VALUE_BYTE:
      return block.value.byte;
    case QN_VALUE_WORD:
      return block.value.word;
    case QN_VALUE_LONG:
      // Keeps the low 16 bits: 0x12345 counts as 0x2345.
      return block.value.number & 0xFFFF;
    default:
      return 0;
  }
}

// "I" and the kind and number of the input whose index is id, when the
// printer reported its inputs.
std::string inputSuffix(int id, const GeneralInputTable *inputs) {
  // Indexed by the input's first field. An input with number 2, first 1 and third 3 gives "IT3"
  // for id 2. With a table but no matching row the result is "I" alone; without a table it is
  // empty.
  static const char *const kKinds[] = {"U", "T", "F", "MP", "ME", "MT"};
  if (!inputs) return "";
  std::string suffix = "I";
  // The reported count may exceed the rows there are; the smaller number bounds the loop.
  const int count = inputs->count < QN_MAX_INPUTS ? inputs->count : QN_MAX_INPUTS;
  for (int i = 0; i < count; ++i) {
    const GeneralInput *input = inputs->rows[i];
    // Above 5 there is no entry in kKinds, so such an input is passed over even if its number
    // matches.
    if (!input || input->number != id || input->first > 5) continue;
    suffix += kKinds[input->first];
    suffix += std::to_string(input->third);
    break;
  }
  return suffix;
}

}  // namespace

// In the HP range, one code can give several keys: 528 is 16 + 512 and gives H16 and H512. Bits
// outside kStatusBits are dropped, so 64 alone gives none. Other types get one R key with the
// whole number.
std::vector<std::string> regularStatusKeys(uint16_t code, int printerType) {
  if (code == kNoStatus) return {};
  if (!isHpType(printerType)) return {"R" + std::to_string(code)};
  // Zero has no bits set and would otherwise leave the loop without a key.
  if (code == 0) return {"H0"};
  std::vector<std::string> keys;
  for (uint16_t bit : kStatusBits)
    if (code & bit) keys.push_back("H" + std::to_string(bit));
  return keys;
}

// Decides which form extendedStatusKey gives the id. In area 5, location 1 with alert code 1 is an
// input for id 3, but plain for id 255. Combinations that are not listed are plain.
int extendedStatusKind(const ExtStatusBlock &block) {
  const int l = block.location, id = block.id, c = block.alert_code;
  switch (block.area) {
    case 1:
    case 3:
      return kInput;
    case 2:
    case 4:
      return kOutput;
    case 5:
      if (l == 1 && id < kUnset && c == 1) return kInput;
      if (l == 2 && id < kUnset && c == kUnset) return kOutput;
      return kPlain;
    case 6:
      if (l == 1 && oneOf(c, {1, 8, 253})) return kInput;
      if (l == 2 && oneOf(c, {1, 11})) return kOutput;
      return kPlain;
    case 7:
      if ((l == 8 && id < kUnset && c == 1) || (l == 7 && c == kUnset)) return kOther;
      if (l == 1 && oneOf(c, {3, 11})) return kInput;
      if (l == 2 && c == 4) return kOutput;
      return kPlain;
    case 9:
      if (l == 1 && oneOf(c, {4, 9, 10, kUnset})) return kInput;
      if (l == 2 && c == kUnset) return kOutput;
      return kPlain;
    case 10:
      if ((l == 8 && oneOf(c, {1, 2, 4, 5, 6, kUnset})) || (l == 7 && oneOf(c, {5, kUnset})))
        return kOther;
      return kPlain;
    default:
      return kPlain;
  }
}

// Example for list E: area 1, location 1, alert code 8, word value 0x19 and an input that gives
// "IT3". The start is "EA1L1I", the input makes it "EA1L1IIT3", then come "C8" and "T2N8", so the
// key is "EA1L1IIT3C8T2N8".
std::string extendedStatusKey(char list, const ExtStatusBlock &block, int printerType,
                              const GeneralInputTable *inputs) {
  std::string key = std::string(1, list) + "A" + std::to_string(block.area) + "L" +
                    std::to_string(block.location) + "I";
  const std::string id = std::to_string(block.id);
  switch (extendedStatusKind(block)) {
    case kPlain:
      key += id;
      break;
    case kInput:
      // For types 8 to 249 the id itself is the input's number, so the printer's input table is
      // not needed.
      if (block.area == 5 && block.location == 1 && block.alert_code == 1 && printerType >= 8 &&
          printerType <= 249)
        key += "IT" + id;
      else
        key += inputSuffix(block.id, inputs);
      break;
    case kOutput:
      key += "O" + id;
      break;
    case kOther:
      key += "S" + id;
      break;
  }
  key += "C" + std::to_string(block.alert_code);
  if (block.area >= 1 && block.area <= 4) {
    // The low four bits count: 0 to 7 stand as they are, 8 to 15 all become 8.
    unsigned low = valueAsWord(block) & 0xF;
    key += "T2N" + std::to_string(low > 7 ? 8 : low);
  }
  return key;
}

std::string alertStatusKey(const StatusAlertEntry &alert) {
  // Columns 0, 2, 3 and 5 holding 3, 8, 1 and 9 give "ESCS3G8I1C9". Four 32-bit numbers of up to
  // 11 characters and 7 letters make at most 51, which fits.
  char key[64];
  std::snprintf(key, sizeof key, "ESCS%dG%dI%dC%d", static_cast<int>(alert.columns[0]),
                static_cast<int>(alert.columns[2]), static_cast<int>(alert.columns[3]),
                static_cast<int>(alert.columns[5]));
  return key;
}
