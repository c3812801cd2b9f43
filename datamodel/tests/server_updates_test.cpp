// Against the simulated management server: a printer's status registration
// (what is asked, the record's state around it, and the status updates the
// server then sends, applied as the client applies them), and panel
// contents stored as the server sent them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "datamodel/gengui_panel.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "datamodel/tests/definition_tree.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"
#include "tests/support/sim_quorlind.h"

namespace {

using testsupport::SimQuorlind;

// The callback is given no pointer to the printer, so SetUp leaves it here and resets the counter.
PrinterHost *updated = nullptr;
int updates = 0;

// What the client's callback does with a status record.
void applyUpdate(ResponseRecord *record, int) {
  // Counts every call, including a null record and the plain answer to a request. A test that
  // expects one answer and one update therefore waits for 2.
  ++updates;
  if (record && record->kind == QN_STATUS_CODE) addStatusList(updated, &record->status);
  if (record && record->kind == QN_OP_PANEL)
    CopyPrinterOpPanel(findPanel(updated), &record->panel, updated);
}

std::string testName() {
  const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

class ServerUpdates : public ::testing::Test {
 protected:
  // Not part of SetUp, because each test brings its own scenario. It has to run before the first
  // request, since it connects the engine.
  void start(const std::string &scenario) {
    const std::string address = SimQuorlind::loopback_for(testName());
    sim_ = std::make_unique<SimQuorlind>(tree_.pixmap(""), address, scenario);
    qn_clear_tables();
    sim_->connectEngine();
  }
  // The definitions are loaded first, then the printer and its status record are made. Type 8
  // decides which definitions the keys are looked up in. status_ is borrowed from the printer and
  // must not be used after freePhnp.
  void SetUp() override {
    initStatusArray();
    printer_ = createPrinterHost();
    printer_->number = 12;
    printer_->entry->printer_type = 8;
    printer_->entry->address = {1, inet_addr("10.0.0.5"), '1'};
    createPrinterStatus(printer_);
    status_ = findStatus(printer_);
    updated = printer_;
    updates = 0;
  }
  // The printer goes before the status definitions, because its status lists refer to them.
  void TearDown() override {
    qn_clear_tables();
    if (qn_cli_sd >= 0) close(qn_cli_sd);
    qn_cli_sd = -1;
    freePhnp(printer_);
    forgetStatusArray();
  }
  // The counter runs on between calls: n is the total since SetUp, so waiting for 2 and then for 3
  // means one more update. After 100 turns it gives up.
  bool awaitUpdates(int n) {
    for (int step = 0; step < 100 && updates < n; ++step) qn_select(-1, 0, 100000);
    return updates >= n;
  }
  std::vector<std::string> commandsReceived() const {
    std::vector<std::string> out;
    for (const auto &event : sim_->commands())
      out.push_back(event.fields.at("cmd") + "/" + event.fields.at("sub"));
    return out;
  }

  testsupport::DefinitionTree tree_;
  std::unique_ptr<SimQuorlind> sim_;
  PrinterHost *printer_ = nullptr;
  PrinterStatus *status_ = nullptr;
};

TEST_F(ServerUpdates, RegisteredOnceAndRetrievingUntilTheFirstStatus) {
  // The 3/5 request sets off two unsolicited updates: first an informational status (type 3) with
  // one block, then a type 1 status with code 1.
  start(
      R"({"updates": {"3/5": [)"
      R"({"reply": "3/4", "unsolicited": true, "fields": [["status", {"type": 3, "state": 0,)"
      R"( "blocks": [[8, 1, 2, 4, 0, 0]]}]]},)"
      R"({"reply": "3/4", "unsolicited": true, "fields": [["status", {"type": 1, "state": 0, "code": 1}]]}]}})");
  // Given a value beforehand so that the check for null below proves that registering clears it.
  status_->highest = reinterpret_cast<StatusNode *>(findStatusNode("R0", 8)->record);
  registerStatus(printer_, applyUpdate);
  registerStatus(printer_, applyUpdate);  // once registered, not again
  EXPECT_EQ(status_->registered, 1);
  EXPECT_EQ(status_->retrieving, 1);
  EXPECT_EQ(status_->highest, nullptr);
  EXPECT_STREQ(getTopDescription(status_), "Retrieving...");

  // The answer to the registration itself, then the two updates.
  ASSERT_TRUE(awaitUpdates(2));
  // The type 3 status already sets the highest status, yet the top description stays at
  // "Retrieving..." because retrieving is still 1. It takes the type 1 status that follows to end
  // it.
  EXPECT_STREQ(getTopDescription(status_), "Retrieving...");  // an informational status only
  EXPECT_STREQ(status_->highest->shortText, "Energy saver");
  ASSERT_TRUE(awaitUpdates(3));
  EXPECT_STREQ(getTopDescription(status_), "Paper jam in duplexer");
  EXPECT_EQ(status_->retrieving, 0);
  EXPECT_EQ(status_->down, 0);
  // One 3/5 for two calls: the registered flag held back the second request.
  EXPECT_EQ(commandsReceived(), (std::vector<std::string>{"3/5"}));
}

TEST_F(ServerUpdates, Unregistered) {
  start("{}");
  unRegisterStatus(printer_, applyUpdate);  // not registered: nothing asked
  registerStatus(printer_, applyUpdate);
  ASSERT_TRUE(awaitUpdates(1));
  // Any value other than 0 will do; it shows that unregistering resets the field.
  status_->retrieving = 3;
  unRegisterStatus(printer_, applyUpdate);
  // Both fields are reset when the request is made, before its answer is awaited.
  EXPECT_EQ(status_->registered, 0);
  EXPECT_EQ(status_->retrieving, 0);
  ASSERT_TRUE(awaitUpdates(2));
  // A single 3/6 also proves that the first call, made while nothing was registered, sent nothing.
  EXPECT_EQ(commandsReceived(), (std::vector<std::string>{"3/5", "3/6"}));
}

TEST_F(ServerUpdates, APrinterWithoutStatusRecordAsksNothing) {
  start("{}");
  // Made without createPrinterStatus, so there is no record to mark as registered.
  PrinterHost *bare = createPrinterHost();
  registerStatus(bare, applyUpdate);
  unRegisterStatus(bare, applyUpdate);
  registerStatus(nullptr, applyUpdate);
  freePhnp(bare);
  // Gives the engine a chance to send whatever might be queued; without these turns the empty
  // command list would prove little.
  for (int step = 0; step < 3; ++step) qn_select(-1, 0, 100000);
  EXPECT_TRUE(commandsReceived().empty());
}

TEST_F(ServerUpdates, PanelContentsAsTheServerSentThem) {
  // The answers to 2/1 are used up in order, one per request: first a screen as one string (format
  // 0), then a screen as separate lines (format 100).
  start(R"({"answers": {"2/1": [)"
        R"({"reply": "2/7", "fields": [["panel", {"format": 0, "rows": 2, "columns": 16,)"
        R"( "screen": "READY\u0082", "attributes": "0102"}]]},)"
        R"({"reply": "2/7", "fields": [["panel", {"format": 100, "rows": 2, "columns": 16,)"
        R"( "lines": ["Ready", "Tray 2"], "lock_state": 4, "leds": [[0, 1], [1, 1]]}]]}]}})");
  NodePtr *node = CreatePrinterOpPanel(8);
  // The panel must be among the printer's parts before a reply arrives, because applyUpdate finds
  // it there with findPanel.
  pushNodeArray(printer_->parts, node);
  auto *panel = static_cast<PrinterOpPanel *>(node->record);

  qn_get_panel(&printer_->entry->address, applyUpdate, 12);
  ASSERT_TRUE(awaitUpdates(1));
  // The screen is 2 x 16 = 32 characters: the 6 sent, padded with 26 blanks. Character 0x82 is
  // stored converted, as 0xe9.
  EXPECT_EQ(std::string(panel->screen), "READY\xe9" + std::string(26, ' '));
  // Two attribute bytes sent of the 35 the type reads; the rest read as none.
  std::vector<unsigned char> attributes(panel->attributes, panel->attributes + 35);
  // The attributes arrive as hex digits, so "0102" becomes the bytes 1 and 2.
  EXPECT_EQ(attributes, [] {
    std::vector<unsigned char> expected(35, 0);
    expected[0] = 1;
    expected[1] = 2;
    return expected;
  }());

  qn_get_panel(&printer_->entry->address, applyUpdate, 12);
  ASSERT_TRUE(awaitUpdates(2));
  // Each line is padded to the 16 columns by itself: 5 + 11 and 6 + 10. The new contents replace
  // all of the old screen.
  EXPECT_EQ(std::string(panel->screen),
            "Ready" + std::string(11, ' ') + "Tray 2" + std::string(10, ' '));
  EXPECT_EQ(panel->lockState, 4);
  // Two LEDs were sent, so the first byte is 2. The pair [0, 1] is stored as 1 and [1, 1] as 2.
  EXPECT_EQ(std::vector<unsigned char>(panel->attributes, panel->attributes + 4),
            (std::vector<unsigned char>{2, 1, 2, 0}));  // the count, on, blinking
}

}  // namespace
