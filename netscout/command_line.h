// netscout's command line: the options of its two modes, the search list
// they build, and the database file operand.
#pragma once

#include <string>

namespace netscout {

// The status of every command-line failure.
constexpr int kFailureStatus = 255;

// Reads the options into the settings and the search list, and the one
// operand into database. 0 on success; otherwise the usage text or the
// option's error message has been printed on standard output and the result
// is the exit status (255). The value of -c is blanked in argv once read.
int read_command_line(int argc, char **argv, std::string &database);

}  // namespace netscout
