// The database file reader over arbitrary contents.
#include <cstdint>
#include <cstdio>

#include "netscout/found_printers.h"
#include "netscout/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  netscout::settings().ignore_name_resolution = true;  // no resolver traffic
  // The table is process-wide; without this, entries from earlier inputs would remain and a
  // failure would not replay from its input alone.
  netscout::found_printers().clear();
  std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
  if (!in) return 0;
  netscout::read_dbfile_lines(in);
  std::fclose(in);
  const netscout::FoundPrinterTable &table = netscout::found_printers();
  // Formats what the reader accepted, so field contents also pass through the writer.
  for (int i = 0; i < table.num_of_printers(); ++i) netscout::printer_line(table[i]);
  return 0;
}
