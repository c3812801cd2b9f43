/*
 * Checks that feed::write_whole delivers a block despite short and interrupted writes, and that
 * qnstrcpy cuts and ends its copies. fake_write plays one script step per call and gathers the
 * bytes in the shared device, so a write test must reset device first.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "Programs/Transports/common/device_feed.h"
#include "Programs/Transports/common/qnstrcpy.h"

namespace {

// A device that takes at most a few bytes per write and is interrupted now
// and then, or fails after some bytes.
struct FakeDevice {
  std::string received;
  std::vector<int> script;  // per call: bytes taken, -EINTR or -errno
  size_t call = 0;
};
FakeDevice device;

ssize_t fake_write(int, const void *bytes, size_t count) {
  // Past the end of the script a call takes up to 1048576 bytes, more than these blocks hold.
  int step = device.call < device.script.size() ? device.script[device.call] : 1 << 20;
  ++device.call;
  if (step < 0) {
    errno = -step;
    return -1;
  }
  size_t n = std::min(count, static_cast<size_t>(step));
  device.received.append(static_cast<const char *>(bytes), n);
  return static_cast<ssize_t>(n);
}

TEST(WriteWhole, ShortWritesAndInterruptionsLoseNoByte) {
  device = {};
  // The first steps take 3 + 1 + 0 + 2 = 6 bytes, leaving 14 of the 20 for the last. A write of 0
  // bytes must not end the loop.
  device.script = {3, -EINTR, 1, 0, 2, -EINTR, 100};
  const std::string block = "0123456789abcdefghij";
  EXPECT_TRUE(feed::write_whole(7, block.data(), block.size(), fake_write));
  EXPECT_EQ(device.received, block);
}

TEST(WriteWhole, ErrorStopsWithErrno) {
  device = {};
  device.script = {4, -EIO};
  const std::string block = "0123456789";
  errno = 0;
  EXPECT_FALSE(feed::write_whole(7, block.data(), block.size(), fake_write));
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(device.received, "0123");
}

TEST(Qnstrcpy, CutsToTheFieldAndAlwaysEnds) {
  struct Case {
    const char *source;
    size_t field;
    std::string kept;
  } cases[] = {
      {"abc", 10, "abc"}, {"abcdef", 4, "abc"}, {"abc", 4, "abc"}, {"abc", 1, ""}, {nullptr, 5, ""},
  };
  for (const Case &c : cases) {
    char field[16];
    // The filling makes a missing end mark show up as extra x characters.
    memset(field, 'x', sizeof field);
    EXPECT_EQ(qnstrcpy(field, c.source, c.field), field);
    EXPECT_EQ(std::string(field), c.kept) << (c.source ? c.source : "(null)") << " " << c.field;
  }
}

}  // namespace
