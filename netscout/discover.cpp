#include "discover.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "adapter_types.h"
#include "command_line.h"
#include "found_printers.h"
#include "mib.h"
#include "nls.h"
#include "settings.h"

namespace netscout {
namespace {

// The file may hold write communities and is the client's answer file in a
// shared directory: it is made private and a symbolic link is not followed.
std::FILE *open_database(const std::string &path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  std::FILE *out = fdopen(fd, "w");
  if (!out) close(fd);
  return out;
}

}  // namespace

void write_dbfile(std::FILE *out) {
  const FoundPrinterTable &table = found_printers();
  if (settings().QNprint) {
    if (table.num_of_printers() > 0) std::fprintf(out, "%d\n", std::max(0, adapter_type_index(table[0].adapter_type)));
    return;
  }
  for (int i = 0; i < table.num_of_printers(); ++i) std::fputs(printer_line(table[i]).c_str(), out);
}

int run_discover(const std::string &database) {
  // The MIB first: a missing one must not cost the previous database file.
  init_mib();
  std::FILE *out = open_database(database);
  if (!out) {
    NLSprintf(786, database.c_str());
    return kFailureStatus;
  }
  // The lines written while searching give way to the sorted table, through
  // the same descriptor rather than by opening the path again.
  std::fflush(out);
  if (ftruncate(fileno(out), 0) != 0) {
    std::fclose(out);
    NLSprintf(786, database.c_str());
    return kFailureStatus;
  }
  std::rewind(out);
  write_dbfile(out);
  std::fclose(out);
  return 0;
}

}  // namespace netscout
