// The form engine's roots and stacks, with who frees each node they hold,
// and its flags and counters.
#include "Programs/quorlin/core/control.h"

#include <utility>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "datamodel/nodes.h"

namespace {

constexpr int kStackRoom = 10;

// The cast is unchecked: the caller must know that the node is a menu.
MenuNode *menuOf(NodePtr *node) { return node ? static_cast<MenuNode *>(node->record) : nullptr; }

// Frees a popped link as its holder says.
void release(NodePtr *link, Holding holding) {
  if (!link) return;
  // Popping has already taken the pointer off the stack. The node stays with its tree, so neither
  // the link nor its record is touched.
  if (holding == Holding::borrowed) return;
  if (holding == Holding::view) {
    // The children's records are the Extra stack's: only their names and
    // the menu's own parts go.
    if (MenuNode *menu = menuOf(link))
      for (int i = 0; i < menu->count; ++i)
        menu->children[i].record = nullptr, menu->children[i].type = NODE_PLACEHOLDER;
  }
  freeNodePtr(link, 0);
}

// "Current" or "Extra": a menu whose children up to the place are the held
// nodes, each with its Holding.
class NodeStack {
 public:
  bool create(const char *name) {
    // Creating again first releases what the stack held, which also brings the place back to -1.
    destroy();
    MenuNode *menu = create_menu_node("", name, "", "", "", kStackRoom, nullptr);
    if (!menu) return false;
    root_ = create_node_ptr(NODE_MENU, menu, name);
    // No link has taken the menu over yet, so it has to be freed here.
    if (!root_) freeMenuNode(menu, 0);
    return root_ != nullptr;
  }

  void destroy() {
    while (place_ >= 0) pop();
    if (root_) freeNodePtr(root_, 0);
    root_ = nullptr;
  }

  int push(NodePtr *node, Holding holding) {
    if (!root_ || !node || pushMenuNode(menuOf(root_), place_, node) != 0) return -1;
    ++place_;
    // pop leaves old entries in holdings_, and this cuts them off. After three pushes and two pops
    // the place is 0 with three entries; the next push makes the place 1, keeps one entry and adds
    // the new one at index 1.
    holdings_.resize(place_);
    holdings_.push_back(holding);
    // The menu's child slot now holds the record, so only the name and the link are freed. After a
    // 0 the caller's pointer is dead; after -1 the node is untouched and still the caller's.
    Free(node->name);
    Free(node);
    return 0;
  }

  void pop() {
    if (!root_ || place_ < 0) return;
    release(popMenuNode(menuOf(root_), place_), holdings_[place_]);
    --place_;
  }

  NodePtr *top() { return root_ && place_ >= 0 ? &menuOf(root_)->children[place_] : nullptr; }
  NodePtr *root() { return root_; }
  int place() const { return place_; }

  // The place of the lowest view, or -1.
  int lowestView() const {
    // Searches from the bottom, because removing a view also means removing everything above it.
    for (int i = 0; i <= place_; ++i)
      if (holdings_[i] == Holding::view) return i;
    return -1;
  }

 private:
  NodePtr *root_ = nullptr;
  int place_ = -1;
  std::vector<Holding> holdings_;
};

// The stack of open menus and pop-up nodes: a NodeArray, each node with its Holding.
class MenuStack {
 public:
  bool create() {
    destroy();
    array_ = createNodeArray(kStackRoom);
    return array_ != nullptr;
  }

  void destroy() {
    while (!empty()) pop();
    freeNodeArray(array_);
    array_ = nullptr;
  }

  int push(NodePtr *node, Holding holding) {
    if (!array_ || !node || pushNodeArray(array_, node) != 0) return -1;
    // pushNodeArray has already moved last to the new node, so cutting to last entries makes the
    // added Holding land at that index. Unlike NodeStack, this stack keeps the caller's pointer
    // itself, so a borrowed node must outlive its stay here.
    holdings_.resize(array_->last);
    holdings_.push_back(holding);
    return 0;
  }

  void pop() {
    if (empty()) return;
    // Read before the pop changes last. Inside the call below, the order of the two arguments
    // would not be fixed.
    const Holding holding = holdings_[array_->last];
    release(popNodeArray(array_), holding);
  }

  NodePtr *top() const { return empty() ? nullptr : array_->items[array_->last]; }
  bool empty() const { return !array_ || array_->last < 0; }

 private:
  NodeArray *array_ = nullptr;
  std::vector<Holding> holdings_;
};

NodePtr *mainNode = nullptr;
NodePtr *additionalNode = nullptr;
NodeStack current;
NodeStack extra;
MenuStack menus;

int justPushed = 0;
int inChange = 0;
int rewindAllowed = 0;
int currentlyExecuting = 0;
int valuesInError = 0;
int inMenuItem = 0;
int firstTime = 0;
int acceptCalled = 0;
unsigned char nodeStatus = 1;
int allStatic = 0;
int titleWidth = 0;
int promptWidth = 0;
int labelWidth = 0;
int descWidth = 0;

// A tree read from a file lists every node as a child of its top menu.
void freeTree(NodePtr *&tree) {
  if (!tree) return;
  freeMenuNode(menuOf(tree), 0);
  // The menu is already freed, so the link is emptied first to keep freeNodePtr from freeing it
  // again. The tree is passed by reference, which lets the last line clear the caller's root.
  tree->type = NODE_PLACEHOLDER;
  tree->record = nullptr;
  freeNodePtr(tree, 0);
  tree = nullptr;
}

}  // namespace

int initFormStacks() {
  setAdditionalNode(nullptr);
  // Current is remade before Extra, so old views are popped while the nodes they show still exist.
  // The first failure stops the chain and leaves the later stacks as they were.
  const bool made = current.create("Current") && extra.create("Extra") && menus.create();
  return made ? 1 : 0;
}

void freeFormRoots() {
  // The menu stack may borrow from the walked nodes, and views from Extra.
  menus.destroy();
  current.destroy();
  extra.destroy();
  freeTree(additionalNode);
  freeTree(mainNode);
}

void setMainNode(NodePtr *tree) {
  // Setting the tree that is already held frees nothing, so the root never points to a freed tree.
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

NodePtr *getCurrentNode() { return current.root(); }

int pushCurrentNode(NodePtr *node) { return current.push(node, Holding::owned); }

int pushCurrentView(NodePtr *menu) {
  if (!menu || menu->type != NODE_MENU || extra.place() < 0) return -1;
  return current.push(menu, Holding::view);
}

NodePtr *popCurrentNode() {
  current.pop();
  return current.top();
}

NodePtr *getTopCurrentNode() { return current.top(); }
int atStartOfCurrentNode() { return current.place() == 0; }
int emptyCurrentStack() { return current.place() == -1; }

int pushMainTreeNode(const char *name) {
  NodePtr *copy = getNextNode(mainNode, name);
  if (!copy) return -1;
  if (pushCurrentNode(copy) == 0) return 0;
  // A refused push leaves the copy with this function, so it is freed here.
  freeNodePtr(copy, 0);
  return -1;
}

NodePtr *getExtraNode() { return extra.root(); }
int getExtraPlace() { return extra.place(); }

void rewindExtraNode() {
  setInChange(0);
  // With the place at 3 and the lowest view at 1, nodes 3, 2 and 1 are popped and node 0 stays.
  // This comes before Extra is emptied because a view's children share Extra's records.
  const int view = current.lowestView();
  if (view >= 0)
    while (current.place() >= view) current.pop();
  while (extra.place() >= 0) extra.pop();
}

int exchangeCurrentAndExtra() {
  if (current.lowestView() >= 0) return -1;
  // Root, place and holdings change sides together. Until the second exchange getCurrentNode
  // therefore returns the menu named "Extra", and pushCurrentNode fills it.
  std::swap(current, extra);
  return 0;
}

int pushMenuStack(NodePtr *node) {
  if (menus.push(node, Holding::borrowed) != 0) return -1;
  justPushed = 1;
  return 0;
}

int pushMenuMessage(NodePtr *node) {
  if (menus.push(node, Holding::owned) != 0) return -1;
  justPushed = 1;
  return 0;
}

NodePtr *popMenuStack() {
  menus.pop();
  if (!menus.empty()) return menus.top();
  // Reached whenever no menu is left, even if the stack was already empty before the call, so in
  // change mode such a call shows Done as well.
  if (inChange) showDone();
  return current.top();
}

NodePtr *getTopMenuNode() { return menus.top(); }
int inMenu() { return menus.empty() ? 0 : 1; }
NodePtr *getTopNode() { return menus.empty() ? current.top() : menus.top(); }

void setJustPushed(int flag) { justPushed = flag; }
int getJustPushed() { return justPushed; }
void setInChange(int flag) { inChange = flag; }
int getInChange() { return inChange; }
void setOkToRewind(int flag) { rewindAllowed = flag; }
int okToRewind() { return rewindAllowed; }

void setCurrentlyExecuting(int code) {
  currentlyExecuting = code;
  setTempName(code);
}
int getCurrentlyExecuting() { return currentlyExecuting; }

void anotherValueInError() {
  ++valuesInError;
  setAcceptInSensitive();
}

void anotherValueNotInError() {
  // Keeps the count from going below 0, where a later error would bring it back to 0 and go
  // unnoticed.
  if (valuesInError <= 0) return;
  // Accept comes back only with the last error: from 2 to 1 it stays insensitive, from 1 to 0 it
  // is enabled.
  if (--valuesInError == 0) setAcceptSensitive();
}

void clearValueInError() {
  valuesInError = 0;
  setAcceptSensitive();
}
int getValueInError() { return valuesInError; }

void setInMenuItem(int flag) { inMenuItem = flag; }
int getInMenuItem() { return inMenuItem; }
void setFirstTime(int flag) { firstTime = flag; }
int getFirstTime() { return firstTime; }
void setCallAccept(int flag) { acceptCalled = flag; }
// Only returns the flag; nothing is accepted by this call.
int callAccept() { return acceptCalled; }
void SetNodeStatus(unsigned char status) { nodeStatus = status; }
unsigned char GetNodeStatus() { return nodeStatus; }
void setAllStatic(int flag) { allStatic = flag; }
int getAllStatic() { return allStatic; }
// This width and the ones below are stored as given and exist once for the whole program, so a new
// value replaces that of the menu measured before.
void setTitleWidth(int width) { titleWidth = width; }
int getTitleWidth() { return titleWidth; }
void setPromptWidth(int width) { promptWidth = width; }
int getPromptWidth() { return promptWidth; }
void setLabelWidth(int width) { labelWidth = width; }
int getLabelWidth() { return labelWidth; }
void setDescWidth(int width) { descWidth = width; }
int getDescWidth() { return descWidth; }
