// netscout: finds printers and print servers on hosts, networks and address
// ranges (DISCOVER mode), or adds the printers of a database file to the
// management server (UPDATE mode).
#include <string>

#include "common_libraries/NLS/nls.h"
#include "netscout/command_line.h"
#include "netscout/discover.h"
#include "netscout/found_printers.h"
#include "netscout/settings.h"
#include "netscout/trace.h"
#include "netscout/update.h"

int main(int argc, char **argv) {
  using namespace netscout;
  openNLSMessageCatalogue(0);
  std::string database;
  if (int status = read_command_line(argc, argv, database)) return status;
  const Settings &s = settings();
  // A trace file that cannot be written is refused as the database is.
  if (!open_trace(s.debug, s.debug_file_name.c_str())) {
    NLSprintf(786, s.debug_file_name.c_str());
    return kFailureStatus;
  }
  if (s.mode == kModeDiscover) return run_discover(database);
  if (read_dbfile(database) != 0) return kFailureStatus;
  std::optional<std::string> server;
  if (!s.server.empty()) server = s.server;
  return add_printers_to_server(server) == 0 ? 0 : kFailureStatus;
}
