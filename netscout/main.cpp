// netscout: finds printers and print servers on hosts, networks and address
// ranges (DISCOVER mode), or adds the printers of a database file to the
// management server (UPDATE mode).
#include <string>

#include "command_line.h"
#include "discover.h"
#include "nls.h"
#include "settings.h"
#include "trace.h"

int main(int argc, char **argv) {
  using namespace netscout;
  openNLSMessageCatalogue(0);
  std::string database;
  if (int status = read_command_line(argc, argv, database)) return status;
  const Settings &s = settings();
  open_trace(s.debug, s.debug_file_name.c_str());
  if (s.mode == kModeDiscover) return run_discover(database);
  return kFailureStatus;
}
