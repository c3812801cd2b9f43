// The supply levels the graphic view reads: the fields of the status
// decoding's table, read within its bounds, and whether a printer reports
// any levels at all.
#pragma once

struct PrinterHost;

enum SupplyField : int {
  kTotalLevels = 0,
  kCurrentLevel = 1,
  kTonerCapacity = 2,
  kPagesPrinted = 3
};

// The text of a field of supply slot (1 to 10) of the printer number; "Not
// Available" for a number, slot or field outside the table.
const char *supplyField(int printerNumber, int slot, SupplyField field);

// 4 when the printer reports supply levels (its type's supply entries hold a
// total above 0; any type without supplies of its own counts as reporting),
// else 3.
int Toner_Status_Avail(PrinterHost *printer);
