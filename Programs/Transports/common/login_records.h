// Where a user is logged in, from this system's login records (the C
// library's utmp file).
#pragma once

#include <optional>
#include <string>

// The terminal of the user's first login record, as a path under "/dev/";
// a record on "console" gives way to a later one that sorts before it. "" when
// the user has no login (or its line cannot be a terminal under /dev/), no
// value when the records cannot be read.
std::optional<std::string> find_users_line(const std::string &user);
