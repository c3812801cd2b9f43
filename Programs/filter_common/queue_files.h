// The virtual queue and virtual device files: one "key=value" line per
// setting, read into the program's option list (datamodel/program_options.h).
#pragma once

#include <cstdio>
#include <string>

// The file of a virtual queue: "<queue dir>/queue/.queue" under the spool's
// virtual queue directory.
std::string queue_file_path(const std::string &queue);

// Empties the option list and adds every line of stream, in order, so that
// a key that occurs twice answers with its later value; closes stream.
// The key is the text before the first "=", the value the rest of the line.
// A line without "=" is a key of the whole line, newline included, with an
// empty value; a line that begins with "=" gives an empty key and value.
// Lines of any length are read whole. Returns 0.
int get_printer_info(FILE *stream);
