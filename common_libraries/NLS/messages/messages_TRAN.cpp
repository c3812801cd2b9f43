/*
 * Supplies the built-in texts of slots 2345 to 2353: device files, missing fields, argument errors
 * and a usage text.
 */
#include "common_libraries/NLS/message_units.h"

namespace {

// In 2346 the first string is what was sought and the second is where. 2351 and 2352 form a pair,
// the reason and then the solution for giving both a queue and a device.
constexpr MessageRow kRows[] = {
    {2345, "TRANCantOpenDevice", "\n%s: Can't Open virtual device file %s\n\n"},
    {2346, "TRANCouldNotFind", "\nCould not find '%s' in '%s'\n"},
    {2347, "TRANDeviceCorrupt",
     "'%s' file is corrupted.\nIncorrect information or File not found.\n\n"},
    {2348, "TRANInitString", "\nCould not find 'init_string' field in '%s'\n\n"},
    {2349, "TRANMissingArg", "One or more Missing arguments for a Network Device.\n\n"},
    {2350, "TRANNoPrinterInfo", "No Printer Info"},
    {2351, "TRANReason",
     "REASON :    Illegal combination of arguments.\n\t<device_name> and <queue_name> are mutually "
     "exclusive.\n\n"},
    {2352, "TRANSolution",
     "SOLUTION:   Please use either -q or -v but not both at the same time\n\n"},
    {2353, "TRANUsage",
     "\nUsage: %s -q queue | -v device [-u user] [-h host] [-j job_information] [-d mask -t "
     "trace_file]\n\n"},
};

}  // namespace

void initTRANmsg() { storeMessageRows(kRows); }
