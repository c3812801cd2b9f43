// Small form trees built in memory in the layout of a tree read from a
// description file (every node a child of the top menu, sub-menus sharing
// their children's records), for the form engine's tests.
#pragma once

#include <string>
#include <vector>

#include "Programs/quorlin/core/nextfunctions.h"
#include "datamodel/nodes.h"

namespace testsupport {

struct Item {
  const char *label;
  const char *next;
};

// Records, each a new heap record with the given texts.
StringNode *stringField(const char *title, const char *next, const char *value, int maxLength = 10);
NumberNode *numberField(const char *title, const char *prompt, const char *next, int value,
                        int minimum, int maximum);
ListNode *choiceList(const char *label, const std::vector<Item> &items);
StaticNode *staticLine(const char *title, const char *text);

// A link by value, its name a heap copy.
NodePtr link(const char *name, int type, void *record);
// A menu whose children are the links given (their records taken over).
MenuNode *menuOf(const char *title, const char *next, const std::vector<NodePtr> &children);
// A heap link of a tree whose top menu lists the nodes given; the links
// listed in sub-menus must be listed here as well.
NodePtr *fileTree(const std::vector<NodePtr> &nodes);

// The tools' tree of the engine tests, and an additional tree.
//   ztkprtTopNode  choice list: Fields -> name_field, Install -> install_queue(),
//                  Nowhere -> no_such_node, Unbound -> lpc_status(),
//                  Extra -> extra_only, Both -> in_both
//   name_field     string "Name" ("old") -> count_field
//   count_field    number "Count" 5 in 1..255 -> settings
//   settings       menu: sub_field, inner (menu: inner_options), options_last
//   in_both        string "Main copy"
// The additional tree: extra_only (string "Extra"), in_both ("Additional copy").
NodePtr *engineMainTree();
NodePtr *engineAdditionalTree();

// Binds handler to the table's row of that name; false when there is none.
bool bindNextFunction(const char *name, NextFunction handler);

}  // namespace testsupport
