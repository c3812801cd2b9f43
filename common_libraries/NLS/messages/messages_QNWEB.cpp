/*
 * Supplies the built-in texts of slots 759 to 767, about adding, removing and finding servers.
 */
#include "common_libraries/NLS/message_units.h"

namespace {

// Only 759 takes operands: the server added, then the name for the server file.
constexpr MessageRow kRows[] = {
    {759, "QNWEBAddingServer", "Adding %s to the %s server file.\n"},
    {760, "QNWEBAlreadyExists", "Already Exists"},
    {761, "QNWEBNotAddingServer", "Not Adding Server"},
    {762, "QNWEBNotFound", "Not Found"},
    {763, "QNWEBRemoveServer", "Remove Server"},
    {764, "QNWEBTryingServer", "Trying Server"},
    {765, "QNWEBUnableToOpen", "Unable To Open"},
    {766, "QNWEBUnknownHost", "Unknown Host"},
    {767, "QNWEBUsage", "Usage"},
};

}  // namespace

void initQNWEBmsg() { storeMessageRows(kRows); }
