// What the graphic view's supplies card shows of the levels a printer
// reports: which picture of the 20-pixel icon set stands for each supply,
// where it goes, its bubble text and, for inks, the percentage under it.
// No X here; the card draws the plan (supplies.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

// How a printer type's supplies are drawn.
enum class SupplyLayout {
  kNone,        // the type reports no levels
  kOneToner,    // one gauge of five steps
  kFourToners,  // a two-by-two grid of tanks
  kInks,        // up to seven small tanks with percentages
};
SupplyLayout supplyLayout(int printerType);
// The rows of inks a type shows: 2 for types 13 and 14, 1 for type 15.
int inkRows(int printerType);

// One supply entry's fields as the printer reported them ("Not Available"
// for a field it did not).
struct SupplyFields {
  std::string total;  // for types 13 and 14 the maximum dot count
  std::string current;
  std::string capacity;
  std::string pages;
};

// The gauge step (1 full to 5 empty) of a one-toner level: above 9, 7 to 9,
// 5 and 6, 2 to 4, below 2.
int tonerStep(int current);
// The tenths a tank shows of a ratio of 0 to 1, rounded to the nearest and
// kept within 1 to 10.
int supplyLevel(double ratio);
// The ratio as a percentage with one decimal: "75.0%".
std::string percentText(double ratio);

// One supply as drawn.
struct SupplyItem {
  std::string picture;  // base name of its picture
  int x, y;
  std::string bubble;  // "" for none
  std::string label;   // the ink percentage, "" for none
  int labelX, labelY;
};

// The supplies of a printer type in drawing order, from the fields of
// supply k (1 up) and, for types 13 and 14, its colour text (a bubble of ""
// is none). A supply whose total (or maximum) reads 0 or less ends the plan:
// the supplies before it are drawn, none after.
std::vector<SupplyItem> planSupplies(int printerType,
                                     const std::function<SupplyFields(int)> &fields,
                                     const std::function<std::string(int)> &colour);
