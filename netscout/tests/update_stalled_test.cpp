// UPDATE mode in the process, on the protocol's fake clock: an add reply that
// begins and then stalls for good ends with the time-out line, and the run
// goes on to its end instead of waiting for ever.
#include <unistd.h>

#include <gtest/gtest.h>

#include "netscout/found_printers.h"
#include "netscout/update.h"
#include "protocol/qn_clock.h"
#include "protocol/qn_engine.h"
#include "tests/support/fake_qn_clock.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/stalled_replies.h"
#include "tests/support/temp_root.h"

namespace netscout {
namespace {

using testsupport::SimQuorlind;

TEST(UpdateStalled, AStalledAddReplyTimesOutAndTheRunEnds) {
  for (const testsupport::StalledReplyCase &road : testsupport::kStalledReplies) {
    SCOPED_TRACE(road.name);
    testsupport::TempRoot root;
    // A one-packet registration reply before the add reply; an unregistration
    // the server does not answer, which the run does not wait for past its
    // own time-out either.
    std::string scenario = testsupport::stalled_reply_scenario(
        road.road, "1/3", "000102030405060708090a0b0c0d0e0f1011121314151617", 1,
        R"("6/1": {"reply": "6/3", "fields": [["string_nul", "v"]]}, "6/2": {"none": true})");
    SimQuorlind sim(root.dir(), SimQuorlind::loopback_for("UpdateStalled"), scenario);
    qn_set_server_port(sim.port());
    testsupport::FakeClock clock{100000, 40};
    qn_clear_tables();
    found_printers().clear();
    found_printers().add_printer("127.0.0.9", 1, "r", "w", 0, "printer9", "printer9");

    ::testing::internal::CaptureStdout();
    int result = add_printers_to_server(sim.address());
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    EXPECT_NE(out.find("printer9: ERROR--Timed out communicating with the server.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(clock.waits_without_limit(), 0);
    close(qn_cli_sd);
    qn_cli_sd = -1;
    qn_set_server_port(0);
  }
}

}  // namespace
}  // namespace netscout
