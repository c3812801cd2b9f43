// The scripted SNMP agent (netscout_fake_agent.py) as a test fixture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/netscout_netns.h"

namespace testsupport {

class FakeAgent {
 public:
  // One datagram the agent received.
  struct Arrival {
    double t;  // monotonic seconds
    int port;  // the sender's port
    long id;   // request id, -1 when it did not decode
    std::string community;
  };

  // Starts the agent on address:161 with the "replies" JSON array of the
  // script (see the script's own description); ready() once it listens.
  FakeAgent(const std::string &dir, const std::string &address, const std::string &replies_json);
  bool ready() const { return ready_; }
  std::vector<Arrival> arrivals() const;

 private:
  std::string log_;
  std::unique_ptr<Daemon> daemon_;
  bool ready_ = false;
};

}  // namespace testsupport
