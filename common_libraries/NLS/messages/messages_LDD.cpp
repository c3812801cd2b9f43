/*
 * Supplies short labels for printers, queues, adapters and related commands to the built-in
 * message table. Slots 441 to 483 are consecutive, and one more label sits at 2372. They hold
 * neither conversions nor newlines, so each can be shown as it stands.
 */
#include "common_libraries/NLS/message_units.h"

namespace {

constexpr MessageRow kRows[] = {
    {441, "LDDAdapter", "Adapter"},
    {442, "LDDAliasList", "Alias List"},
    {443, "LDDCreateBootp", "Create Bootp"},
    {444, "LDDCreateQueue", "Create Queue"},
    {445, "LDDDevice", "Device"},
    {446, "LDDEnterAliasList", "Enter Alias List"},
    {447, "LDDEnterDeviceName", "Enter Device Name"},
    {448, "LDDEnterQueueDescription", "Enter Queue Description"},
    {449, "LDDEnterQueueName", "Enter Queue Name"},
    {450, "LDDEthernetConnect", "Ethernet Connect"},
    {451, "LDDFlashFile", "Flash File"},
    {452, "LDDGatewayAddr", "Gateway Addr"},
    {453, "LDDHardwareAddr", "Hardware Addr"},
    {454, "LDDMainMenu", "Main menu"},
    {455, "LDDPelrixFlash", "Pelrix Flash"},
    {456, "LDDPelrixTolmFlash", "Pelrix Tolm Flash"},
    {457, "LDDPelrixDorvFlash", "Pelrix Dorv Flash"},
    {458, "LDDPelrixHeskFlash", "Pelrix Hesk Flash"},
    {459, "LDDPrinter", "Printer"},
    {460, "LDDPrinterOrAdapter", "Printer Or Adapter"},
    {461, "LDDPrintersList", "Printers List"},
    {462, "LDDQueueName", "Queue Name"},
    {463, "LDDSubnetMask", "Subnet Mask"},
    {464, "LDDTokenRingConnect", "Token Ring Connect"},
    {465, "LDDUpdateLogFile", "Update Log File"},
    {466, "LDDbootpNetType", "Bootp Net Type"},
    {467, "LDDchztkdev", "Chztkdev"},
    {468, "LDDchztkprt", "Chztkprt"},
    {469, "LDDchztkque", "Chztkque"},
    {470, "LDDchvirprt", "Chvirprt"},
    {471, "LDDlistStatus", "List Status"},
    {472, "LDDlsztkdev", "Lsztkdev"},
    {473, "LDDlsztkprt", "Lsztkprt"},
    {474, "LDDlsztkque", "Lsztkque"},
    {475, "LDDlsvirprt", "Lsvirprt"},
    {476, "LDDmkbootp", "Mkbootp"},
    {477, "LDDmkztkdev", "Mkztkdev"},
    {478, "LDDrmztkdev", "Rmztkdev"},
    {479, "LDDrmztkprt", "Rmztkprt"},
    {480, "LDDrmztkque", "Rmztkque"},
    {481, "LDDupdDownMulti", "Upd Down Multi"},
    {482, "LDDupdDownSingle", "Upd Down Single"},
    {483, "LDDupdListOpt", "Upd List Opt"},
    {2372, "LDDPelrixGrynFlash", "Pelrix Gryn Flash"},
};

}  // namespace

void initLDDmsg() { storeMessageRows(kRows); }
