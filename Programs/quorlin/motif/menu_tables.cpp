// Each row's comment gives the built-in texts of its label and mnemonic.
#include "Programs/quorlin/motif/menu_tables.h"

namespace {

constexpr MenuEntry kEnd = {nullptr, 0, 0, kItem, 0, 0, 0, nullptr};

// The main bar's pulldowns.
const MenuEntry quorlinFile[] = {
    {"SaveView", 2373, 2374, kItem, 59, 0, 4, nullptr},  // "Save Printer View" "S"
    {"Restart", 2788, 2789, kItem, 68, 0, 4, nullptr},   // "Restart Quorlin" "R"
    {"", 1, 1, kSeparator, 0, 0, 1, nullptr},
    {"Exit", 272, 273, kItem, 1, 0, 0, nullptr},  // "Exit " "x"
    kEnd,
};

const MenuEntry quorlinEdit[] = {
    {"AddPrinter", 585, 586, kItem, 12, 0, 4, nullptr},         // "Add Printer" "A"
    {"ViewRefresh", 756, 757, kItem, 24, 0, 4, nullptr},        // "Refresh Printers" "R"
    {"ChangePrinterName", 598, 599, kItem, 16, 1, 4, nullptr},  // "Printer Name" "n"
    {"ChangeAdapterComm", 594, 595, kItem, 18, 1, 4, nullptr},  // "Community Name" "C"
    {"RemovePrinter", 710, 711, kItem, 14, 1, 4, nullptr},      // "Remove Printer" "m"
    {"PrinterSearch", 2589, 2590, kItem, 53, 0, 0, nullptr},    // "Find Printer" "F"
    {"", 1, 1, kSeparator, 0, 0, 1, nullptr},
    {"Clear", 235, 236, kItem, 6, 0, 0, nullptr},  // "Clear Message Window" "l"
    kEnd,
};

const MenuEntry quorlinView[] = {
    {"ViewPrinter", 701, 702, kItem, 20, 0, 4, nullptr},           // "Printer Settings" "P"
    {"ViewAdapter", 582, 583, kItem, 19, 0, 4, nullptr},           // "Print Server Settings" "v"
    {"ViewPrinters", 753, 754, kItem, 31, 0, 4, nullptr},          // "Only these Printers" "t"
    {"ViewPrinterGraph", 694, 695, kItem, 28, 0, 4, nullptr},      // "Printer Graphic" "G"
    {"ViewPrinterOpPanel", 697, 698, kItem, 30, 0, 4, nullptr},    // "Operator Panel" "O"
    {"ExtendedStatus", 732, 733, kItem, 26, 0, 4, nullptr},        // "Extended Status" "E"
    {"ViewPrinterBrowser", 2784, 2857, kItem, 54, 0, 4, nullptr},  // "Printer's Web Page" "W"
    kEnd,
};

const MenuEntry quorlinChange[] = {
    {"ChangePrinter", 701, 702, kItem, 10, 1, 4, nullptr},  // "Printer Settings" "P"
    {"ChangeAdapter", 582, 583, kItem, 11, 1, 4, nullptr},  // "Print Server Settings" "v"
    {"LockPanel", 668, 669, kItem, 37, 1, 4, nullptr},      // "Lock Operator Panels" "L"
    {"UnlockPanel", 744, 745, kItem, 39, 1, 4, nullptr},    // "Unlock Operator Panels" "U"
    kEnd,
};

const MenuEntry quorlinReset[] = {
    {"ResetPrinters", 719, 720, kItem, 35, 1, 4, nullptr},  // "Printers" "P"
    {"ResetAdapters", 715, 716, kItem, 33, 1, 4, nullptr},  // "Print Servers" "S"
    kEnd,
};

const MenuEntry quorlinManage[] = {
    {"Queue", 705, 706, kItem, 48, 0, 0, nullptr},         // "Ztkprt" "L"
    {"Resource", 724, 725, kItem, 50, 0, 0, nullptr},      // "Resource Management" "R"
    {"PrinterSetup", 703, 704, kItem, 52, 1, 0, nullptr},  // "Quick Setup" "Q"
    {"QNaction", 2641, 2642, kItem, 55, 1, 0, nullptr},    // "Quorlin Action" "A"
    {"QNpnp", 2643, 2644, kItem, 56, 1, 0, nullptr},       // "Plug & Print" "P"
    {"QNnetscout", 2683, 2684, kItem, 67, 1, 0, nullptr},  // "Printer Discovery" "D"
    kEnd,
};

// Both bars' Help.
const MenuEntry helpMenu[] = {
    {"About", 204, 205, kItem, 40, 0, 4, nullptr},  // "About" "A"
    {"HELP", 294, 296, kItem, 57, 0, 4, nullptr},   // "Help" "H"
    kEnd,
};

// The tool bar's File.
const MenuEntry ztkprtFile[] = {
    {"Accept", 484, 485, kItem, 41, 0, 0, nullptr},      // "Accept" "A"
    {"SetEntries", 562, 563, kItem, 42, 0, 0, nullptr},  // "Apply" "p"
    {"Cancel", 227, 228, kItem, 45, 0, 0, nullptr},      // "Cancel" "C"
    {"Return", 560, 561, kItem, 43, 0, 0, nullptr},      // "Return To Main Screen" "R"
    {"", 1, 1, kSeparator, 0, 0, 1, nullptr},
    {"Exit", 272, 273, kItem, 1, 0, 0, nullptr},  // "Exit " "x"
    kEnd,
};

// The row popup's pulldowns.
const MenuEntry printerEdit[] = {
    {"ViewRefresh", 758, 757, kItem, 23, 0, 4, nullptr},        // "Refresh Printer" "R"
    {"ChangePrinterName", 598, 599, kItem, 16, 1, 4, nullptr},  // "Printer Name" "n"
    {"ChangeAdapterComm", 594, 595, kItem, 18, 1, 4, nullptr},  // "Community Name" "C"
    {"RemovePrinter", 712, 711, kItem, 13, 1, 4, nullptr},      // "Remove Printer" "m"
    kEnd,
};

const MenuEntry printerLock[] = {
    {"LockPanel", 670, 669, kItem, 36, 1, 4, nullptr},    // "Lock Panel" "L"
    {"UnlockPanel", 746, 745, kItem, 38, 1, 4, nullptr},  // "Unlock Panel" "U"
    kEnd,
};

const MenuEntry printerReset[] = {
    {"ResetPrinters", 721, 720, kItem, 34, 1, 4, nullptr},  // "Reset Printer" "P"
    {"ResetAdapters", 717, 716, kItem, 32, 1, 4, nullptr},  // "Reset Print Server" "S"
    kEnd,
};

const MenuEntry printerGraphic[] = {
    {"ViewPrinterGraph", 696, 695, kItem, 27, 0, 4, nullptr},    // "Printer Graphic" "G"
    {"ViewPrinterOppanel", 699, 698, kItem, 29, 0, 4, nullptr},  // "Printer Operator Panel" "O"
    kEnd,
};

const MenuEntry printerManage[] = {
    {"Resource", 724, 725, kItem, 49, 0, 0, nullptr},         // "Resource Management" "R"
    {"PrinterSetup", 703, 704, kItem, 51, 1, 0, nullptr},     // "Quick Setup" "Q"
    {"PrinterSettings", 701, 702, kItem, 22, 0, 0, nullptr},  // "Printer Settings" "P"
    {"AdapterSettings", 582, 583, kItem, 21, 0, 0, nullptr},  // "Print Server Settings" "v"
    {"ExtendedStatus", 732, 733, kItem, 25, 0, 0, nullptr},   // "Extended Status" "E"
    kEnd,
};

}  // namespace

const MenuEntry messagePopupMenu[] = {
    {"Clear", 235, 236, kItem, 6, 0, 0, nullptr},  // "Clear Message Window" "l"
    kEnd,
};

const MenuEntry quorlinMenuBar[] = {
    {"File", 277, 281, kCascade, 0, 0, 2, quorlinFile},      // "File" "F"
    {"Edit", 259, 260, kCascade, 0, 0, 2, quorlinEdit},      // "Edit" "E"
    {"View", 751, 752, kCascade, 0, 0, 2, quorlinView},      // "View" "V"
    {"Change", 593, 597, kCascade, 0, 1, 2, quorlinChange},  // "Change" "C"
    {"Reset", 714, 718, kCascade, 0, 1, 2, quorlinReset},    // "Reset" "R"
    {"Manage", 673, 674, kCascade, 0, 0, 2, quorlinManage},  // "Utilities" "U"
    {"MBHelp", 294, 296, kCascade, 0, 0, 2, helpMenu},       // "Help" "H"
    kEnd,
};

const MenuEntry ztkprtMenuBar[] = {
    {"File", 277, 281, kCascade, 0, 0, 2, ztkprtFile},        // "File" "F"
    {"Edit", 259, 260, kCascade, 0, 0, 2, messagePopupMenu},  // "Edit" "E"
    {"MBHelp", 294, 296, kCascade, 0, 0, 2, helpMenu},        // "Help" "H"
    kEnd,
};

const MenuEntry printerPopupMenu[] = {
    {"", 700, 1, kLabel, 0, 0, 3, nullptr},  // "Printer options"
    {"", 1, 1, kSeparator, 0, 0, 1, nullptr},
    {"Edit", 259, 260, kCascade, 0, 0, 2, printerEdit},        // "Edit" "E"
    {"Lock", 317, 667, kCascade, 0, 1, 2, printerLock},        // "Lock" "L"
    {"Reset", 714, 718, kCascade, 0, 1, 2, printerReset},      // "Reset" "R"
    {"Graphic", 659, 660, kCascade, 0, 0, 2, printerGraphic},  // "Graphics" "G"
    {"Manage", 673, 674, kCascade, 0, 0, 2, printerManage},    // "Utilities" "U"
    kEnd,
};
