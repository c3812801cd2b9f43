// Destructors of the links and of the form and description records.
#include <initializer_list>

#include "datamodel/nodes.h"
#include "datamodel/printer.h"

namespace {

// Frees only what the item points to. The item itself lies inside its list's array, which
// freeListNode frees as one block.
void freeListItem(ListStruct &item) {
  Free(item.label);
  Free(item.description);
  Free(item.value);
  Free(item.printer_code);
  Free(item.next);
}

// A menu of a file's tree without the records of its children, which the
// tree's top menu lists and frees.
void freeMenuShell(MenuNode *menu) {
  if (!menu) return;
  Free(menu->title);
  Free(menu->prompt);
  Free(menu->tag);
  Free(menu->help);
  Free(menu->next);
  if (menu->children)
    for (int i = 0; i < menu->count; ++i) Free(menu->children[i].name);
  Free(menu->children);
  Free(menu);
}

// The types whose records the shallow menu destructor frees.
bool freedShallow(int type) {
  // Menus are missing here because freeMenuNode hands them to freeMenuShell. Panels, statuses,
  // printers and the other types freeNodeRecord knows give false, so a shallow free leaves their
  // records alone.
  switch (type) {
    case NODE_LIST:
    case NODE_EXISTING_LIST:
    case NODE_STRING:
    case NODE_NUMBER:
    case NODE_ERROR:
    case NODE_PDD:
    case NODE_DDD:
    case NODE_STATIC:
    case NODE_FUNCTION:
    case NODE_END_ARRAY:
    case NODE_INDEX:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The type alone decides which structure the record is cast to, so it must be the one the record
// was made with. A null record is ignored.
void freeNodeRecord(int type, void *record) {
  if (!record) return;
  switch (type) {
    case NODE_MENU:
      // The menu is freed deep, so this function, freeMenuNode and freeNodePtr call each other
      // down to the last submenu. A record must therefore hang in only one place of such a tree.
      freeMenuNode(static_cast<MenuNode *>(record), 1);
      break;
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      freeListNode(static_cast<ListNode *>(record));
      break;
    case NODE_STRING:
      freeStringNode(static_cast<StringNode *>(record));
      break;
    case NODE_NUMBER:
      freeNumberNode(static_cast<NumberNode *>(record));
      break;
    case NODE_ERROR:
      freeErrorNode(static_cast<ErrorNode *>(record));
      break;
    case NODE_PDD:
      freePddNode(static_cast<PddNode *>(record));
      break;
    case NODE_DDD:
      freeDddNode(static_cast<DddNode *>(record));
      break;
    case NODE_STATIC:
      // The link owns its static record like any other form record: no copy
      // ever shares one, and a file's tree is freed through its top menu.
      freeStaticNode(static_cast<StaticNode *>(record));
      break;
    case NODE_FUNCTION:
      freeFunctionNode(static_cast<FunctionNode *>(record));
      break;
    case NODE_END_ARRAY:
      freeEndArrayNode(static_cast<EndArrayNode *>(record));
      break;
    case NODE_INDEX:
      freeIndexNode(static_cast<IndexNode *>(record));
      break;
    case NODE_PANEL:
      freePanel(static_cast<PrinterOpPanel *>(record));
      break;
    case NODE_STATUS:
      freeStatus(static_cast<PrinterStatus *>(record));
      break;
    case NODE_PRINTER:
      freePhnp(static_cast<PrinterHost *>(record));
      break;
    case NODE_FULL_GUI:
      freePrinterFullGUI(static_cast<PrinterFullGUI *>(record));
      break;
    case NODE_SCREEN_LABEL:
      freeScreenLabel(static_cast<ScreenLabel *>(record));
      break;
    case NODE_LED:
      freeLedLight(static_cast<LedLight *>(record));
      break;
    default:
      // Help texts, command lines, status lists and definitions, timers and
      // the front end's records belong to whoever made them.
      break;
  }
}

// A nonzero inArray means the node is an element of a larger block: its record and name are freed,
// but the node itself is left to the owner of the block.
void freeNodePtr(NodePtr *node, int inArray) {
  if (!node) return;
  freeNodeRecord(node->type, node->record);
  // An array element outlives this call, so its pointers are cleared rather than left pointing at
  // freed memory.
  node->record = nullptr;
  Free(node->name);
  node->name = nullptr;
  if (!inArray) Free(node);
}

// Take a top menu listing submenu M and string S, where M lists S as well. Shallow, M loses only
// its shell and S is freed once, through the top menu. Deep, S would be freed twice, so deep is
// for trees in which each record is listed once.
void freeMenuNode(MenuNode *menu, int deep) {
  if (!menu) return;
  if (menu->children) {
    for (int i = 0; i < menu->count; ++i) {
      NodePtr &child = menu->children[i];
      if (deep) {
        freeNodePtr(&child, 1);
      } else {
        if (child.type == NODE_MENU)
          freeMenuShell(static_cast<MenuNode *>(child.record));
        else if (freedShallow(child.type))
          freeNodeRecord(child.type, child.record);
        // The shallow path does not go through freeNodePtr, so the child's name is freed here,
        // also when its record was left alone.
        Free(child.name);
      }
    }
  }
  Free(menu->title);
  Free(menu->prompt);
  Free(menu->tag);
  Free(menu->help);
  Free(menu->next);
  // The children are one block, so it goes only after the loop has finished with its elements.
  Free(menu->children);
  Free(menu);
}

void freeListNode(ListNode *list) {
  if (!list) return;
  Free(list->label);
  Free(list->description);
  Free(list->tag);
  Free(list->help);
  // The strings of the items go before the array that holds the pointers to them. A null array is
  // skipped whatever count says.
  if (list->items)
    for (int i = 0; i < list->count; ++i) freeListItem(list->items[i]);
  Free(list->items);
  Free(list);
}

void freeStringNode(StringNode *node) {
  if (!node) return;
  // Each of these strings is freed on its own, so no two may share a block: value, saved and
  // defaultValue must be separate copies even when their texts are equal.
  for (char *s : {node->title, node->description, node->tag, node->help, node->next, node->value,
                  node->saved, node->defaultValue, node->includeSet, node->excludeSet,
                  node->validationFunction, node->printerCode})
    Free(s);
  Free(node);
}

void freeNumberNode(NumberNode *node) {
  if (!node) return;
  // The same rule holds here: each text must be a block of its own, and the node goes last because
  // it holds the pointers.
  for (char *s : {node->title, node->description, node->next, node->tag, node->help,
                  node->valueText, node->validationFunction, node->printerCode})
    Free(s);
  Free(node);
}

void freeStaticNode(StaticNode *node) {
  if (!node) return;
  Free(node->label);
  Free(node->tag);
  Free(node->value);
  Free(node);
}

void freeErrorNode(ErrorNode *node) {
  if (!node) return;
  Free(node->text);
  Free(node->extra);
  Free(node);
}

// The record owns its tag and its printer sequences, so a caller that wants to keep one of them
// must copy it first.
void freePddNode(PddNode *node) {
  if (!node) return;
  for (char *s :
       {node->tag, node->init_sequence, node->banner_init_sequence, node->init_modes,
        node->end_string, node->special_string1, node->special_string2, node->special_string3})
    Free(s);
  Free(node);
}

void freeDddNode(DddNode *node) {
  if (!node) return;
  Free(node->tag);
  Free(node->transport);
  Free(node);
}

void freeFunctionNode(FunctionNode *node) {
  if (!node) return;
  Free(node->label);
  Free(node->next);
  Free(node);
}

void freeIndexNode(IndexNode *node) {
  if (!node) return;
  Free(node->label);
  Free(node->tag);
  Free(node);
}

void freeEndArrayNode(EndArrayNode *node) {
  if (!node) return;
  Free(node->label);
  Free(node->tag);
  Free(node);
}

// Frees the list only. The nodes it refers to keep their names and records, which must be released
// separately.
void freeNodeArray(NodeArray *array) {
  if (!array) return;
  Free(array->items);
  Free(array);
}
