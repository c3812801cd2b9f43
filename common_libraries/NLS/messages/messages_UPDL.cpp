/*
 * Supplies the built-in English texts numbered 2354 to 2367 and 2436. initNLSArray calls
 * initUPDLmsg after clearing the table, and each row lands in the slot its number names.
 */
#include "common_libraries/NLS/message_units.h"

namespace {

// A translation of 2364 must keep taking one int, or NLSMessageFormat falls back to this text.
constexpr MessageRow kRows[] = {
    {2354, "UPDLDataBlock", "Data Block"},
    {2355, "UPDLNotTurnOff", "Not Turn Off"},
    {2356, "UPDLadapterError", "Adapter Error"},
    {2357, "UPDLcouldNotResolve", "Could Not Resolve"},
    {2358, "UPDLfirmAccepted", "Firm Accepted"},
    {2359, "UPDLnoResponse", "No Response"},
    {2360, "UPDLprepareAdapter", "Prepare Adapter"},
    {2361, "UPDLpressReturn", "Press Return"},
    {2362, "UPDLread", "Read"},
    {2363, "UPDLsend", "Send"},
    {2364, "UPDLunknownTFTPopcode", "Unknown TFTP opcode #%d.\n"},
    {2365, "UPDLunknownWrite", "Unknown Write"},
    {2366, "UPDLuploadingFirm", "Uploading Firm"},
    {2367, "UPDLusage", "Usage"},
    {2436, "UPDLnoDataInFile", "No Data In File"},
};

}  // namespace

void initUPDLmsg() { storeMessageRows(kRows); }
