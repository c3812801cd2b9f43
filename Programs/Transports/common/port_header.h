// The port header, the first bytes on a print server's port 9400: it names
// the adapter port the job is for, and the job's host, name, user and queue.
#pragma once

#include <string>

struct PortHeader {
  int adapter_port = 1;
  unsigned char kind = 0x01;  // 0x11 for NPA jobs (npafeed), 0x01 for raw data (netfeed)
  std::string hostname;       // the host the job came from
  std::string job_name;
  std::string user;          // empty: " "
  std::string printer_name;  // empty: " "
  std::string trailer;       // what follows the four fields
};

// netfeed's trailer: six 0xFF bytes and a zero byte, where npafeed sends the
// server's address.
std::string raw_job_trailer();

// The header bytes: the length of what follows the first four bytes (16 bits,
// big-endian), 0x00 0x08, "0" + adapter port, 0x00, kind, 0x00, the four
// fields each ended by a zero byte, and the trailer.
std::string port_header(const PortHeader &header);

// Sends the header in one piece, with its fields in the trace; false when the
// connection would not take it.
bool send_port_header(int fd, const PortHeader &header);
