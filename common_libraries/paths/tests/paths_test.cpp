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
}

TEST(Paths, AreTheInstalledOnesWithoutATestRoot) {
  unsetenv("QUORLIN_TEST_ROOT");
  EXPECT_STREQ(paths::root_prefix(), "");
  EXPECT_EQ(paths::install_dir(), "/usr/quorlin");
  EXPECT_EQ(paths::spool_dir(), "/usr/spool/quorlin");
  EXPECT_EQ(paths::fixed_path("/etc/quorlind.cmib"), "/etc/quorlind.cmib");
}
