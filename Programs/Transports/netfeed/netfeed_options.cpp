#include "netfeed_options.h"

#include <fcntl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "nls.h"
#include "notify.h"
#include "qnstrcpy.h"

namespace {

constexpr int kNoHost = 53;
constexpr int kResponsesInDeviceMode = 51;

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
  NotifySettings &s = notify_settings();
  bool have_host = false;
  int c;
  // -S and -c name a management server and a mail host, which netfeed has no
  // use for; Transport prints them for every network device.
  while ((c = getopt(argc, argv, "xd:u:a:n:p:f:m:w:l:rs:j:h:M:DW:S:c:")) != -1) {
    switch (c) {
      case 'x':
      case 'D':
        s.debug = 1;
        break;
      case 'd':
        qnstrcpy(o.device, optarg, sizeof o.device);
        o.device_mode = true;
        break;
      case 'u':
      case 'M':
        qnstrcpy(o.user, optarg, sizeof o.user);
        break;
      case 'a':
        qnstrcpy(o.admin, optarg, sizeof o.admin);
        break;
      case 'n':
        qnstrcpy(o.printer_name, optarg, sizeof o.printer_name);
        break;
      case 'p':
        read_port_option(optarg, o);
        break;
      case 'f':
        o.job = open(optarg, O_RDONLY | O_CLOEXEC);
        if (o.job < 0) {
          perror(optarg);
          exit(1);
        }
        break;
      case 'm':
        set_delivery_bits(optarg, s.mail_opts);
        break;
      case 'w':
        set_delivery_bits(optarg, s.write_opts);
        break;
      case 'l':
        qnstrcpy(o.logfile, optarg, sizeof o.logfile);
        break;
      case 'r':
        s.return_resp = 1;
        break;
      case 's':
        qnstrcpy(o.hostname, optarg, sizeof o.hostname);
        break;
      case 'j':
        qnstrcpy(o.job_name, optarg, sizeof o.job_name);
        break;
      case 'h':
        qnstrcpy(o.host, optarg, sizeof o.host);
        have_host = true;
        break;
      case 'W':
      case 'S':
      case 'c':
        break;
      default:
        exit(255);
    }
  }
  if (!have_host) {
    if (argc - optind != 1 || !argv[optind][0]) {
      NLSfprintf(stderr, kNoHost);
      exit(255);
    }
    qnstrcpy(o.host, argv[optind], sizeof o.host);
  }
  if (s.return_resp && o.device_mode) {
    NLSfprintf(stderr, kResponsesInDeviceMode);
    exit(255);
  }
  s.user = o.user;
  s.admin = o.admin;
  s.printer_name = o.printer_name;
  s.host = o.host;
  s.logfile = o.logfile;
  return o;
}
