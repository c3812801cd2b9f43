/*
 * Keeps a limited number of probes running until the search list is used up. probe_all measures
 * the budget, starts the first probes and then drives the wait hook; probe_done, reached from
 * callbacks during those waits, frees a slot and fills it again through send_next_probe. All of
 * them share the one state object, which probe_all resets, so two searches cannot overlap. Starts
 * that fail for lack of resources put their address back and either shrink the budget or are
 * carried over to later calls.
 */
#include "netscout/probe_scheduler.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "netscout/search_list.h"
#include "netscout/settings.h"
#include "netscout/trace.h"

namespace netscout {
namespace {

// Descriptors kept free for the database file, the trace and the NPA socket.
constexpr int kReservedDescriptors = 4;
constexpr int kWaveThreshold = 60;
constexpr int kWaves = 5;
// The budget is not shrunk to this number or below; failures are carried over instead.
constexpr int kShrinkFloor = 40;
// How soon a probe that found no resources is tried again.
constexpr Micros kRetryDelay = 100 * 1000;

struct State {
  SchedulerHooks hooks{};
  int outstanding = 0;
  bool more_addresses = true;
  int budget = 1;
  // Failed starts still to be made up for; the next call makes this many attempts besides its
  // usual one.
  int failure_carry = 0;
} state;

void raise_descriptor_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    // Raises the soft limit to the hard one, which needs no privilege. A failure is merely traced,
    // and the count taken afterwards works with the limit in force.
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) == 0) {
      if (tracing(kTraceProbes)) trace("setrlimit was successfull\n");
      return;
    }
  }
  if (tracing(kTraceProbes)) trace("setrlimit failed:%d\n", errno);
}

}  // namespace

int count_duplicates(int limit) {
  std::vector<int> dups;
  while (static_cast<int>(dups.size()) < limit) {
    int fd = dup(1);
    if (fd < 0) break;
    dups.push_back(fd);
  }
  // Closed after the counting is over; closing earlier would let dup reuse the same number and the
  // count would mean nothing.
  for (int fd : dups) close(fd);
  return static_cast<int>(dups.size());
}

ProbeStart start_failure(int error) {
  switch (error) {
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
      return ProbeStart::kRetryLater;
    default:
      return ProbeStart::kFailed;
  }
}

int send_next_probe() {
  if (state.outstanding >= state.budget || !state.more_addresses) return 1;
  int failures = 0;
  for (int attempt = 0; attempt <= state.failure_carry; ++attempt) {
    std::string host;
    for (;;) {
      if (search_get_next_host(host) != 0) {
        // With failures pending, an empty list does not yet end the search. The carry is worked
        // out anew below, and a later call without failures reports the end.
        if (state.failure_carry == 0 && failures == 0) {
          state.more_addresses = false;
          return 0;
        }
        break;
      }
      if (tracing(kTraceProbes))
        trace("Send to %s, outstanding connections = %d\n", host.c_str(), state.outstanding);
      ProbeStart started = state.hooks.probe(host);
      if (started == ProbeStart::kStarted) {
        ++state.outstanding;
        break;
      }
      if (started == ProbeStart::kRetryLater) {
        // Puts the address back so that the next attempt gets the same one and no host is skipped.
        search_unget_next_host();
        ++failures;
        break;
      }
      // Unreachable for good: it ended unanswered; the next address takes
      // its turn.
      if (tracing(kTraceProbes)) trace("Probe of %s could not be sent\n", host.c_str());
    }
  }
  // With a budget of 60, three failures lower it to 57 and nothing is carried. With 42 the result
  // would be 39, not above the floor, so the budget stays and the next call makes up to four
  // attempts.
  if (failures > 0 && state.budget - failures > kShrinkFloor) {
    state.budget -= failures;
    failures = 0;
  }
  state.failure_carry = failures;
  return 1;
}

void probe_done() {
  // The slot is freed first, or a full budget would stop send_next_probe from starting a
  // replacement.
  --state.outstanding;
  send_next_probe();
}

void probe_select(int seconds) {
  if (tracing(kTraceProbes)) trace("IN probe select\n");
  Micros end = now() + seconds * kMicrosPerSecond;
  // The wait may return early for any event, so the time left is worked out again on each turn.
  for (Micros left = end - now(); left > 0; left = end - now()) {
    if (tracing(kTraceProbes))
      trace("probe_select call np_select(%d,5)\n", static_cast<int>(left / kMicrosPerSecond));
    state.hooks.wait(left);
    if (tracing(kTraceProbes))
      trace("probel_select time remaining %d (%d)\n",
            static_cast<int>((end - now()) / kMicrosPerSecond), state.outstanding);
    if (state.outstanding == 0) break;
  }
  if (tracing(kTraceProbes)) trace("OUT probe select\n");
}

void probe_all(const SchedulerHooks &hooks) {
  state = State{};
  state.hooks = hooks;
  raise_descriptor_limit();
  // With 100 descriptors counted the budget is 96; with 3 it is raised to 1, so that the search
  // can still advance. The count has to follow the raising of the limit.
  state.budget =
      std::max(1, hooks.count_descriptors(settings().max_connections) - kReservedDescriptors);
  if (tracing(kTraceProbes)) trace("Max_connections = %d\n", state.budget);

  bool exhausted = false;
  auto start = [&](int count) {
    for (int i = 0; i < count && !exhausted; ++i) exhausted = send_next_probe() == 0;
  };
  if (state.budget >= kWaveThreshold) {
    for (int wave = 0; wave < kWaves; ++wave) {
      // A budget of 96 starts 19 probes per wave, with up to a second after each to handle
      // answers, so that the requests do not all leave at once.
      start(state.budget / kWaves);
      probe_select(1);
      if (state.outstanding == 0 && !state.more_addresses) break;
    }
  } else {
    start(state.budget);
  }
  // Probes that found no resources are tried again from a short timer, so
  // that the wait never lacks a time-out while addresses remain.
  while (state.more_addresses || state.outstanding > 0) {
    // The second case covers a start that failed and shrank the budget: nothing is carried, yet no
    // probe is running whose end would start the next.
    if (state.failure_carry > 0 || (state.outstanding == 0 && state.more_addresses)) {
      state.hooks.wait(kRetryDelay);
      send_next_probe();
    } else {
      state.hooks.wait(0);
    }
  }
}

int outstanding_connections() { return state.outstanding; }
int probe_budget() { return state.budget; }

}  // namespace netscout
