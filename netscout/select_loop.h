// The one wait of DISCOVER mode: every source of the search (the SNMP
// sessions, the NPA socket) offers its descriptors and its nearest deadline,
// one poll() waits on all of them, and the source whose input or deadline
// came is served.
#pragma once

#include <vector>

#include "netscout/clock.h"
#include "netscout/read_set.h"

namespace netscout {

struct SelectSource {
  const char *name;
  // Adds the source's descriptors and raises numfds; when it has a deadline,
  // sets timeout to the time left and clears blocking.
  void (*select_info)(int &numfds, ReadSet &readable, Micros &timeout, bool &blocking);
  // Handles the deadlines that have passed.
  void (*timeout_function)();
  // Reads what arrived on the source's descriptors in the set.
  void (*read_function)(ReadSet &readable);
  // Filled by each wait.
  Micros time_stamp = 0;
  bool blocking = true;
  Micros timeout = 0;
};

// The program's sources, in order: "SNMP", then "NPA" once it is added.
std::vector<SelectSource> &select_sources();

// One wait-and-dispatch step over the sources, at most caller_timeout long
// (0: no limit of the caller's). A deadline that is already due is handled
// before waiting. Returns poll's result.
int np_select(Micros caller_timeout);

// The SNMP row: snmp_select_info, with the deadlines already due handled
// first (snmp_timeout) so that the time left is never 0.
void snmp_select_source(int &numfds, ReadSet &readable, Micros &timeout, bool &blocking);

}  // namespace netscout
