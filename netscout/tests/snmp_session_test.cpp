// The SNMP request layer against a real snmpd and the scripted agent, each
// case in namespaces of its own.
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "netscout/mib.h"
#include "netscout/settings.h"
#include "netscout/snmp_get.h"
#include "netscout/trace.h"
#include "tests/support/netscout_fake_agent.h"
#include "tests/support/netscout_mib_fixture.h"
#include "tests/support/netscout_snmpd.h"
#include "tests/support/temp_root.h"

namespace netscout {
namespace {

using testsupport::FakeAgent;
using testsupport::Snmpd;
using testsupport::TempRoot;

constexpr const char *kSysDescr = ".iso.org.dod.internet.mgmt.mib-2.system.sysDescr.0";
constexpr const char *kNumPorts =
    ".iso.org.dod.internet.private.enterprises.zentrok.adapter.ztkhdwr.ztkhdwrNumPorts.0";
constexpr const char *kCardEC =
    ".iso.org.dod.internet.private.enterprises.zentrok.adapter.opsys.opsysCardEC.0";

// What the program callback saw.
struct Outcome {
  // Lets tests tell a callback that ran exactly once from one that never ran or ran again.
  int calls = 0;
  // Starts at a value no test expects, so a callback that never ran cannot pass for status 0.
  int status = 99;
  int variables = 0;
  // One entry for each variable in the order of the answer, empty where the value is not a text.
  // integers runs in parallel, so the same index means the same variable.
  std::vector<std::optional<std::string>> texts;
  std::vector<std::optional<long>> integers;
  // Read from now(), so it follows a manual clock when one is in use.
  Micros at = 0;
  std::function<int(SnmpSession *)> then;  // the callback's further work and result
};

// The program callback used throughout. The context's data points to the test's Outcome, which
// therefore has to outlive the request. The return value decides what becomes of the session: it
// comes from then if set, otherwise from the value stored in the context.
int record(int status, SnmpSession *session, netsnmp_variable_list *vars, ProbeContext *context) {
  auto *o = static_cast<Outcome *>(context->data);
  ++o->calls;
  o->status = status;
  o->at = now();
  // A null list runs no round, which is how variables stays 0 for error statuses and time-outs.
  for (netsnmp_variable_list *v = vars; v; v = v->next_variable) {
    ++o->variables;
    o->texts.push_back(variable_text(v));
    o->integers.push_back(variable_integer(v));
  }
  return o->then ? o->then(session) : context->value;
}

// Builds a request list in the order of the names. Tests hand it straight to a request and do not
// free it themselves.
netsnmp_variable_list *variables(std::initializer_list<const char *> names) {
  netsnmp_variable_list *list = nullptr;
  for (const char *n : names) EXPECT_TRUE(snmp_add_get_var_string(&list, n)) << n;
  return list;
}

// Runs the SNMP select loop in slices of 50 ms until the condition holds. It is tested before the
// deadline, so a result that came in the last slice still counts; false means time ran out.
bool pump_until(const std::function<bool()> &done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    snmp_select(50 * 1000);
  }
  return true;
}

// The count also takes in the two dot entries and the descriptor opendir itself opens. These are
// the same on each call, so only the difference between two counts means anything.
int open_descriptors() {
  int n = 0;
  DIR *d = opendir("/proc/self/fd");
  while (readdir(d)) ++n;
  closedir(d);
  return n;
}

class SnmpLayer : public ::testing::Test {
 protected:
  // Settings are process-wide and are reset for each test. Tests that change the community or the
  // number of tries do so after this, before their request.
  void SetUp() override {
    ASSERT_TRUE(
        testsupport::write_cmib(root.path("/etc/quorlind.cmib"), testsupport::kNetscoutMibTree));
    init_mib();
    snmp_disable_log();
    settings() = Settings{};
    settings().snmp_conf_timeout = kMicrosPerSecond;
    settings().snmp_conf_retries = 2;
  }
  // Holds each test to closing its sessions, whether through the callback's result, a time-out or
  // snmp_close.
  void TearDown() override { EXPECT_EQ(snmp_open_sessions(), 0u); }

  // Sends one request with record as its callback. By default the session closes once the callback
  // has run; a test that wants to go on with it sets o.then, whose result takes precedence.
  int get(const char *host, std::initializer_list<const char *> names, Outcome &o,
          int result = kSnmpCloseSession) {
    return snmp_get(host, variables(names), record, result, 0, 0, &o);
  }
  std::string agent(const std::string &address, const std::string &replies) {
    agents.push_back(std::make_unique<FakeAgent>(root.dir(), address, replies));
    EXPECT_TRUE(agents.back()->ready());
    return address;
  }

  // Comes before agents so that it outlives them, as they work in its directory.
  TempRoot root;
  std::vector<std::unique_ptr<FakeAgent>> agents;
};

testsupport::SnmpdConfig printer_agent() {
  return {.addresses = {"127.0.0.10"},
          .sysdescr = "Pelrix print server",
          .objects = {{testsupport::kOidNumPorts, true, "3"},
                      {testsupport::kOidCardEC, false, "740264C"}}};
}

TEST_F(SnmpLayer, SnmpdAnswersAGetWithItsValues) {
  Snmpd snmpd(root.dir(), printer_agent());
  ASSERT_TRUE(snmpd.ready());
  Outcome o;
  ASSERT_EQ(get("127.0.0.10", {kSysDescr}, o), 0);
  ASSERT_TRUE(pump_until([&] { return o.calls > 0; }, 5));
  EXPECT_EQ(o.status, 0);
  EXPECT_THAT(o.texts, ::testing::ElementsAre("Pelrix print server"));

  Outcome two;
  ASSERT_EQ(get("127.0.0.10", {kNumPorts, kCardEC}, two), 0);
  ASSERT_TRUE(pump_until([&] { return two.calls > 0; }, 5));
  EXPECT_EQ(two.status, 0);
  // Both conversions are tried on both variables. The port count is an integer and has no text;
  // the card is a text and has no integer.
  EXPECT_THAT(two.integers, ::testing::ElementsAre(3, std::nullopt));
  EXPECT_THAT(two.texts, ::testing::ElementsAre(std::nullopt, "740264C"));
}

TEST_F(SnmpLayer, AMissingObjectIsNoSuchNameWithoutVariables) {
  Snmpd snmpd(root.dir(), {.addresses = {"127.0.0.10"}});
  ASSERT_TRUE(snmpd.ready());
  Outcome o;
  // The agent does have a system description, but one unknown name fails the whole request, so not
  // even that value is delivered.
  ASSERT_EQ(get("127.0.0.10", {kSysDescr, kCardEC}, o), 0);
  ASSERT_TRUE(pump_until([&] { return o.calls > 0; }, 5));
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.variables, 0);
}

TEST_F(SnmpLayer, AWrongCommunityIsSilence) {
  Snmpd snmpd(root.dir(), {.addresses = {"127.0.0.10"}});
  ASSERT_TRUE(snmpd.ready());
  // The daemon does not reply to a community it does not know, so this looks the same to the
  // caller as a peer that is down. A single try keeps the wait near one second.
  settings().community_name = "private";
  settings().snmp_conf_retries = 1;
  Outcome o;
  Micros start = now();
  ASSERT_EQ(get("127.0.0.10", {kSysDescr}, o), 0);
  ASSERT_TRUE(pump_until([&] { return o.calls > 0; }, 5));
  EXPECT_EQ(o.status, kSnmpNoAnswer);
  // The callback must come from the time-out and not from an early refusal.
  EXPECT_GE(o.at - start, kMicrosPerSecond);
}

TEST_F(SnmpLayer, TheTraceShowsRequestAndAnswer) {
  Snmpd snmpd(root.dir(), {.addresses = {"127.0.0.10"}, .sysdescr = "traced"});
  ASSERT_TRUE(snmpd.ready());
  std::string path = root.path("/tmp/trace");
  FILE *stream = std::fopen(path.c_str(), "w");
  set_trace(kTraceSnmp, stream);
  Outcome o;
  ASSERT_EQ(get("127.0.0.10", {kSysDescr}, o), 0);
  ASSERT_TRUE(pump_until([&] { return o.calls > 0; }, 5));
  // Tracing is switched off before the stream is closed, so nothing can be written to it
  // afterwards. The file is read once fclose has flushed it.
  set_trace(0, nullptr);
  std::fclose(stream);
  EXPECT_EQ(TempRoot::read(path),
            "+------------------------------------------\n"
            "| Get the following SNMP Variables from 127.0.0.10:\n"
            "| .iso.org.dod.internet.mgmt.mib-2.system.sysDescr.0\n"
            "+------------------------------------------\n"
            "| Got SNMP response from :127.0.0.10\n"
            "| Got SNMP Variables from: 127.0.0.10\n"
            "| .iso.org.dod.internet.mgmt.mib-2.system.sysDescr.0 = STRING: \"traced\"\n");
}

TEST_F(SnmpLayer, AFollowUpLeavesFromTheSamePortWithTheNextId) {
  agent("127.0.0.20", R"([[{"values": [["int", 1]]}], [{"values": [["str", "second"]]}]])");
  Outcome second;
  Outcome first;
  // Sends the second request from inside the first one's callback, on the same session. It has to
  // return kSnmpKeepSession, or the session would be closed with that request still unanswered.
  // The second callback's default result then closes it.
  first.then = [&](SnmpSession *s) {
    EXPECT_EQ(snmp_gets(s, variables({kSysDescr}), record, kSnmpCloseSession, 0, 0, &second), 0);
    return kSnmpKeepSession;
  };
  ASSERT_EQ(get("127.0.0.20", {kNumPorts}, first), 0);
  ASSERT_TRUE(pump_until([&] { return second.calls > 0; }, 5));
  EXPECT_EQ(first.status, 0);
  EXPECT_THAT(second.texts, ::testing::ElementsAre("second"));
  auto seen = agents[0]->arrivals();
  ASSERT_EQ(seen.size(), 2u);
  // The same source port shows that both requests used one socket.
  EXPECT_EQ(seen[0].port, seen[1].port);
  EXPECT_EQ(seen[1].id, seen[0].id + 1);
  EXPECT_EQ(seen[0].community, "public");
}

TEST_F(SnmpLayer, ErrorStatusesReachTheCallbackWithoutVariables) {
  // One scripted entry for each of the four requests below, in the order the loop expects them.
  agent("127.0.0.20", R"([[{"error_status": 1}], [{"error_status": 3}], [{"error_status": 4}],
                          [{"error_status": 5}]])");
  for (int expected : {1, 3, 4, 5}) {
    Outcome o;
    ASSERT_EQ(get("127.0.0.20", {kSysDescr}, o), 0);
    ASSERT_TRUE(pump_until([&] { return o.calls > 0; }, 5));
    EXPECT_EQ(o.status, expected);
    EXPECT_EQ(o.variables, 0);
  }
}

TEST_F(SnmpLayer, DatagramsThatAnswerNothingAreDroppedAndTheAnswerStillCounts) {
  // Each script sends the noise at once and the real answer 0.2 seconds later. The noise is thus
  // handled while the request is still pending, and the real answer comes before the one-second
  // time-out could cause a resend.
  const struct {
    const char *what;
    const char *noise;
  } cases[] = {
      {"unmatched request id", R"({"id_offset": 1, "values": [["str", "wrong id"]]})"},
      {"undecodable bytes", R"({"raw": "30030201ff"})"},
      {"a GetRequest", R"({"pdu": 160, "values": [["str", "request"]]})"},
      {"a SetRequest", R"({"pdu": 163, "values": [["str", "set"]]})"},
      {"another sender", R"({"from": "127.0.0.21", "values": [["str", "forged"]]})"},
  };
  int n = 30;
  for (const auto &c : cases) {
    std::string address = "127.0.0." + std::to_string(n++);
    agent(address,
          std::string("[[") + c.noise + R"(, {"delay": 0.2, "values": [["str", "real"]]}]])");
    Outcome o;
    ASSERT_EQ(get(address.c_str(), {kSysDescr}, o), 0);
    ASSERT_TRUE(pump_until([&] { return o.calls > 0; }, 5)) << c.what;
    // Exactly one call: the noise neither ended the request nor reached the callback.
    EXPECT_EQ(o.calls, 1) << c.what;
    EXPECT_EQ(o.status, 0) << c.what;
    EXPECT_THAT(o.texts, ::testing::ElementsAre("real")) << c.what;
  }
}

TEST_F(SnmpLayer, ValuesOfOtherTypesAreUnusable) {
  // A counter does not count as an integer, so its 3 is not delivered as one. The answer as a
  // whole still has status 0, which means a caller has to check each value by itself.
  agent("127.0.0.20", R"([[{"values": [["counter", 3], ["int", 5]]}]])");
  Outcome o;
  ASSERT_EQ(get("127.0.0.20", {kNumPorts, kCardEC}, o), 0);
  ASSERT_TRUE(pump_until([&] { return o.calls > 0; }, 5));
  EXPECT_EQ(o.status, 0);
  EXPECT_THAT(o.integers, ::testing::ElementsAre(std::nullopt, 5));
  EXPECT_THAT(o.texts, ::testing::ElementsAre(std::nullopt, std::nullopt));
}

TEST_F(SnmpLayer, LongTextsAreCutTo256Characters) {
  // The 300 characters arrive in one valid answer; the reader shortens the text and does not
  // reject it.
  agent("127.0.0.20", R"([[{"values": [["str", ")" + std::string(300, 'x') + R"("]]}]])");
  Outcome o;
  ASSERT_EQ(get("127.0.0.20", {kSysDescr}, o), 0);
  ASSERT_TRUE(pump_until([&] { return o.calls > 0; }, 5));
  ASSERT_EQ(o.texts.size(), 1u);
  EXPECT_EQ(o.texts[0], std::string(256, 'x'));
}

TEST_F(SnmpLayer, ASilentPeerGetsEveryTryThenNoAnswerAndItsSocketIsFreed) {
  agent("127.0.0.20", "[[]]");
  settings().snmp_conf_retries = 4;
  int before = open_descriptors();
  Outcome o;
  Micros start = now();
  ASSERT_EQ(get("127.0.0.20", {kSysDescr}, o), 0);
  // The session's one socket is opened during the call itself, and it must be gone again once the
  // callback has run.
  EXPECT_EQ(open_descriptors(), before + 1);
  ASSERT_TRUE(pump_until([&] { return o.calls > 0; }, 8));
  EXPECT_EQ(o.status, kSnmpNoAnswer);
  // With a one-second time-out and four tries the sends go out at 0, 1, 2 and 3 seconds. The wait
  // after the fourth is doubled to two seconds, which gives 5.
  EXPECT_NEAR(static_cast<double>(o.at - start) / kMicrosPerSecond, 5.0, 0.3);
  EXPECT_EQ(open_descriptors(), before);
  auto seen = agents[0]->arrivals();
  ASSERT_EQ(seen.size(), 4u);
  for (int i = 1; i < 4; ++i) {
    EXPECT_NEAR(seen[i].t - seen[0].t, i, 0.3);
    EXPECT_EQ(seen[i].id, seen[0].id);  // a resend is the same request
  }
}

// A socket standing in for a silent peer, counting what reaches it.
class Listener {
 public:
  explicit Listener(const char *address) {
    // Non-blocking, so that the loop in drain ends when the queue is empty instead of waiting for
    // more.
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    // The SNMP port, to which sessions send when no other is given.
    at.sin_port = htons(161);
    inet_pton(AF_INET, address, &at.sin_addr);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
  }
  ~Listener() { close(fd_); }
  // Returns how many datagrams arrived since the last call and discards their contents.
  int drain() {
    char buffer[9000];
    int n = 0;
    while (recv(fd_, buffer, sizeof buffer, 0) >= 0) ++n;
    return n;
  }

 private:
  int fd_;
};

TEST_F(SnmpLayer, ResendsFollowTheScheduleOnTheClock) {
  // The first three waits use the plain time-out, and from the fourth on each wait doubles. With
  // the defaults of 5 s and five tries the waits are 5, 5, 5, 10 and 20, which puts the sends at
  // 0, 5, 10, 15 and 25 and the give-up at 45.
  const struct {
    int timeout_s;  // -1: the session default
    int retries;
    std::vector<int> sends;
    int no_answer_at;
  } cases[] = {
      {3, 4, {0, 3, 6, 9}, 15},
      {1, 4, {0, 1, 2, 3}, 5},
      {1, 1, {0}, 1},
      {20, 6, {0, 20, 40, 60, 90, 120}, 150},  // the time-out doubles up to 30 s
      {-1, -1, {0, 5, 10, 15, 25}, 45},
  };
  Listener peer("127.0.0.9");
  for (const auto &c : cases) {
    // Time moves only through clock.set, so a schedule of 150 seconds runs without waiting. The
    // scoped clock is put in place before the session is opened and goes out of use at the end of
    // each case.
    ManualClock clock;
    ScopedClock use(clock);
    Micros start = clock.now();
    SnmpSessionParams p;
    p.peername = "127.0.0.9";
    p.callback = snmp_input;
    p.retries = c.retries;
    p.timeout = c.timeout_s < 0 ? -1 : c.timeout_s * kMicrosPerSecond;
    SnmpSession *s = snmp_open(p);
    ASSERT_TRUE(s);
    Outcome o;
    o.at = -1;
    // Sending through snmp_send directly means building by hand the context that carries record
    // and its Outcome. Ownership passes to snmp_send.
    auto context = std::make_unique<ProbeContext>(ProbeContext{record, 0, 0, 0, &o});
    netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
    pdu->variables = variables({kSysDescr});
    ASSERT_NE(snmp_send(s, pdu, std::move(context)), 0);
    std::vector<int> sends;
    // The bound of 200 lies beyond the latest expected give-up, 150, so a request that never gives
    // up fails the checks below instead of looping on.
    for (int t = 0; t <= 200 && o.calls == 0; ++t) {
      clock.set(start + t * kMicrosPerSecond - 1);
      snmp_timeout();  // a deadline is not reached a microsecond early
      clock.set(start + t * kMicrosPerSecond);
      snmp_timeout();
      // Emptying the queue once per simulated second ties each datagram to the second it was sent
      // in. The first send shows up at t = 0.
      for (int n = peer.drain(); n > 0; --n) sends.push_back(t);
    }
    EXPECT_EQ(sends, c.sends) << c.timeout_s << "," << c.retries;
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.status, kSnmpNoAnswer);
    // Whole-number division makes this strict: a give-up one microsecond early, at 14999999, would
    // count as 14 and not 15.
    EXPECT_EQ((o.at - start) / kMicrosPerSecond, c.no_answer_at);
  }
}

TEST_F(SnmpLayer, SelectInfoOffersTheNearestDeadline) {
  ManualClock clock;
  ScopedClock use(clock);
  ReadSet set;
  int numfds = 0;
  // An arbitrary mark. With no session open the call returns 0 and must leave both the time-out
  // and the block flag as they were.
  Micros timeout = 7;
  bool block = true;
  EXPECT_EQ(snmp_select_info(numfds, set, timeout, block), 0);
  EXPECT_TRUE(block);
  EXPECT_EQ(timeout, 7);

  Listener peer("127.0.0.9");
  SnmpSessionParams p;
  p.peername = "127.0.0.9";
  p.callback = snmp_input;
  p.timeout = 2 * kMicrosPerSecond;
  SnmpSession *s = snmp_open(p);
  ASSERT_TRUE(s);
  netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
  pdu->variables = variables({kSysDescr});
  ASSERT_NE(snmp_send(s, pdu, std::make_unique<ProbeContext>()), 0);
  // block set means the caller has no limit of its own, so its time-out is ignored and the
  // session's deadline is used. Otherwise the nearer of the two wins: 1 s against 2 s stays 1, and
  // 5 s becomes 2. After 1.5 s of the 2 s have passed, 500000 microseconds are left.
  const struct {
    Micros elapsed, timeout;
    bool block;
    Micros expected;
  } cases[] = {
      {0, 0, true, 2 * kMicrosPerSecond},
      {0, kMicrosPerSecond, false, kMicrosPerSecond},
      {0, 5 * kMicrosPerSecond, false, 2 * kMicrosPerSecond},
      {1500000, 0, true, 500000},
      {3 * kMicrosPerSecond, 0, true, 0},  // already due: never below 0
  };
  // The manual clock has not moved since the send, so this is also the moment the request went
  // out.
  Micros start = clock.now();
  for (const auto &c : cases) {
    clock.set(start + c.elapsed);
    ReadSet r;
    int n = 0;
    Micros t = c.timeout;
    bool b = c.block;
    EXPECT_EQ(snmp_select_info(n, r, t, b), 1);
    // With a request pending the caller must not block without limit, whatever it asked for.
    EXPECT_FALSE(b);
    EXPECT_EQ(t, c.expected);
    EXPECT_TRUE(r.contains(s->socket));
    // select wants the highest descriptor plus one.
    EXPECT_EQ(n, s->socket + 1);
  }
  EXPECT_EQ(snmp_close(s), 1);
  // A session already closed is no longer found, and the call reports 0.
  EXPECT_EQ(snmp_close(s), 0);
}

TEST_F(SnmpLayer, AFailedFollowUpInsideACallbackClosesTheSessionSafely) {
  agent("127.0.0.20", R"([[{"values": [["int", 1]]}]])");
  Outcome inner;
  Outcome outer;
  // The outer callback asks to keep the session, yet the failed follow-up has to end it. The
  // failure is reported twice: snmp_gets returns -1, and the inner callback gets kSnmpNoAnswer
  // exactly once. TearDown then checks that the session is gone.
  outer.then = [&](SnmpSession *s) {
    s->peer.sin_addr.s_addr = inet_addr("10.0.0.1");  // unreachable: the send fails
    EXPECT_EQ(snmp_gets(s, variables({kSysDescr}), record, kSnmpCloseSession, 0, 0, &inner), -1);
    return kSnmpKeepSession;
  };
  ASSERT_EQ(get("127.0.0.20", {kNumPorts}, outer), 0);
  ASSERT_TRUE(pump_until([&] { return inner.calls > 0; }, 5));
  EXPECT_EQ(outer.calls, 1);
  EXPECT_EQ(inner.calls, 1);
  EXPECT_EQ(inner.status, kSnmpNoAnswer);
}

TEST_F(SnmpLayer, CallbacksMayOpenSessionsWhileAnswersAreDispatched) {
  for (const char *a : {"127.0.0.20", "127.0.0.21", "127.0.0.22", "127.0.0.23"})
    agent(a, R"([[{"values": [["str", "up"]]}]])");
  // Sized in advance, because the requests hold pointers to these elements and a growing vector
  // would move them.
  std::vector<Outcome> later(3);
  Outcome first;
  first.then = [&](SnmpSession *) {
    const char *hosts[] = {"127.0.0.21", "127.0.0.22", "127.0.0.23"};
    // Three sessions are added to the open ones while the layer is still handling the first
    // answer, and that first session is closed right afterwards.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(get(hosts[i], {kSysDescr}, later[i]), 0);
    return kSnmpCloseSession;
  };
  ASSERT_EQ(get("127.0.0.20", {kSysDescr}, first), 0);
  ASSERT_TRUE(pump_until([&] { return later[0].calls && later[1].calls && later[2].calls; }, 5));
  for (const Outcome &o : later) EXPECT_EQ(o.status, 0);
}

TEST_F(SnmpLayer, SessionsThatCannotBeMadeRunNoCallback) {
  Outcome o;
  // Fails at the name, before anything can be sent.
  EXPECT_EQ(get("no-such-host.invalid", {kSysDescr}, o), -1);
  EXPECT_EQ(get("10.0.0.1", {kSysDescr}, o), -1);  // the send fails: no route
  // Unlike a failed follow-up on an open session, a failed first request is reported by the return
  // value alone.
  EXPECT_EQ(o.calls, 0);
}

TEST_F(SnmpLayer, OpeningFillsTheDefaults) {
  SnmpSessionParams p;
  p.peername = "127.0.0.9";
  SnmpSession *s = snmp_open(p);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->params.community, "public");
  // Only the peer name was given; community, tries, time-out and port are filled in by snmp_open.
  EXPECT_EQ(s->params.retries, 5);
  EXPECT_EQ(s->params.timeout, 5 * kMicrosPerSecond);
  // The port is kept in network byte order and has to be converted before comparing.
  EXPECT_EQ(ntohs(s->peer.sin_port), 161);
  // No request was sent, so no callback or time-out would close this session.
  snmp_close(s);
}

TEST_F(SnmpLayer, AnUnknownNamePrintsItAndAddsNothing) {
  netsnmp_variable_list *list = nullptr;
  ::testing::internal::CaptureStdout();
  // The refusal is shown by the result and a line on standard output, and the list stays null, so
  // a caller can still use it.
  EXPECT_FALSE(snmp_add_get_var_string(&list, ".iso.org.nosuch.0"));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Invalid object identifier: .iso.org.nosuch.0\n");
  EXPECT_EQ(list, nullptr);
}

}  // namespace
}  // namespace netscout
