// The namespace harness itself: only loopback is reachable, and a real
// snmpd started inside answers on its own address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/netscout_snmpd.h"
#include "tests/support/temp_root.h"

namespace {

int send_to(const char *address) {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(161);
  inet_pton(AF_INET, address, &to.sin_addr);
  char byte = 0;
  int result = sendto(s, &byte, 1, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) < 0 ? errno : 0;
  close(s);
  return result;
}

TEST(Harness, OnlyLoopbackIsReachable) {
  EXPECT_EQ(send_to("127.0.0.9"), 0);
  EXPECT_EQ(send_to("10.0.0.1"), ENETUNREACH);
  EXPECT_EQ(getpid(), 1);
}

TEST(Harness, SnmpdAnswersInsideTheNamespace) {
  testsupport::TempRoot root;
  testsupport::Snmpd agent(root.dir(), {.addresses = {"127.0.0.10"}, .sysdescr = "harness agent"});
  ASSERT_TRUE(agent.ready()) << testsupport::TempRoot::read(agent.log());
}

}  // namespace
