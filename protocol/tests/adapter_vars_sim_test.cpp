// Adapter variable requests against the simulated management server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "protocol/adapter_vars.h"
#include "protocol/qn_engine.h"
#include "protocol/tests/engine_fixture.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace {

using testsupport::SimQuorlind;

// Joins a simulated server to the engine's global socket and server address. A test calls start
// first, fills list, makes its request and then looks at what the server received.
class AdapterVarsSim : public ::testing::Test {
 protected:
  // Returns void because ASSERT_EQ needs it; a failed bind leaves this function but not the test
  // that called it.
  void start(const std::string &scenario) {
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string address =
        SimQuorlind::loopback_for(std::string("AdapterVarsSim.") + info->name());
    sim = std::make_unique<SimQuorlind>(root.dir(), address, scenario);
    qn_clear_tables();
    qn_cli_sd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // The port and address in local are zero, so the system picks a free port on any interface.
    ASSERT_EQ(bind(qn_cli_sd, reinterpret_cast<sockaddr *>(&local), sizeof local), 0);
    qn_serv_addr = sockaddr_in{};
    qn_serv_addr.sin_family = AF_INET;
    qn_serv_addr.sin_port = htons(sim->port());
    inet_pton(AF_INET, address.c_str(), &qn_serv_addr.sin_addr);
  }
  // The globals are put back here because they outlive the fixture; -1 keeps a closed descriptor
  // from being used later. sim is still alive during this body, since members are destroyed after
  // it.
  ~AdapterVarsSim() override {
    free_var_list(&list);
    qn_clear_tables();
    close(qn_cli_sd);
    qn_cli_sd = -1;
  }
  // The data of the one command the server received.
  std::string command_data() const {
    const auto commands = sim->commands();
    EXPECT_EQ(commands.size(), 1u);
    // EXPECT_EQ does not stop the test, so this return keeps commands[0] from being read in an
    // empty list.
    if (commands.empty()) return "";
    EXPECT_EQ(commands[0].number("cmd"), 5);
    EXPECT_EQ(commands[0].number("sub"), 2);
    return commands[0].fields.at("hex");
  }
  // The variable must be in both the table and list, as neither look-up is checked, and its value
  // must already be in text form.
  std::string text(const char *name) const {
    const VarDefinition &definition = var_table[find_var_tag(name)];
    return reinterpret_cast<const char *>(
        find_var_entry(list, definition.group, definition.id)->value);
  }

  // Declared before sim, whose constructor takes its directory, and therefore destroyed after it.
  testsupport::TempRoot root;
  enginetest::FakeClock clock{100000, 200};
  std::unique_ptr<SimQuorlind> sim;
  VarList *list = new_var_list(0);
  const NetAddress print_server{QN_ADDRESS_PORT_CHARACTER, inet_addr("10.1.2.3"), '1'};
};

TEST_F(AdapterVarsSim, AGetSendsTheListAndReadsTheReply) {
  start(
      R"({"answers": {"5/2": {"reply": "5/2", "fields": [["hex", "000607030a0102060301100a0404c0a80101"]]}}})");
  ASSERT_EQ(add_get_var(list, "rev_level", VAR_FORM_DOTTED), 1);
  ASSERT_EQ(add_get_var(list, "net_speed", 0), 1);
  ASSERT_EQ(add_get_var(list, "gateway", 0), 1);
  EXPECT_EQ(qn_get_vars(&print_server, list), 1);
  EXPECT_EQ(command_data(),
            "010a01020331"
            "00"
            "0607"
            "0603"
            "0a04");
  EXPECT_EQ(text("rev_level"), "10.1.2");
  EXPECT_EQ(text("net_speed"), "16");
  EXPECT_EQ(text("gateway"), "192.168.1.1");
}

TEST_F(AdapterVarsSim, ASetSendsTheValues) {
  start(R"({"answers": {"5/2": {"reply": "5/2", "fields": [["byte", 0]]}}})");
  ASSERT_EQ(add_set_var(list, "nickname", "abc"), 1);
  ASSERT_EQ(add_set_var(list, "bootp", "disable"), 1);
  EXPECT_EQ(qn_set_vars(&print_server, list), 1);
  // The count 19 is hexadecimal for 25: three bytes of "abc" and 22 zero bytes, written as 44
  // digits. The last four bytes set variable 0a/05 to the one byte 0, for "disable".
  EXPECT_EQ(command_data(),
            "010a01020331"
            "01"
            "070219"
            "616263" +
                std::string(44, '0') + "0a050100");
}

TEST_F(AdapterVarsSim, AnErrorReplyFailsBothRequests) {
  start(
      R"({"answers": {"5/2": {"reply": "5/2", "error": {"code": 3, "text": "no such adapter"}}}})");
  ASSERT_EQ(add_get_var(list, "UAA", VAR_FORM_TEXT), 1);
  EXPECT_EQ(qn_get_vars(&print_server, list), 0);
  EXPECT_EQ(qn_set_vars(&print_server, list), 0);
}

TEST_F(AdapterVarsSim, NoReplyFailsAfterTheCommandTimeOut) {
  start(R"({"answers": {"5/2": {"none": true}}})");
  ASSERT_EQ(add_get_var(list, "UAA", VAR_FORM_TEXT), 1);
  // The wait is measured on the fixture's fake clock, not on real time.
  const time_t started = clock.now();
  EXPECT_EQ(qn_get_vars(&print_server, list), 0);
  EXPECT_GE(clock.now() - started, QN_COMMAND_TIMEOUT);
}

TEST_F(AdapterVarsSim, AnAddressThatCannotBeEncodedSendsNothing) {
  start("{}");
  const NetAddress unknown{9, 0, 0};
  // The output is captured to keep it out of the test log; its wording is not checked.
  testing::internal::CaptureStdout();
  EXPECT_EQ(qn_get_vars(&unknown, list), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(sim->commands().empty());
}

}  // namespace
