// The stand-in for netscout's answer mode (netscout_standin_main.cpp),
// installed where the client runs netscout in the test's root, and what it
// was asked.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/temp_root.h"

namespace testsupport {

class NetscoutStandIn {
 public:
  struct Call {
    pid_t pid = 0;
    unsigned directoryMode = 0;  // of the answer file's directory, while it ran
    std::vector<std::string> argv;
  };

  // Installs the stand-in; until told otherwise it writes nothing.
  explicit NetscoutStandIn(const TempRoot &root);

  // What every later run does (see netscout_standin_main.cpp).
  void answer(int type) const;
  void write(const std::string &text) const;
  void answerNothing() const;
  void hang() const;
  void fail() const;
  // Takes the program away, so that the client cannot run it.
  void remove() const;

  std::vector<Call> calls() const;

 private:
  void behave(const std::string &line) const;
  const TempRoot &root_;
};

}  // namespace testsupport
