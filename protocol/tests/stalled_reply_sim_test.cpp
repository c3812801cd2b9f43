// A request whose reply begins and then stops for good ends with its
// time-out, and the wait that ends it returns: nothing may be left waiting
// without a limit once the last pending command has ended inside the
// engine's time-out scans.
#include <arpa/inet.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "protocol/adapter_vars.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_requests.h"
#include "protocol/tests/engine_fixture.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/stalled_replies.h"
#include "tests/support/temp_root.h"

namespace {

using testsupport::SimQuorlind;

constexpr const char *kReply = "000102030405060708090a0b0c0d0e0f1011121314151617";

struct Caller {
  const char *name;
  const char *command;           // the request's, as the server's answers are keyed
  std::function<int()> request;  // the request's result: 1 answered, 0 failed
};

int printer_list() {
  NetAddress **list = nullptr;
  uint16_t count = 0;
  return qn_get_printer_list(&list, &count);
}

int adapter_vars() {
  const NetAddress print_server{QN_ADDRESS_PORT_CHARACTER, inet_addr("10.1.2.3"), '1'};
  VarList *list = new_var_list(0);
  add_get_var(list, "net_speed", 0);
  int result = qn_get_vars(&print_server, list);
  free_var_list(&list);
  return result;
}

TEST(StalledReply, TheRequestFailsAndItsWaitEnds) {
  const Caller callers[] = {
      {"the blocking printer list", "1/1", printer_list},
      {"an adapter-variable request", "5/2", adapter_vars},
  };
  for (const Caller &caller : callers) {
    for (const testsupport::StalledReplyCase &road : testsupport::kStalledReplies) {
      SCOPED_TRACE(std::string(caller.name) + ", " + road.name);
      testsupport::TempRoot root;
      std::string scenario =
          testsupport::stalled_reply_scenario(road.road, caller.command, kReply, 0);
      SimQuorlind sim(root.dir(), SimQuorlind::loopback_for("StalledReply"), scenario);
      enginetest::FakeClock clock{100000, 40};
      qn_clear_tables();
      sim.connectEngine();
      const time_t started = clock.now();
      EXPECT_EQ(caller.request(), 0);
      EXPECT_GE(clock.now() - started, QN_COMMAND_TIMEOUT);
      EXPECT_EQ(clock.waits_without_limit(), 0);
      EXPECT_EQ(get_active_count(), 0);
      EXPECT_EQ(get_sentq_size(), 0);
      close(qn_cli_sd);
      qn_cli_sd = -1;
    }
  }
}

}  // namespace
