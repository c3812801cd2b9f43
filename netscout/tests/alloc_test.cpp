// The allocation functions that wait for memory instead of failing.
#include "netscout/alloc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "netscout/trace.h"
#include "tests/support/temp_root.h"

namespace netscout {
namespace {

int failures_left = 0;
std::vector<unsigned> pauses;

// The three fakes share one countdown that every call lowers: from 2, two calls return null and
// the third allocates, leaving -1.
void *failing_malloc(std::size_t n) { return failures_left-- > 0 ? nullptr : std::malloc(n); }
void *failing_realloc(void *p, std::size_t n) {
  return failures_left-- > 0 ? nullptr : std::realloc(p, n);
}
void *failing_calloc(std::size_t c, std::size_t n) {
  return failures_left-- > 0 ? nullptr : std::calloc(c, n);
}
// Notes the pause without sleeping, so the test takes no real time.
void record_pause(unsigned seconds) { pauses.push_back(seconds); }

// Two failures of malloc and one each of realloc and calloc make the four pauses; the try number
// starts at 1 again for each call.
TEST(Allocation, FailuresWaitAndTryAgainWithATrace) {
  testsupport::TempRoot root;
  std::string path = root.path("/tmp/trace");
  std::FILE *out = std::fopen(path.c_str(), "w");
  set_trace(kTraceAllocation, out);
  set_alloc_seam({failing_malloc, failing_realloc, failing_calloc, record_pause});

  failures_left = 2;
  void *p = qn_malloc(10);
  ASSERT_NE(p, nullptr);
  // Set again before each step, as the last successful call left the count below 0.
  failures_left = 1;
  p = qn_realloc(p, 100);
  ASSERT_NE(p, nullptr);
  std::free(p);
  failures_left = 1;
  auto *zeroed = static_cast<unsigned char *>(qn_calloc(4, 8));
  ASSERT_NE(zeroed, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(zeroed[i], 0);
  std::free(zeroed);
  failures_left = 0;
  void *empty = qn_malloc(0);  // never null, even for nothing
  EXPECT_NE(empty, nullptr);
  std::free(empty);

  set_alloc_seam({});
  set_trace(0, nullptr);
  // Closing flushes the buffered trace, which the comparison below reads back from the file.
  std::fclose(out);
  EXPECT_EQ(pauses, (std::vector<unsigned>{5, 5, 5, 5}));
  EXPECT_EQ(testsupport::TempRoot::read(path),
            "|    malloc failed .. try #1:Sleeping for 5 seconds\n"
            "|    malloc failed .. try #2:Sleeping for 5 seconds\n"
            "|    realloc failed .. try #1:Sleeping for 5 seconds\n"
            "|    calloc failed .. try #1:Sleeping for 5 seconds\n");
}

}  // namespace
}  // namespace netscout
