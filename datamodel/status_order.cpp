// Ordering a printer's status lists and choosing its highest status.
#include <utility>
#include <vector>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/nodes.h"
#include "datamodel/status.h"

namespace {

StatusNode *definitionOf(const NodePtr *node) {
  return node ? static_cast<StatusNode *>(node->record) : nullptr;
}

// Ascending priority; only neighbours of strictly greater priority swap, so
// equal priorities keep their order.
void bubbleSortByPriority(std::vector<NodePtr *> &nodes) {
  // Each pass moves the greatest remaining priority to the end, so the next can stop one earlier.
  // The nodes must have definitions; orderAndSortStatusList drops those without.
  for (size_t end = nodes.size(); end > 1; --end)
    for (size_t i = 0; i + 1 < end; ++i)
      if (definitionOf(nodes[i])->priority > definitionOf(nodes[i + 1])->priority)
        std::swap(nodes[i], nodes[i + 1]);
}

StatusNode *firstOf(const NodeArray *list) {
  return list && list->last >= 0 ? definitionOf(list->items[0]) : nullptr;
}

}  // namespace

// Errors come before all others whatever their priority: an error of priority 800 stands ahead of
// a non-error of priority 100. Within each group the lower number comes first.
void orderAndSortStatusList(NodeArray *list) {
  if (!list || list->last < 0) return;
  std::vector<NodePtr *> errors, others;
  for (int i = 0; i <= list->last; ++i) {
    StatusNode *definition = definitionOf(list->items[i]);
    if (definition) (definition->error ? errors : others).push_back(list->items[i]);
  }
  bubbleSortByPriority(errors);
  bubbleSortByPriority(others);
  // The nodes put back all came from this list, so they fit in the space it already has.
  list->last = -1;
  for (NodePtr *node : errors) list->items[++list->last] = node;
  for (NodePtr *node : others) list->items[++list->last] = node;
}

// Relies on both lists being sorted, so that the first item of each is its highest. An error beats
// a non-error; otherwise the lower number wins, 200 over 800, and the main list wins a tie.
StatusNode *getHighestStatus(PrinterStatus *status) {
  if (!status) return nullptr;
  StatusNode *main = firstOf(status->mainList);
  StatusNode *info = firstOf(status->infoList);
  if (!main || !info) return main ? main : info;
  if ((main->error != 0) != (info->error != 0)) return main->error ? main : info;
  return info->priority < main->priority ? info : main;
}

// Returns -1 for a missing record, or for one with neither a highest status nor an alert seen;
// otherwise the error flag, or 0 after an alert.
int isAnError(PrinterStatus *status) {
  if (!status) return -1;
  if (status->highest) return status->highest->error;
  return status->alertSeen == 1 ? 0 : -1;
}

// Waiting for a status hides any highest status. The two fixed texts are fetched once and kept for
// later calls.
char *getTopDescription(PrinterStatus *status) {
  static char *down = nullptr;
  static char *retrieving = nullptr;
  if (!down) down = NLSText(msg::STAPrinterDown_2013);
  if (!status) return down;
  if (status->retrieving != 0) {
    if (!retrieving) retrieving = NLSText(msg::STARetrieving_2023);
    return retrieving;
  }
  return status->highest ? status->highest->shortText : down;
}

int isGraphicError(StatusNode *node) { return node ? node->graphicError : 0; }
