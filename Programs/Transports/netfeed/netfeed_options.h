// netfeed's command line.
#pragma once

#include "Programs/Transports/common/transport_options.h"

struct NetfeedOptions : TransportOptions {
  char device[255] = "";  // -d: device mode
  bool device_mode = false;
  bool harrok = false;    // -p n: the print server takes the port header on 9400
  int adapter_port = -1;  // none until -p n or the probe of 9400 sets it
  int ir_port = 9200;
};

// Reads the command line into the options and the notification settings
// (delivery bits, -r, the trace); ends the program on an error.
NetfeedOptions read_netfeed_options(int argc, char **argv);
