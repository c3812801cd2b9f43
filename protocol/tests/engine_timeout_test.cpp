// Time-outs on the fake clock, the FIN resend cadence, and the wait of
// qn_select in real time (short waits only).
#include <arpa/inet.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "protocol/qn_clock.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"
#include "protocol/tests/engine_fixture.h"
#include "tests/support/in_child.h"

namespace enginetest {
namespace {

using TimeoutTest = EngineTest;

// What the server does after the command is sent. FinThenSilence acknowledges it and sends a FIN,
// but no reply; StalledMidway does the same and then sends the first packet of a reply that never
// continues.
enum class Script { Silence, FinThenSilence, StalledMidway };

struct TimeoutCase {
  const char *name;
  uint8_t command, subcommand;
  uint16_t persistent;
  bool raw;
  Script script;
  // True only for the registration whose reply had begun: its time-out drops the response but
  // keeps the session, while one that expires in the sent queue loses its session too.
  bool session_survives;
};

TEST_F(TimeoutTest, EndsCommandsThatGetNoAnswerInTime) {
  const TimeoutCase cases[] = {
      {"no response", 1, 2, 0, false, Script::Silence, false},
      {"no response, raw callback", 6, 1, 0, true, Script::Silence, false},
      {"server FIN, then silence", 1, 2, 0, false, Script::FinThenSilence, false},
      {"response stalled midway", 1, 2, 0, false, Script::StalledMidway, false},
      {"response stalled midway, raw callback", 1, 1, 0, true, Script::StalledMidway, false},
      {"stalled registration in the sent queue", 2, 4, QN_PERSISTENT, false, Script::FinThenSilence,
       false},
      {"stalled registration in the active table", 2, 4, QN_PERSISTENT, false,
       Script::StalledMidway, true},
  };
  for (const TimeoutCase &c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    uint16_t ident = 0;
    if (c.raw)
      qn_send_command(c.command, c.subcommand, c.persistent, nullptr, 0, record_raw, 0, &ident);
    else
      qn_send_command(c.command, c.subcommand, c.persistent, nullptr, 0, record_decoded, 9, &ident);
    // The last moment that counts as progress; the time-out is due exactly 180 seconds later. The
    // ACK and FIN sent 10 seconds on do not move it, but a packet of the reply does.
    time_t progress = clock.now();
    run_for(10);
    if (c.script != Script::Silence) {
      server_sends({11, QN_ACK, 0, ident, 0, c.command, c.subcommand, {0}});
      server_sends({11, QN_FIN, 0, ident, 0, c.command, c.subcommand, {0}});
      pump();
    }
    run_for(90);
    if (c.script == Script::StalledMidway) {
      // CONTINUE promises a sequence 1 that is never sent, so the response stays in the active
      // table until its own deadline, counted from this packet.
      server_sends({14, QN_CONTINUE, 0, ident, 50, c.command, c.subcommand, {1, 2, 3}});
      pump();
      progress = clock.now();
    }
    while (seen.empty() && clock.now() < progress + 400) qn_select(-1, 0, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].at, progress + 180);
    // A raw callback has no record to carry an error in, so it learns of the time-out by a null; a
    // decoded one gets an error record with code 0.
    if (c.raw) {
      EXPECT_TRUE(seen[0].null);
    } else {
      EXPECT_EQ(seen[0].kind, QN_ERROR);
      EXPECT_EQ(seen[0].code, 0);
      EXPECT_EQ(seen[0].text, "Transmit timeout");
      EXPECT_EQ(seen[0].user, 9);
    }
    EXPECT_EQ(cli_session(ident) != nullptr, c.session_survives);
    EXPECT_EQ(get_sentq_size(), 0);
    EXPECT_EQ(get_active_count(), 0);
    // Removes the registration session that survives in the last case; in the other cases it is
    // already gone.
    cli_rm_session(ident, 1);
    server.drain();
  }
}

TEST_F(TimeoutTest, ALateResponseForAnExpiredRegistrationIsAcknowledgedAndDropped) {
  uint16_t ident = 0;
  qn_send_command(3, 5, QN_PERSISTENT, nullptr, 0, record_decoded, 0, &ident);
  // One second past the 180 of the command deadline, so the session has ended before the response
  // comes in.
  run_for(181);
  ASSERT_EQ(seen.size(), 1u);
  server.drain();
  server_sends({11, QN_UNSOLICITED, 0, ident, 60, 3, 4, {}});
  pump();
  std::vector<Datagram> back = server.drain();
  ASSERT_EQ(back.size(), 1u);
  // The ACK goes out although no session holds the ident any more; the response is neither kept
  // nor passed to the callback.
  EXPECT_EQ(back[0].packet().flags, QN_UNSOLICITED | QN_ACK);
  EXPECT_EQ(get_active_count(), 0);
  EXPECT_EQ(seen.size(), 1u);
}

class FinTest : public EngineTest {
 protected:
  // Sends 8/1, answers it with a one-packet reply and collects the FINs the
  // client sends from then on, with the time each was seen.
  void complete_until_fin() {
    qn_send_command(8, 1, 0, nullptr, 0, record_decoded, 0, &ident);
    server_sends({11, QN_ACK, 0, ident, 0, 8, 1, {0}});
    server_sends({11, 0, 0, ident, 30, 8, 1, {}});
    completed = clock.now();
    // Draining the server just before each wait stamps a FIN with the fake time at which it was
    // sent, before the wait moves the clock on.
    clock.before_wait = [this] {
      for (const Datagram &d : server.drain())
        if (d.packet().flags == QN_FIN) fins.push_back({clock.now(), d.bytes});
    };
    pump();
  }
  std::vector<time_t> fin_times() const {
    std::vector<time_t> times;
    for (const auto &fin : fins) times.push_back(fin.first - completed);
    return times;
  }

  uint16_t ident = 0;
  time_t completed = 0;
  std::vector<std::pair<time_t, Bytes>> fins;
};

TEST_F(FinTest, ResendsTheFinEveryFourSecondsUntilDone) {
  complete_until_fin();
  run_for(13);
  // The first FIN goes out as soon as the reply is complete, and 13 seconds leave room for three
  // more.
  EXPECT_EQ(fin_times(), (std::vector<time_t>{0, 4, 8, 12}));
  // The resent FIN is built new: length 11, FIN, sequence 0, both idents.
  Bytes resent = encode({11, QN_FIN, 0, ident, 30, 8, 1, {0}});
  EXPECT_EQ(fins.back().second, resent);
  server_sends({11, QN_DONE, 0, ident, 30, 8, 1, {0}});
  pump();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, QN_SUCCESS);
  size_t count = fins.size();
  // Twenty seconds would hold five more FINs if the DONE had not stopped them.
  run_for(20);
  EXPECT_EQ(fins.size(), count);
  // The hook refers to this fixture's members, so it is taken off before they go away.
  clock.before_wait = nullptr;
}

TEST_F(FinTest, WithoutDoneTheResponseTimesOutAfterItsDeadline) {
  complete_until_fin();
  while (seen.empty()) qn_select(-1, 0, 0);
  // The reply came in whole, but without a DONE it is never delivered: the callback gets an error
  // once the response's deadline passes.
  EXPECT_EQ(seen[0].at, completed + 180);
  EXPECT_EQ(seen[0].kind, QN_ERROR);
  // 176 / 4 is 44 resends plus the first FIN. At 180 the time-out comes first, so there is no
  // 46th.
  EXPECT_EQ(fins.size(), 45u);  // at 0, then every 4 seconds up to 176
  EXPECT_EQ(get_session_count(), 0);
  clock.before_wait = nullptr;
}

// For user 1 this sends a command and runs the engine twice from inside the time-out scan that
// called it. The other users only record, so the nesting stays one level deep.
void send_and_poll_on_timeout(ResponseRecord *record, int user) {
  record_decoded(record, user);
  if (user != 1) return;
  qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 10);
  qn_select(-1, 0, 250);
  qn_select(-1, 0, 250);
}

TEST_F(TimeoutTest, ATimeOutCallbackMayRunTheScansAgain) {
  for (int user = 1; user <= 3; user++)
    qn_send_packet(8, 1, 0, nullptr, 0, send_and_poll_on_timeout, user);
  while (seen.size() < 3) qn_select(-1, 0, 0);
  ASSERT_EQ(seen.size(), 3u);
  std::vector<int> users;
  for (const Seen &one : seen) users.push_back(one.user);
  // The order in which commands expiring together are reported is left open; what matters is that
  // each is reported once.
  std::sort(users.begin(), users.end());
  EXPECT_EQ(users, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(get_sentq_size(), 1);  // the command the callback sent
  // The first three commands took idents 1 to 3, so the one sent by the callback has 4.
  EXPECT_EQ(cli_session(4)->user, 10);
}

TEST_F(TimeoutTest, TheWaitIsTheCallersWhenShorterThanTheNearestDeadline) {
  struct WaitCase {
    int seconds, microseconds;
    long long waited;
  };
  // Zero for both parts means that the caller sets no limit, so the 3-second deadline decides.
  // Otherwise the shorter wins: 2 s and 5 us is 2000005, while 3 s and 5 us is cut to 3000000.
  const WaitCase cases[] = {
      {5, 0, 3000000}, {0, 250, 250}, {0, 0, 3000000}, {2, 5, 2000005}, {3, 5, 3000000}};
  for (const WaitCase &c : cases) {
    // Empties the tables so that the nearest deadline is a full 3 seconds away in every case, not
    // one left from the round before.
    qn_clear_tables();
    qn_send_packet(1, 2, 0, nullptr, 0, record_decoded, 0);  // its deadline: 3 s away
    qn_select(-1, c.seconds, c.microseconds);
    EXPECT_EQ(clock.waits().back(), c.waited) << c.seconds << "s " << c.microseconds << "us";
    server.drain();
  }
}

TEST_F(TimeoutTest, WithoutDeadlinesOnlyTheCallerLimitsTheWait) {
  qn_select(-1, 0, 0);
  // -1 is a wait without limit: there is neither a deadline nor a limit from the caller.
  EXPECT_EQ(clock.waits().back(), -1);
  qn_select(-1, 1, 500);
  EXPECT_EQ(clock.waits().back(), 1000500);
}

// The real select, with short waits.
class RealTimeSelect : public ::testing::Test {
 protected:
  RealTimeSelect() {
    qn_clear_tables();
    qn_cli_sd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then tells the test where to send its
    // datagrams.
    bind(qn_cli_sd, reinterpret_cast<sockaddr *>(&local), sizeof local);
    socklen_t size = sizeof client;
    getsockname(qn_cli_sd, reinterpret_cast<sockaddr *>(&client), &size);
    qn_serv_addr = server.address();
    EXPECT_EQ(pipe(pipe_fds), 0);
  }
  ~RealTimeSelect() override {
    close(qn_cli_sd);
    qn_cli_sd = -1;
    close(pipe_fds[0]);
    close(pipe_fds[1]);
  }

  PeerSocket server;
  sockaddr_in client{};
  int pipe_fds[2] = {-1, -1};
};

TEST_F(RealTimeSelect, ShortWaitWithNothingPendingReturnsZero) {
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(qn_select(-1, 0, 250), 0);
  // Far more than the 250 microseconds asked for, to allow for a busy machine, yet far below a
  // wait in whole seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST_F(RealTimeSelect, ReportsWhichDescriptorIsReady) {
  // The byte is never read, so the pipe stays ready through all three calls and only the datagram
  // changes the result.
  ASSERT_EQ(write(pipe_fds[1], "k", 1), 1);
  EXPECT_EQ(qn_select(pipe_fds[0], 1, 0), 2);  // only the pipe
  server.send_to(client, encode({11, 0, 0, 1, 2, 8, 1, {}}));
  // The socket takes precedence when both are ready. Consuming the datagram makes the next call
  // report the pipe again, even though no session holds ident 1.
  EXPECT_EQ(qn_select(pipe_fds[0], 1, 0), 1);  // both: the datagram is handled
  EXPECT_EQ(qn_select(pipe_fds[0], 1, 0), 2);
}

// A program whose handlers only record signals acts on them through the
// interrupt hook: before the wait, and when a signal ended it. Each case in
// a child, whose hook ends it with status 7.
volatile sig_atomic_t recorded = 0;
void record(int) { recorded = 1; }
void leaveWhenRecorded() {
  // _exit ends the child at once, without returning into the interrupted wait or running exit
  // handlers.
  if (recorded) _exit(7);
}

void recordUsr1() {
  struct sigaction action = {};
  action.sa_handler = record;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, nullptr);
  // Static, so that the set stays valid after this function returns, while the engine may still
  // use the pointer.
  static sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGUSR1);
  qn_set_interrupt_hook(leaveWhenRecorded, &signals);
}

TEST_F(RealTimeSelect, ASignalBeforeTheWaitEndsItThroughTheHook) {
  auto result = testsupport::in_child(
      [] {
        recordUsr1();
        // The handler has run by the time raise returns, so no signal is left to interrupt the
        // wait; only the hook's call before it can end the child with 7.
        raise(SIGUSR1);
        qn_select(-1, 60, 0);
        return 1;
      },
      10000);
  EXPECT_EQ(result.status, 7);
}

TEST_F(RealTimeSelect, ASignalDuringTheWaitEndsItThroughTheHook) {
  testsupport::Child child([] {
    recordUsr1();
    printf("waiting\n");
    qn_select(-1, 60, 0);
    return 1;
  });
  // The line is printed after the handler is installed. A signal sent earlier could kill the child
  // by the default action of SIGUSR1.
  ASSERT_TRUE(child.wait_for_line("waiting\n"));
  kill(child.pid(), SIGUSR1);
  EXPECT_EQ(child.finish().status, 7);
}

}  // namespace
}  // namespace enginetest
