// netfeed's data connection: port 9400 with the port header where the print
// server takes it, else the raw port 9100.
#pragma once

#include <cstddef>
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

// The most job input read at once for the data connection fd: whole segments
// of the connection (its TCP_MAXSEG), at least kMinJobBlock bytes. A block
// that ended inside a segment would leave a short segment behind every block.
// kMinJobBlock when fd tells no segment size (device mode opens the printer
// only when the first bytes arrive).
inline constexpr size_t kMinJobBlock = 256 * 1024;
size_t job_block(int fd);
