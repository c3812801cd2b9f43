/*
 * Repeats the current test case in a child process under another user and checks its result.
 */
#include "tests/support/rerun_as_nobody.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_root.h"

namespace testsupport {

void rerun_as_nobody(const std::string &env) {
  const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  // Resolved here because in the child this link would name setpriv.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const RunResult result = run(
      {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", self, filter},
      "", {env});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // A zero status alone is not enough: a run that skips the case also exits with 0.
  EXPECT_NE(result.out.find("[  PASSED  ] 1 test."), std::string::npos) << result.out;
}

}  // namespace testsupport
