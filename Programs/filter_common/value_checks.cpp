/*
 * Checks a value against the node its tag names: lists by exact match, strings character by
 * character and then as a whole, numbers as a whole. The result is 0 for an accepted value, and -1
 * for a refused one, a null argument and an unknown tag alike.
 */
#include "Programs/filter_common/value_checks.h"

#include <cstring>

#include "datamodel/isvalid.h"

int verify_list_node(const ListNode *list, const char *value) {
  for (int i = 0; i < list->count; i++)
    if (list->items[i].value && strcmp(list->items[i].value, value) == 0) return 0;
  return -1;
}

int verify_string_node(StringNode *node, const char *value) {
  // An empty value passes this loop and is judged by the calls below.
  for (const char *p = value; *p; p++)
    if (!isValidChar(static_cast<unsigned char>(*p), node->validType, node->includeSet,
                     node->excludeSet))
      return -1;
  if (validateResultString(node, NODE_STRING, value) != 1) return -1;
  // This call is given the node but not the value, so it comes after the one that was given both.
  return validateValidationFunctions(node, NODE_STRING) == 1 ? 0 : -1;
}

int verify_number_node(NumberNode *node, const char *value) {
  if (validateResultString(node, NODE_NUMBER, value) != 1) return -1;
  return validateValidationFunctions(node, NODE_NUMBER) == 1 ? 0 : -1;
}

int verify_value(const char *tag, const char *value, MenuNode *menu) {
  if (!tag || !value || !menu) return -1;
  // The first child with the tag decides; a later one of the same name is not reached.
  for (int i = 0; i < menu->count; i++) {
    NodePtr &child = menu->children[i];
    if (!child.name || strcmp(child.name, tag) != 0) continue;
    if (!child.record) return -1;
    switch (child.type) {
      case NODE_LIST:
        return verify_list_node(static_cast<ListNode *>(child.record), value);
      case NODE_STRING:
        return verify_string_node(static_cast<StringNode *>(child.record), value);
      case NODE_NUMBER:
        return verify_number_node(static_cast<NumberNode *>(child.record), value);
      default:
        return -1;
    }
  }
  return -1;
}
