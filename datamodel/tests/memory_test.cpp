// Allocation with retries, and the string helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common_libraries/trace/trace_switch.h"
#include "datamodel/isvalid.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/tests/message_spy.h"

namespace {

using testsupport::clearMessages;
using testsupport::raisedMessages;
using testsupport::raisedNames;

// The number of allocations still to fail. It is counted down by one with each refused request, so
// a test sets it before its first allocation.
int failuresLeft = 0;
std::vector<unsigned> pauses;

void *failingAllocate(size_t size) {
  if (failuresLeft > 0) {
    --failuresLeft;
    return nullptr;
  }
  void *block = std::malloc(size);
  std::memset(block, 0xAB, size);  // so that the zero fill shows
  return block;
}

void recordPause(unsigned seconds) { pauses.push_back(seconds); }

class MallocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearMessages();
    pauses.clear();
    setMemorySeam({failingAllocate, nullptr, recordPause});
  }
  // The seam is global, so the normal functions must be back before later tests allocate.
  void TearDown() override { resetMemorySeam(); }
};

TEST_F(MallocTest, ZeroSizeGivesNullWithoutMessage) {
  EXPECT_EQ(Malloc(0), nullptr);
  EXPECT_TRUE(raisedMessages().empty());
}

TEST_F(MallocTest, BlockIsZeroFilled) {
  auto *block = static_cast<unsigned char *>(Malloc(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0) << i;
  Free(block);
}

TEST_F(MallocTest, RetriesWithGrowingPausesUntilMemoryReturns) {
  failuresLeft = 3;
  void *block = Malloc(8);
  ASSERT_NE(block, nullptr);
  // The pause starts at 5 seconds and grows by one with each failure. The seam only records it, so
  // the test does not wait.
  EXPECT_EQ(pauses, (std::vector<unsigned>{5, 6, 7}));
  EXPECT_EQ(raisedNames(), (std::vector<std::string>{"MAF", "MAF", "MAF"}));
  EXPECT_EQ(raisedMessages()[0].text, "WARNING: unable to allocate memory; trying again.\n");
  EXPECT_EQ(raisedMessages()[0].type, 1);
  Free(block);
}

TEST_F(MallocTest, GivesUpAfterElevenTriesWithAnError) {
  failuresLeft = 1000;
  EXPECT_EQ(Malloc(8), nullptr);
  EXPECT_EQ(pauses, (std::vector<unsigned>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  // Eleven warnings, one for each pause from 5 to 15, and then the final error make twelve.
  ASSERT_EQ(raisedMessages().size(), 12u);
  const auto &last = raisedMessages().back();
  EXPECT_EQ(last.name, "IME");
  EXPECT_EQ(last.text, "INTERNAL ERROR: Memory allocation error in file createmem at line 316\n");
}

TEST_F(MallocTest, ConstructorFailureIsTracedOnlyWithTheDebugTrace) {
  failuresLeft = 1000;
  ::testing::internal::CaptureStdout();
  // A constructor passes the failed allocation on as null and stays silent while debug is 0.
  EXPECT_EQ(create_static_node("L", "T", "V"), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  debug = 1;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(createIndexNode("L", "T", 1), nullptr);
  // Reset before the checks, since debug is global and would otherwise keep tracing in later
  // tests.
  debug = 0;
  std::string out = ::testing::internal::GetCapturedStdout();
  // Finding the text at position 0 makes this a prefix test, so the line number that follows may
  // vary.
  EXPECT_EQ(out.rfind("Malloc failed in file createmem.cpp at line ", 0), 0u) << out;
}

TEST(StringHelpers, NullTolerantComparisonAndLength) {
  EXPECT_EQ(cmpstr(nullptr, nullptr), 0);
  // Null and the empty string are not equal: null on the left gives 1 and null on the right gives
  // -1.
  EXPECT_EQ(cmpstr(nullptr, ""), 1);
  EXPECT_EQ(cmpstr("", nullptr), -1);
  EXPECT_EQ(cmpstr("abc", nullptr), -1);
  EXPECT_LT(cmpstr("abc", "abd"), 0);
  EXPECT_EQ(cmpstr("abc", "abc"), 0);
  EXPECT_EQ(lenstr(nullptr), 0);
  EXPECT_EQ(lenstr("four"), 4);
  EXPECT_EQ(dupstr(nullptr), nullptr);
  Free(nullptr);
}

TEST(StringHelpers, CreateStringCutsAndTerminates) {
  struct Case {
    int n;
    const char *source;
    const char *expected;
  };
  // The number is an upper bound, not a width: 3 cuts "abcdef" to "abc", while 10 leaves "ab"
  // unpadded. A null source still gives an allocated empty string.
  for (const Case &c :
       {Case{3, "abcdef", "abc"}, Case{3, nullptr, ""}, Case{10, "ab", "ab"}, Case{0, "ab", ""}}) {
    char *s = createString(c.n, c.source);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, c.expected) << c.n;
    Free(s);
  }
}

TEST(StringHelpers, CpymemCopiesBytesAndTerminates) {
  const char bytes[] = {'a', '\0', 'b'};
  char *copy = cpymem(bytes, 3);
  ASSERT_NE(copy, nullptr);
  // Compared with memcmp because the second byte is zero, where a string comparison would stop.
  // The copy has a fourth byte for the terminator.
  EXPECT_EQ(std::memcmp(copy, bytes, 3), 0);
  EXPECT_EQ(copy[3], '\0');
  Free(copy);
  EXPECT_EQ(cpymem(nullptr, 3), nullptr);
  EXPECT_EQ(cpymem(bytes, 0), nullptr);
}

TEST(NumberText, DecimalPlacesTable) {
  struct Case {
    long value;
    int decimals;
    const char *text;
  };
  // The value is a whole number with the point set in from the right: 1205 with 2 decimals is
  // 12.05. Zeros are filled in where digits are missing, so -5 becomes -0.05.
  for (const Case &c :
       {Case{1205, 2, "12.05"}, Case{-5, 2, "-0.05"}, Case{7, 0, "7"}, Case{-7, 0, "-7"},
        Case{5, 3, "0.005"}, Case{1000, 1, "100.0"}, Case{-2147483648L, 2, "-21474836.48"}}) {
    char *text = longPlusDecToString(c.value, c.decimals);
    EXPECT_STREQ(text, c.text) << c.value << "/" << c.decimals;
    Free(text);
  }
}

TEST(NumberText, HugeDecimalsStayBounded) {
  char *text = longPlusDecToString(1, 100000);
  // Written out in full the text would need 100000 places, so the length has to be limited
  // whatever the caller asks for.
  EXPECT_LE(std::strlen(text), 100u);
  Free(text);
}

}  // namespace
