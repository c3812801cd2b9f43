// UPDATE mode: the printers of a database file added to the management
// server's printer list, one answer line per printer.
#pragma once

#include <optional>
#include <string>

struct ResponseRecord;

namespace netscout {

// The value of the first "qn_server_host" line of the server host file;
// none without the file or the line.
std::optional<std::string> read_server_host_file();

// Adds every entry of the found-printer table to the server (the server
// host file's when none is given). 0, or -1 when there is no server, its name
// is unknown or the registration fails.
int add_printers_to_server(const std::optional<std::string> &server);

// The callback of each entry's request; index is the entry's.
void add_printer_reply(ResponseRecord *response, int index);

}  // namespace netscout
