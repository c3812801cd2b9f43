// Supply levels reported in status texts, and the names of the supplies.
#include <cstring>
#include <span>
#include <string>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/status.h"
#include "datamodel/status_internal.h"
#include "protocol/qn_response.h"

// Indexed by printer number, slot less one, and field in the order of supplyKeys. Fields are empty
// strings until a text is stored.
char TonerStatusArray[kSupplyPrinters][kSupplySlots][kSupplyFields][kSupplyFieldSize];

namespace {

const char kNotAvailable[] = "Not Available";

void setField(char *field, const std::string &text) {
  std::strncpy(field, text.c_str(), kSupplyFieldSize - 1);
  // strncpy writes no terminator when the text fills the field, so the last byte is set here;
  // longer texts are cut.
  field[kSupplyFieldSize - 1] = '\0';
}

// The field each key of the printer type goes to; the keys are tried in
// field order, so a type has as many fields as it names keys.
std::span<const char *const> supplyKeys(int printerType, int slot) {
  static const char *const kLevels[] = {"TOTAL_LEVELS", "CUR_LEVEL", "TONER_CAPACITY",
                                        "PAGES_PRINTED"};
  static const char *const kDotCounts[] = {"MAX_DOT_COUNT", "CURR_DOT_COUNT"};
  // Type 15 has these four fields in all slots, the listed types in all but slot 5. Types 13 and
  // 14 have two fields, and for other types nothing is stored.
  if (printerType == 15 || (oneOf(printerType, {8, 9, 18, 19, 20, 21}) && slot != 5))
    return kLevels;
  if (printerType == 13 || printerType == 14) return kDotCounts;
  return {};
}

}  // namespace

void storeSupplyText(int printerNumber, int printerType, int slot, const char *text) {
  // Slots count from 1, as the block's id does; a number outside the table is ignored and changes
  // nothing.
  if (printerNumber < 0 || printerNumber >= kSupplyPrinters || slot < 1 || slot > kSupplySlots ||
      !text)
    return;
  const std::span<const char *const> keys = supplyKeys(printerType, slot);
  if (keys.empty()) return;
  char(*fields)[kSupplyFieldSize] = TonerStatusArray[printerNumber][slot - 1];
  // Resets the fields first, so that a key missing from this text does not keep the value of an
  // earlier one.
  for (size_t i = 0; i < keys.size(); ++i) setField(fields[i], kNotAvailable);
  // Pairs "KEY=VALUE" separated by ":"; a key runs to the next "=".
  for (const char *p = text; *p;) {
    const char *equals = std::strchr(p, '=');
    if (!equals) break;
    const char *end = std::strchr(equals + 1, ':');
    if (!end) end = equals + std::strlen(equals);
    // For type 15, "CUR_LEVEL=40:PAGES_PRINTED=12" puts "40" in field 1 and "12" in field 3, while
    // fields 0 and 2 stay "Not Available". Keys that the type does not name are skipped.
    const std::string key(p, equals), value(equals + 1, end);
    size_t field = 0;
    for (const char *name : keys) {
      if (key == name) setField(fields[field], value);
      ++field;
    }
    // Steps over the ":" or stays on the terminator, which ends the loop; a ":" at the very end
    // does the same.
    p = *end ? end + 1 : end;
  }
}

// Finds the supply by its number, then its name in kRows: "TONER:cyan" matches the row "TONER:",
// and ":cyan" picks the second message. Null when the supply, its name or a message for it is
// missing.
char *supplyColorName(uint8_t index, const GeneralInfo *info) {
  struct Row {
    const char *prefix;
    int messages[7];  // ":black" ... ":photomagenta"; 0 for none
  };
  static const Row kRows[] = {
      {"INK:",
       {msg::BHLPInkBLACK_2565, msg::BHLPInkCYAN_2566, msg::BHLPInkYELLOW_2567,
        msg::BHLPInkMAGENTA_2568, msg::BHLPInkPHOTOBLACK_2569, msg::BHLPInkPHOTOCYAN_2570,
        msg::BHLPInkPHOTOMAGENTA_2571}},
      {"TONER:",
       {msg::BHLPTonerBLACK_2572, msg::BHLPTonerCYAN_2573, msg::BHLPTonerYELLOW_2575,
        msg::BHLPTonerMAGENTA_2574, 0, 0, 0}},
      {"DRUM:",
       {msg::BHLPDrumPHOTOBLACK_2576, msg::BHLPDrumPHOTOCYAN_2577, 0,
        msg::BHLPDrumPHOTOMAGENTA_2578, 0, 0, 0}},
  };
  static const char *const kColours[7] = {":black",      ":cyan",      ":yellow",      ":magenta",
                                          ":photoblack", ":photocyan", ":photomagenta"};
  const GeneralSupplyTable *supplies = info ? info->supplies : nullptr;
  if (!supplies) return nullptr;
  const GeneralSupply *supply = nullptr;
  // Bounds the search by the rows there are, should the reported count be larger.
  const int count = supplies->count < QN_MAX_SUPPLIES ? supplies->count : QN_MAX_SUPPLIES;
  for (int i = 0; i < count && !supply; ++i)
    if (supplies->rows[i] && supplies->rows[i]->number == index) supply = supplies->rows[i];
  if (!supply || !supply->name) return nullptr;
  for (const Row &row : kRows) {
    if (!std::strstr(supply->name, row.prefix)) continue;
    // Cannot be null here, since each prefix ends in ":" and was found in the name.
    const char *colour = std::strchr(supply->name, ':');
    for (int c = 0; c < 7; ++c)
      if (row.messages[c] && std::strcmp(colour, kColours[c]) == 0) return NLSText(row.messages[c]);
    // The name had this row's prefix but no colour with a message, so the remaining rows are not
    // tried.
    return nullptr;
  }
  return nullptr;
}
