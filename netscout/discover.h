// DISCOVER mode: the search and the database file it leaves.
#pragma once

#include <string>

namespace netscout {

// Loads the MIB, opens the database file, runs the search and rewrites the
// file with the found-printer table (or, in answer mode, the first entry's
// adapter type). Returns the exit status.
int run_discover(const std::string &database);

// Writes the table to the database file: every line in table order, or in
// answer mode the adapter-type number of the first entry and a newline
// (nothing for an empty table).
void write_dbfile(std::FILE *out);

}  // namespace netscout
