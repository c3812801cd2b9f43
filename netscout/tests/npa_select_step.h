// What a program's select loop hands npa_select_info, and netscout's wait
// over the process-wide engine.
#pragma once

#include <sys/select.h>

#include <chrono>
#include <functional>

#include "netscout/npa.h"

namespace npatest {

struct SelectInfo {
  SelectInfo() { FD_ZERO(&readset); }
  int nfds = 0;
  fd_set readset;
  timeval timeout{};
  int block = 1;
};

// Serves the NPA socket and its deadlines until done() or the time is up,
// waking at least every 200 ms to look at done().
inline void serve_until(const std::function<bool()> &done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) {
    SelectInfo info;
    netscout::npa_select_info(&info.nfds, &info.readset, &info.timeout, &info.block);
    const timeval cap{0, 200000};
    if (info.block || info.timeout.tv_sec > 0 || info.timeout.tv_usec > cap.tv_usec)
      info.timeout = cap;
    if (select(info.nfds, &info.readset, nullptr, nullptr, &info.timeout) > 0) {
      netscout::read_npa_packet();
    }
  }
}

}  // namespace npatest
