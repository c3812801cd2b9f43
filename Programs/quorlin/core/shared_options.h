// The options every tool shares, read before anything else: "-W", "-G" and
// "-h" stay on the command line; "-debug", "-nocache" and "-packet" are
// removed with their values. And the argument copy that puts back what the
// X toolkit's start-up removed or replaced.
#pragma once

#include <string>
#include <vector>

// The trace a "-debug" value asks for: a value splits at its first colon
// into a file (empty: "-", standard output) and a level (empty: every area).
struct DebugRequest {
  int mask = -1;
  std::string file = "-";
};
DebugRequest parseDebugValue(const char *value);

// Steps 1 to 5 of the start-up: the flags, the trace (opened), the no-cache
// flag and the packet size (a bad one ends the program with status -1).
void readSharedOptions(int *argc, char **argv);

// A copy of the arguments as they stand, whole (no limit on their number or
// length).
class ArgumentCopy {
 public:
  ArgumentCopy(int argc, char **argv);
  // Each of the first argc arguments becomes the saved one again; the count
  // is not changed.
  void restore(int argc, char **argv);

 private:
  std::vector<std::string> saved_;
  // The restored texts, alive as long as the copy (argv points into them).
  std::vector<std::string> restored_;
};
