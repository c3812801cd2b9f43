// The catalogue keeps its language and handle for the whole process, so the
// cases that depend on them run their body in a forked child. The body
// reports by printing; the parent compares what it printed.
#pragma once

#include <functional>
#include <string>

struct ChildOutput {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

ChildOutput inFreshProcess(const std::function<void()> &body);
