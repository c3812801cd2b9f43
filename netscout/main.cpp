// netscout: finds printers and print servers on hosts, networks and address
// ranges (DISCOVER mode), or adds the printers of a database file to the
// management server (UPDATE mode).
#include <string>

#include "command_line.h"
#include "discover.h"
#include "found_printers.h"
#include "nls.h"
#include "settings.h"
#include "trace.h"
#include "update.h"

int main(int argc, char **argv) {
  using namespace netscout;
  openNLSMessageCatalogue(0);
  std::string database;
  if (int status = read_command_line(argc, argv, database)) return status;
  const Settings &s = settings();
  open_trace(s.debug, s.debug_file_name.c_str());
  if (s.mode == kModeDiscover) return run_discover(database);
  if (read_dbfile(database) != 0) return kFailureStatus;
  std::optional<std::string> server;
  if (!s.server.empty()) server = s.server;
  return add_printers_to_server(server) == 0 ? 0 : kFailureStatus;
}
