// Stand-ins for the printer types list and the status registration, which
// the printer accessors and the selection call: the printer types known to
// the list, and a record of the registrations asked for.
#pragma once

#include <string>
#include <vector>

struct PrinterHost;

namespace testsupport {

// Printer types the list knows: 3, 7 and 2001.
std::vector<std::string> &statusCalls();  // "register 5", "unregister 7"

}  // namespace testsupport
