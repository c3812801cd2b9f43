// netfeed's data connection: port 9400 with the port header where the print
// server takes it, else the raw port 9100.
#pragma once

#include <string>

#include "Programs/Transports/common/port_header.h"

struct PrinterTarget {
  std::string host;
  bool harrok = false;  // 9400 with the header; once the probe succeeds, always
  PortHeader header;    // its adapter port is set when harrok is
};

// Connects, trying until it succeeds (a connection that cannot be made at all
// has ended the program in open_socket), sends the header on 9400, and makes
// the connection non-blocking.
int open_printer(PrinterTarget &target);
