// Runs a piece of a test in a forked child, for code that changes
// process-wide state (flags set once, signal handlers, user ids) or ends the
// process: the parent's state stays as it was.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace testsupport {

struct ChildResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs body in a child whose standard output and error are collected; the
// child exits with body's result (or ends however body ends it). Waits at
// most timeout_ms for it, then kills it (status 128 + SIGKILL).
ChildResult in_child(const std::function<int()> &body, int timeout_ms = 60000);

// A child that runs while the parent acts on it.
class Child {
 public:
  explicit Child(const std::function<int()> &body);
  ~Child();
  Child(const Child &) = delete;
  Child &operator=(const Child &) = delete;

  pid_t pid() const { return pid_; }
  // Waits until the child has written line (a "\n"-ended text) on standard
  // output, at most timeout_ms; false when it did not.
  bool wait_for_line(const std::string &line, int timeout_ms = 10000);
  // Waits for the end, at most timeout_ms (then kills it).
  ChildResult finish(int timeout_ms = 10000);

 private:
  void drain(int timeout_ms);
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  ChildResult result_;
};

}  // namespace testsupport
