// The bidirectional class of a printer: whether, and how, it can be reached
// for its status, its operator panel and its graphic view.
#include "datamodel/gengui.h"
#include "datamodel/qnclientutils.h"

namespace {

// Types above this are print servers and other devices that are not
// printers.
constexpr int kLastPrinterType = 1000;
// The printer type whose connection is always of class 1.
constexpr int kClassOneType = 3;

bool all(unsigned flags, unsigned bits) { return (flags & bits) == bits; }
bool any(unsigned flags, unsigned bits) { return (flags & bits) != 0; }

}  // namespace

int isBidi(PrinterHost *printer) {
  if (!printer || !printer->entry) return 0;
  unsigned type = printer->entry->printer_type;
  unsigned flags = printer->entry->features;
  if (type > kLastPrinterType)
    return all(flags, 0x40 | 0x80 | 0x20) && any(flags, 0x1 | 0x800) &&
                   any(flags, 0x1000 | 0x4 | 0x100)
               ? 3
               : 0;
  PrinterStatus *status = findStatus(printer);
  if (!GenGuiCheck(static_cast<short>(type)) || !status || status->down) return 0;
  if (!any(flags, 0x20 | 0x800)) return 0;
  if (type == kClassOneType || any(flags, 0x1000)) return type == kClassOneType ? 1 : 2;
  return all(flags, 0x2 | 0x200) ? 2 : 0;
}
