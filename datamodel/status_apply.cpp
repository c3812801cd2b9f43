// Applying the server's status records to a printer: the keys of a record
// looked up in the definitions for the printer's type, as the printer's two
// ordered lists and its highest status.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "datamodel/status_internal.h"
#include "protocol/qn_response.h"

namespace {

constexpr uint16_t kNoLongerHpType = 2001;
// addStatusList replaces 2001 by this in the printer's entry before any look-up, so definitions
// are sought in "Printer#3000". Both numbers pass isHpType in status_keys.cpp.
constexpr uint16_t kHpType = 3000;
// A text block of this area holds supply levels, and its id is the slot they are stored under.
constexpr uint8_t kSupplyArea = 224;

// The status trace, on while caching is off.
bool tracing() { return noCache() != 0; }

const char *yesNo(bool yes) { return yes ? "Yes" : "No"; }

// Resets the index of the last item and frees nothing: the nodes belong to the lists of
// definitions and are shared between printers.
void emptyList(NodeArray *list) {
  if (list) list->last = -1;
}

// Appends the definition of key for the printer type, when there is one.
bool addKey(NodeArray *list, const std::string &key, int printerType) {
  NodePtr *node = findStatusNode(key.c_str(), printerType);
  if (tracing()) {
    if (node) {
      auto *definition = static_cast<StatusNode *>(node->record);
      std::printf("Key %s Found. Status: %s:%s\n", key.c_str(), definition->shortText,
                  definition->longText);
    } else {
      std::printf("Key %s Not Found.\n", key.c_str());
    }
  }
  // The list takes a pointer to the shared definition, not a copy, so a later change to the
  // definition shows in the printers' lists as well.
  if (node) appendStatusNode(list, node);
  // Tells whether a definition exists, not whether the append succeeded; makeAlertList makes a new
  // definition on false.
  return node != nullptr;
}

// Rebuilds the list from the code's keys: for type 3000, code 5 gives H1 and H4, for type 7 it
// gives R5. Code 65535 has no keys and leaves the list empty.
void makeRegularList(NodeArray *list, uint16_t code, int printerType) {
  emptyList(list);
  const std::vector<std::string> keys = regularStatusKeys(code, printerType);
  for (const std::string &key : keys) addKey(list, key, printerType);
  if (tracing())
    std::printf("Total R statuses returned from the server: %d\n", static_cast<int>(keys.size()));
  orderAndSortStatusList(list);
}

// The letter starts each key, so the same block has different definitions as an extended ('E') and
// as an informational ('I') status.
void makeBlockList(NodeArray *list, char letter, const ExtStatusBlock *blocks, PrinterHost *printer,
                   int printerType) {
  emptyList(list);
  const PrinterFullGUI *fullGui = findFullGUI(printer);
  const GeneralInputTable *inputs = fullGui && fullGui->info ? fullGui->info->inputs : nullptr;
  int count = 0;
  for (const ExtStatusBlock *block = blocks; block; block = block->next, ++count) {
    // Storing the text does not replace the look-up: the block still goes on to addKey like the
    // others.
    if (block->area == kSupplyArea && block->value_type == QN_VALUE_TEXT)
      storeSupplyText(printer->number, printerType, block->id, block->value.text);
    addKey(list, extendedStatusKey(letter, *block, printerType, inputs), printerType);
  }
  if (tracing()) {
    if (count == 0)
      std::printf("No ext status block from the server. TYPE: %c\n", letter);
    else
      std::printf("Total %c statuses returned from the server: %d\n", letter, count);
  }
  orderAndSortStatusList(list);
}

// The first alert's text, on one line, is the printer's last alert text.
void keepAlertText(PrinterHost *printer, PrinterStatus *record, StatusAlertEntry *first) {
  // The old text goes even when the new record has no alert or no description, so the printer does
  // not keep a text from an earlier record.
  Free(printer->alertText);
  printer->alertText = nullptr;
  if (!first || !first->description) return;
  // Edits the server's record in place, which is why makeAlertList calls this before its loop: a
  // definition made for this alert then carries the space as well.
  if (char *lineEnd = std::strchr(first->description, '\n')) *lineEnd = ' ';
  printer->alertText = dupstr(first->description);
  // With this set, isAnError returns 0 instead of -1 for a printer that has no highest status.
  record->alertSeen = 1;
}

void makeAlertList(NodeArray *list, StatusAlertEntry *alerts, PrinterHost *printer,
                   PrinterStatus *record, int printerType) {
  emptyList(list);
  keepAlertText(printer, record, alerts);
  for (const StatusAlertEntry *alert = alerts; alert; alert = alert->next) {
    const std::string key = alertStatusKey(*alert);
    if (addKey(list, key, printerType)) continue;
    // The new definition sits in the general list under a name such as UNKNOWN_CRI0, where addKey
    // finds it by the fallback of findStatusNode. An alert without a description gets none and is
    // left out.
    if (NodePtr *made = unmatchedAlertDefinition(*alert, key))
      addKey(list, made->name, printerType);
  }
  orderAndSortStatusList(list);
}

void traceArrival(PrinterHost *printer, const StatusBody &status) {
  if (!tracing()) return;
  std::printf("New status for printer #%d: %s\n", printer->number, getHostName(printer));
  std::printf("State: %d\n", status.state);
}

void traceResult(PrinterHost *printer, PrinterStatus *record) {
  if (!tracing()) return;
  // This goes by the highest status and alertSeen, the next line by the down flag, so the two
  // answers can differ.
  std::printf("Printer considered down? %s\n", yesNo(isAnError(record) == -1));
  std::printf("Printer truly down? %s\n", yesNo(record->down));
  std::printf("Printer status changed? %s\n", yesNo(record->changed));
  std::printf("New status done for printer #%d: %s\n\n", printer->number, getHostName(printer));
}

}  // namespace

// A record rebuilds one list from scratch: informational blocks the information list, codes,
// extended blocks and alerts the main list. The highest status is then chosen again from both,
// whichever of them changed.
void addStatusList(PrinterHost *printer, StatusBody *status) {
  if (!printer || !status) return;
  PrinterEntry *entry = printer->entry;
  if (entry && entry->printer_type == kNoLongerHpType) entry->printer_type = kHpType;
  // A printer without an entry counts as type 0, which is outside the range for H keys.
  const int printerType = entry ? entry->printer_type : 0;
  PrinterStatus *record = findStatus(printer);
  traceArrival(printer, *status);
  // Tested before the type, so a record with this state has no keys made from it.
  if (status->state == QN_STATE_PRINTER_CHANGED || !record) {
    if (tracing()) std::printf("Printer changed.\n");
    if (!record) return;
    emptyList(record->mainList);
    emptyList(record->infoList);
    record->retrieving = 0;
    record->down = 0;
    return;
  }
  // Set ahead of the switch for all the known types; the default branch takes it back, since an
  // unknown type leaves both lists as they were.
  record->changed = 1;
  switch (status->type) {
    case QN_STATUS_TYPE_DOWN:
      if (tracing()) std::printf("The Printer is DOWN.\n");
      emptyList(record->mainList);
      emptyList(record->infoList);
      record->retrieving = 0;
      record->down = 1;
      break;
    // The three types are handled alike: whether the code gives R or H keys depends on the printer
    // type, in regularStatusKeys.
    case QN_STATUS_TYPE_CODE:
    case QN_STATUS_TYPE_ZTK_CODE:
    case QN_STATUS_TYPE_HP_CODE:
      makeRegularList(record->mainList, status->code, printerType);
      record->retrieving = 0;
      record->down = 0;
      break;
    case QN_STATUS_TYPE_EXTENDED:
      makeBlockList(record->mainList, 'E', status->blocks, printer, printerType);
      record->retrieving = 0;
      record->down = 0;
      break;
    // Leaves retrieving and down alone, unlike the other known types: information by itself does
    // not end the wait for a status.
    case QN_STATUS_TYPE_INFORMATIONAL:
      makeBlockList(record->infoList, 'I', status->blocks, printer, printerType);
      break;
    case QN_STATUS_TYPE_ALERTS:
      makeAlertList(record->mainList, status->alerts, printer, record, printerType);
      record->retrieving = 0;
      record->down = 0;
      break;
    default:
      record->changed = 0;
      std::printf("An error occured in file %s line %d:", "status", 691);
      std::printf(" Unknown Status Type: %d\n", status->type);
      return;
  }
  // Must follow the rebuilding and sorting, because getHighestStatus looks at the first item of
  // each list.
  record->highest = getHighestStatus(record);
  traceResult(printer, record);
}

char *GetColor(uint8_t index, PrinterFullGUI *fullGui) {
  return supplyColorName(index, fullGui ? fullGui->info : nullptr);
}

// Sets the error flag of all definitions that share a class with one of the changes; of each
// change just statusClass and error are read. If a class occurs twice in the changes, the later
// one wins.
void setNewErrorStates(StatusNode *changes, int count) {
  NodeArray *lists = getStatusArray();
  for (int c = 0; changes && c < count; ++c)
    for (int i = 0; lists && i <= lists->last; ++i) {
      auto *definitions = static_cast<NodeArray *>(lists->items[i]->record);
      for (int j = 0; j <= definitions->last; ++j) {
        NodePtr *node = definitions->items[j];
        // Slots can be empty where a definition in a status.def could not be made.
        auto *definition = node ? static_cast<StatusNode *>(node->record) : nullptr;
        if (definition && definition->statusClass == changes[c].statusClass)
          definition->error = changes[c].error;
      }
    }
  NodeArray *viewed = getCurrentlyViewedPrinters();
  for (int i = 0; viewed && i <= viewed->last; ++i) {
    PrinterHost *printer =
        viewed->items[i] ? static_cast<PrinterHost *>(viewed->items[i]->record) : nullptr;
    PrinterStatus *record = findStatus(printer);
    if (!record) continue;
    // The lists point to the definitions changed above, so the flags are already new here. What is
    // stale is the order, errors before others, and the highest status taken from it.
    orderAndSortStatusList(record->mainList);
    orderAndSortStatusList(record->infoList);
    record->highest = getHighestStatus(record);
  }
  interfaceCommands(nullptr, 3);
}
