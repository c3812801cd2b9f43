// Copiers of the links and of the form records. Copies are deep and start at
// their default, not at the source's state.
#include "datamodel/nodes.h"

namespace {

// The record types whose records a copy carries.
bool copiesRecord(int type) {
  // The types listed here must match the cases of copyRecord: a type added only here makes its
  // copies fail, one added only there has its records left out.
  switch (type) {
    case NODE_MENU:
    case NODE_LIST:
    case NODE_EXISTING_LIST:
    case NODE_STRING:
    case NODE_NUMBER:
      return true;
    default:
      return false;
  }
}

// Callers ask copiesRecord first, so null from here means a failed copy. NODE_MENU leads back here
// through copyMenuNode, so nested menus are copied to their full depth and must not form a ring.
void *copyRecord(int type, const void *record) {
  switch (type) {
    case NODE_MENU:
      return copyMenuNode(static_cast<const MenuNode *>(record));
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      return copyListNode(static_cast<const ListNode *>(record));
    case NODE_STRING:
      return copyStringNode(static_cast<const StringNode *>(record));
    case NODE_NUMBER:
      return copyNumberNode(static_cast<const NumberNode *>(record));
    default:
      return nullptr;
  }
}

}  // namespace

NodePtr *copyNodePtr(const NodePtr *node) {
  if (!node) return nullptr;
  void *record = nullptr;
  // A record of a type that is not carried is no failure: the link is still copied, with a null
  // record.
  if (node->record && copiesRecord(node->type)) {
    record = copyRecord(node->type, node->record);
    if (!record) return nullptr;
  }
  NodePtr *copy = create_node_ptr(node->type, record, node->name);
  // create_node_ptr does not take the record over when it fails, so the new copy is freed here.
  if (!copy) freeNodeRecord(node->type, record);
  return copy;
}

MenuNode *copyMenuNode(const MenuNode *menu) {
  if (!menu) return nullptr;
  // The null source leaves the children to be filled in place below. A count below 1 makes the
  // constructor, and so the copy, return null.
  MenuNode *copy = create_menu_node(menu->title, menu->tag, menu->prompt, menu->help, menu->next,
                                    menu->count, nullptr);
  if (!copy) return nullptr;
  for (int i = 0; i < menu->count; ++i) {
    const NodePtr &from = menu->children[i];
    void *record = nullptr;
    if (from.record && copiesRecord(from.type)) {
      record = copyRecord(from.type, from.record);
      if (!record) {
        freeMenuNode(copy, 1);
        return nullptr;
      }
    }
    NodePtr &to = copy->children[i];
    // The slot gets its record before the name is checked, so that freeing the menu also reaches
    // this record when the name fails.
    to.type = from.type;
    to.record = record;
    to.name = dupstr(from.name);
    if (from.name && !to.name) {
      freeMenuNode(copy, 1);
      return nullptr;
    }
  }
  return copy;
}

ListNode *copyListNode(const ListNode *list) {
  if (!list) return nullptr;
  ListNode *copy = createListNode(list->label, list->description, list->tag, list->help,
                                  list->defaultItem, list->count);
  if (!copy) return nullptr;
  for (int i = 0; i < list->count; ++i) {
    const ListStruct &item = list->items[i];
    addListItem(copy, i, item.label, item.description, item.value, item.printer_code, item.next);
    const ListStruct &made = copy->items[i];
    // addListItem returns nothing, so a failed string copy shows only as null where the source has
    // text.
    if ((item.label && !made.label) || (item.description && !made.description) ||
        (item.value && !made.value) || (item.printer_code && !made.printer_code) ||
        (item.next && !made.next)) {
      freeListNode(copy);
      return nullptr;
    }
  }
  return copy;
}

StringNode *copyStringNode(const StringNode *node) {
  if (!node) return nullptr;
  return createStringNode(node->title, node->description, node->tag, node->help, node->next,
                          node->defaultValue, node->validType, node->includeSet, node->excludeSet,
                          node->maxLength, node->validationFunction, node->printerCode);
}

NumberNode *copyNumberNode(const NumberNode *node) {
  if (!node) return nullptr;
  // The range checks run again, and the entry starts at its default: with defaultValue 5 and
  // current 9, the copy's current is 5.
  return createNumberNode(node->title, node->description, node->tag, node->help, node->next,
                          node->defaultValue, node->decimals, node->minimum, node->maximum,
                          node->validationFunction, node->printerCode, node->numberType);
}

StaticNode *copyStaticNode(const StaticNode *node) {
  if (!node) return nullptr;
  return create_static_node(node->label, node->tag, node->value);
}
