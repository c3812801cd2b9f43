#include "Programs/quorlin/core/lsztkprt_status.h"

#include <ctime>

#include "Programs/quorlin/core/lschztkprt.h"
#include "Programs/quorlin/core/lschztkprt_internal.h"
#include "Programs/quorlin/core/printers.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_clock.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"

namespace {

constexpr uint16_t kStatusUnregistered = 12;
// Status types that say something of the printer; the informational blocks
// and the unknown type do not.
constexpr uint8_t kTellingTypes[] = {QN_STATUS_TYPE_DOWN,     QN_STATUS_TYPE_CODE,
                                     QN_STATUS_TYPE_EXTENDED, QN_STATUS_TYPE_ALERTS,
                                     QN_STATUS_TYPE_ZTK_CODE, QN_STATUS_TYPE_HP_CODE};

bool endsWait(const ResponseRecord &record) {
  if (record.kind == QN_ERROR) return true;
  if (record.kind == QN_SUCCESS) return record.code == kStatusUnregistered;
  if (record.kind != QN_STATUS_CODE || record.status.state == QN_STATE_PRINTER_CHANGED)
    return false;
  for (uint8_t type : kTellingTypes)
    if (record.status.type == type) return true;
  return false;
}

bool retrieving(PrinterHost *printer) {
  const PrinterStatus *status = findStatus(printer);
  return status && status->retrieving != 0;
}

bool registered(PrinterHost *printer) {
  const PrinterStatus *status = findStatus(printer);
  return status && status->registered;
}

// The wait of the listings. A registration of the listing's own ends its
// wait through statusCallback; for one that went out earlier (the client
// registers every viewed printer as its entry arrives) the wait lasts until
// its status is in. The one-second rounds let the command life bound a wait
// whose request the engine no longer holds.
void waitFor(PrinterHost *printer, bool asked) {
  lschztkprt::expectReply();
  const auto done = [&] { return asked ? lschztkprt::replied != 0 : !retrieving(printer); };
  const time_t deadline = qn_now() + QN_COMMAND_TIMEOUT;
  while (!done() && qn_cli_sd >= 0 && qn_now() < deadline) qn_select(-1, 1, 0);
}

}  // namespace

void statusCallback(ResponseRecord *record, int number) {
  qnCallback(record, number);
  setDataBackYet(0);
  if (!record || number != lschztkprt::listedPrinter || !endsWait(*record)) return;
  setDataBackYet(1);
  lschztkprt::replied = 1;
}

namespace lsztkprt {

PrinterStatus *awaitStatus(PrinterHost *printer, bool again) {
  lschztkprt::listedPrinter = printer->number;
  const bool before = registered(printer);
  registerStatus(printer, statusCallback);
  waitFor(printer, !before && registered(printer));
  quorlinMainLoop();
  if (again) {
    waitFor(printer, false);
    quorlinMainLoop();
  }
  return findStatus(printer);
}

void releaseStatus(PrinterHost *printer) {
  const bool asked = registered(printer);
  unRegisterStatus(printer, statusCallback);
  waitFor(printer, asked);
  quorlinMainLoop();
}

}  // namespace lsztkprt
