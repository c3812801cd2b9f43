// Stand-ins for the printer types list (GenGuiCheck) and the status
// registration (registerStatus, unRegisterStatus), which the printer
// accessors and the selection call but which belong to the units of the
// printer-type definition files and of status evaluation. Once those units
// are in the library these tests are to use them (with a printers.def
// fixture and the simulated server) and this file goes.
#pragma once

#include <string>
#include <vector>

struct PrinterHost;

// The printer types the stand-in list knows: 3, 7 and 2001.
namespace testsupport {

// The registrations asked for: "register 5", "unregister 7".
std::vector<std::string> &statusCalls();

}  // namespace testsupport
