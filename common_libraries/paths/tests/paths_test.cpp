/*
 * Checks the path functions with QUORLIN_TEST_ROOT in force, when each result must start with the
 * temporary directory, and with the variable removed, when the bare system paths must come back.
 * The first case needs a build with QUORLIN_TEST_SEAMS, because the library otherwise ignores the
 * variable.
 */
#include "common_libraries/paths/paths.h"

#include <gtest/gtest.h>

#include "tests/support/temp_root.h"

TEST(Paths, FollowTheTestRootWhenOneIsSet) {
  testsupport::TempRoot root;
  EXPECT_EQ(paths::install_dir(), root.dir() + "/usr/quorlin");
  EXPECT_EQ(paths::install_path("/etc/pdd/bin"), root.dir() + "/usr/quorlin/etc/pdd/bin");
  EXPECT_EQ(paths::spool_dir(), root.dir() + "/usr/spool/quorlin");
  EXPECT_EQ(paths::fixed_path("/etc/bootptab"), root.dir() + "/etc/bootptab");
  EXPECT_EQ(paths::tmp_dir(), root.dir() + "/tmp");
  EXPECT_EQ(paths::lp_command(paths::LpCommand::lpadmin), root.dir() + "/usr/lib/lpadmin");
  EXPECT_EQ(paths::copy_program(), root.dir() + "/bin/cp");
}

// This build names no LP command directory: the System V places.
TEST(Paths, LpCommandsLieWhereSystemVKeepsThem) {
  // The library reads the variable on every call, so removing it here takes effect at once; a
  // value left in the environment would put its directory in front of every path expected below.
  unsetenv("QUORLIN_TEST_ROOT");
  using paths::LpCommand;
  struct Case {
    LpCommand command;
    const char *path;
  };
  for (const Case &c :
       {Case{LpCommand::lpadmin, "/usr/lib/lpadmin"}, Case{LpCommand::accept, "/usr/lib/accept"},
        Case{LpCommand::reject, "/usr/lib/reject"}, Case{LpCommand::enable, "/usr/bin/enable"},
        Case{LpCommand::disable, "/usr/bin/disable"}, Case{LpCommand::lpstat, "/usr/bin/lpstat"}})
    EXPECT_EQ(paths::lp_command(c.command), c.path);
  EXPECT_EQ(paths::copy_program(), "/bin/cp");
}

TEST(Paths, AreTheInstalledOnesWithoutATestRoot) {
  unsetenv("QUORLIN_TEST_ROOT");
  EXPECT_STREQ(paths::root_prefix(), "");
  EXPECT_EQ(paths::install_dir(), "/usr/quorlin");
  EXPECT_EQ(paths::spool_dir(), "/usr/spool/quorlin");
  EXPECT_EQ(paths::fixed_path("/etc/quorlind.cmib"), "/etc/quorlind.cmib");
}
