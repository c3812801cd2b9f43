// The rows' nodes by printer number, and the refresh and rename state that
// the selection dialogs share with the rows.
#include <unordered_map>

#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/status_rows_internal.h"
#include "datamodel/printer.h"

std::vector<int> refreshPrinterList;
int refreshListFlag = 0;
int refreshNumber = 0;
int keepRefreshNumber = 0;
int changePrinter = 0;
int changePrinterNumber = 0;

namespace {

std::unordered_map<int, StatusLineNode> &nodes() {
  static std::unordered_map<int, StatusLineNode> byNumber;
  return byNumber;
}

}  // namespace

void appendNode(PrinterHost *printer, Widget icon, Widget bidi, Widget status) {
  nodes()[printer->number] = {printer, printer->number, icon, bidi, status, nullptr};
}

void removeNode(PrinterHost *printer) {
  nodes().erase(printer->number);
  statusrows::forgetSelected(printer->number);
}

// The map leaves its elements in place as it grows, so the pointer holds until removeNode or
// forgetNodes erases the entry.
StatusLineNode *findStatusLineNode(int number) {
  auto found = nodes().find(number);
  return found == nodes().end() ? nullptr : &found->second;
}

// For printers 5 and 8 both counters start at 3. Striking 5 zeroes its slot and leaves
// refreshNumber at 2; striking 8 brings it to 1, which ends the batch and empties the list. The
// return right after that keeps the loop from walking on over the cleared vector.
int printerIsRefresh(int number) {
  if (keepRefreshNumber <= 1) return 0;
  for (int &slot : refreshPrinterList) {
    if (slot == 0 || slot != number) continue;
    slot = 0;
    if (--refreshNumber <= 1) {
      refreshListFlag = 0;
      keepRefreshNumber = 0;
      refreshPrinterList.clear();
    }
    return 1;
  }
  return 0;
}

namespace statusrows {

void forgetNodes() { nodes().clear(); }

}  // namespace statusrows
