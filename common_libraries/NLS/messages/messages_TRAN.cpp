#include "../message_units.h"

namespace {

constexpr MessageRow kRows[] = {
    {2345, "TRANCantOpenDevice", "\n%s: Can't Open virtual device file %s\n\n"},
    {2346, "TRANCouldNotFind", "Could Not Find"},
    {2347, "TRANDeviceCorrupt", "Device Corrupt"},
    {2348, "TRANInitString", "Init String"},
    {2349, "TRANMissingArg", "Missing Arg"},
    {2350, "TRANNoPrinterInfo", "No Printer Info"},
    {2351, "TRANReason", "Reason"},
    {2352, "TRANSolution", "Solution"},
    {2353, "TRANUsage", "Usage"},
};

}  // namespace

void initTRANmsg() { storeMessageRows(kRows); }
