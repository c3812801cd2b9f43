/*
 * Turns the command line into options in one getopt loop: read_transport_option sees each option
 * first, and only what it declines reaches the switch. finish_transport_options runs after the
 * loop, and the user is checked last.
 */
#include "Programs/Transports/npafeed/npafeed_options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/qnstrcpy.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

// Port 1 gives 9200 but port 2 gives 9202; 9201 never results.
int intervention_port(int adapter_port) { return adapter_port == 1 ? 9200 : 9200 + adapter_port; }

NpafeedOptions read_npafeed_options(int argc, char **argv) {
  NpafeedOptions o;
  int c;
  while ((c = getopt(argc, argv, "xdu:a:c:n:p:f:m:w:l:rs:j:h:M:DW:S:")) != -1) {
    if (read_transport_option(c, optarg, o)) continue;
    switch (c) {
      case 'd':
        notify_settings().debug = 1;
        break;
      case 'c':
        qnstrcpy(o.mail_daemon, optarg, sizeof o.mail_daemon);
        break;
      case 'p':
        // "-p iN" and "-p lN" name ports that npafeed keeps fixed.
        if (isdigit(static_cast<unsigned char>(optarg[0]))) o.adapter_port = atoi(optarg);
        break;
      case 'S':
        qnstrcpy(o.server, optarg, sizeof o.server);
        break;
      // Accepted without effect; otherwise it would reach the default and end the program.
      case 'W':
        break;
      default:
        exit(255);
    }
  }
  finish_transport_options(argc, argv, o);
  // The constructor's blank is still in place, so no user was named.
  if (strcmp(o.user, " ") == 0) {
    NLSfprintf(stderr, msg::CATSuserspec_73);
    exit(255);
  }
  return o;
}
