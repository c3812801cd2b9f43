// The description line of a printer description's text: its first line
// that holds "DESCRIPTION", as the grep command finds it.
#pragma once

#include <string>

// The line without its newline, at most 511 characters; empty when there is
// none. A missing text or grep command, a command that cannot be started or
// one that fails are reported on standard error; none of them is an error
// of the listing.
std::string description_line(const std::string &text);
