// The blocks netfeed reads the job in: whole segments of the data
// connection, whatever the link's MTU. Each case has a loopback of its own,
// whose MTU it may set.
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Programs/Transports/netfeed/netfeed_printer.h"

namespace {

void set_loopback_mtu(int mtu) {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq req{};
  strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
  req.ifr_mtu = mtu;
  ASSERT_EQ(ioctl(s, SIOCSIFMTU, &req), 0);
  close(s);
}

// A connected TCP socket over loopback (its listener and accepted side are
// closed when the connection has been made).
int loopback_connection() {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  if (bind(listener, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr *>(&at), &length) != 0)
    return -1;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0) return -1;
  close(accept(listener, nullptr, nullptr));
  close(listener);
  return fd;
}

TEST(JobBlock, IsWholeSegmentsOfAtLeast256KiB) {
  const struct {
    const char *what;
    int mtu;  // 0: loopback's own
  } cases[] = {{"loopback's own MTU", 0}, {"an Ethernet MTU", 1500}, {"a small MTU", 576}};
  for (const auto &c : cases) {
    if (c.mtu) set_loopback_mtu(c.mtu);
    int fd = loopback_connection();
    ASSERT_GE(fd, 0) << c.what;
    int segment = 0;
    socklen_t length = sizeof segment;
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &segment, &length), 0);
    const size_t block = job_block(fd);
    EXPECT_EQ(block % static_cast<size_t>(segment), 0u) << c.what << ": segment " << segment;
    EXPECT_GE(block, kMinJobBlock) << c.what;
    EXPECT_LT(block, kMinJobBlock + static_cast<size_t>(segment)) << c.what;
    close(fd);
  }
}

TEST(JobBlock, Is256KiBWithoutAConnection) {
  EXPECT_EQ(job_block(-1), kMinJobBlock);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  EXPECT_EQ(job_block(pipe_ends[0]), kMinJobBlock);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

}  // namespace
