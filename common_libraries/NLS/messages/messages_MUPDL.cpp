/*
 * Supplies short built-in texts about adapters and flash files, slots 570 to 581 and 2865, to the
 * message table.
 */
#include "common_libraries/NLS/message_units.h"

namespace {

// The two usage texts are not neighbours: 581 holds the first and 2865 the second, so neither
// number can be worked out from the other.
constexpr MessageRow kRows[] = {
    {570, "MUPDLIPAdderess", "IP Adderess"},
    {571, "MUPDLadapterFinished", "Adapter Finished"},
    {572, "MUPDLadapterType", "Adapter Type"},
    {573, "MUPDLaddLogInfo", "Add Log Info"},
    {574, "MUPDLanErrorOccured", "An Error Occured"},
    {575, "MUPDLfRequired", "F Required"},
    {576, "MUPDLflashFile", "Flash File"},
    {577, "MUPDLillArg", "Ill Arg"},
    {578, "MUPDLinvalidFlashFile", "Invalid Flash File"},
    {579, "MUPDLnoFlashFile", "No Flash File"},
    {580, "MUPDLunknownAdapter", "Unknown Adapter"},
    {581, "MUPDLusage1", "Usage 1"},
    {2865, "MUPDLusage2", "Usage 2"},
};

}  // namespace

void initMUPDLmsg() { storeMessageRows(kRows); }
