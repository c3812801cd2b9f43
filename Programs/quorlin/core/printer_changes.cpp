/*
 * Carries a filled-in form over to the printer lists and closes it. Adding reads the values of the
 * current node, while removing and refreshing read the chosen item from the list on the top node.
 * Both end in endForm whatever the outcome, so everything needed from the form is read before that
 * call.
 */
#include "Programs/quorlin/core/printer_changes.h"

#include <cstdlib>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/printers.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/isvalid.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/qnclientutils.h"

namespace {

std::string valueOf(const char *tag) {
  const char *value = getNodeValue(getCurrentNode(), tag);
  return value ? value : "";
}

// The form has done its work: the status screen comes back.
void endForm() {
  setOkToRewind(1);
  rewindCurrentNode();
  popCurrentNode();
  setCallAccept(0);
}

// The saved choice wins over the current one when it lies inside the list. With 3 items, saved 2
// and current 0 give item 2; saved -1 or 3 falls back to item 0.
const ListStruct *chosenItem(const ListNode *list) {
  if (!list || list->count <= 0) return nullptr;
  const int chosen = list->saved >= 0 && list->saved < list->count ? list->saved : list->current;
  return chosen >= 0 && chosen < list->count ? &list->items[chosen] : nullptr;
}

}  // namespace

void add_network_printer() {
  const std::string host = valueOf("network_host");
  const std::string port = valueOf("port_number");
  const std::string hostAndPort = host + ":" + port;
  // A node comes back only for a printer already in the client's list; null covers both a request
  // sent and a failed one, which therefore get no message here.
  if (addPrinter(hostAndPort.c_str(), valueOf("read_net_host_comm").c_str(),
                 valueOf("write_net_host_comm").c_str(), nullptr))
    NLSCreateErrorNode(msg::GENCantAddSecondTime_230, NLSInformationType, "CAST", nullptr,
                       host.c_str(), port.empty() ? ' ' : port[0]);
  endForm();
}

void remove_or_refresh() {
  NodePtr *top = getTopNode();
  const auto *list = top && (top->type == NODE_LIST || top->type == NODE_EXISTING_LIST)
                         ? static_cast<const ListNode *>(top->record)
                         : nullptr;
  const ListStruct *item = chosenItem(list);
  PrinterHost *printer =
      item && item->value ? findPrinter(std::atoi(item->value), clientAllPrinters()) : nullptr;
  // A printer found implies a list, so the tag can be read without a further check.
  if (printer && cmpstr(list->tag, "REMOVE") == 0)
    removePrinter(printer);
  else if (printer && cmpstr(list->tag, "REFRESH") == 0)
    refreshPrinter(printer);
  endForm();
}
