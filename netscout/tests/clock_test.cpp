/*
 * Checks that two close readings of now() stay in order and under a second apart, and that a
 * ManualClock rules now() until its ScopedClock ends.
 */
#include "netscout/clock.h"

#include <gtest/gtest.h>

namespace netscout {
namespace {

TEST(Clock, SystemClockIsMonotonicWithSubSecondSteps) {
  Micros a = now();
  Micros b = now();
  EXPECT_LE(a, b);
  EXPECT_LT(b - a, kMicrosPerSecond);
}

TEST(Clock, ManualClockReplacesTheSystemClockWhileInstalled) {
  Micros before = now();
  {
    ManualClock fake(5 * kMicrosPerSecond);
    ScopedClock use(fake);
    EXPECT_EQ(now(), 5 * kMicrosPerSecond);
    fake.advance(1500000);
    // 5000000 plus the advanced 1500000.
    EXPECT_EQ(now(), 6500000);
  }
  EXPECT_GE(now(), before);
}

}  // namespace
}  // namespace netscout
