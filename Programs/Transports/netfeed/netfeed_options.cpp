#include "Programs/Transports/netfeed/netfeed_options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/qnstrcpy.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

// -p n: the adapter port n behind port 9400, interventions on 9200 for port 1
// and on 9200 + n otherwise; -p iN: interventions on port N; -p lN names a
// data port, which the connection does not use.
void read_port_option(const char *value, NetfeedOptions &o) {
  if (isdigit(static_cast<unsigned char>(value[0]))) {
    o.adapter_port = atoi(value);
    o.harrok = true;
    o.ir_port = o.adapter_port == 1 ? 9200 : 9200 + o.adapter_port;
  } else if (value[0] == 'i') {
    o.ir_port = atoi(value + 1);
  }
}

}  // namespace

NetfeedOptions read_netfeed_options(int argc, char **argv) {
  NetfeedOptions o;
  int c;
  // -S and -c name a management server and a mail host, which netfeed has no
  // use for; Transport prints them for every network device.
  while ((c = getopt(argc, argv, "xd:u:a:n:p:f:m:w:l:rs:j:h:M:DW:S:c:")) != -1) {
    if (read_transport_option(c, optarg, o)) continue;
    switch (c) {
      case 'd':
        qnstrcpy(o.device, optarg, sizeof o.device);
        o.device_mode = true;
        break;
      case 'p':
        read_port_option(optarg, o);
        break;
      case 'W':
      case 'S':
      case 'c':
        break;
      default:
        exit(255);
    }
  }
  finish_transport_options(argc, argv, o);
  if (notify_settings().return_resp && o.device_mode) {
    NLSfprintf(stderr, msg::CATSnotusedsametime_51);
    exit(255);
  }
  return o;
}
