// The program-wide settings of netscout, fixed by the command line before any
// work starts.
#pragma once

#include <string>

#include "netscout/clock.h"

namespace netscout {

enum Mode { kModeNone = 0, kModeDiscover = 1, kModeUpdate = 2 };

struct Settings {
  Mode mode = kModeNone;
  std::string community_name = "public";            // SNMP read community
  std::string set_community_name = "public";        // write community, only recorded
  Micros snmp_conf_timeout = 3 * kMicrosPerSecond;  // first SNMP time-out
  int snmp_conf_retries = 4;                        // SNMP tries per request
  int max_connections = 240;                        // bound of simultaneous probes
  bool ignore_name_resolution = false;
  bool ena_status_ignore = false;
  bool QNprint = false;     // answer mode
  std::string server;       // management server of UPDATE mode
  unsigned long debug = 0;  // trace mask
  std::string debug_file_name = "-";
};

// The one settings record of the run.
Settings &settings();

}  // namespace netscout
