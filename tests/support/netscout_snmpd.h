// A real SNMP agent (net-snmp's snmpd) for the discovery tests, started
// inside the test's own network namespace (see netscout_netns.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/netscout_netns.h"

namespace testsupport {

// One object the agent answers with a fixed value ("override" lines).
struct SnmpdObject {
  std::string oid;  // numeric, with a leading "."
  bool integer;     // INTEGER, else OCTET STRING
  std::string value;
};

struct SnmpdConfig {
  // The addresses the agent listens on, port 161; empty: every address.
  std::vector<std::string> addresses;
  std::string community = "public";
  std::string sysdescr = "netscout test agent";
  std::vector<SnmpdObject> objects = {};
};

class Snmpd {
 public:
  // Writes the configuration under dir (which must exist) and starts the
  // agent; ready() tells whether it answered within a few seconds.
  Snmpd(const std::string &dir, const SnmpdConfig &config);
  bool ready() const { return ready_; }
  const std::string &log() const { return log_; }

 private:
  std::string log_;
  std::unique_ptr<Daemon> daemon_;
  bool ready_ = false;
};

}  // namespace testsupport
