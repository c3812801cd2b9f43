// The simulated printer's NPA side, which npafeed's tests rely on: spoken to
// directly, in a namespace of the test's own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Programs/Transports/common/port_header.h"
#include "tests/support/sim_printer.h"
#include "tests/support/temp_root.h"
#include "tests/support/transport_testkit.h"

namespace {

using namespace std::chrono_literals;

int connect_to(const char *address, int port) {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address, &to.sin_addr);
  // A failed connect is only recorded; the socket is still returned, and the sends that follow
  // fail too.
  EXPECT_EQ(connect(s, reinterpret_cast<sockaddr *>(&to), sizeof to), 0);
  return s;
}

void send_all(int s, const std::string &bytes) {
  // MSG_NOSIGNAL makes a send to a closed connection fail the assertion instead of killing the
  // test by SIGPIPE.
  ASSERT_EQ(send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

TEST(SimPrinter, NpaJobWithASplitStartReply) {
  testsupport::TempRoot root;
  std::filesystem::create_directories(root.path("/tmp/sim"));
  // Job id 4660 is 0x1234, the two bytes that end the reply and that the test sends back in its
  // last block.
  testsupport::SimPrinter printer(root.path("/tmp/sim"), "127.0.0.6",
                                  {"--listen", "npa:9400", "--job-id", "4660", "--split-reply"});
  int s = connect_to("127.0.0.6", 9400);
  PortHeader header;
  header.kind = 0x11;
  header.hostname = "h";
  header.job_name = "j";
  header.trailer = std::string("\x7f\x00\x00\x01#\x8a\x00", 7);
  send_all(s, port_header(header));
  // The third byte of each block counts the bytes after it: 6 of these 9, and 7 of the 10 in the
  // data block.
  send_all(s, std::string("\xa5\x00\x06\x50\x05\x00\x00\x80\x00", 9));
  EXPECT_EQ(transport_test::read_bytes(s, 4, 5s).size(), 4u) << "the first part of the reply";
  // The second read takes the rest of a nine-byte reply.
  EXPECT_EQ(transport_test::read_bytes(s, 5, 5s), std::string("\x05\x00\x00\x12\x34", 5));
  send_all(s, std::string("\xa5\x00\x07\x20\x00"
                          "abcde",
                          10));
  send_all(s, std::string("\xa5\x00\x02\x00\x00", 5));
  send_all(s, std::string("\xa5\x00\x06\x40\x05\x01\x00\x12\x34", 9));
  shutdown(s, SHUT_WR);
  // Waiting for the end of the connection first lets the later lookups do with one second each.
  // The 5 bytes are "abcde" alone, without header or block framing.
  EXPECT_NE(printer.wait_for("eof conn=1 bytes=5", 5), "");
  EXPECT_NE(printer.wait_for("header conn=1 ok port=1 kind=11", 1), "");
  EXPECT_NE(printer.wait_for("npa conn=1 end of data", 1), "");
  EXPECT_NE(printer.wait_for("npa conn=1 end job id=4660", 1), "");
  EXPECT_EQ(printer.job(1), "abcde");
  close(s);
}

}  // namespace
