// The answer of a print-server reset.
#include "Programs/quorlin/core/printers.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_response.h"

void resetAdaptersCallback(ResponseRecord *record, int number) {
  // Set before the null check, so it is also set when no record came.
  setDataBackYet(1);
  if (!record) return;
  PrinterHost *printer = findPrinter(number, clientAllPrinters());
  // A printer that is no longer found gives an empty host name, and the message is still made.
  // Both outcomes are information nodes, and a record of another kind makes none.
  const char *host = printer ? getHostName(printer) : "";
  if (record->kind == QN_SUCCESS)
    NLSCreateErrorNode(msg::GENSuccessResetAdapter_413, NLSInformationType, "ResetAdapter", nullptr,
                       host);
  else if (record->kind == QN_ERROR)
    NLSCreateErrorNode(msg::GENErrorResetAdapter_266, NLSInformationType, "ErrorResetAdapter",
                       nullptr, host);
}
