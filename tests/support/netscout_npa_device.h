// A simulated NPA device (sim_npa.py) on one loopback address, for the
// discovery tests.
#pragma once

#include <memory>
#include <string>

#include "tests/support/netscout_netns.h"

namespace testsupport {

class NpaDevice {
 public:
  // Starts the device with the "rules" JSON array of its script; ready()
  // once it listens on address:9300 and :9301.
  NpaDevice(const std::string &dir, const std::string &address, const std::string &rules_json);
  bool ready() const { return ready_; }
  const std::string &log() const { return log_; }

 private:
  std::string log_;
  std::unique_ptr<Daemon> daemon_;
  bool ready_ = false;
};

}  // namespace testsupport
