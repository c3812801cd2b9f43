/*
 * Builds heap records for form nodes and joins them into trees for the form engine's tests. Leaf
 * builders make the records, link() pairs a record with a heap copy of its node name, and menuOf()
 * turns such links into a menu. fileTree() wraps the full list in a menu called "top", which
 * engineMainTree() and engineAdditionalTree() return. A record may hang under a sub-menu and under
 * the top menu at once.
 */
#include "Programs/quorlin/core/tests/form_trees.h"

namespace testsupport {

StringNode *stringField(const char *title, const char *next, const char *value, int maxLength) {
  return createStringNode(title, "", title, "", next, value, VALID_LETTERS, "", "", maxLength, "",
                          "");
}

NumberNode *numberField(const char *title, const char *prompt, const char *next, int value,
                        int minimum, int maximum) {
  return createNumberNode(title, prompt, title, "", next, value, 0, minimum, maximum, "", "", 0);
}

ListNode *choiceList(const char *label, const std::vector<Item> &items) {
  // The list is created for exactly items.size() entries, so the loop's indexes run from 0 to one
  // below that; an empty vector gives a list with no entries.
  ListNode *list = createListNode(label, "", label, "", 0, static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i)
    addListItem(list, static_cast<int>(i), items[i].label, "", items[i].label, "", items[i].next);
  return list;
}

StaticNode *staticLine(const char *title, const char *text) {
  return create_static_node(title, "", text);
}

NodePtr link(const char *name, int type, void *record) { return {dupstr(name), type, record}; }

MenuNode *menuOf(const char *title, const char *next, const std::vector<NodePtr> &children) {
  MenuNode *menu =
      create_menu_node(title, title, "", "", next, static_cast<int>(children.size()), nullptr);
  for (size_t i = 0; i < children.size(); ++i) {
    addMenuNode(menu, static_cast<int>(i), children[i].name, children[i].type, children[i].record);
    // The name copy made by link() ends here, so the caller's vector holds dead name pointers
    // afterwards and must not be passed to a second menu.
    Free(children[i].name);
  }
  return menu;
}

NodePtr *fileTree(const std::vector<NodePtr> &nodes) {
  return create_node_ptr(NODE_MENU, menuOf("top", "", nodes), "top");
}

NodePtr *engineMainTree() {
  ListNode *tools = choiceList("Tools", {{"Fields", "name_field"},
                                         {"Install", "install_queue()"},
                                         {"Nowhere", "no_such_node"},
                                         {"Unbound", "lpc_status()"},
                                         {"Extra", "extra_only"},
                                         {"Both", "in_both"}});
  // These records are kept in locals because each is linked twice, in its sub-menu and in the top
  // list. Each link() call makes its own name copy, so the two menus free different strings.
  StringNode *sub = stringField("Sub", "", "old");
  StaticNode *innerOptions = staticLine("Inner", "inner");
  StaticNode *last = staticLine("Last", "last");
  MenuNode *inner = menuOf("Inner", "", {link("inner_options", NODE_STATIC, innerOptions)});
  MenuNode *settings = menuOf("Settings", "",
                              {link("sub_field", NODE_STRING, sub), link("inner", NODE_MENU, inner),
                               link("options_last", NODE_STATIC, last)});
  return fileTree(
      {link("ztkprtTopNode", NODE_LIST, tools),
       link("name_field", NODE_STRING, stringField("Name", "count_field", "old")),
       link("count_field", NODE_NUMBER, numberField("Count", "How many", "settings", 5, 1, 255)),
       link("settings", NODE_MENU, settings), link("sub_field", NODE_STRING, sub),
       link("inner", NODE_MENU, inner), link("inner_options", NODE_STATIC, innerOptions),
       link("options_last", NODE_STATIC, last),
       link("in_both", NODE_STRING, stringField("Main copy", "", ""))});
}

NodePtr *engineAdditionalTree() {
  return fileTree({link("extra_only", NODE_STRING, stringField("Extra", "", "")),
                   link("in_both", NODE_STRING, stringField("Additional copy", "", ""))});
}

bool bindNextFunction(const char *name, NextFunction handler) {
  NextFunctionEntry *table = getNextFunctArray();
  for (int i = 0; i < kNextFunctionRows; ++i) {
    // The first row of that name takes the handler; nothing here puts the earlier one back.
    if (cmpstr(table[i].name, name) != 0) continue;
    table[i].handler = handler;
    return true;
  }
  return false;
}

}  // namespace testsupport
