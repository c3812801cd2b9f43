// The main of every test binary whose cases send datagrams: each case that
// ctest runs gets namespaces of its own. Listing the cases sends nothing and
// stays outside, so that discovery works where namespaces are refused.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/netscout_netns.h"

int main(int argc, char **argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) listing = true;
  if (!listing) testsupport::enter_private_network();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
