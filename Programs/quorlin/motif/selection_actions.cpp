// What OK of a selection dialog does with the chosen printers: the core's
// printer operations, or the single-printer action once per printer, so that
// removals, resets and lock changes still ask once for each.
#include <cstdio>
#include <string>
#include <vector>

#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/motif/printer_actions.h"
#include "Programs/quorlin/motif/printer_selection.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/host.h"
#include "datamodel/printer.h"
#include "datamodel/printer_view.h"
#include "datamodel/privilege.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "protocol/qn_requests.h"

namespace {

void eachPrinter(int action, const std::vector<int> &chosen) {
  for (int number : chosen) workWithAPrinter(action, number);
}

// The selection record the core's view operations take: a count, then the
// printer numbers.
std::vector<int> countedRecord(const std::vector<int> &chosen) {
  std::vector<int> record{static_cast<int>(chosen.size())};
  record.insert(record.end(), chosen.begin(), chosen.end());
  return record;
}

// A printer chosen in the dialog that is still known; a line on standard
// output for one that went meanwhile.
PrinterHost *stillKnown(int number) {
  PrinterHost *printer = findPrinter(number, clientAllPrinters());
  if (!printer || !printer->entry)
    std::printf("The printer #%d is no longer in the list.\n", number);
  return printer && printer->entry ? printer : nullptr;
}

}  // namespace

void addPrintersFromList() {
  if (!newHostText.empty() && !newReadCommunity.empty() && !newWriteCommunity.empty()) {
    if (addPrinter(newHostText.c_str(), newReadCommunity.c_str(), newWriteCommunity.c_str(), "")) {
      std::string host = newHostText;
      const char port = getPortFromHostString(host.data());
      NLSCreateErrorNode(msg::GENCantAddSecondTime_230, NLSInformationType, "CAST", nullptr,
                         host.c_str(), port);
    }
  }
  newHostText.clear();
  newReadCommunity.clear();
  newWriteCommunity.clear();
}

void removePrintersFromList(const std::vector<int> &chosen) {
  if (CanRemove) eachPrinter(kActionRemove, chosen);
}

void changePrintersFromList(const std::vector<int> &chosen) {
  // The menus grey the entry for a user who may not administer; the
  // request is not sent for one either way.
  if (!newNameText.empty() && isPrivilidged()) {
    for (int number : chosen) {
      PrinterHost *printer = stillKnown(number);
      if (!printer) continue;
      qn_change_printer(&printer->entry->address, newNameText.c_str(),
                        getReadCommunityName(printer), getWriteCommunityName(printer), qnCallback,
                        number);
      changePrinter = 1;
      changePrinterNumber = number;
    }
  }
  newNameText.clear();
}

void changeAdapterCommunity(const std::vector<int> &chosen) {
  if (!changeReadCommunity.empty() && !changeWriteCommunity.empty() && isPrivilidged()) {
    for (int number : chosen) {
      PrinterHost *printer = stillKnown(number);
      if (!printer) continue;
      qn_change_printer(&printer->entry->address, getPrinterName(printer),
                        changeReadCommunity.c_str(), changeWriteCommunity.c_str(), qnCallback,
                        number);
    }
  }
  changeReadCommunity.clear();
  changeWriteCommunity.clear();
}

void refreshPrintersFromList(const std::vector<int> &chosen) {
  // The batch is the status rows' own copy: a new choice in the dialog
  // meanwhile leaves it as it is.
  refreshPrinterList = chosen;
  refreshListFlag = 1;
  refreshNumber = keepRefreshNumber = static_cast<int>(chosen.size()) + 1;
  eachPrinter(kActionRefresh, chosen);
}

void statusPrinterFromList(const std::vector<int> &chosen) {
  eachPrinter(kActionExtendedStatus, chosen);
}

void graphicPrinterFromList(const std::vector<int> &chosen) {
  eachPrinter(kActionPrinterGraphic, chosen);
}

void oppanelPrinterFromList(const std::vector<int> &chosen) {
  eachPrinter(kActionOperatorPanel, chosen);
}

void resetThesePrinters(const std::vector<int> &chosen) {
  eachPrinter(kActionResetPrinter, chosen);
}

void resetTheseAdapters(const std::vector<int> &chosen) {
  eachPrinter(kActionResetPrintServer, chosen);
}

void lockThesePanels(const std::vector<int> &chosen) { eachPrinter(kActionLockPanel, chosen); }

void unlockThesePanels(const std::vector<int> &chosen) { eachPrinter(kActionUnlockPanel, chosen); }

void viewPrintersFromList(const std::vector<int> &chosen) {
  std::vector<int> record = countedRecord(chosen);
  viewThesePrinters(record.data(), qnCallback);
}

void savePrintersFromList(const std::vector<int> &chosen) {
  std::vector<int> record = countedRecord(chosen);
  // Without a management server (print-only mode) the file names none.
  HostEntry *server = getLocalServer(nullptr, nullptr);
  char empty[] = "";
  char *name = server && server->h_name ? server->h_name : empty;
  savePrinterView(record.data(), newNameText.c_str(), &name);
}
