// The verbose listing of lsztkprt: each printer's status and, area by area,
// its print server's settings as the management server reports them.
#include <arpa/inet.h>

#include <cstdio>
#include <string>

#include "Programs/quorlin/core/lschztkprt.h"
#include "Programs/quorlin/core/lschztkprt_internal.h"
#include "Programs/quorlin/core/lsztkprt_status.h"
#include "Programs/quorlin/core/printers.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/host.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "protocol/tag_vars.h"

namespace {

using lschztkprt::translated;

constexpr uint8_t kPrintServer = 5;
constexpr uint16_t kStatusUnregistered = 12;
constexpr uint8_t kFirstArea = 0;
// The further areas, in the order they are listed; print servers of the
// types below report the first one only.
constexpr uint8_t kFurtherAreas[] = {4, 5, 6, 7, 2};
constexpr int kFirstAreaOnly[] = {5, 6, 11, 12, 13, 14};
constexpr const char *kRule =
    "===============================================================================\n";
constexpr int kUnknownError = 0xFF;

// The index comes out of a reply, so it is checked against the table's size before use; an index
// of QN_MAX_TAGS or more gives null and printEntry drops the entry.
const TagDefinition *definitionOf(uint16_t index) {
  return index < QN_MAX_TAGS ? &tags_table_array[index] : nullptr;
}

// The address is in network byte order, as inet_ntop reads it. When the lookup yields no host or
// no name, the dotted form stands in, so the result is still printable.
std::string hostNameOf(uint32_t address) {
  char dotted[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &address, dotted, sizeof dotted);
  HostEntry *host = createHostEntryFromString(dotted);
  std::string name = host && host->h_name ? host->h_name : dotted;
  freeHostEntry(host);
  return name;
}

// The texts of all items with this value are joined without a separator. A value that no item has
// gives an empty text, and the line is then printed with its label alone.
std::string enumeration(const TagItem *items, uint32_t value) {
  std::string text;
  for (const TagItem *item = items; item; item = item->next)
    if (item->value == value) text += translated(item->text);
  return text;
}

// A mask item of value v names bit v-1; an item naming no bit of the
// value's width is never set.
std::string mask(const TagItem *items, uint32_t value, unsigned width) {
  // With width 8 and value 5 (bits 0 and 2), the items of value 1 and 3 are taken and their texts
  // joined as "first | third", in the order of the item list, not of the bits.
  std::string text;
  for (const TagItem *item = items; item; item = item->next) {
    // Both bounds keep the shift below between 0 and 31. Item value 0 would shift by minus one and
    // a value above 32 would pass the width of the number, both undefined.
    if (item->value == 0 || item->value > width) continue;
    if (!(value & (1u << (item->value - 1)))) continue;
    if (!text.empty()) text += " | ";
    text += translated(item->text);
  }
  return text;
}

// The value's text, or false for a type that prints nothing.
bool valueText(const TagDefinition &tag, const TagValue &value, std::string *text) {
  const uint32_t n = value.number;
  switch (tag.type) {
    case STRING_TYPE:
      *text = value.string ? value.string : "";
      return true;
    // These types print unsigned: 0xFFFFFFFF comes out as 4294967295, while the two types of the
    // next group print the same bits as -1.
    case BYTE_TYPE:
    case P_INTEGER_TYPE:
    case P_LONG_TYPE:
      *text = std::to_string(n);
      return true;
    case INTEGER_TYPE:
    case LONG_TYPE:
      *text = std::to_string(static_cast<int32_t>(n));
      return true;
    case IP_ADDRESS_TYPE:
      *text = hostNameOf(n);
      return true;
    case ENUM_BYTE_TYPE:
      *text = enumeration(tag.enum_byte, n);
      return true;
    case ENUM_LONG_TYPE:
      *text = enumeration(tag.enum_long, n);
      return true;
    case ENUM_WORD_TYPE:
      *text = enumeration(tag.enum_word, n);
      return true;
    case MASK_BYTE_TYPE:
      *text = mask(tag.mask_byte, n, 8);
      return true;
    case MASK_LONG_TYPE:
      *text = mask(tag.mask_long, n, 32);
      return true;
    case MASK_WORD_TYPE:
      *text = mask(tag.mask_word, n, 16);
      return true;
    default:
      return false;
  }
}

void printEntry(const TagEntryType &entry) {
  const TagDefinition *tag = definitionOf(entry.tag);
  if (!tag) return;
  // An array index carries no text of its own; the empty line it leaves sets the entries of one
  // array element apart from those before.
  if (tag->type == INDEX_OF_ARRAY_TYPE) {
    putchar('\n');
    return;
  }
  std::string text;
  if (!valueText(*tag, entry.value, &text)) return;
  // The label is padded or cut to exactly 45 bytes, so a long translation cannot push the value
  // out of its column.
  printf("%-45.45s%s\n", translated(tag->description).c_str(), text.c_str());
}

bool firstAreaOnly(int type) {
  for (int only : kFirstAreaOnly)
    if (type == only) return true;
  return false;
}

// One area is asked for and awaited before the next, which keeps the output in the order of the
// calls. verboseCallback prints the entries while this function waits. A negative result means no
// wait, and the closing empty line is printed either way.
void listArea(PrinterHost *printer, uint8_t area) {
  lschztkprt::expectReply();
  if (qn_get_tag_vars(&printer->entry->address, kPrintServer, area, nullptr, verboseCallback,
                      printer->number) >= 0)
    lschztkprt::waitForReply();
  putchar('\n');
}

// The status line; false when the settings are not to be listed: no
// status, or a printer that is down with its state unknown.
bool statusLine(PrinterHost *printer, bool again) {
  const std::string label = NLSTextString(msg::GENStatus_411);
  PrinterStatus *status = lsztkprt::awaitStatus(printer, again);
  if (!status) {
    printf("%-45.45s%s\n", label.c_str(), NLSTextString(msg::STAUnknownStatus_2174).c_str());
    return false;
  }
  const char *top = getTopDescription(status);
  // The text is copied into a string here because it is still compared after printing. While the
  // status is being retrieved, "Offline" takes the place of the description.
  const std::string shown = status->retrieving != 0 ? "Offline" : top ? top : "";
  printf("%-45.45s%s\n", label.c_str(), shown.c_str());
  // Both conditions must hold: all eight low bits of the error value set, and the shown text equal
  // to the translated printer-down message. This is worked out before releaseStatus, while the
  // status record is still held.
  const bool down = (isAnError(status) & kUnknownError) == kUnknownError &&
                    shown == NLSTextString(msg::STAPrinterDown_2013);
  lsztkprt::releaseStatus(printer);
  return !down;
}

}  // namespace

// The reply marks are set before the record is looked at, so even a null record ends the wait in
// listArea. Tag entries are printed here, the notice that the status was unregistered is dropped
// as the expected answer to releaseStatus, and other records go on to qnCallback.
void verboseCallback(ResponseRecord *record, int number) {
  setDataBackYet(1);
  lschztkprt::replied = 1;
  if (!record) return;
  if (record->kind == QN_TAG_VARS) {
    for (const TagEntryType *entry = record->tags; entry; entry = entry->next) printEntry(*entry);
    return;
  }
  if (record->kind == QN_ERROR && record->code == kStatusUnregistered) return;
  qnCallback(record, number);
}

int verboseList() {
  NodeArray *viewed = clientViewedPrinters();
  const int count = viewed->last + 1;
  const std::string printerLabel = NLSTextString(msg::LDDPrinter_459);
  const std::string portLabel = NLSTextString(msg::QNPort_690);
  for (int i = 0; i < count; ++i) {
    auto *printer = static_cast<PrinterHost *>(viewed->items[i]->record);
    const int type = printer->entry ? printer->entry->adapter_type : 0;
    fputs(kRule, stdout);
    printf("%-45.45s%s\n", printerLabel.c_str(), getHostName(printer));
    printf("%-45.45s%c\n", portLabel.c_str(), lschztkprt::portOf(printer));
    // Standard output is flushed before the line on standard error, so that the two keep their
    // order when both go to the same place.
    fflush(stdout);
    fprintf(stderr, "ADAPTER is %d\n", type);
    // statusLine stands first in the condition so that a printer without an entry still gets its
    // status line; the entry is needed only by listArea, which takes the address from it. The
    // second wait for the status is asked for only when a single printer is listed.
    const bool settings = statusLine(printer, count == 1) && printer->entry;
    putchar('\n');
    if (settings) {
      listArea(printer, kFirstArea);
      if (!firstAreaOnly(type))
        for (uint8_t area : kFurtherAreas) listArea(printer, area);
    }
    fputs(kRule, stdout);
    putchar('\n');
  }
  return checkForHosts(count);
}
