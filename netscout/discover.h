// DISCOVER mode: the search and the database file it leaves.
#pragma once

#include <cstdio>
#include <string>

namespace netscout {

// Loads the MIB, opens the database file, runs the search over the search
// list and leaves the file holding the found-printer table (in answer mode
// the first entry's adapter type). Returns the exit status.
int run_discover(const std::string &database);

// Writes the table: every line in table order, or in answer mode the
// adapter-type number of the first entry and a newline (nothing for an
// empty table).
void write_dbfile(std::FILE *out);

// The open database file while the search runs: a reported line is added
// at once; rewrite_database replaces what it holds with the table as it
// stands, through the same descriptor.
void write_to_database(const std::string &line);
bool rewrite_database();

#ifdef QUORLIN_TEST_SEAMS
// The file reports go to, for tests that run probes without run_discover.
void set_database(std::FILE *file);
#endif

}  // namespace netscout
