// Runs the notification library as a process for the tests of its exits:
//   notify_driver [settings] ACTION [argument]
// settings: --host H, --printer-name N, --admin A, --user U, --device-path P,
//   --return-resp, --debug, -w VALUE, -m VALUE (the transports' syntax)
// actions: bits (prints the write and mail bits), lost ERRNO (the
//   lost-connection check after a failed read), wait (signals set up, then
//   "ready" on standard output and a pause until a signal ends it)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Programs/Transports/common/delivery_options.h"
#include "Programs/Transports/common/identity.h"
#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/interventions.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/transport_signals.h"
#include "common_libraries/NLS/nls.h"

int main(int argc, char **argv) {
  init_uids();
  openNLSMessageCatalogue(1);
  NotifySettings &s = notify_settings();
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    std::string option = argv[i];
    if (option == "--return-resp") {
      s.return_resp = 1;
      continue;
    }
    if (option == "--debug") {
      s.debug = 1;
      continue;
    }
    if (i + 1 >= argc) return 2;
    const char *value = argv[++i];
    if (option == "--host")
      s.host = value;
    else if (option == "--printer-name")
      s.printer_name = value;
    else if (option == "--admin")
      s.admin = value;
    else if (option == "--user")
      s.user = value;
    else if (option == "--device-path")
      s.device_path = value;
    else if (option == "-w")
      set_delivery_bits(value, s.write_opts);
    else if (option == "-m")
      set_delivery_bits(value, s.mail_opts);
    else
      return 2;
  }
  if (i >= argc) return 2;
  std::string action = argv[i];
  if (action == "bits") {
    printf("%d %d\n", s.write_opts, s.mail_opts);
    return 0;
  }
  if (action == "lost" && i + 1 < argc) {
    open_info();
    printf("continued %d\n", printer_timeout(-1, atoi(argv[i + 1])));
    close_info();
    return 0;
  }
  if (action == "wait") {
    setup_signals();
    fputs("ready\n", stdout);
    fflush(stdout);
    for (;;) pause();
  }
  return 2;
}
