// The probe scheduler with a fake probe starter, a fake wait and a fake
// clock; and np_select's choice of time-out over fake sources.
#include "netscout/probe_scheduler.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>

#include "netscout/search_list.h"
#include "netscout/select_loop.h"
#include "netscout/settings.h"
#include "netscout/trace.h"
#include "tests/support/temp_root.h"

namespace netscout {
namespace {

// The fake world: probes end when the fake wait says so.
struct World {
  // What fake_count offers at most; the probe budget comes from this and from max_connections,
  // whichever is smaller.
  int descriptors = 300;
  std::vector<std::string> started;      // every start, in order
  std::vector<int> started_before_wait;  // starts so far, at each wait
  // Oldest first. Hosts whose start failed or was put off don't enter.
  std::deque<std::string> running;
  int max_outstanding = 0;
  int waits = 0;
  // A test sets this as a duration; run() adds the clock's time and makes it a point in time.
  Micros end_after = 0;                       // probes end once the clock is past this
  std::map<std::string, ProbeStart> answers;  // per host; default kStarted
  int retry_later_left = 0;                   // so many kRetryLater first
  ManualClock clock;
} * world;

// The fakes are plain functions and reach the test's World through the global pointer, which SetUp
// sets before anything runs.
int fake_count(int limit) { return std::min(limit, world->descriptors); }

// Stands in for starting a probe. Each attempt is recorded, put off or failed ones included, so
// started.size() counts attempts and not hosts.
ProbeStart fake_probe(const std::string &host) {
  world->started.push_back(host);
  if (world->retry_later_left > 0) {
    --world->retry_later_left;
    return ProbeStart::kRetryLater;
  }
  auto a = world->answers.find(host);
  ProbeStart result = a == world->answers.end() ? ProbeStart::kStarted : a->second;
  if (result == ProbeStart::kStarted) world->running.push_back(host);
  // The probe being started isn't in outstanding_connections() yet, hence the 1: with a budget of
  // 26 the peak comes out as 26.
  world->max_outstanding = std::max(world->max_outstanding, outstanding_connections() + 1);
  return result;
}

// Stands in for waiting on the network: it notes how many starts came before, moves the clock and
// ends at most one probe, however long the wait.
int fake_wait(Micros timeout) {
  ++world->waits;
  world->started_before_wait.push_back(static_cast<int>(world->started.size()));
  // Without a time-out the clock still moves by one second; if it stood still, end_after might not
  // be passed and the drain would not finish.
  world->clock.advance(timeout > 0 ? timeout : kMicrosPerSecond);
  if (world->clock.now() > world->end_after) {
    // Each wait ends the oldest probe; probe_done may start another.
    if (!world->running.empty()) {
      world->running.pop_front();
      probe_done();
    }
  }
  return 0;
}

class Scheduler : public ::testing::Test {
 protected:
  // Settings and search list are global, so both are reset to keep one test's values out of the
  // next.
  void SetUp() override {
    world = &w;
    settings() = Settings{};
    search_list() = SearchList{};
  }
  void hosts(int n) {
    IpAddress low{127, 0, 1, 1}, high{127, 0, 1, static_cast<std::uint8_t>(n)};
    ASSERT_EQ(search_add_range(low, high), 0);
  }
  // The manual clock is in force for this call alone, and it has to be installed before probe_all
  // reads the time.
  void run() {
    ScopedClock use(w.clock);
    w.end_after = w.clock.now() + w.end_after;
    probe_all({fake_count, fake_probe, fake_wait});
  }
  World w;
};

// The smaller of descriptors and max_connections counts: 30 gives 26, 240 gives 236 and 11 gives
// 7. With 3 or 0 descriptors the difference is negative, and the budget is held at 1.
TEST_F(Scheduler, TheBudgetIsTheDescriptorsLessFourAndAtLeastOne) {
  const struct {
    int descriptors, max_connections, budget;
  } cases[] = {{30, 240, 26}, {300, 240, 236}, {300, 11, 7}, {3, 240, 1}, {0, 240, 1}};
  for (const auto &c : cases) {
    search_list() = SearchList{};
    hosts(1);
    w.descriptors = c.descriptors;
    settings().max_connections = c.max_connections;
    run();
    EXPECT_EQ(probe_budget(), c.budget) << c.descriptors;
  }
}

// 63 descriptors give a budget of 59, the largest without waves, so all 59 are started before the
// first wait. The later end time keeps ended probes from adding starts to that first count.
TEST_F(Scheduler, BelowSixtyEveryProbeStartsAtOnce) {
  hosts(100);
  w.descriptors = 63;
  w.end_after = 10 * kMicrosPerSecond;
  run();
  ASSERT_FALSE(w.started_before_wait.empty());
  EXPECT_EQ(w.started_before_wait[0], 59);
  EXPECT_EQ(w.started.size(), 100u);
  EXPECT_LE(w.max_outstanding, 59);
}

// One descriptor more gives 60, which is split into five waves of 12, with a wait after each. A
// probe that ended during the waves would start another and spoil the multiples of 12, so the ends
// are held back.
TEST_F(Scheduler, FromSixtyTheProbesStartInFiveWaves) {
  hosts(200);
  w.descriptors = 64;
  w.end_after = 10 * kMicrosPerSecond;
  run();
  ASSERT_GE(w.started_before_wait.size(), 5u);
  EXPECT_EQ(std::vector<int>(w.started_before_wait.begin(), w.started_before_wait.begin() + 5),
            (std::vector<int>{12, 24, 36, 48, 60}));
  EXPECT_EQ(w.started.size(), 200u);
  EXPECT_LE(w.max_outstanding, 60);
}

// With end_after at 0 the first wait ends the probe. A single wait shows that the remaining waves
// are skipped once the list is used up.
TEST_F(Scheduler, OneHostEndsTheWavesAndTheDrainAtOnce) {
  hosts(1);
  run();
  EXPECT_EQ(w.started.size(), 1u);
  EXPECT_EQ(w.waits, 1);
  EXPECT_EQ(outstanding_connections(), 0);
}

TEST_F(Scheduler, EveryEndedProbeStartsOneMore) {
  hosts(120);
  w.descriptors = 30;
  w.end_after = 3 * kMicrosPerSecond;
  run();
  EXPECT_EQ(w.started.size(), 120u);
  EXPECT_EQ(w.max_outstanding, 26);
  // After the first 26, each wait ended one probe and started one.
  EXPECT_EQ(w.started_before_wait[0], 26);
  // The first waits only let the clock reach end_after, and no probe ends in them, so the
  // comparison begins later. It stops before the count reaches 120, because an ended probe then
  // has no host left to start.
  for (std::size_t i = 4;
       i + 1 < w.started_before_wait.size() && w.started_before_wait[i + 1] < 120; ++i)
    EXPECT_EQ(w.started_before_wait[i + 1] - w.started_before_wait[i], 1);
}

// Even if each of the 30 shortages took just one from the budget of 50, it would fall to 20
// without the lower bound. The first address is tried 30 times in vain, so the attempt at index 30
// is still for it and is the first to succeed.
TEST_F(Scheduler, ShortagesShrinkTheBudgetNoLowerThan41AndRetryTheAddress) {
  hosts(60);
  w.descriptors = 54;  // budget 50
  w.retry_later_left = 30;
  w.end_after = 100 * kMicrosPerSecond;
  run();
  EXPECT_EQ(probe_budget(), 41);
  EXPECT_EQ(w.started.size(), 90u);  // 30 shortages, every address still probed
  EXPECT_EQ(w.started[0], "127.0.1.1");
  EXPECT_EQ(w.started[30], "127.0.1.1");
  EXPECT_LE(w.max_outstanding, 50);
}

// One failure lies in the middle of the range and one at its end: the walk must go past the first,
// and the last must not leave a connection counted. Five starts show that a failed host isn't
// tried again.
TEST_F(Scheduler, AProbeThatCannotBeSentEndsAndTheWalkMovesOn) {
  hosts(5);
  w.answers["127.0.1.2"] = ProbeStart::kFailed;
  w.answers["127.0.1.5"] = ProbeStart::kFailed;
  run();
  EXPECT_EQ(w.started.size(), 5u);
  EXPECT_EQ(outstanding_connections(), 0);
}

// Too few descriptors or too little memory can pass as running probes end, so these are worth
// another try. An unreachable network or a refused permission would not be cured by waiting for
// other probes.
TEST_F(Scheduler, OnlyResourceShortagesAreRetried) {
  EXPECT_EQ(start_failure(EMFILE), ProbeStart::kRetryLater);
  EXPECT_EQ(start_failure(ENFILE), ProbeStart::kRetryLater);
  EXPECT_EQ(start_failure(ENOBUFS), ProbeStart::kRetryLater);
  EXPECT_EQ(start_failure(ENOMEM), ProbeStart::kRetryLater);
  EXPECT_EQ(start_failure(ENETUNREACH), ProbeStart::kFailed);
  EXPECT_EQ(start_failure(EACCES), ProbeStart::kFailed);
  EXPECT_EQ(start_failure(EPERM), ProbeStart::kFailed);
}

// Fake sources for np_select: a pipe that is readable makes the wait return
// at once, and the trace shows the time-out chosen.
struct Source {
  // True means that no deadline is pending, and then timeout isn't looked at.
  bool blocking = true;
  Micros timeout = 0;
  int due_handled = 0;
  int reads = 0;
};
Source sources[2];
int pipe_fds[2];

// Follows the rule for sources that share these arguments: numfds is only raised, and timeout and
// blocking are left alone when nothing is pending. The template parameter gives each table entry
// its own Source.
template <int I>
void info(int &numfds, ReadSet &readable, Micros &timeout, bool &blocking) {
  readable.add(pipe_fds[0]);
  numfds = std::max(numfds, pipe_fds[0] + 1);
  if (!sources[I].blocking) {
    timeout = sources[I].timeout;
    blocking = false;
  }
}
// Marks the deadline as dealt with; otherwise the source would report the same due time-out again
// when asked next.
template <int I>
void on_timeout() {
  ++sources[I].due_handled;
  sources[I].blocking = true;  // nothing due any more
}
// The byte stays in the pipe, so it remains readable and later np_select calls in the same test
// also return at once.
template <int I>
void on_read(ReadSet &) {
  ++sources[I].reads;
}

class NpSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(pipe_fds), 0);
    ASSERT_EQ(write(pipe_fds[1], "x", 1), 1);
    sources[0] = sources[1] = Source{};
    // The source table is global; the real entries are put back in TearDown.
    saved = select_sources();
    select_sources() = {{"SNMP", info<0>, on_timeout<0>, on_read<0>},
                        {"NPA", info<1>, on_timeout<1>, on_read<1>}};
    start_trace();
  }
  // Opening with "w" empties the file, so after a restart it holds the trace of the latest call
  // alone.
  void start_trace() {
    out = std::fopen(root.path("/tmp/trace").c_str(), "w");
    set_trace(kTraceSelectTable, out);
  }
  void TearDown() override {
    // Tracing stops before the file is closed, so netscout doesn't keep a closed stream.
    set_trace(0, nullptr);
    if (out) std::fclose(out);
    select_sources() = saved;
    close(pipe_fds[0]);
    close(pipe_fds[1]);
  }
  // Ends the trace and returns it from the line with the chosen time-out on, leaving out the table
  // before it. Closing the file writes out what is still buffered, so it comes before the read.
  // Without such a line the whole text is returned, which makes a failed comparison readable.
  std::string chosen() {
    set_trace(0, nullptr);
    std::fclose(out);
    out = nullptr;
    std::string text = testsupport::TempRoot::read(root.path("/tmp/trace"));
    std::size_t at = text.find("| QUORLIN");
    return at == std::string::npos ? text : text.substr(at);
  }
  testsupport::TempRoot root;
  std::vector<SelectSource> saved;
  std::FILE *out = nullptr;
};

TEST_F(NpSelect, WithNothingPendingItWaitsWithoutTimeOut) {
  // A caller's time-out of 0 means none. One descriptor is ready, since both sources add the same
  // pipe, yet both get their read call.
  EXPECT_EQ(np_select(0), 1);
  EXPECT_EQ(chosen(), "| QUORLIN select block until data\n");
  EXPECT_EQ(sources[0].reads, 1);
  EXPECT_EQ(sources[1].reads, 1);
}

// The smaller of the source's and the caller's time-out wins: 4000000 and 2500000 give 2 s and
// 500000 us. In the last case the caller's 0 takes no part, so 1200000 stands.
TEST_F(NpSelect, TheCallersTimeOutTakesPartInTheMinimum) {
  const struct {
    bool snmp_blocking;
    Micros snmp, caller;
    const char *expected;
  } cases[] = {
      {true, 0, 2500000, "| QUORLIN select ( 2, 500000) \n"},
      {false, 4000000, 2500000, "| QUORLIN select ( 2, 500000) \n"},
      {false, 1200000, 2500000, "| QUORLIN select ( 1, 200000) \n"},
      {false, 1200000, 0, "| QUORLIN select ( 1, 200000) \n"},
  };
  ManualClock clock;
  ScopedClock use(clock);
  for (const auto &c : cases) {
    sources[0] = Source{c.snmp_blocking, c.snmp};
    // The first case uses the trace opened by SetUp; chosen() closed it after each case, so the
    // later ones need a new one.
    if (!out) start_trace();
    np_select(c.caller);
    EXPECT_EQ(chosen().substr(0, std::strlen(c.expected)), c.expected);
  }
}

// Not blocking with a time-out of 0 is a deadline that is due now. Its handler sets the source
// back to blocking, and the trace then shows a wait without limit and not one of 0 s, so the
// choice is made after the handling.
TEST_F(NpSelect, ADeadlineAlreadyDueIsHandledBeforeWaiting) {
  sources[1] = Source{false, 0};
  np_select(0);
  EXPECT_EQ(sources[1].due_handled, 1);
  EXPECT_EQ(sources[0].due_handled, 0);
  EXPECT_EQ(chosen(), "| QUORLIN select block until data\n");
}

TEST_F(NpSelect, TheTableIsTraced) {
  sources[0] = Source{false, 3000000};
  np_select(0);
  // Called to close the file, so that the whole trace can be read; the returned part isn't needed.
  chosen();
  std::string text = testsupport::TempRoot::read(root.path("/tmp/trace"));
  EXPECT_EQ(text.substr(0, text.find("| SNMP")),
            "| In quor_select\n| Select table: size = 2\n| Entry\t\tBlocking\tsecs\tusecs\n");
  EXPECT_NE(text.find("| NPA                 1\t\t0\t0\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace netscout
