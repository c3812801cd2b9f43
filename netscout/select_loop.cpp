/*
 * Lets several protocol sources share one wait. Each row of the table reports its descriptors and
 * nearest deadline; np_select gathers these, serves deadlines that have come, waits, and then
 * calls the rows' read or timeout functions. The rows also hold the blocking flag, time-out and
 * time stamp of the latest round, so np_select rewrites them on each pass.
 */
#include "netscout/select_loop.h"

#include <algorithm>

#include "netscout/npa.h"
#include "netscout/snmp_session.h"
#include "netscout/trace.h"

namespace netscout {

namespace {

// The NPA library's one socket and its deadlines, as a row of the table.
void npa_select_source(int &numfds, ReadSet &readable, Micros &timeout, bool &blocking) {
  fd_set set;
  FD_ZERO(&set);
  int nfds = 0, block = 1;
  timeval left{};
  // The library fills an fd_set and a timeval, which are translated here into the ReadSet and
  // microseconds the table uses.
  npa_select_info(&nfds, &set, &left, &block);
  int fd = npa_descriptor();
  if (fd >= 0 && FD_ISSET(fd, &set)) {
    readable.add(fd);
    numfds = std::max(numfds, fd + 1);
  }
  if (!block) {
    timeout = static_cast<Micros>(left.tv_sec) * kMicrosPerSecond + left.tv_usec;
    blocking = false;
  }
}

void npa_timeout() { timeout_replies(); }

void npa_read(ReadSet &readable) {
  int fd = npa_descriptor();
  if (fd >= 0 && readable.contains(fd)) read_npa_packet();
}

}  // namespace

std::vector<SelectSource> &select_sources() {
  static std::vector<SelectSource> sources = {
      {"SNMP", snmp_select_source, snmp_timeout, snmp_read},
      {"NPA", npa_select_source, npa_timeout, npa_read},
  };
  return sources;
}

void snmp_select_source(int &numfds, ReadSet &readable, Micros &timeout, bool &blocking) {
  // Serves SNMP deadlines that are already due and asks again, so that the row comes back with a
  // future deadline or none.
  for (;;) {
    blocking = true;
    timeout = 0;
    snmp_select_info(numfds, readable, timeout, blocking);
    if (blocking || timeout > 0) return;
    snmp_timeout();
  }
}

namespace {

void trace_table(const std::vector<SelectSource> &sources) {
  if (!tracing(kTraceSelectTable)) return;
  trace("| In quor_select\n");
  trace("| Select table: size = %zu\n", sources.size());
  trace("| Entry\t\tBlocking\tsecs\tusecs\n");
  for (const SelectSource &s : sources)
    trace("| %-20s%d\t\t%d\t%d\n", s.name, s.blocking ? 1 : 0,
          static_cast<int>(s.timeout / kMicrosPerSecond),
          static_cast<int>(s.timeout % kMicrosPerSecond));
}

}  // namespace

int np_select(Micros caller_timeout) {
  std::vector<SelectSource> &sources = select_sources();
  ReadSet readable;
  Micros wait = -1;  // none
  bool restart = true;
  while (restart) {
    restart = false;
    readable.clear();
    int numfds = 0;
    for (SelectSource &s : sources) {
      s.blocking = true;
      s.timeout = 0;
      s.select_info(numfds, readable, s.timeout, s.blocking);
      // An overdue deadline counts as due now.
      s.timeout = std::max<Micros>(s.timeout, 0);
      s.time_stamp = now();
    }
    // The time left counts from the last source asked; a source whose
    // deadline has come is served before anything waits.
    wait = -1;
    Micros last = sources.empty() ? now() : sources.back().time_stamp;
    for (SelectSource &s : sources) {
      if (s.blocking) continue;
      // The sources are asked at slightly different times. One that had 500 microseconds left when
      // asked, 200 before the last source, has 300 left now.
      s.timeout -= last - s.time_stamp;
      if (s.timeout <= 0) {
        s.timeout_function();
        // Serving a deadline may change descriptors and other deadlines, so the figures gathered
        // are dropped and all sources are asked again.
        restart = true;
        break;
      }
      if (wait < 0 || s.timeout < wait) wait = s.timeout;
    }
  }
  // The caller's limit applies if it is shorter or no source has a deadline; zero or less sets no
  // limit.
  if (caller_timeout > 0 && (wait < 0 || caller_timeout < wait)) wait = caller_timeout;
  trace_table(sources);
  if (tracing(kTraceSelectTable)) {
    if (wait < 0)
      trace("| QUORLIN select block until data\n");
    else
      trace("| QUORLIN select ( %d, %d) \n", static_cast<int>(wait / kMicrosPerSecond),
            static_cast<int>(wait % kMicrosPerSecond));
  }
  int n = wait_readable(readable, wait);
  if (n <= 0) {
    // Also reached when the caller's shorter limit ran out or the wait failed, so a timeout
    // function can be called before its own deadline.
    for (SelectSource &s : sources)
      if (!s.blocking) s.timeout_function();
    return n;
  }
  // Every source gets the whole set and has to pick out its own descriptors.
  for (SelectSource &s : sources) s.read_function(readable);
  return n;
}

}  // namespace netscout
