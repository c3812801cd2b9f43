// A refresh of 3,000 printers chosen at once in the Refresh Printers
// dialog, against a simulated server that knows them all: every printer's
// answer strikes it from the batch, and the batch ends once all have
// answered.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/printer_selection.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/tests/selection_fixture.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"

namespace selection {
namespace {

constexpr int kPrinters = 3000;
constexpr int kWaitMilliseconds = 240000;

std::string hostOf(int i) { return "r" + std::to_string(10000 + i) + ".lab"; }

std::string addressOf(int i) {
  return "10.30." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
}

// The server's list: every printer with a status to send.
std::string scenario() {
  std::string printers;
  for (int i = 0; i < kPrinters; ++i) {
    if (i) printers += ",";
    printers += R"({"address": [1, ")" + addressOf(i) + R"(", "1"], "name": ")" + hostOf(i) +
                R"(", "statuses": [{"type": 1, "state": 0, "code": 0}]})";
  }
  return R"({"printers": [)" + printers + "]}";
}

class RefreshBatch : public SelectionTest {};

TEST_F(RefreshBatch, ThreeThousandPrintersRefreshedAtOnceEndTheBatch) {
  startServer(scenario());
  std::vector<PrinterStatus *> statuses;
  for (int i = 0; i < kPrinters; ++i) {
    PrinterHost *printer = addHostPrinter(hostOf(i).c_str(), hostOf(i).c_str(), '1', 8, 0);
    ASSERT_TRUE(inet_pton(AF_INET, addressOf(i).c_str(), &printer->entry->address.ip));
    NodePtr *status = createPrinterStatus(printer);
    ASSERT_NE(status, nullptr);
    statuses.push_back(static_cast<PrinterStatus *>(status->record));
  }
  // The first pass ends with no status in: no row is made, and later
  // statuses redraw rows that do not exist.
  xPrinterStatusLines(clientViewedPrinters());
  ASSERT_EQ(CanRemove, 1);
  FLAG = 1;

  // Registered as at start-up; what that brings in is not the refresh's.
  for (int i = 0; i <= clientAllPrinters()->last; ++i) {
    registerStatus(static_cast<PrinterHost *>(clientAllPrinters()->items[i]->record), qnCallback);
    warmUpQuorlin(10);
  }
  auto allAnswered = [&] {
    for (PrinterStatus *status : statuses)
      if (status->retrieving) return false;
    return true;
  };
  ASSERT_TRUE(pumpUntil(allAnswered, kWaitMilliseconds));
  for (PrinterStatus *status : statuses) status->changed = 0;

  Widget dialog = choose(kSelectRefreshPrinters);
  ASSERT_NE(dialog, nullptr);
  std::vector<int> all(kPrinters);
  for (int i = 0; i < kPrinters; ++i) all[i] = i + 1;
  select(dialog, all);
  ASSERT_EQ(selectionOf(kSelectRefreshPrinters).chosen.size(), size_t{kPrinters});
  pressOk(dialog);
  ASSERT_TRUE(pumpUntil([] { return keepRefreshNumber == 0; }, kWaitMilliseconds))
      << refreshNumber - 1 << " printers not struck";
  EXPECT_EQ(refreshListFlag, 0);
  EXPECT_EQ(refreshNumber, 1);
  EXPECT_TRUE(refreshPrinterList.empty());
  int refreshes = 0;
  for (const std::string &command : commands()) refreshes += command == "1/10";
  EXPECT_EQ(refreshes, kPrinters);
  FLAG = 0;
}

}  // namespace
}  // namespace selection
