// chztkprt in its Motif window on a private X server, walked from outside as
// a person does, against the simulated management server: the print server
// picked in the list or named with "-h", its settings forms made from the
// server's tag-variable replies (a second area behind a row of the first),
// values changed and applied. The server's log shows what reached it: the
// changed settings alone, a reset only after a setting that needs one and
// the yes of its question, nothing after a Cancel or a no. The forms are in
// the screenshots (build/check/screenshots), for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/tests/window_walk.h"
#include "tests/support/in_child.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_server.h"
#include "tests/support/x_widgets.h"

namespace {

namespace fs = std::filesystem;
using testsupport::SimQuorlind;
using Argv = std::vector<std::string>;

// Two print servers; in their settings area 0 a contact name that is set as
// it stands, a job time-out that takes effect only after a reset, and the
// row of the network settings, area 1, with a gateway time-out.
constexpr const char *kScenario = R"({"printers": [
  {"address": [1, "10.7.0.1", "1"], "name": "h1", "description": "Laser", "adapter_type": 1,
   "features": 128},
  {"address": [1, "10.7.0.2", "1"], "name": "h2", "description": "Laser", "adapter_type": 1,
   "features": 128}],
  "tags": [["adpt_contact_name", 3, 2, "Contact name", [0, 10], 5, 0],
           ["adpt_job_timeout", 6, 3, "Job time-out", [0, 600], 5, 0],
           ["adpt_network", 1, 1, "Network", 1, 5, 0],
           ["adpt_gw_timeout", 6, 2, "Gateway time-out", [0, 100], 5, 1]],
  "tag_values": {"5/240": [[0, "nobody"], [1, 30], [2, 0]], "5/240/1": [[3, 10]]}})";

// The print-server requests as the server's log shows them: the
// subcommand, then the data as hex, which begins with the print server's
// address.
constexpr int kPrintServerCommand = 5;
const std::string kH1 = "010a07000131";
const std::string kH2 = "010a07000231";
// The get of a settings area: the area, 0 or 1, without an array index.
const std::string kGet = "240 ";
const std::string kArea0 = "0000";
const std::string kArea1 = "0100";
// The set of an area: the count of settings, then each its tag and value:
// tag 0, the text "lobby" (its length, its characters, a NUL), tag 1, the
// number 60, tag 3, the number 20.
const std::string kSet = "241 ";
const std::string kOne = "0001";
const std::string kContactLobby = "0000056c6f62627900";
const std::string kTimeOut60 = "0001003c";
const std::string kGatewayTimeOut20 = "00030014";
// The reset.
const std::string kReset = "1 ";

class ChztkprtWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    walk::installWindowTree(
        root_, {FORM_TREE, CATALOGUE, DEVICE_DATABASE, PRINTER_DESCRIPTIONS, PIXMAP_DIR});
    root_.write("/usr/quorlin/etc/qn_server_hostname", "qn_server_host=" + address_ + "\n");
    root_.write("/hosts", "10.7.0.1 h1\n10.7.0.2 h2\n");
  }

  // Starts chztkprt's window with "-D" and the arguments.
  void start(const Argv &args) {
    const std::string tool = root_.path("/usr/quorlin/bin/chztkprt");
    fs::create_symlink(QUORLIN, tool);
    Argv argv = {tool, "-D"};
    argv.insert(argv.end(), args.begin(), args.end());
    const Argv environment = {"QUORLIN_TEST_ROOT=" + root_.dir(),
                              "QUORLIN_TEST_HOSTS=" + root_.path("/hosts"),
                              "QUORLIN_TEST_QN_PORT=" + std::to_string(server_.port()),
                              "LANG=C",
                              "ASAN_OPTIONS=detect_leaks=0",
                              x_.display_env()};
    child_ = std::make_unique<testsupport::Child>(
        [&]() -> int { testsupport::exec_child(argv, environment); });
    ASSERT_NO_FATAL_FAILURE(walk_.waitForMainWindow());
  }

  // The settings form's fields, the contact name above the job time-out,
  // each with the server's value.
  std::vector<walk::Shown> waitForSettings() { return walk_.waitForForm("XmText", 2); }

  // The print-server requests the server received, in order.
  std::vector<std::string> requests() const {
    std::vector<std::string> found;
    for (const auto &event : server_.commands())
      if (event.number("cmd") == kPrintServerCommand)
        found.push_back(event.fields.at("sub") + " " + event.fields.at("hex"));
    return found;
  }

  bool waitForRequests(size_t count) const {
    return testsupport::wait_until([&] { return requests().size() >= count; }, walk::kFormLimit,
                                   std::chrono::milliseconds(50));
  }

  // Exit from the File menu; the tool ends with 0, and nothing it could
  // still send is missed after.
  void exitTheTool() {
    walk_.fileMenu("x");
    const testsupport::ChildResult ended = child_->finish(60000);
    EXPECT_EQ(ended.status, 0) << ended.err;
  }

  void shot(const std::string &name) {
    testsupport::screenshot(x_.display(), "chztkprt_walk_" + name);
  }

  testsupport::TempRoot root_;
  std::string address_ = SimQuorlind::loopback_for("chztkprt_walk_test");
  SimQuorlind server_{root_.dir(), address_, kScenario};
  testsupport::XServer x_;
  walk::WindowWalk walk_{x_.display()};
  std::unique_ptr<testsupport::Child> child_;
};

TEST_F(ChztkprtWalk, APrintServerPickedInTheListHasTheChangedContactNameSetAlone) {
  ASSERT_NO_FATAL_FAILURE(start({}));
  auto servers = walk_.waitForList(2);
  ASSERT_EQ(servers.size(), 2u);
  shot("print_server_list");
  ASSERT_TRUE(testsupport::click(x_.display(), servers[1].window));
  auto fields = waitForSettings();
  ASSERT_EQ(fields.size(), 2u);
  shot("settings_form");
  ASSERT_NO_FATAL_FAILURE(walk_.typeInto(fields[0].window, "lobby"));
  ASSERT_NO_FATAL_FAILURE(walk_.press("SetEntries"));
  ASSERT_TRUE(waitForRequests(2));
  // Once set, the form closes for the list again.
  EXPECT_EQ(walk_.waitForList(2).size(), 2u);
  shot("settings_applied");
  exitTheTool();
  // The second print server's settings asked, then its contact name set
  // alone, and no reset.
  const std::vector<std::string> expected = {kGet + kH2 + kArea0,
                                             kSet + kH2 + kArea0 + kOne + kContactLobby};
  EXPECT_EQ(requests(), expected);
}

TEST_F(ChztkprtWalk, ASettingOfAnotherAreaIsSetInThatArea) {
  ASSERT_NO_FATAL_FAILURE(start({"-h", "h1"}));
  ASSERT_EQ(waitForSettings().size(), 2u);
  // The network settings' row, "...", opens their area.
  const auto more = walk_.inForm(walk_.tree(), "XmPushButton");
  ASSERT_EQ(more.size(), 1u);
  ASSERT_TRUE(testsupport::click(x_.display(), more[0].window));
  const auto field = walk_.waitForForm("XmText", 1);
  ASSERT_EQ(field.size(), 1u);
  shot("network_settings");
  ASSERT_NO_FATAL_FAILURE(walk_.typeInto(field[0].window, "20"));
  ASSERT_NO_FATAL_FAILURE(walk_.press("SetEntries"));
  ASSERT_TRUE(waitForRequests(3));
  // Once set, the first area again.
  EXPECT_EQ(waitForSettings().size(), 2u);
  exitTheTool();
  const std::vector<std::string> expected = {kGet + kH1 + kArea0, kGet + kH1 + kArea1,
                                             kSet + kH1 + kArea1 + kOne + kGatewayTimeOut20};
  EXPECT_EQ(requests(), expected);
}

TEST_F(ChztkprtWalk, NothingChangedOrCancelledSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(start({"-h", "h1"}));
  auto fields = waitForSettings();
  ASSERT_EQ(fields.size(), 2u);
  // Apply before any change: the form stays.
  ASSERT_NO_FATAL_FAILURE(walk_.press("SetEntries"));
  fields = waitForSettings();
  ASSERT_EQ(fields.size(), 2u);
  shot("nothing_changed");
  ASSERT_NO_FATAL_FAILURE(walk_.typeInto(fields[0].window, "lobby"));
  ASSERT_NO_FATAL_FAILURE(walk_.press("Cancel"));
  // The form is left for the list of print servers.
  EXPECT_EQ(walk_.waitForList(2).size(), 2u);
  shot("settings_cancelled");
  exitTheTool();
  // The print server named on the command line: its settings asked, and
  // nothing more.
  EXPECT_EQ(requests(), std::vector<std::string>{kGet + kH1 + kArea0});
}

// A setting that takes effect after a reset asks first; nothing goes before
// the answer, and only a yes sends the changed settings and then the reset.
struct ResetAnswer {
  const char *label;
  bool contactToo;  // the contact name changed beside the job time-out
  // Pressed in the question dialog: Return for its default button, OK;
  // Escape for its Cancel.
  const char *key;
  bool sent;
  friend void PrintTo(const ResetAnswer &answer, std::ostream *out) { *out << answer.label; }
};

class ChztkprtResetQuestion : public ChztkprtWalk,
                              public ::testing::WithParamInterface<ResetAnswer> {};

TEST_P(ChztkprtResetQuestion, ASettingThatNeedsAResetGoesWithTheResetOnlyAfterAYes) {
  const ResetAnswer &answer = GetParam();
  ASSERT_NO_FATAL_FAILURE(start({"-h", "h1"}));
  auto fields = waitForSettings();
  ASSERT_EQ(fields.size(), 2u);
  if (answer.contactToo) ASSERT_NO_FATAL_FAILURE(walk_.typeInto(fields[0].window, "lobby"));
  ASSERT_NO_FATAL_FAILURE(walk_.typeInto(fields[1].window, "60"));
  ASSERT_NO_FATAL_FAILURE(walk_.press("SetEntries"));
  unsigned long question = 0;
  ASSERT_NO_FATAL_FAILURE(walk_.waitForShell("Question_popup", question));
  shot(std::string("reset_question_") + answer.label);
  const std::string get = kGet + kH1 + kArea0;
  EXPECT_EQ(requests(), std::vector<std::string>{get});
  ASSERT_TRUE(testsupport::click(x_.display(), question));
  testsupport::keys(x_.display(), {answer.key});
  if (answer.sent) {
    ASSERT_TRUE(waitForRequests(3));
    // Applied, the form closes for the list of print servers.
    EXPECT_EQ(walk_.waitForList(2).size(), 2u);
  } else {
    EXPECT_TRUE(testsupport::wait_until(
        [&] { return !testsupport::viewable(x_.display(), question); }, walk::kFormLimit));
    // The form stays, with the change, for another Apply or a Cancel.
    EXPECT_EQ(waitForSettings().size(), 2u);
  }
  shot(std::string("reset_answered_") + answer.label);
  exitTheTool();
  // The changed settings alone, in the form's order, then the reset; or
  // nothing after the get.
  const std::string changed =
      answer.contactToo ? "0002" + kContactLobby + kTimeOut60 : kOne + kTimeOut60;
  const std::vector<std::string> applied = {get, kSet + kH1 + kArea0 + changed, kReset + kH1};
  EXPECT_EQ(requests(), answer.sent ? applied : std::vector<std::string>{get});
}

INSTANTIATE_TEST_SUITE_P(Answers, ChztkprtResetQuestion,
                         ::testing::Values(ResetAnswer{"yes", false, "Return", true},
                                           ResetAnswer{"no", false, "Escape", false},
                                           ResetAnswer{"yes_with_the_contact", true, "Return",
                                                       true}),
                         [](const auto &info) { return std::string(info.param.label); });

}  // namespace
