// TCP connections to a printer or its print server, as both network
// transports open them.
#pragma once

#include <netinet/in.h>

// open_socket's modes.
constexpr int RETRYING = 0;  // retry the errors that can pass
constexpr int ONE_TRY = 1;
constexpr int PROBE = -2;  // netfeed's test whether the print server takes port 9400

// Where the two transports differ.
struct ConnectRules {
  unsigned refused_wait = 5;  // seconds before a refusing printer is tried again
  int timeout_retries = -1;   // retries after a connection time-out; -1: without limit
  // netfeed: an unreachable printer (network or host) ends the job; npafeed
  // reports an unreachable network and goes on without the connection.
  bool unreachable_ends = false;
};
ConnectRules &connect_rules();

// A host's IPv4 address: a dotted address as it stands, else the first
// address of the name. false when it has none.
bool find_ipv4_address(const char *host, in_addr &address);

// The printer's IPv4 address: a dotted address as it stands, a name (a text
// with a letter) by its first address. A printer that cannot be resolved is
// reported as an intervention and ends the program with status 1.
in_addr resolve_printer(const char *host);

// A connected socket with a 30-second linger, or -1: see ConnectRules for
// the errors that are retried and reported.
int open_socket(const char *host, int port, int mode);
