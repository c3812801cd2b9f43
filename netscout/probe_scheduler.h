// The probe scheduler of DISCOVER mode: as many probes in flight as the
// descriptor budget allows, started in timed waves and then one for each
// probe that ends, all waited on in one select loop.
#pragma once

#include <string>

#include "netscout/clock.h"

namespace netscout {

// What starting the probe of one address gave.
enum class ProbeStart {
  kStarted,     // it holds a slot until probe_done
  kFailed,      // it cannot be sent at all (no route, refused): it ends unanswered
  kRetryLater,  // no resources just now (descriptors, buffers): try again soon
};

// What the scheduler uses of the rest of the program; a test puts fakes in.
struct SchedulerHooks {
  // How many duplicates of a descriptor the process can open, at most limit
  // (after the soft descriptor limit was raised to the hard one).
  int (*count_descriptors)(int limit);
  ProbeStart (*probe)(const std::string &host);
  // One wait of the select loop, at most this long (0: no limit).
  int (*wait)(Micros timeout);
};

// How many duplicates of standard output the process can open, at most
// limit; they are closed again.
int count_duplicates(int limit);

// Runs the whole search over the search list.
void probe_all(const SchedulerHooks &hooks);

// Starts probes while slots are free; 0 when the search list has just been
// found exhausted, else 1.
int send_next_probe();

// Called once when a probe's classification has ended.
void probe_done();

// Waits at most seconds, returning early when no probe is outstanding.
void probe_select(int seconds);

// The scheduler's state, for the tests.
int outstanding_connections();
int probe_budget();

// How a failed start's errno is taken: resource shortages are tried again.
ProbeStart start_failure(int error);

}  // namespace netscout
