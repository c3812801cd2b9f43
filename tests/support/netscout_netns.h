// Network namespaces for the tests that send SNMP or NPA datagrams.
//
// A test binary enters a fresh network, PID and mount namespace before its
// first case: only the loopback device exists there (all of 127.0.0.0/8 is
// local), so a datagram to any other address fails at sendto instead of
// leaving the machine, and every agent a case starts ends with the case.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The ctest status of a skipped test.
constexpr int kSkipStatus = 77;

// Moves the process into its own namespaces. Returns in a child that is PID 1
// of the new PID namespace, with loopback up and a private /proc; the original
// process waits for it and exits with its status. Where namespaces are refused
// the process exits with kSkipStatus.
void enter_private_network();

// A program running in the background until the object dies (SIGTERM, then
// SIGKILL after a bounded wait). Its output goes to the given log file.
class Daemon {
 public:
  Daemon(const std::vector<std::string> &argv, const std::string &log,
         const std::vector<std::string> &env = {});
  ~Daemon();
  Daemon(const Daemon &) = delete;
  Daemon &operator=(const Daemon &) = delete;

  int pid() const { return pid_; }
  // True while the program has not exited.
  bool running();

 private:
  int pid_ = -1;
  bool reaped_ = false;
};

// Waits until the file exists and is not empty, at most the given seconds.
bool wait_for_file(const std::string &path, double seconds);

}  // namespace testsupport
