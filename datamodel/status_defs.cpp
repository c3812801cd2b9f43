// The status definitions: the status array read from the status.def files,
// and the look-up of a key.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "common_libraries/NLS/nls.h"
#include "common_libraries/trace/trace_switch.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_scan.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/status.h"
#include "datamodel/status_internal.h"

namespace {

// Two levels deep: each item is a named list, "NORMAL" or "Printer#" with a type number, whose
// record is the array of its definitions.
NodeArray *StatusArray = nullptr;
// The general list, remembered when it is read.
NodeArray *save_nap = nullptr;

NodePtr *findList(const char *name) {
  NodeArray *lists = getStatusArray();
  for (int i = 0; lists && i <= lists->last; ++i)
    if (lists->items[i] && cmpstr(lists->items[i]->name, name) == 0) return lists->items[i];
  return nullptr;
}

// The first match wins, so of two definitions with the same key in one list the earlier is used.
// Empty slots are passed over.
NodePtr *findInList(const NodePtr *list, const char *key) {
  if (!list || !key) return nullptr;
  auto *items = static_cast<NodeArray *>(list->record);
  for (int i = 0; i <= items->last; ++i)
    if (items->items[i] && cmpstr(items->items[i]->name, key) == 0) return items->items[i];
  return nullptr;
}

// A new list of that name appended to the status array, or null.
NodeArray *addList(const char *name) {
  NodeArray *items = createNodeArray(10);
  NodePtr *list = items ? create_node_ptr(NODE_STATUS_LIST, items, name) : nullptr;
  // The status array owns the new list once the push succeeds; until then the name, the node and
  // the array have to be freed here.
  if (!list || pushNodeArray(getStatusArray(), list) != 0) {
    Free(list ? list->name : nullptr);
    Free(list);
    freeNodeArray(items);
    return nullptr;
  }
  return items;
}

// Reads a status.def into the list: definitions in threes until "LAST" or
// the end of the strings. A definition that cannot be made leaves an empty
// slot.
void readDefinitions(const std::string &path, NodeArray *list) {
  char **strings = GenGuiReadFile(path.c_str());
  // The first string of a three holds the key and numbers, the second the short text, the third
  // the long text. An empty string marks the end.
  for (; strings && **strings && cmpstr(strings[0], "LAST") != 0; strings += 3) {
    // The second string is tested before the third, so nothing is read past the empty string that
    // ends the array.
    if (!*strings[1] || !*strings[2]) break;  // a last three cut short
    if (!appendStatusNode(list, createStatusNode(strings[0], strings[1], strings[2]))) break;
  }
}

}  // namespace

// Made on first use; while it is still null, each call tries again.
NodeArray *getStatusArray() {
  if (!StatusArray) StatusArray = createNodeArray(10);
  return StatusArray;
}

// Null until initStatusArray has made the list; appendStatusNode then returns false and no
// definition can be added at run time.
NodeArray *generalStatusList() { return save_nap; }

bool appendStatusNode(NodeArray *list, NodePtr *node) {
  return list && pushNodeArray(list, node) == 0;
}

// Reads the general definitions first and stops if their list cannot be made. Then each printer
// type whose directory has a status.def gets its own list.
void initStatusArray() {
  save_nap = addList("NORMAL");
  if (!save_nap) return;
  readDefinitions(std::string(GenGuiGetParentDir()) + "/status.def", save_nap);
  if (noCache()) std::printf("Last status item for the general area is: %d\n", save_nap->last + 1);
  PrinterTypeList *types = GenGuiGetTypeList();
  for (int i = 0; i < types->count; ++i) {
    const std::string path = std::string(types->entries[i].directory) + "/status.def";
    struct stat st;
    // A type without its own file gets no list; findStatusNode then finds its keys in the general
    // one.
    if (stat(path.c_str(), &st) != 0) continue;
    // Must be spelled as findStatusNode builds it, or the list would not be found.
    const std::string name = "Printer#" + std::to_string(types->entries[i].type);
    NodeArray *list = addList(name.c_str());
    if (!list) return;
    readDefinitions(path, list);
    if (noCache())
      std::printf("Last status item for printer #%d is: %d\n", types->entries[i].type,
                  list->last + 1);
  }
}

// The type's own list comes before the general one, so a type can override a general definition by
// using the same key. Null means that neither has it.
NodePtr *findStatusNode(const char *key, int type) {
  // Type 251 has its keys looked up in "Printer#7".
  if (type == 251) type = 7;
  const std::string name = "Printer#" + std::to_string(type);
  if (NodePtr *found = findInList(findList(name.c_str()), key)) return found;
  return findInList(findList("NORMAL"), key);
}

// Gives the same answer as findStatusNode, null included; no definition is made for an unknown
// key.
NodePtr *findUnknownStatusNode(const char *key, int type) { return findStatusNode(key, type); }

// Returns a node that belongs to the caller until it is appended to a list. If any part cannot be
// made, the parts already made are freed and the result is null.
NodePtr *makeStatusDefinition(const char *key, int statusClass, int priority, int graphicError,
                              int error, const char *shortText, const char *longText) {
  auto *record = static_cast<StatusNode *>(Malloc(sizeof(StatusNode)));
  if (!record) return nullptr;
  record->statusClass = statusClass;
  record->priority = priority;
  record->graphicError = static_cast<unsigned char>(graphicError);
  record->error = static_cast<unsigned char>(error);
  record->shortText = dupstr(shortText);
  record->longText = dupstr(longText);
  NodePtr *node = record->shortText && record->longText
                      ? create_node_ptr(NODE_STATUS_DEF, record, key)
                      : nullptr;
  if (!node) {
    Free(record->shortText);
    Free(record->longText);
    Free(record);
    return nullptr;
  }
  // Shares the node's name instead of copying it, so the key lives as long as the node and must
  // not be freed separately.
  record->key = node->name;
  return node;
}

// Expects a key and four numbers in the first string: "R5 6 200 1 1" gives key R5, class 6,
// priority 200 and both error flags 1. With fewer numbers there is no node.
NodePtr *createStatusNode(const char *definition, const char *shortText, const char *longText) {
  std::string key;
  int numbers[4];
  const char *p = definition ? definition : "";
  if (!scanWord(p, key) || !scanInts(p, numbers, 4)) {
    if (debug) std::printf("Not enough parameters in file %s at line %d\n", "status", __LINE__);
    return nullptr;
  }
  NodePtr *node = makeStatusDefinition(key.c_str(), numbers[0], numbers[1], numbers[2], numbers[3],
                                       shortText, longText);
  if (!node) return nullptr;
  auto *record = static_cast<StatusNode *>(node->record);
  // Texts from a status.def are translated here and not in makeStatusDefinition, so that a
  // printer's own alert text, which goes there directly, stays as sent.
  record->shortText = NLSTranslate(record->shortText, 1);
  record->longText = NLSTranslate(record->longText, 1);
  return node;
}

// The node must no longer be in any list. The record's key is not freed, as it is the node's name.
void freeStatusDefinition(NodePtr *node) {
  if (!node) return;
  auto *record = static_cast<StatusNode *>(node->record);
  Free(record->shortText);
  Free(record->longText);
  Free(record);
  Free(node->name);
  Free(node);
}

#ifdef QUORLIN_TEST_SEAMS
void forgetStatusArray() {
  for (int i = 0; StatusArray && i <= StatusArray->last; ++i) {
    NodePtr *list = StatusArray->items[i];
    auto *items = static_cast<NodeArray *>(list->record);
    for (int j = 0; j <= items->last; ++j) freeStatusDefinition(items->items[j]);
    freeNodeArray(items);
    Free(list->name);
    Free(list);
  }
  freeNodeArray(StatusArray);
  StatusArray = nullptr;
  save_nap = nullptr;
  // The definitions made for alerts were in the general list and have just been freed, so the map
  // that points to them must be emptied too.
  forgetStatusDefinitionsMade();
}
#endif
