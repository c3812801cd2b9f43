// The names of the print-server types, as the print-server list and the
// long listing show them.
#pragma once

#include <string>

// The catalogue text of the type's name; "Unknown print server" for a type
// without one.
std::string adapterTypeName(int type);
