// The printer requests of the client and the count of those the management
// server has not answered yet.
#include "datamodel/qnclientutils.h"
#include "protocol/qn_requests.h"

namespace {

int outstanding = 0;

// Marks the request as pending once it has gone out (or is being resent);
// a request that could not be encoded is never answered and counts for
// nothing.
void pending(PrinterHost *printer, int sent, int state) {
  if (sent < 0) return;
  if (printer->pendingRequest == REQUEST_NONE) getEntry();
  printer->pendingRequest = state;
}

}  // namespace

void addPrinterToServer(PrinterHost *printer, QnCallback callback) {
  if (!printer || !printer->entry) return;
  PrinterEntry *entry = printer->entry;
  pending(printer,
          qn_add_printer(&entry->address, entry->nickname, entry->read_community,
                         entry->write_community, callback, printer->number),
          REQUEST_ADD);
}

void getPrinterFromServer(PrinterHost *printer, QnCallback callback) {
  if (!printer || !printer->entry) return;
  pending(printer, qn_get_printer(&printer->entry->address, callback, printer->number),
          REQUEST_ENTRY);
}

void getEntry() { ++outstanding; }

void gotEntry() {
  if (outstanding > 0) --outstanding;
}

int getEntrysLeft() { return outstanding; }
