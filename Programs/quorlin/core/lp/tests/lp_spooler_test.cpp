// The LP commands of a queue on their own, against the stand-in LP service.
#include "Programs/quorlin/core/lp/lp_spooler.h"
#include "Programs/quorlin/core/lp/tests/lp_fixture.h"
#include "common_libraries/paths/paths.h"

namespace {

using lptest::message;
using lptest::raisedTexts;
using paths::LpCommand;
using Argv = std::vector<std::string>;

class LpSpooler : public lptest::LpTest {};

TEST_F(LpSpooler, FailingRejectAndDisableAreShownAndTheRemovalGoesOn) {
  lp_.addQueue("q1");
  lp_.fail("reject", 1, "UX:reject: ERROR: reject refused");
  lp_.fail("disable", 1, "UX:disable: ERROR: disable refused");
  EXPECT_EQ(Remove_printer("q1"), 0);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].lines, Argv{"UX:reject: ERROR: reject refused\n"});
  EXPECT_EQ(shown()[1].lines, Argv{"UX:disable: ERROR: disable refused\n"});
  // A refused reject or disable is not fatal: lpadmin -xq1 must still be the last command run.
  EXPECT_EQ(lp_.argvs().back(), (Argv{paths::lp_command(LpCommand::lpadmin), "-xq1"}));
  EXPECT_TRUE(lp_.queue("q1").empty());
}

TEST_F(LpSpooler, AQueueTheLpServiceDoesNotKnowCannotBeDeleted) {
  EXPECT_EQ(Remove_printer("ghost"), -1);
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().back().lines, Argv{"UX:lpstat: ERROR: Destination \"ghost\" non-existent.\n"});
}

TEST_F(LpSpooler, WithoutADisplayTheFailureIsStillReported) {
  setLpDisplay(nullptr);
  lp_.fail("lpadmin", 3, "UX:lpadmin: ERROR: no room");
  EXPECT_EQ(Install_printer("q1"), -1);
  EXPECT_TRUE(shown().empty());
  // One recorded command means that the failed lpadmin was not followed by accept or enable.
  EXPECT_EQ(lp_.argvs().size(), 1u);
}

// A name that could pass for an option never reaches a command.
TEST_F(LpSpooler, NamesThatCouldBeOptionsRunNothing) {
  for (const char *name : {"-xall", "-p", "", "a/b"}) {
    testsupport::clearMessages();
    EXPECT_EQ(Install_printer(name), -1) << name;
    EXPECT_EQ(Remove_printer(name), -1) << name;
    // One refusal from each of the two calls; the messages are cleared for every name, so the
    // expected count stays at two.
    EXPECT_EQ(raisedTexts(), (Argv{message(552), message(552)})) << name;
  }
  EXPECT_TRUE(lp_.calls().empty());
}

}  // namespace
