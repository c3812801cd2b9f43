// The printer requests and the outstanding count, and the panel
// unregistration of a printer that leaves the view, against the simulated
// management server on a loopback address of this test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "datamodel/hooks.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace {

using testsupport::SimQuorlind;

// Outlives the fixture, so SetUp clears it. A reply left from an earlier test would satisfy
// awaitReplies too early.
std::vector<std::pair<int, int>> replies;  // (kind, user)

// A null record is stored as kind 0. The gotEntry() call is what brings getEntrysLeft() back down;
// without it the outstanding count would stay up after the reply.
void recordReply(ResponseRecord *record, int user) {
  replies.push_back({record ? record->kind : 0, user});
  gotEntry();
}

std::string testName() {
  const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

class ServerRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string address = SimQuorlind::loopback_for(testName());
    const std::string scenario =
        R"({"printers": [{"address": [1, "10.0.0.5", "1"], "name": "lab", "description": "Laser",)"
        R"( "read_community": "public", "write_community": "private", "printer_type": 7,)"
        R"( "adapter_type": 3, "features": 32, "general": null}]})";
    sim_ = std::make_unique<SimQuorlind>(root_.dir(), address, scenario);
    qn_clear_tables();
    sim_->connectEngine();
    // The outstanding count is process-wide like the replies, so it is counted down to 0 here; the
    // tests compare it with exact numbers.
    replies.clear();
    while (getEntrysLeft() > 0) gotEntry();
  }
  // The descriptor is global. Setting it to -1 keeps a closed number, which the system may hand
  // out again, from being taken for a connection.
  void TearDown() override {
    qn_clear_tables();
    close(qn_cli_sd);
    qn_cli_sd = -1;
    freePhnp(printer_);
  }
  // Runs the engine until n replies are in (bounded).
  bool awaitReplies(size_t n) {
    // Stops after 100 turns, so a reply that does not come fails the test instead of looping on.
    for (int step = 0; step < 100 && replies.size() < n; ++step) qn_select(-1, 0, 100000);
    return replies.size() >= n;
  }
  std::vector<std::string> commandsReceived() const {
    std::vector<std::string> out;
    for (const auto &event : sim_->commands())
      out.push_back(event.fields.at("cmd") + "/" + event.fields.at("sub"));
    return out;
  }
  // Call it once per test: TearDown frees the one printer held in printer_. The number comes back
  // as the user value of each reply.
  void makePrinter(const char *ip, int number) {
    printer_ = createPrinterHost();
    printer_->number = number;
    printer_->entry->address = {1, inet_addr(ip), '1'};
    printer_->entry->nickname = dupstr("lab");
  }

  testsupport::TempRoot root_;
  std::unique_ptr<SimQuorlind> sim_;
  PrinterHost *printer_ = nullptr;
};

TEST_F(ServerRequests, AddAndGetCountOnceWhilePending) {
  makePrinter("10.0.0.5", 17);
  addPrinterToServer(printer_, recordReply);
  EXPECT_EQ(printer_->pendingRequest, REQUEST_ADD);
  EXPECT_EQ(getEntrysLeft(), 1);
  getPrinterFromServer(printer_, recordReply);  // a request was pending already
  // The later request replaces the recorded kind, but the count stays at 1: it counts printers
  // that are waiting, not requests. Both requests are still sent, and both are answered.
  EXPECT_EQ(printer_->pendingRequest, REQUEST_ENTRY);
  EXPECT_EQ(getEntrysLeft(), 1);
  ASSERT_TRUE(awaitReplies(2));
  EXPECT_EQ(replies[0], (std::pair<int, int>{QN_PRINTER_ENTRY, 17}));
  EXPECT_EQ(replies[1], (std::pair<int, int>{QN_PRINTER_ENTRY, 17}));
  // Two replies mean two gotEntry() calls against a count of 1, so the second must not take it
  // below 0.
  EXPECT_EQ(getEntrysLeft(), 0);
  EXPECT_EQ(commandsReceived(), (std::vector<std::string>{"1/3", "1/2"}));
}

TEST_F(ServerRequests, UnknownPrinterIsAnswered) {
  makePrinter("10.0.0.77", 3);
  getPrinterFromServer(printer_, recordReply);
  EXPECT_EQ(getEntrysLeft(), 1);
  ASSERT_TRUE(awaitReplies(1));
  // A failure also comes through the callback with the printer's number, so the caller can still
  // count it off.
  EXPECT_EQ(replies[0], (std::pair<int, int>{QN_ERROR, 3}));
}

TEST_F(ServerRequests, RequestThatCannotBeEncodedCountsForNothing) {
  makePrinter("10.0.0.5", 4);
  // No address of kind 9 can be encoded, so nothing is sent and no reply will come. Had the
  // request been counted, the count would stay at 1 for good.
  printer_->entry->address.kind = 9;
  ::testing::internal::CaptureStdout();
  getPrinterFromServer(printer_, recordReply);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(printer_->pendingRequest, REQUEST_NONE);
  EXPECT_EQ(getEntrysLeft(), 0);
}

// At namespace scope because the hooks that return them are lambdas without captures.
NodeArray *all = nullptr;
NodeArray *viewed = nullptr;

TEST_F(ServerRequests, LeavingTheViewEndsThePanelUpdates) {
  makePrinter("10.0.0.5", 8);
  auto *panel = static_cast<PrinterOpPanel *>(Malloc(sizeof(PrinterOpPanel)));
  // The printer is in the list of all printers with a registered panel, but not among the viewed
  // ones. That combination is what has to trigger the unregistration.
  panel->registered = 1;
  pushNodeArray(printer_->parts, create_node_ptr(NODE_PANEL, panel, "PANEL"));
  all = createNodeArray(0);
  viewed = createNodeArray(0);
  NodePtr node{nullptr, NODE_PRINTER, printer_};
  pushNodeArray(all, &node);
  ProgramHooks hooks = {};
  hooks.getAllPrinters = [] { return all; };
  hooks.getCurrentlyViewedPrinters = [] { return viewed; };
  setProgramHooks(hooks);
  CanRemove = 1;
  int none[] = {0};
  viewThesePrinters(none, recordReply);
  CanRemove = 0;
  // Hooks are reset before the arrays are freed below, otherwise they would hand out freed arrays.
  setProgramHooks({});
  // Cleared as soon as the request is made; the server's answer is awaited afterwards.
  EXPECT_EQ(panel->registered, 0);
  ASSERT_TRUE(awaitReplies(1));
  EXPECT_EQ(replies[0].second, 8);
  EXPECT_EQ(commandsReceived(), (std::vector<std::string>{"2/5"}));
  freeNodeArray(all);
  freeNodeArray(viewed);
}

}  // namespace
