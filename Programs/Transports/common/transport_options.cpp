/*
 * Turns option letters into a TransportOptions and the shared NotifySettings. Debug, response,
 * mail and write choices go straight into the settings, while names, host and log file are first
 * held in o. finish_transport_options copies most of those over, so it must run after the last
 * option has been read.
 */
#include "Programs/Transports/common/transport_options.h"

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>

#include "Programs/Transports/common/delivery_options.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/qnstrcpy.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

bool read_transport_option(int letter, const char *value, TransportOptions &o) {
  NotifySettings &s = notify_settings();
  switch (letter) {
    case 'x':
    case 'D':
      s.debug = 1;
      return true;
    case 'u':
    case 'M':
      // Both letters fill the same field, so the later one on the command line wins.
      qnstrcpy(o.user, value, sizeof o.user);
      return true;
    case 'a':
      qnstrcpy(o.admin, value, sizeof o.admin);
      return true;
    case 'n':
      qnstrcpy(o.printer_name, value, sizeof o.printer_name);
      return true;
    case 'f':
      // O_CLOEXEC keeps the job's descriptor out of programs started later.
      o.job = open(value, O_RDONLY | O_CLOEXEC);
      if (o.job < 0) {
        perror(value);
        exit(1);
      }
      return true;
    case 'm':
      set_delivery_bits(value, s.mail_opts);
      return true;
    case 'w':
      set_delivery_bits(value, s.write_opts);
      return true;
    case 'l':
      qnstrcpy(o.logfile, value, sizeof o.logfile);
      return true;
    case 'r':
      s.return_resp = 1;
      return true;
    case 's':
      qnstrcpy(o.hostname, value, sizeof o.hostname);
      return true;
    case 'j':
      qnstrcpy(o.job_name, value, sizeof o.job_name);
      return true;
    case 'h':
      qnstrcpy(o.host, value, sizeof o.host);
      // A flag of its own, so that even an empty -h value counts as given.
      o.have_host = true;
      return true;
    default:
      return false;
  }
}

void finish_transport_options(int argc, char **argv, TransportOptions &o) {
  if (!o.have_host) {
    // optind is where getopt stopped. The count is tested first, so argv[optind] is read only when
    // that argument exists.
    if (argc - optind != 1 || !argv[optind][0]) {
      NLSfprintf(stderr, msg::CATSoneparameter_53);
      exit(255);
    }
    qnstrcpy(o.host, argv[optind], sizeof o.host);
  }
  NotifySettings &s = notify_settings();
  s.user = o.user;
  s.admin = o.admin;
  s.printer_name = o.printer_name;
  s.host = o.host;
  s.logfile = o.logfile;
}
