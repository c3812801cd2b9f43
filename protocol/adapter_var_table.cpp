// The built-in table of adapter variables.
#include "protocol/adapter_vars.h"

namespace {

// Constant data that tells the rest of the protocol code how to treat each adapter variable. A row
// of var_table is keyed by group and id and gives the type and the length in bytes; rows of type
// VAR_ENUM also point to a list that pairs codes with texts. The look-ups walk these arrays from
// the start to an end row and take the first match, so keys and codes have to be unique and every
// array needs its end row.
constexpr uint8_t r = 1, rw = 2;

// The null text ends the list, not the 0 beside it. Without that last row get_enum and is_value
// would read past the array.
const VarValue kAdapterTypes[] = {{1, "TokenRing"}, {2, "Ethernet"}, {0, nullptr}};
// Code 0 is a real value here: {0, "Init"} is found before the scan meets the row with the null
// text.
const VarValue kCardStatus[] = {{0, "Init"}, {1, "OK"}, {0, nullptr}};
// The codes are sums of bits, as 192 = 128 + 64, but the look-up compares the whole byte. Each
// combination therefore needs its own row; 129 would be shown as "UNKNOWN enum 81".
const VarValue kPortInfo[] = {
    {0, "Port does not exist"}, {64, "NPAP Active"}, {128, "Port exists"}, {192, "Port exists, NPAP active"},
    {0, nullptr}};
// To set a mode the user gives the code as two hex digits, not the text: "40" is 64, Enhanced, and
// "80" is 128, Standard.
const VarValue kPortModes[] = {
    {0, "None"}, {64, "Enhanced"}, {128, "Standard"}, {192, "Standard and Enahanced"}, {0, nullptr}};
// The set text is hex here too: "0A" selects 10 seconds and "1E" 30 seconds, while "10" means 16
// and is refused because no row has that code.
const VarValue kLpdTimeouts[] = {{10, "10 Seconds"}, {30, "30 Seconds"}, {0, nullptr}};
// Sums of bits again: 200 = 128 + 64 + 8 and 224 = 128 + 64 + 32. The rows combine at most one of
// 8, 16 and 32 with the higher bits, so 24 has no text and cannot be set.
const VarValue kNpapStatus[] = {
    {0, "None"},
    {8, "NPA auto"},
    {16, "NPA on"},
    {32, "NPA off"},
    {64, "NPA active"},
    {128, "NPA supported"},
    {72, "NPA active, NPA auto"},
    {80, "NPA active, NPA on"},
    {96, "NPA active, NPA off"},
    {136, "NPA supported, NPA auto"},
    {144, "NPA supported, NPA on"},
    {160, "NPA supported, NPA off"},
    {200, "NPA supported, NPA active, NPA auto"},
    {208, "NPA supported, NPA active, NPA on"},
    {224, "NPA supported, NPA active, NPA off"},
    {0, nullptr},
};
// Rows are grouped by text and not sorted by code, which does no harm as no code appears twice.
// Several codes share a text, as 39 to 42 do with "Paper Jam", so a text does not lead back to one
// code. A code without a row, such as 48, is shown as "UNKNOWN enum 30".
const VarValue kPortStatus[] = {
    {0, "OK"},
    {112, "Busy"},
    {16, "Paper Jam"}, {39, "Paper Jam"}, {40, "Paper Jam"}, {41, "Paper Jam"}, {42, "Paper Jam"},
    {43, "Load Paper"},
    {17, "Change Paper"},
    {18, "Output Full"},
    {44, "Toner Low"},
    {45, "Cover Open"}, {46, "Cover Open"},
    {47, "Off line"},
    {1, "Service Printer"}, {2, "Service Printer"}, {3, "Service Printer"}, {4, "Service Printer"},
    {5, "Service Printer"}, {6, "Service Printer"}, {7, "Service Printer"}, {8, "Service Printer"},
    {9, "Service Printer"}, {10, "Service Printer"}, {11, "Service Printer"}, {12, "Service Printer"},
    {13, "Service Printer"}, {14, "Service Printer"}, {24, "Service Printer"}, {32, "Service Printer"},
    {15, "Job Error"}, {19, "Job Error"}, {20, "Job Error"}, {22, "Job Error"}, {23, "Job Error"},
    {26, "Job Error"}, {27, "Job Error"}, {28, "Job Error"}, {29, "Job Error"}, {31, "Job Error"},
    {37, "Job Error"},
    {30, "Printer Error"}, {21, "Printer Error"}, {38, "Printer Error"}, {64, "Printer Error"},
    {65, "Printer Error"}, {25, "Printer Error"},
    {33, "Disk Failure"}, {34, "Disk Failure"}, {35, "Disk Failure"}, {36, "Disk Failure"},
    {127, "Port Timeout"},
    {0, nullptr},
};

}  // namespace

// List entries keep the index of their row, and the row of nulls at the end stops the searches.
// The length rules the set request: a VAR_BYTES row of 6 takes exactly 12 hex digits, and a
// VAR_STRING row of 64 takes 63 characters and a NUL. One-byte types need length 1, VAR_WORD 2 and
// VAR_ADDRESS 4, because the request announces this length before the value. Groups 0x81 and 0x82
// carry the same ids, types and lengths, so a change meant for both has to be made twice.
const VarDefinition var_table[] = {
    {0x06, 0, "UAA", r, VAR_BYTES, 6, "UAA", nullptr},
    {0x06, 1, "LAA", rw, VAR_BYTES, 6, "LAA", nullptr},
    {0x06, 2, "Adapter Type", r, VAR_ENUM, 1, "adapter_type", kAdapterTypes},
    {0x06, 3, "Network speed", rw, VAR_NUMBER, 1, "net_speed", nullptr},
    {0x06, 4, "Job Timeout", rw, VAR_NUMBER, 1, "job_timeout", nullptr},
    {0x06, 5, "Part Number", r, VAR_STRING, 7, "part_number", nullptr},
    {0x06, 6, "EC Number", r, VAR_STRING, 7, "ec_number", nullptr},
    {0x06, 7, "Revision Level", r, VAR_BYTES, 3, "rev_level", nullptr},
    {0x06, 8, "Connection Message", rw, VAR_NUMBER, 1, "connect_msg", nullptr},
    {0x06, 9, "Card Status", r, VAR_ENUM, 1, "card_status", kCardStatus},
    {0x06, 10, "Contact Name", rw, VAR_STRING, 64, "contact_name", nullptr},
    {0x06, 11, "Contact Location", rw, VAR_STRING, 64, "contact_location", nullptr},
    {0x06, 12, "Ports", r, VAR_BYTES, 16, "ports", nullptr},
    {0x06, 13, "Password", rw, VAR_BYTES, 8, "password", nullptr},
    {0x06, 14, "Reset Adapter", rw, VAR_NUMBER, 1, "reset", nullptr},
    {0x81, 0, "Port Info", r, VAR_ENUM, 1, "par1_info", kPortInfo},
    {0x81, 1, "Printer", r, VAR_STRING, 37, "par1_type", nullptr},
    {0x81, 2, "Status", r, VAR_ENUM, 1, "par1_status", kPortStatus},
    {0x81, 3, "Max timeout", r, VAR_WORD, 2, "par1_max_timeout", nullptr},
    {0x81, 4, "Timeout", rw, VAR_WORD, 2, "par1_timeout", nullptr},
    {0x81, 5, "Supported modes", r, VAR_ENUM, 1, "par1_supported_modes", kPortModes},
    {0x81, 6, "Mode", rw, VAR_ENUM, 1, "par1_mode", kPortModes},
    {0x81, 7, "Job info", rw, VAR_BYTES, 255, "par1_job_info", nullptr},
    {0x82, 0, "Port Info", r, VAR_ENUM, 1, "par2_info", kPortInfo},
    {0x82, 1, "Printer", r, VAR_STRING, 37, "par2_type", nullptr},
    {0x82, 2, "Status", r, VAR_ENUM, 1, "par2_status", kPortStatus},
    {0x82, 3, "Max timeout", r, VAR_WORD, 2, "par2_max_timeout", nullptr},
    {0x82, 4, "Timeout", rw, VAR_WORD, 2, "par2_timeout", nullptr},
    {0x82, 5, "Supported modes", r, VAR_ENUM, 1, "par2_supported_modes", kPortModes},
    {0x82, 6, "Mode", rw, VAR_ENUM, 1, "par2_mode", kPortModes},
    {0x82, 7, "Job info", rw, VAR_BYTES, 255, "par2_job_info", nullptr},
    {0x07, 0, "ZtkLink", rw, VAR_ENABLE, 1, "ztklink", nullptr},
    {0x07, 1, "ZtkLink level", r, VAR_NUMBER, 1, "ztk_level", nullptr},
    {0x07, 2, "ZtkLink nickname", rw, VAR_STRING, 25, "nickname", nullptr},
    {0x08, 0, "IPX", rw, VAR_ENABLE, 1, "IPX", nullptr},
    {0x09, 0, "AppleTalk", rw, VAR_ENABLE, 1, "appletalk", nullptr},
    {0x0a, 0, "TCPIP", rw, VAR_ENABLE, 1, "TCPIP", nullptr},
    {0x0a, 2, "Address", rw, VAR_ADDRESS, 4, "address ", nullptr},
    {0x0a, 3, "Netmask", rw, VAR_ADDRESS, 4, "netmask", nullptr},
    {0x0a, 4, "Gateway", rw, VAR_ADDRESS, 4, "gateway", nullptr},
    {0x0a, 5, "BOOTP enable", rw, VAR_ENABLE, 1, "bootp", nullptr},
    {0x0a, 6, "BOOTP server", r, VAR_ADDRESS, 4, "bootp_server", nullptr},
    {0x0a, 8, "LPD timeout", rw, VAR_ENUM, 1, "lpd_timeout", kLpdTimeouts},
    {0x0a, 9, "FTP enable", rw, VAR_ENABLE, 1, "ftp", nullptr},
    {0x0a, 10, "SNMP enable", rw, VAR_ENABLE, 1, "snmp", nullptr},
    {0x90, 0, "Ser1 port info", r, VAR_NUMBER, 1, "ser1_info", nullptr},
    {0x0b, 0, "NPAP status for Port 0", rw, VAR_ENUM, 1, "port0_npap", kNpapStatus},
    {0x0b, 1, "NPAP status for Port 1", rw, VAR_ENUM, 1, "port1_npap", kNpapStatus},
    {0x0b, 2, "NPAP status for Port 2", rw, VAR_ENUM, 1, "port2_npap", kNpapStatus},
    {0x0b, 3, "NPAP status for Port 3", rw, VAR_ENUM, 1, "port3_npap", kNpapStatus},
    {0x0b, 4, "NPAP status for Port 4", rw, VAR_ENUM, 1, "port4_npap", kNpapStatus},
    {0x0b, 5, "NPAP status for Port 5", rw, VAR_ENUM, 1, "port5_npap", kNpapStatus},
    {0, 0, nullptr, 0, 0, 0, nullptr, nullptr},
};
