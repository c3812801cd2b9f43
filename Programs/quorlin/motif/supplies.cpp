#include "Programs/quorlin/motif/supplies.h"

#include <cstdlib>

#include "Programs/quorlin/motif/supply_plan.h"
#include "datamodel/printer.h"
#include "datamodel/status.h"

namespace {

constexpr const char *kNotAvailable = "Not Available";

// How many supply entries a type's reports fill: one toner, four toners, or
// up to seven inks; 0 for the types without supply reports.
int suppliesOf(int type) {
  switch (supplyLayout(type)) {
    case SupplyLayout::kOneToner:
      return 1;
    case SupplyLayout::kFourToners:
      return 4;
    case SupplyLayout::kInks:
      return 7;
    case SupplyLayout::kNone:
      break;
  }
  return 0;
}

}  // namespace

const char *supplyField(int printerNumber, int slot, SupplyField field) {
  if (printerNumber < 0 || printerNumber >= kSupplyPrinters || slot < 1 || slot > kSupplySlots ||
      field < 0 || field >= kSupplyFields) {
    return kNotAvailable;
  }
  const char *text = TonerStatusArray[printerNumber][slot - 1][field];
  return text[0] ? text : kNotAvailable;
}

int Toner_Status_Avail(PrinterHost *printer) {
  const int supplies = suppliesOf(printer->entry->printer_type);
  if (supplies == 0) return 4;
  for (int slot = 1; slot <= supplies; ++slot) {
    // "Not Available" reads as 0.
    if (std::atoi(supplyField(printer->number, slot, kTotalLevels)) > 0) return 4;
  }
  return 3;
}
