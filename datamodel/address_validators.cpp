// The validation functions of hosts, addresses and required fields.
#include <arpa/inet.h>

#include <cctype>
#include <cstring>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/host.h"
#include "datamodel/validfunctions.h"

namespace {

constexpr size_t kHardwareAddressDigits = 12;

bool empty(const char *text) { return !text || !*text; }

}  // namespace

int valid_printer_host(const char *text) {
  if (empty(text)) return 0;
  // The host ends the transport's command line, where a leading "-" would
  // make it an option, whatever the resolver says of the name.
  if (text[0] == '-') {
    NLSCreateErrorNode(308, 6, "IPH", nullptr, text);
    return 0;
  }
  if (HostEntry *host = createHostEntryFromString(text)) {
    setCurrentHostEntry(host);
    return 1;
  }
  NLSCreateErrorNode(msg::GENInvalidPrinterHostname_308, NLSInformationType, "IPH", nullptr, text);
  return 0;
}

int VALIDHOSTORNULLFUNCTNAME(const char *text) {
  return empty(text) ? 1 : valid_printer_host(text);
}

int valid_not_null(const char *text) {
  if (!empty(text)) return 1;
  NLSCreateErrorNode(msg::ZTKEntryNULL_509, NLSInformationType, "EN", nullptr);
  return 0;
}

int valid_ip(const char *text) {
  if (empty(text)) return 0;
  in_addr address;
  if (inet_pton(AF_INET, text, &address) == 1) return 1;
  NLSCreateErrorNode(msg::GENInvalidIPAddr_306, NLSInformationType, "IIPA", nullptr, text);
  return 0;
}

// The address goes into a BOOTP entry's "ha=" field: twelve hexadecimal
// digits, nothing that could end the field or the line.
int valid_hardware_addr(const char *text) {
  if (empty(text)) return 0;
  bool valid = std::strlen(text) == kHardwareAddressDigits;
  for (const char *c = text; valid && *c; ++c)
    valid = std::isxdigit(static_cast<unsigned char>(*c));
  if (valid) return 1;
  NLSCreateErrorNode(msg::GENInvalidHardwareAddr_304, NLSInformationType, "IHA", nullptr, text);
  return 0;
}
