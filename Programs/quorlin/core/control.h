// The form engine's roots and stacks: the tools' form tree (main node), an
// optional additional tree searched before it, the current-node stack of the
// nodes walked through ("Current"), the Extra stack used while an existing
// queue or device is changed, and the menu stack of open menus and pop-up
// nodes. The engine's walk over them (accept, cancel, rewind) builds on this.
#pragma once

struct NodePtr;

// Creates the empty stacks and the menu stack; drops any additional tree.
// 1, or 0 when memory runs out.
int initFormStacks();
// Frees the stacks with the nodes they hold, the main tree and any
// additional tree.
void freeFormRoots();

// The tools' form tree, owned here from now on (a tree read from a file).
void setMainNode(NodePtr *tree);
NodePtr *getMainNode();
// A second tree searched first; setting one (or null) frees the old one.
void setAdditionalNode(NodePtr *tree);
NodePtr *getAdditionalNode();
int areThereAdditionalNodes();

// The current-node stack takes over the node (its link is freed) and its
// place moves up; -1 when it cannot grow (the node is left to the caller).
int pushCurrentNode(NodePtr *node);
// Frees the top node and returns the new top, or null.
NodePtr *popCurrentNode();
// The node at the current place, or null.
NodePtr *getTopCurrentNode();
int atStartOfCurrentNode();  // the place is 0
int emptyCurrentStack();     // the place is -1

// The menu stack holds nodes it does not own. Pushing sets the just-pushed
// flag; -1 when it cannot grow.
int pushMenuStack(NodePtr *node);
// Removes the top (not freed); returns the new top of the menu stack, or the
// top of the current-node stack when no menu is left.
NodePtr *popMenuStack();
NodePtr *getTopMenuNode();
int inMenu();
// The top of the menu stack when a menu is open, else the current top.
NodePtr *getTopNode();

void setJustPushed(int flag);
int getJustPushed();

// The count of entry fields whose value failed validation.
void clearValueInError();
int getValueInError();
