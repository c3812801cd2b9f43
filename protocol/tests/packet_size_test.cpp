// The packet-size setting, in a program of its own because a bad size ends it.
#include <gtest/gtest.h>

#include "tests/support/temp_root.h"

namespace {

struct SizeCase {
  const char *size;
  int status;
  const char *out;
};

TEST(PacketSize, AcceptsSixtyFourToEightThousandOneHundredNinetyTwo) {
  testsupport::TempRoot root;  // no catalogue: the built-in text
  const SizeCase cases[] = {
      {"64", 0, "38\n"},
      {"1500", 0, "1474\n"},
      {"8192", 0, "8166\n"},
      {"63", 255, "Quorlin packet size must be >= 64 and <= 8192\n"},
      {"8193", 255, "Quorlin packet size must be >= 64 and <= 8192\n"},
  };
  for (const SizeCase &c : cases) {
    testsupport::RunResult result = testsupport::run(
        {testsupport::built_program("protocol/tests/qn_packet_size_probe"), c.size});
    EXPECT_EQ(result.status, c.status) << c.size;
    EXPECT_EQ(result.out, c.out) << c.size;
  }
}

}  // namespace
