// The names of printer types, print-server types and printer capability
// flags in the printer-entry trace.
#include <cstdint>

#include "protocol/qn_debug.h"

namespace {

// Shared by the three tables, with two meanings for code: a number to be matched exactly for
// printers and adapters, and a single bit to be tested for features.
struct Name {
  uint16_t code;
  const char *text;
};

// Codes 1 to 21 are this system's own printer models (3 and 11 excepted).
const Name kPrinters[] = {
    {1, "Network Printer 12"},
    {2, "Network Printer 17"},
    {3, "Some kind of HP"},
    {4, "Network Printer 24"},
    {5, "Network Printer 24 Duplex"},
    {6, "Workgroup Printer 20"},
    {7, "Workgroup Printer 32"},
    {8, "Workgroup Printer 40"},
    {9, "Colour Printer 8"},
    {10, "Colour Printer 12"},
    {12, "Line Matrix Printer 6400"},
    {13, "Line Matrix Printer 6408"},
    {14, "Production Printer 45"},
    {15, "Production Printer 70"},
    {16, "Wide Format Printer 36"},
    {17, "Label Printer 4"},
    {18, "Impact Printer 24"},
    {19, "Impact Printer 24 Tractor"},
    {20, "Network Printer 12 Duplex"},
    {21, "Colour Workgroup Printer 20"},
    {1001, "IBM Network Printer 17"},
    {2000, "IBM Unknown"},
    {2001, "HP JetDirect External"},
    {2002, "HP LaserJet 5"},
    {2003, "HP LaserJet 5M"},
    {2004, "HP LaserJet 4000"},
    {2005, "HP LaserJet 5000"},
    {2006, "HP LaserJet 5Si"},
    {3000, "HP Uknown"},
    {3001, "Tektronix Phaser 350"},
    {3002, "Tektronix Phaser 550"},
    {3003, "Tektronix Phaser 560"},
    {4000, "Tektronix Unknown"},
    {4001, "KYOCERA FS-1700"},
    {5000, "KYOCERA Unknown"},
    {5001, "Xerox DocuPrint 4512"},
    {5002, "Xerox DocuPrint C55/C55mp"},
    {5003, "Xerox DocuPrint N24/N32"},
    {6000, "Xeronx Unknown"},
};

// The codes have gaps, such as 6 and 14, so a row's position is not its code and the table has to
// be searched.
const Name kAdapters[] = {
    {0, "Unknown adapter"},
    {1, "INA small card"},
    {2, "INA large card"},
    {3, "ENA 2 parallel"},
    {4, "ENA 2 parallel, 1 serial"},
    {5, "HP JETDIRECT adapter"},
    {7, "Pelrix Tolm"},
    {8, "Pelrix Tolm Gryn"},
    {9, "Pelrix Tolm Gryn 2 Port"},
    {10, "Pelrix Tolm Gryn 2 Par Port 1 Ser"},
    {11, "IBM adapter"},
    {12, "Tektronix adapter"},
    {13, "Xerox adapter"},
    {15, "Pelrix JT71Xx (Wendrel)"},
    {16, "Pelrix JT86Xx (Grusk)"},
};

// In the order the trace lists them.
const Name kFeatures[] = {
    {0x1, "READ_OPPANEL"},
    {0x2, "PRESS_BUTTONS"},
    {0x4, "RESET_PRINTER"},
    {0x8, "RESET_ADAPTER"},
    {0x10, "PRINTER_OEM_VARS"},
    {0x20, "REG_OPPANEL"},
    {0x100, "LOCK_PANEL"},
    {0x40, "GET_STATUS"},
    {0x80, "REG_STATUS"},
    {0x800, "VENDOR_READ_OPPANEL"},
    {0x1000, "VENDOR_STATUS"},
    {0x200, "EXTENDED_PRINTER_INFO"},
    {0x400, "ADAPTER_NEEDS_FLASHING"},
};

// Scans from the top and returns the first match, so rows may stand in any order but a repeated
// code would hide the later row. The result is null for an unlisted code, and each caller decides
// what that prints.
template <size_t N>
const char *name_of(const Name (&table)[N], uint16_t code) {
  for (const Name &name : table) {
    if (name.code == code) return name.text;
  }
  return nullptr;
}

}  // namespace

// An unlisted code still gets a line, with a general text in place of the name.
void print_printer_name(uint16_t printer_type) {
  if (debug_file == nullptr) return;
  const char *name = name_of(kPrinters, printer_type);
  fprintf(debug_file, "%s\n", name ? name : "Unknown printer");
}

// Unlike the printer names, an unlisted code writes nothing, not even a newline. Code 0 is listed
// and does give a line.
void print_adapter_name(uint16_t adapter_type) {
  if (debug_file == nullptr) return;
  if (const char *name = name_of(kAdapters, adapter_type)) fprintf(debug_file, "%s\n", name);
}

// Writes the names on one line in table order, each with a space before it: 0x140 gives "
// LOCK_PANEL GET_STATUS", although 0x40 is the lower bit. Bits from 0x2000 up have no row and are
// passed over, and 0 leaves an empty line.
void print_features(uint16_t features) {
  if (debug_file == nullptr) return;
  for (const Name &flag : kFeatures) {
    if (features & flag.code) fprintf(debug_file, " %s", flag.text);
  }
  fputc('\n', debug_file);
}
