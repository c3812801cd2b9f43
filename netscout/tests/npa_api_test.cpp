// The library as netscout calls it: the process-wide engine on a real UDP
// socket and the real clock, over loopback. Each test runs in a process of
// its own, so each starts with a fresh engine.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "netscout/npa.h"
#include "netscout/tests/npa_select_step.h"
#include "netscout/trace.h"
#include "protocol/npa/tests/npa_replies.h"
#include "tests/support/temp_root.h"

namespace {

// netscout's hooks are empty; this one counts.
int down_calls = 0;
// Installed as the first hook by SendWithoutSocketEndsAtOnce, which then checks the count.
void count_down(const sockaddr_in &) { ++down_calls; }

using Data = std::vector<std::uint8_t>;

// A UDP socket on 127.0.0.1 standing in for a device.
struct Device {
  // Binds to port 0, so the system picks a free port; getsockname then stores the real one in
  // address, where the tests send their commands.
  Device() {
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    // A command that never arrives makes receive() give up after 5 s instead of hanging the test.
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  ~Device() { close(fd); }
  // Receives one command; returns the client's address.
  sockaddr_in receive(Data &bytes) {
    bytes.assign(1500, 0);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n =
        recvfrom(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&from), &length);
    // A failed or timed-out receive leaves bytes empty, which the size checks in the tests then
    // report.
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return from;
  }
  void send(const Data &bytes, const sockaddr_in &to) {
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
  }
  int fd;
  sockaddr_in address{};
};

// Runs open in a forked child with its stdout on a pipe and returns exit status and output as one
// string, such as "3:" followed by the message. The descriptor limit thus stays in the child and
// never touches the test process.
std::string output_of(int (*open)()) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_fds[1], 1);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::fflush(stdout);
    // Only the three standard descriptors fit: no socket can be opened.
    rlimit limit{3, 3};
    // The limit applies to new descriptors only, so the pipe already installed as descriptor 1
    // keeps working.
    setrlimit(RLIMIT_NOFILE, &limit);
    const int result = open();
    // _exit does not flush stdio, so without this the message would be lost. _exit also keeps the
    // child from running the test program's exit handlers.
    std::fflush(stdout);
    _exit(result);
  }
  // As long as the parent holds a write end, the read loop below would never see the end of the
  // output.
  close(pipe_fds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  // The pipe is drained before waiting; a child blocked on a full pipe would never exit.
  waitpid(child, &status, 0);
  return std::to_string(WEXITSTATUS(status)) + ":" + out;
}

// The descriptor is -1 before npa_init and again after npa_close. Without O_NONBLOCK the read
// below would hang, as no packet is on its way.
TEST(NpaApi, InitOpensANonBlockingSocket) {
  EXPECT_EQ(netscout::npa_descriptor(), -1);
  ASSERT_EQ(netscout::npa_init(), 0);
  const int fd = netscout::npa_descriptor();
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK);
  netscout::read_npa_packet();  // nothing there: the receive fails and is ignored
  netscout::npa_close();
  EXPECT_EQ(netscout::npa_descriptor(), -1);
}

TEST(NpaApi, InitWithoutASocketSaysSo) {
  EXPECT_EQ(output_of(netscout::npa_init), "3:npa_init: can't open datagram socket\n");
}

TEST(NpaApi, ServerPortInUseCannotBeBound) {
  const int holder = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(netscout::npa_net_port);
  bind(holder, reinterpret_cast<sockaddr *>(&a), sizeof a);  // taken by us or by another
  testing::internal::CaptureStdout();
  EXPECT_EQ(netscout::server_npa_init(), 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "npa_init: Can not bind NPA\n");
  close(holder);
}

// With trace bit 0x1000 set, server_npa_init does not insist on npa_net_port, so it succeeds even
// where that port is taken.
TEST(NpaApi, ServerSocketTakesAnyPortWhenTraced) {
  std::FILE *sink = std::fopen("/dev/null", "w");
  netscout::set_trace(0x1000, sink);
  ASSERT_EQ(netscout::server_npa_init(), 0);
  sockaddr_in local{};
  socklen_t length = sizeof local;
  getsockname(netscout::npa_descriptor(), reinterpret_cast<sockaddr *>(&local), &length);
  EXPECT_NE(ntohs(local.sin_port), netscout::npa_net_port);
  // Tracing is turned off before the sink is closed, so that nothing can write to a closed file.
  netscout::set_trace(0, nullptr);
  std::fclose(sink);
}

// The status starts at 0xFF so that a reply's status of 0 can't be mistaken for a callback that
// never ran.
struct Answer {
  int calls = 0;
  std::uint8_t status = 0xFF;
  Data data;
};

// The context is the Answer passed to npa_send or npa_get. The data is copied so that the test can
// look at it after the callback has returned.
void keep(netscout::NpaSession &session) {
  auto *answer = static_cast<Answer *>(session.context);
  ++answer->calls;
  answer->status = session.status;
  answer->data.assign(session.data().begin(), session.data().end());
}

TEST(NpaApi, CommandAndReplyOverLoopback) {
  ASSERT_EQ(netscout::npa_init(), 0);
  Device device;
  Answer answer;
  const Data data = {0x00, 0x06, 0x15};
  netscout::npa_send(device.address, 0x29, 1, 0xE0, 0xD7, data.data(), 3, 1, keep, &answer);
  Data command;
  const sockaddr_in client = device.receive(command);
  // 7 bytes of INA header, 6 of NPA header up to the subcommand, and the 3 data bytes.
  ASSERT_EQ(command.size(), 16u);
  // The packet id sits in bytes 3 to 6, high byte first. The first byte is widened before its
  // shift, since shifting an int by 24 could overflow.
  const std::uint32_t id =
      std::uint32_t{command[3]} << 24 | command[4] << 16 | command[5] << 8 | command[6];
  device.send(npatest::datagram(npatest::Reply().with_packet_id(id).with_data({0x00, 0x82})),
              client);

  npatest::serve_until([&answer] { return answer.calls > 0; }, 5);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.data, (Data{0x00, 0x82}));
  // 0 means that no deadline is left: the answered command will not be resent.
  EXPECT_EQ(netscout::timeout_replies(), 0);
}

// The reply is already on its way when npa_select starts. With no descriptor of the caller's it
// serves that reply and still waits out the limit, returning 0; with a readable descriptor it
// returns 1.
TEST(NpaApi, SelectServesRepliesUntilTheCallersDescriptorIsReadable) {
  ASSERT_EQ(netscout::npa_init(), 0);
  Device device;
  Answer answer;
  netscout::npa_send(device.address, 0x29, 1, 0x04, 0x00, nullptr, 0, 1, keep, &answer);
  Data command;
  const sockaddr_in client = device.receive(command);
  // The same 13 header bytes as above, without data.
  ASSERT_EQ(command.size(), 13u);
  device.send(
      npatest::datagram(npatest::Reply().with_command(0x04).with_subcommand(0x00).with_data({1})),
      client);

  const timeval short_limit{0, 300000};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(netscout::npa_select(-1, &short_limit), 0);
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Allows 10 ms below the 0.3 s limit and plenty above it for a busy machine.
  EXPECT_GE(waited, 0.29);
  EXPECT_LT(waited, 2.0);
  EXPECT_EQ(answer.calls, 1) << "the reply was served while waiting";

  int caller[2];
  ASSERT_EQ(pipe(caller), 0);
  // One unread byte makes the read end readable before the call, so the 5 s limit should not be
  // used up.
  ASSERT_EQ(write(caller[1], "x", 1), 1);
  const timeval long_limit{5, 0};
  EXPECT_EQ(netscout::npa_select(caller[0], &long_limit), 1);
  close(caller[0]);
  close(caller[1]);
}

// No socket, no descriptor and no limit would mean waiting for ever, so the call returns -1
// instead.
TEST(NpaApi, SelectWithNothingToWaitForReturnsAtOnce) {
  EXPECT_EQ(netscout::npa_select(-1, nullptr), -1);
}

// Unregistering hands back the context given to npa_get, which lets the caller release it; a
// second call finds no such session and returns null.
TEST(NpaApi, GetAndUnregister) {
  ASSERT_EQ(netscout::npa_init(), 0);
  Device device;
  Answer answer;
  netscout::NpaSession *session = netscout::npa_get(
      device.address, 0x29, netscout::npa_session::persistent, 0xE0, 0x03, 0, keep, &answer);
  EXPECT_EQ(netscout::npa_unregister(session), &answer);
  EXPECT_EQ(netscout::npa_unregister(session), nullptr);
}

// npa_init is not called here. The callback and the down hook both run before npa_send returns, so
// there is nothing to wait for.
TEST(NpaApi, SendWithoutSocketEndsAtOnce) {
  netscout::set_npa_hooks({count_down, nullptr});
  Answer answer;
  sockaddr_in nowhere{};
  nowhere.sin_family = AF_INET;
  netscout::npa_send(nowhere, 0x29, 1, 0xE0, 0xD7, nullptr, 0, 1, keep, &answer);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.status, netscout::kNpaNoReply);
  EXPECT_EQ(down_calls, 1);
}

TEST(NpaApi, TraceFileIsOpenedOnlyWhenTracing) {
  const testsupport::TempRoot root;
  const std::string path = root.dir() + "/trace";
  netscout::set_trace(0, nullptr);
  netscout::npa_open_debug(path.c_str());
  // With tracing off, npa_open_debug must not even create the file.
  EXPECT_NE(access(path.c_str(), F_OK), 0);

  netscout::set_trace(netscout::kTraceNpaPackets, nullptr);
  netscout::npa_open_debug(path.c_str());
  const sockaddr_in nowhere{};  // without a socket nothing is sent
  netscout::npa_send(nowhere, 0x29, 1, 0xE0, 0xD7, nullptr, 0, 1, nullptr, nullptr);
  netscout::npa_close_debug();
  // The file now exists but is empty: a command that could not be sent leaves no trace.
  EXPECT_EQ(testsupport::TempRoot::read(path), "");
  ASSERT_EQ(netscout::npa_init(), 0);
  const Device device;
  netscout::npa_open_debug(path.c_str());
  netscout::npa_send(device.address, 0x29, 1, 0xE0, 0xD7, nullptr, 0, 1, nullptr, nullptr);
  netscout::npa_close_debug();
  // rfind with position 0 can match only at the start, so this checks the beginning of the trace
  // and ignores the rest.
  EXPECT_EQ(testsupport::TempRoot::read(path).rfind("| INA Header:  len 5  port (')',0x29)\n", 0),
            0u);
}

}  // namespace
