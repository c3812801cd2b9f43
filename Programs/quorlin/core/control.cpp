#include "Programs/quorlin/core/control.h"

#include "datamodel/nodes.h"

namespace {

constexpr int kStackRoom = 10;

NodePtr *mainNode = nullptr;
NodePtr *additionalNode = nullptr;
NodePtr *current = nullptr;
int currentPlace = -1;
NodePtr *extra = nullptr;
int extraPlace = -1;
NodeArray *menuStack = nullptr;
int justPushed = 0;
int valuesInError = 0;

MenuNode *menuOf(NodePtr *node) { return node ? static_cast<MenuNode *>(node->record) : nullptr; }

NodePtr *createStack(const char *name) {
  MenuNode *menu = create_menu_node("", name, "", "", "", kStackRoom, nullptr);
  if (!menu) return nullptr;
  NodePtr *stack = create_node_ptr(NODE_MENU, menu, name);
  if (!stack) freeMenuNode(menu, 0);
  return stack;
}

// A stack's held nodes are trees of their own (copies, messages): each is
// freed whole, then the stack.
void freeStack(NodePtr *&stack, int &place) {
  if (!stack) return;
  MenuNode *menu = menuOf(stack);
  for (int i = 0; i <= place && i < menu->count; ++i)
    freeNodeRecord(menu->children[i].type, menu->children[i].record);
  for (int i = 0; i < menu->count; ++i)
    menu->children[i].record = nullptr, menu->children[i].type = NODE_PLACEHOLDER;
  freeMenuNode(menu, 0);
  stack->record = nullptr;
  freeNodePtr(stack, 0);
  stack = nullptr;
  place = -1;
}

void freeTree(NodePtr *&tree) {
  if (!tree) return;
  freeMenuNode(menuOf(tree), 0);
  tree->type = NODE_PLACEHOLDER;
  tree->record = nullptr;
  freeNodePtr(tree, 0);
  tree = nullptr;
}

}  // namespace

int initFormStacks() {
  setAdditionalNode(nullptr);
  freeStack(current, currentPlace);
  freeStack(extra, extraPlace);
  freeNodeArray(menuStack);
  current = createStack("Current");
  extra = createStack("Extra");
  menuStack = createNodeArray(kStackRoom);
  return current && extra && menuStack ? 1 : 0;
}

void freeFormRoots() {
  freeStack(current, currentPlace);
  freeStack(extra, extraPlace);
  freeNodeArray(menuStack);
  menuStack = nullptr;
  freeTree(additionalNode);
  freeTree(mainNode);
}

void setMainNode(NodePtr *tree) {
  if (tree != mainNode) freeTree(mainNode);
  mainNode = tree;
}
NodePtr *getMainNode() { return mainNode; }

void setAdditionalNode(NodePtr *tree) {
  if (tree != additionalNode) freeTree(additionalNode);
  additionalNode = tree;
}
NodePtr *getAdditionalNode() { return additionalNode; }
int areThereAdditionalNodes() { return additionalNode != nullptr; }

int pushCurrentNode(NodePtr *node) {
  if (!current || !node || pushMenuNode(menuOf(current), currentPlace, node) != 0) return -1;
  ++currentPlace;
  Free(node->name);
  Free(node);
  return 0;
}

NodePtr *popCurrentNode() {
  if (!current || currentPlace < 0) return nullptr;
  freeNodePtr(popMenuNode(menuOf(current), currentPlace), 0);
  --currentPlace;
  return getTopCurrentNode();
}

NodePtr *getTopCurrentNode() {
  if (!current || currentPlace < 0) return nullptr;
  return &menuOf(current)->children[currentPlace];
}

int atStartOfCurrentNode() { return currentPlace == 0; }
int emptyCurrentStack() { return currentPlace == -1; }

int pushMenuStack(NodePtr *node) {
  if (!menuStack || pushNodeArray(menuStack, node) != 0) return -1;
  justPushed = 1;
  return 0;
}

NodePtr *popMenuStack() {
  if (menuStack) popNodeArray(menuStack);
  return inMenu() ? getTopMenuNode() : getTopCurrentNode();
}

NodePtr *getTopMenuNode() {
  return menuStack && menuStack->last >= 0 ? menuStack->items[menuStack->last] : nullptr;
}

int inMenu() { return menuStack && menuStack->last >= 0; }

NodePtr *getTopNode() { return inMenu() ? getTopMenuNode() : getTopCurrentNode(); }

void setJustPushed(int flag) { justPushed = flag; }
int getJustPushed() { return justPushed; }

void clearValueInError() { valuesInError = 0; }
int getValueInError() { return valuesInError; }
