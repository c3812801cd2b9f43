/*
 * Works out which picture, place and texts stand for each supply, as plain data without widgets.
 * planSupplies maps the printer type to a layout and hands over to oneToner, fourToners or inks.
 * These pull the fields through a callback, read numbers out of their text and build items until a
 * total reads 0 or less. The level helpers turn a count or ratio into the number that ends a
 * picture's name. Nothing is kept between calls.
 */
#include "Programs/quorlin/motif/supply_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Programs/quorlin/motif/message_text.h"
#include "common_libraries/NLS/message_numbers.h"

namespace {

// The grid of four toners: one tank per quarter of the card.
constexpr int kGridColumn = 212;
constexpr int kGridRow = 140;
constexpr int kGridLeft = 25;
constexpr int kGridTop = 30;
// The row of inks: four slots per row.
constexpr int kInkSlots = 4;
constexpr int kMostInks = 7;
// Four slots of 106 span 424, the length of the card's horizontal rule.
constexpr int kInkSlot = 106;
constexpr int kInkLeft = 15;
constexpr int kPercentLeft = 25;
constexpr int kInkTop = 30;
constexpr int kPercentTop = 110;
// The one row of type 15 stands lower on the card.
constexpr int kPhotoRowOffset = 50;
constexpr int kOneTonerX = 123;
constexpr int kOneTonerY = 60;

constexpr int kPhotoInks = 15;

// "Not Available" and other words read as 0.
long long asNumber(const std::string &text) { return std::strtoll(text.c_str(), nullptr, 10); }

std::string numbered(const char *stem, int level) { return stem + std::to_string(level); }

std::vector<SupplyItem> oneToner(const SupplyFields &fields) {
  if (asNumber(fields.total) <= 0) return {};
  // The total only decides whether there is a gauge; the step comes from the current value alone.
  // A current of 8 gives step 2 and the picture "toner_2".
  const int step = tonerStep(static_cast<int>(asNumber(fields.current)));
  return {{numbered("toner_", step), kOneTonerX, kOneTonerY,
           messageText(msg::NLSCurrentLevel_2556, fields.current.c_str()), "", 0, 0}};
}

std::vector<SupplyItem> fourToners(const std::function<SupplyFields(int)> &fields) {
  static const char *const kStems[] = {"toners_b_", "toners_c_", "toners_m_", "toners_y_"};
  std::vector<SupplyItem> plan;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      // Row by row from 1: r = 1 and c = 0 give supply 3, drawn with "toners_m_" at (25, 170).
      const int k = 2 * r + c + 1;
      const SupplyFields supply = fields(k);
      const long long total = asNumber(supply.total);
      if (total <= 0) return plan;
      // The total is above 0 here. A current of 3 out of 4 gives 0.75 and level 8; a current
      // beyond the total is held at level 10 by supplyLevel.
      const double ratio = static_cast<double>(asNumber(supply.current)) / total;
      plan.push_back({numbered(kStems[k - 1], supplyLevel(ratio)), kGridColumn * c + kGridLeft,
                      kGridRow * r + kGridTop,
                      messageText(msg::NLSCurrentTotalLevel_2559, supply.current.c_str(),
                                  supply.total.c_str()),
                      "", 0, 0});
    }
  return plan;
}

std::vector<SupplyItem> inks(int type, const std::function<SupplyFields(int)> &fields,
                             const std::function<std::string(int)> &colour) {
  // Indexed by supply number less one. The third and fourth stems stand in another order than
  // those of the four toners, and supplies 5 to 7 reuse earlier stems.
  static const char *const kStems[kMostInks] = {"tonerc_b_", "tonerc_c_", "tonerc_y_", "tonerc_m_",
                                                "tonerc_b_", "tonerc_c_", "tonerc_m_"};
  // Decides how the count is read, the row's height and the bubble. With a current of 30 and a
  // total of 120, type 15 gets a ratio of 0.25, the other two 0.75.
  const bool photo = type == kPhotoInks;
  const int rows = inkRows(type);
  const int offset = photo ? kPhotoRowOffset : 0;
  std::vector<SupplyItem> plan;
  for (int g = 0; g < rows; ++g)
    for (int s = 0; s < kInkSlots; ++s) {
      const int k = kInkSlots * g + s + 1;
      // Two rows of four make eight slots, so the last one has to leave before kStems is read past
      // its end.
      if (k > kMostInks) return plan;
      const SupplyFields supply = fields(k);
      const long long total = asNumber(supply.total);
      if (total <= 0) return plan;
      // A count beyond the total, or below nothing, is held at the end.
      const long long current = std::clamp(asNumber(supply.current), 0LL, total);
      // Types 13 and 14 count the dots used, type 15 the level left.
      const double ratio = photo ? static_cast<double>(current) / total
                                 : static_cast<double>(total - current) / total;
      SupplyItem item;
      item.picture = numbered(kStems[k - 1], supplyLevel(ratio));
      item.x = kInkSlot * s + kInkLeft;
      item.y = offset + kGridRow * g + kInkTop;
      // The bubble quotes the texts as reported, while the label and picture use the clamped
      // count.
      item.bubble = photo ? messageText(msg::NLSCurrentTotalLevel_2559, supply.current.c_str(),
                                        supply.total.c_str())
                          : colour(k);
      item.label = percentText(ratio);
      item.labelX = kInkSlot * s + kPercentLeft;
      item.labelY = offset + kGridRow * g + kPercentTop;
      plan.push_back(std::move(item));
    }
  return plan;
}

}  // namespace

SupplyLayout supplyLayout(int printerType) {
  switch (printerType) {
    case 8:
    case 18:
    case 20:
      return SupplyLayout::kOneToner;
    case 9:
    case 19:
    case 21:
      return SupplyLayout::kFourToners;
    case 13:
    case 14:
    case 15:
      return SupplyLayout::kInks;
    default:
      return SupplyLayout::kNone;
  }
}

// Meaningful for the ink types only; any type but 15 gives 2.
int inkRows(int printerType) { return printerType == kPhotoInks ? 1 : 2; }

int tonerStep(int current) {
  if (current > 9) return 1;
  if (current >= 7) return 2;
  if (current >= 5) return 3;
  if (current >= 2) return 4;
  return 5;
}

int supplyLevel(double ratio) {
  const double level = std::floor(ratio * 10 + 0.5);
  // Clamped while still a double, so a huge ratio never reaches the conversion to int. A ratio of
  // 0.04 rounds to 0 and is raised to 1.
  return static_cast<int>(std::clamp(level, 1.0, 10.0));
}

std::string percentText(double ratio) {
  char text[32];
  // The decimal sign follows the process's numeric locale.
  std::snprintf(text, sizeof text, "%3.1f%%", ratio * 100);
  return text;
}

std::vector<SupplyItem> planSupplies(int printerType,
                                     const std::function<SupplyFields(int)> &fields,
                                     const std::function<std::string(int)> &colour) {
  switch (supplyLayout(printerType)) {
    case SupplyLayout::kOneToner:
      return oneToner(fields(1));
    case SupplyLayout::kFourToners:
      return fourToners(fields);
    case SupplyLayout::kInks:
      return inks(printerType, fields, colour);
    case SupplyLayout::kNone:
      break;
  }
  return {};
}
