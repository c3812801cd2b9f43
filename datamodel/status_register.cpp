// Asking the management server to send, or to stop sending, a printer's
// status.
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_requests.h"

void registerStatus(PrinterHost *printer, QnCallback callback) {
  PrinterStatus *status = findStatus(printer);
  if (!status || status->registered || !printer->entry) return;
  qn_reg_status(&printer->entry->address, callback, printer->number);
  // Registered once asked, whatever the server answers.
  status->registered = 1;
  status->down = 1;
  status->highest = nullptr;
  status->mainList->last = -1;
  status->infoList->last = -1;
  ++status->retrieving;
}

void unRegisterStatus(PrinterHost *printer, QnCallback callback) {
  PrinterStatus *status = findStatus(printer);
  if (!status || !status->registered || !printer->entry) return;
  qn_unreg_status(&printer->entry->address, callback, printer->number);
  status->registered = 0;
  status->retrieving = 0;
}
