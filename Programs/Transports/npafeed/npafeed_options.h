// npafeed's command line.
#pragma once

#include "Programs/Transports/common/transport_options.h"

struct NpafeedOptions : TransportOptions {
  NpafeedOptions() { user[0] = ' '; }  // " ": no user was named
  char server[255] = "";               // -S; empty: the server host file names it
  char mail_daemon[1024] = "";         // -c: the mail host of the user's address
  int adapter_port = 1;                // -p n
};

// The intervention connection's port for an adapter port.
int intervention_port(int adapter_port);

// Reads the command line into the options and the notification settings
// (delivery bits, -r, the trace); ends the program on an error.
NpafeedOptions read_npafeed_options(int argc, char **argv);
