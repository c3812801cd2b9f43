// Addresses, names, parts and tile texts of the printer records.
#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_codec.h"

namespace {

// The size shown on a tile counts megabytes of 1,024,000 bytes.
constexpr double kTileMegabyte = 1024000.0;

// Shared answer of the getters below for a text that is absent. It is static storage, so a caller
// must neither free nor write it.
char empty[] = "";

char *orEmpty(char *text) { return text ? text : empty; }

// True for the three kinds whose ip field is filled, the same ones copyAddress copies.
bool hasAddress(const NetAddress &address) {
  return address.kind == QN_ADDRESS_PORT_CHARACTER || address.kind == QN_ADDRESS_PORT_NUMBER ||
         address.kind == QN_ADDRESS_IP_ONLY;
}

}  // namespace

char *getAddress(PrinterEntry *entry) {
  static char bytes[5];
  std::memset(bytes, 0, sizeof bytes);
  if (entry && hasAddress(entry->address)) std::memcpy(bytes, &entry->address.ip, 4);
  return bytes;
}

int getPort(PrinterEntry *entry) {
  // A port number also gives 0 here; only a port character is returned, as its character code.
  return entry && entry->address.kind == QN_ADDRESS_PORT_CHARACTER ? entry->address.port : 0;
}

// Tells equality, not order: 1 is a match, unlike cmpstr, where 0 is. The kinds must agree first,
// so port character '1' and port number 49 differ although both store 49. Null matches nothing.
char cmpAddress(const NetAddress *a, const NetAddress *b) {
  if (!a || !b || a->kind != b->kind) return 0;
  switch (a->kind) {
    case QN_ADDRESS_PORT_CHARACTER:
    case QN_ADDRESS_PORT_NUMBER:
      return a->ip == b->ip && a->port == b->port;
    case QN_ADDRESS_IP_ONLY:
      return a->ip == b->ip;
    default:
      return 0;
  }
}

// Splits the caller's string in place: "lab:2" becomes "lab" and gives '2', while "lab" alone
// gives the default '1'. "lab:" and "lab:12" give 0 after a message, and by then the host is cut
// at the colon as well.
char getPortFromHostString(char *host) {
  char *colon = host ? std::strchr(host, ':') : nullptr;
  if (!colon) return '1';
  *colon = '\0';
  const char *port = colon + 1;
  if (!*port) {
    NLSCreateErrorNode(msg::GENPortNeeded_376, NLSInformationType, "IP", nullptr);
    return 0;
  }
  if (port[1]) {
    NLSCreateErrorNode(msg::GENInvalidPort_307, NLSInformationType, "IP", nullptr, port);
    return 0;
  }
  return *port;
}

char *getAddressFormatted(PrinterEntry *entry) {
  static char text[32];
  text[0] = '\0';
  if (!entry) return text;
  char dotted[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &entry->address.ip, dotted, sizeof dotted);
  if (entry->address.kind == QN_ADDRESS_PORT_CHARACTER)
    std::snprintf(text, sizeof text, "%s:%c", dotted, static_cast<char>(entry->address.port));
  else
    std::snprintf(text, sizeof text, "%s", dotted);
  return text;
}

void convertSpaces(char *text) {
  for (char *c = text; c && *c; ++c)
    if (*c == ' ') *c = '_';
}

// Takes what lies between the underscore after "size" and the next semicolon: "size_2048000;x"
// gives "2048000", which convertSize turns into "2.0 MB". The text "size 2048000" needs
// convertSpaces first, since a blank is not accepted as the separator.
char *findSize(const char *text) {
  const char *size = text ? std::strstr(text, "size") : nullptr;
  const char *underscore = size ? std::strchr(size, '_') : nullptr;
  if (!underscore) return nullptr;
  const char *start = underscore + 1;
  return createString(static_cast<int>(std::strcspn(start, ";")), start);
}

char *findKey(const char *text) {
  if (!text) return nullptr;
  // Without a semicolon strcspn gives the full length, so the whole text is the key.
  return createString(static_cast<int>(std::strcspn(text, ";")), text);
}

char *convertSize(const char *number) {
  char text[64];
  // Text that does not begin with a number counts as zero and shows "0.0 MB", as null does.
  std::snprintf(text, sizeof text, "%.1f MB", (number ? std::atof(number) : 0.0) / kTileMegabyte);
  return dupstr(text);
}

NodePtr *findNodePtr(NodeArray *array, const char *name) {
  if (!array || !name) return nullptr;
  // last is an index, not a count, hence the <=. Slots may be null, and of two nodes with one name
  // the first wins.
  for (int i = 0; i <= array->last; ++i)
    if (array->items[i] && cmpstr(array->items[i]->name, name) == 0) return array->items[i];
  return nullptr;
}

void *findNode(NodeArray *array, const char *name) {
  NodePtr *node = findNodePtr(array, name);
  return node ? node->record : nullptr;
}

PrinterHost *findPrinter(int number, NodeArray *printers) {
  if (!printers) return nullptr;
  for (int i = 0; i <= printers->last; ++i) {
    NodePtr *node = printers->items[i];
    // The type is tested before the cast because record is untyped and other nodes may share the
    // array.
    if (node && node->type == NODE_PRINTER && node->record &&
        static_cast<PrinterHost *>(node->record)->number == number)
      return static_cast<PrinterHost *>(node->record);
  }
  return nullptr;
}

PrinterOpPanel *findPanel(PrinterHost *printer) {
  // The cast rests on the name alone: whatever is stored under "PANEL" must be a PrinterOpPanel.
  // The two look-ups below rely on their names likewise.
  return printer ? static_cast<PrinterOpPanel *>(findNode(printer->parts, "PANEL")) : nullptr;
}

PrinterStatus *findStatus(PrinterHost *printer) {
  return printer ? static_cast<PrinterStatus *>(findNode(printer->parts, "STATUS")) : nullptr;
}

PrinterFullGUI *findFullGUI(PrinterHost *printer) {
  return printer ? static_cast<PrinterFullGUI *>(findNode(printer->parts, "Full GUI")) : nullptr;
}

char *getHostName(PrinterHost *printer) {
  return printer && printer->host ? orEmpty(printer->host->h_name) : empty;
}

char *getNickName(PrinterHost *printer) {
  return printer && printer->entry ? orEmpty(printer->entry->nickname) : empty;
}

char *getReadCommunityName(PrinterHost *printer) {
  return printer && printer->entry ? orEmpty(printer->entry->read_community) : empty;
}

char *getWriteCommunityName(PrinterHost *printer) {
  return printer && printer->entry ? orEmpty(printer->entry->write_community) : empty;
}

char *getPrinterName(PrinterHost *printer) {
  char *nickname = getNickName(printer);
  // getNickName never returns null, so the first character can be tested directly; an empty
  // nickname counts as none.
  return *nickname ? nickname : getHostName(printer);
}

char *getPrinterDescription(PrinterHost *printer) {
  static char *unknown = nullptr;
  char *description = printer && printer->entry ? printer->entry->description : nullptr;
  if (description && *description) return description;
  // Fetched once and kept for later calls, so the caller must not free the result. If the fetch
  // gives null, the next call tries again.
  if (!unknown) unknown = NLSText(msg::GENUnknownPrinterType_424);
  return orEmpty(unknown);
}
