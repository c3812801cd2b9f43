/*
 * Supplies five built-in help texts, slots 2457 to 2461, and stores them in the message table.
 */
#include "common_libraries/NLS/message_units.h"

namespace {

constexpr MessageRow kRows[] = {
    {2457, "HLPHelpNotFound", "No Help available."},
    {2458, "HLPHelpTag", "Help Topic ID: %s"},
    {2459, "HLPHelpFile", "Help File: %s"},
    {2460, "HLPHelp", "Help"},
    {2461, "HLPOk", "OK"},
};

}  // namespace

void initHLPmsg() { storeMessageRows(kRows); }
