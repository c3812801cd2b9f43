#include "Programs/quorlin/core/verify_host.h"

#include <cstdio>
#include <memory>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/tag_forms.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_debug.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"

namespace {

// The server's answer to the entry of a printer it does not know.
constexpr int kUnknownPrinter = 4;
// The server keeps host names of up to this length.
constexpr size_t kHostNameLength = 80;
constexpr int kPollMicroseconds = 250;
// A request that could not even be encoded: no answer will come.
constexpr int kNotSent = -1;

// One add per verification: a server that answers the add with code 4 again
// would otherwise be asked to add for ever.
bool addSent = false;

struct PrinterFree {
  void operator()(PrinterHost *printer) const { freePhnp(printer); }
};

std::string formValue(const char *tag) {
  const char *value = getNodeValue(getTopCurrentNode(), tag);
  return value ? value : "";
}

// Asks the server to add the current printer with the form's community
// names; false when there is nothing to add or it could not be sent.
bool addCurrentPrinter() {
  PrinterHost *printer = getCurrentPrinterNode();
  if (addSent || !printer || !printer->entry) return false;
  addSent = true;
  const std::string readCommunity = formValue("read_net_host_comm");
  const std::string writeCommunity = formValue("write_net_host_comm");
  const char *host = getHostName(printer);
  const std::string name = std::string(host ? host : "").substr(0, kHostNameLength);
  return qn_add_printer(&printer->entry->address, name.c_str(), readCommunity.c_str(),
                        writeCommunity.c_str(), verifyHostCallback, newPrinterNumber()) != kNotSent;
}

}  // namespace

void verifyHostCallback(ResponseRecord *record, int user) {
  setAdapterType(-1);
  if (!record) {
    setTagsReturned(1);
    return;
  }
  switch (record->kind) {
    case QN_ERROR:
      if (debug)
        printf("Error code return(%d): %s\n", record->code, record->text ? record->text : "");
      if (record->code == kUnknownPrinter && addCurrentPrinter()) return;
      qnErrors(record, user);
      break;
    case QN_PRINTER_ENTRY:
      setAdapterType(record->printer.adapter_type);
      break;
    default:
      // The request is over whatever came back: no time-out will end the
      // wait.
      printf("Error in file %s line %d code %d.\n", "printers", 1959, record->kind);
      break;
  }
  setTagsReturned(1);
}

int verifyHostWithServer(PrinterHost *printer) {
  const std::unique_ptr<PrinterHost, PrinterFree> owned(printer);
  if (!printer || !printer->entry) return -1;
  setCurrentPrinterNode(printer);
  addSent = false;
  setAdapterType(-1);
  setTagsReturned(0);
  if (qn_get_printer(&printer->entry->address, verifyHostCallback, 0) == kNotSent)
    setTagsReturned(1);
  while (!getTagsReturned()) qn_select(-1, 0, kPollMicroseconds);
  setCurrentPrinterNode(nullptr);
  return getAdapterType();
}
