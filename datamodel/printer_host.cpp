// Printers: their records, entries and addresses.
#include <arpa/inet.h>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/printer.h"
#include "protocol/qn_codec.h"

namespace {

// The English words "Unknown Printer" count as no description, so that copyPrinterEntry can put
// the catalogue's text in their place.
bool unknownDescription(const char *description) {
  return !description || !*description || cmpstr(description, "Unknown Printer") == 0;
}

}  // namespace

PrinterHost *createPrinterHost() {
  // Only entry and parts are set here, so Malloc has to hand out zeroed memory: freePhnp reads
  // host and alertText even on the failure path below.
  auto *printer = static_cast<PrinterHost *>(Malloc(sizeof(PrinterHost)));
  if (!printer) {
    traceMallocFailure();
    return nullptr;
  }
  printer->entry = static_cast<PrinterEntry *>(Malloc(sizeof(PrinterEntry)));
  printer->parts = createNodeArray(10);
  // Either one may have failed; freePhnp copes with a null entry or null parts and releases the
  // other.
  if (!printer->entry || !printer->parts) {
    traceMallocFailure();
    freePhnp(printer);
    return nullptr;
  }
  return printer;
}

PrinterHost *createPrinterFromAddr(const NetAddress *address, int number) {
  PrinterHost *printer = createPrinterHost();
  if (!printer) return nullptr;
  printer->number = number;
  if (address) {
    copyAddress(printer->entry, address);
    in_addr dotted;
    // The ip field is already in network byte order, so it goes into s_addr without conversion.
    dotted.s_addr = address->ip;
    printer->host = createHostEntryFromString(inet_ntoa(dotted));
  }
  return printer;
}

PrinterHost *createPrinterFromHostEntry(HostEntry *host, int number, char port) {
  PrinterHost *printer = createPrinterHost();
  if (!printer) {
    // The host is adopted even on failure, so the caller must not free it after this call,
    // whatever the result.
    freeHostEntry(host);
    return nullptr;
  }
  printer->number = number;
  printer->host = host;
  printer->entry->address.kind = QN_ADDRESS_PORT_CHARACTER;
  printer->entry->address.ip = hostAddress(host);
  // The character's code is stored, not its digit: '1' becomes 49, and getPort returns that.
  printer->entry->address.port = static_cast<uint8_t>(port);
  return printer;
}

void copyAddress(PrinterEntry *to, const NetAddress *from) {
  if (!to || !from) return;
  // The kind is taken over even when it is none of those below; ip and port then keep their former
  // values. An address without a port likewise leaves the old port, which cmpAddress ignores for
  // that kind.
  to->address.kind = from->kind;
  switch (from->kind) {
    case QN_ADDRESS_PORT_CHARACTER:
    case QN_ADDRESS_PORT_NUMBER:  // the port is a number here, but as much the address's
      to->address.ip = from->ip;
      to->address.port = from->port;
      break;
    case QN_ADDRESS_IP_ONLY:
      to->address.ip = from->ip;
      break;
    default:
      break;
  }
}

void copyPrinterEntry(PrinterEntry *to, const PrinterEntry *from) {
  if (!to || !from) return;
  copyAddress(to, &from->address);
  replaceString(&to->nickname, from->nickname);
  replaceString(&to->read_community, from->read_community);
  replaceString(&to->write_community, from->write_community);
  // The old text is freed before the source's is read, so to and from must be different records.
  Free(to->description);
  to->description = unknownDescription(from->description) ? NLSText(msg::GENUnknownPrinterType_424)
                                                          : dupstr(from->description);
  to->printer_type = from->printer_type;
  to->adapter_type = from->adapter_type;
  to->features = from->features;
}

void freePrinterEntry(PrinterEntry *entry) {
  if (!entry) return;
  Free(entry->nickname);
  Free(entry->description);
  Free(entry->read_community);
  Free(entry->write_community);
  Free(entry);
}

void freePhnp(PrinterHost *printer) {
  if (!printer) return;
  // Releases everything the printer owns, the record itself last. Pointers handed out by getters
  // such as getHostName or findStatus end with it.
  freeHostEntry(printer->host);
  freePrinterEntry(printer->entry);
  Free(printer->alertText);
  if (printer->parts)
    for (int i = 0; i <= printer->parts->last; ++i) freeNodePtr(printer->parts->items[i], 0);
  freeNodeArray(printer->parts);
  Free(printer);
}
