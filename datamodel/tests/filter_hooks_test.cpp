// What a filter gets by linking the filters' hooks: raised messages on
// standard error, no tool, no printer lists.
#include <gtest/gtest.h>

#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "protocol/qn_engine.h"

namespace {

TEST(FilterHooks, MessagesGoToStandardErrorAndHooksAreEmpty) {
  ::testing::internal::CaptureStderr();
  NLSCreateErrorNode(243, 1, "G_T_V", nullptr, "/some/file");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR: Could not open file: /some/file\n");
  EXPECT_EQ(getProgramNames(), nullptr);
  EXPECT_EQ(getAllPrinters(), nullptr);
  startTimeOut();
}

}  // namespace
