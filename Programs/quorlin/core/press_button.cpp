// A key of a printer's operator panel pressed at the server.
#include "Programs/quorlin/core/printers.h"
#include "datamodel/printer.h"
#include "protocol/qn_requests.h"

int pressButton(PrinterHost *printer, int button) {
  if (!printer || !printer->entry) return 0;
  return qn_press_button(&printer->entry->address, button, qnCallback, printer->number);
}
