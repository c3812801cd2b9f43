#include "netscout/discover.h"

#include <unistd.h>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/files/own_file.h"
#include "netscout/adapter_types.h"
#include "netscout/command_line.h"
#include "netscout/found_printers.h"
#include "netscout/mib.h"
#include "netscout/npa.h"
#include "netscout/probe.h"
#include "netscout/probe_scheduler.h"
#include "netscout/select_loop.h"
#include "netscout/settings.h"

namespace netscout {
namespace {

std::FILE *database = nullptr;

// The file may hold write communities and is the client's answer file in a
// shared directory: it is made private, and only the user's own plain file
// is written (no link, no fifo that would hold the run).
std::FILE *open_database(const std::string &path) { return fopen_own_file(path, 0600); }

}  // namespace

void write_dbfile(std::FILE *out) {
  const FoundPrinterTable &table = found_printers();
  if (settings().QNprint) {
    if (table.num_of_printers() > 0)
      std::fprintf(out, "%d\n", std::max(0, adapter_type_index(table[0].adapter_type)));
    return;
  }
  for (int i = 0; i < table.num_of_printers(); ++i) std::fputs(printer_line(table[i]).c_str(), out);
}

void write_to_database(const std::string &line) {
  if (!database) return;
  std::fputs(line.c_str(), database);
  std::fflush(database);
}

bool rewrite_database() {
  if (!database) return false;
  std::fflush(database);
  if (ftruncate(fileno(database), 0) != 0) return false;
  std::rewind(database);
  write_dbfile(database);
  return std::fflush(database) == 0;
}

int run_discover(const std::string &path) {
  // The MIB and the NPA socket first: a missing MIB must not cost the
  // previous database file. Without an NPA socket the search runs on and its
  // NPA probes end unanswered.
  init_mib();
  npa_init();
  database = open_database(path);
  if (!database) {
    NLSprintf(msg::NPSCould_not_Open_for_Writing_786, path.c_str());
    return kFailureStatus;
  }
  probe_all({count_duplicates, probe, np_select});
  // The lines written while searching give way to the sorted table.
  bool written = rewrite_database();
  written = std::fclose(database) == 0 && written;
  database = nullptr;
  if (!written) {
    NLSprintf(msg::NPSCould_not_Open_for_Writing_786, path.c_str());
    return kFailureStatus;
  }
  return 0;
}

#ifdef QUORLIN_TEST_SEAMS
void set_database(std::FILE *file) { database = file; }
#endif

}  // namespace netscout
