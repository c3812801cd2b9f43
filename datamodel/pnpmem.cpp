// Node arrays, and menus used as stacks.
#include <cstring>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"

namespace {

// Slots added at a time. Both growing functions clear exactly this many new slots, so the size of
// the step and the clearing must stay equal.
constexpr int kGrowth = 10;

// Moves the items behind index down one slot and clears the old last slot.
void closeGap(NodeArray *array, int index) {
  // With last = 4 and index = 1 three pointers move; for the last item none do. index must lie
  // between 0 and last.
  std::memmove(&array->items[index], &array->items[index + 1],
               sizeof(NodePtr *) * static_cast<size_t>(array->last - index));
  array->items[array->last--] = nullptr;
}

}  // namespace

int pushNodeArray(NodeArray *array, NodePtr *item) {
  if (!array) return -1;
  // last + 1 is the slot to fill: with capacity 10 and last 9 the block grows to 20 before slot 10
  // is written.
  if (array->last + 1 >= array->capacity) {
    int capacity = array->capacity + kGrowth;
    auto *items = static_cast<NodePtr **>(
        Realloc(array->items, sizeof(NodePtr *) * static_cast<size_t>(capacity)));
    // The result went to a local first, so on failure the array still has its old block and
    // capacity.
    if (!items) {
      NLSCreateErrorNode(msg::GENInternalMemoryError_301, NLSErrorType, "IME", nullptr, "pnpmem",
                         137);
      return -1;
    }
    std::memset(items + array->capacity, 0, sizeof(NodePtr *) * kGrowth);
    array->items = items;
    array->capacity = capacity;
  }
  array->items[++array->last] = item;
  return 0;
}

// The caller receives the link; the slot is cleared and the capacity stays for later pushes.
NodePtr *popNodeArray(NodeArray *array) {
  if (!array || array->last < 0) return nullptr;
  NodePtr *item = array->items[array->last];
  array->items[array->last--] = nullptr;
  return item;
}

// Compares record addresses, not contents. Neither the link nor its record is freed, so whoever
// holds them stays responsible.
void compactNodeArray(NodeArray *array, const void *record) {
  if (!array) return;
  for (int i = 0; i <= array->last; ++i) {
    if (array->items[i] && array->items[i]->record == record) {
      closeGap(array, i);
      return;
    }
  }
}

// Checks the type before reading the record as a PrinterHost, since the array may hold other
// nodes. The link taken out passes to the caller.
NodePtr *pullNodeArray(NodeArray *array, int key) {
  if (!array) return nullptr;
  for (int i = 0; i <= array->last; ++i) {
    NodePtr *item = array->items[i];
    if (item && item->type == NODE_PRINTER && item->record &&
        static_cast<const PrinterHost *>(item->record)->number == key) {
      closeGap(array, i);
      return item;
    }
  }
  return nullptr;
}

void compactPrinterList(PrinterHost *printer) {
  compactNodeArray(getAllPrinters(), printer);
  compactNodeArray(getCurrentlyViewedPrinters(), printer);
}

// A position of -1 stands for an empty stack, so the first node becomes child 0. One growth step
// is enough as long as position is an index within the child array.
int pushMenuNode(MenuNode *menu, int position, const NodePtr *node) {
  if (!menu || !node || position < -1) return -1;
  if (position + 1 >= menu->count) {
    int count = menu->count + kGrowth;
    auto *children = static_cast<NodePtr *>(
        Realloc(menu->children, sizeof(NodePtr) * static_cast<size_t>(count)));
    if (!children) {
      NLSCreateErrorNode(msg::GENInternalMemoryError_301, NLSErrorType, "IME", nullptr, "pnpmem",
                         330);
      return -1;
    }
    // All-zero children are empty placeholders, which keeps the part above the top of the stack
    // empty.
    std::memset(children + menu->count, 0, sizeof(NodePtr) * kGrowth);
    menu->children = children;
    menu->count = count;
  }
  // The record is shared, not copied, so node and the child now point to the same one.
  addMenuNode(menu, position + 1, node->name, node->type, node->record);
  return 0;
}

NodePtr *popMenuNode(MenuNode *menu, int position) {
  if (!menu || position < 0 || position >= menu->count) return nullptr;
  NodePtr &child = menu->children[position];
  NodePtr *node = create_node_ptr(child.type, child.record, child.name);
  // On failure the child is untouched and the pop can be tried again.
  if (!node) return nullptr;
  // The new link has its own copy of the name, so the child's is freed. Clearing the child then
  // leaves the record with the new link alone; the menu's count does not shrink.
  Free(child.name);
  child = NodePtr{};
  return node;
}
