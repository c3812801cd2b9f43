// The form engine: the walk of the tools through their forms, front-end
// neutral. It keeps the tools' form tree (main node), an optional additional
// tree searched before it, the current-node stack of the nodes walked through
// ("Current"), the Extra stack that holds an existing queue or device while
// it is changed, and the menu stack of open menus and pop-up nodes; it
// accepts and cancels nodes on the user's command, follows next strings to
// nodes and next functions, rewinds, commits and undoes edited values, and
// measures menus for the renderers. Every node it shows goes through
// `display`.
//
// Ownership. Each node a stack holds carries a Holding that says who frees
// it, fixed when it is pushed: the Extra stack owns its nodes; the
// current-node stack owns its nodes, except a view (the change form of a
// stored queue or device), whose children are the Extra stack's own nodes;
// the menu stack borrows what the front ends open (children of walked
// nodes) and owns the messages raised onto it. A view never outlives the
// Extra stack's nodes: emptying the Extra stack pops every view first.
#pragma once

struct NodePtr;
struct MenuNode;
struct ListNode;

// Who frees a node that a stack holds.
enum class Holding : unsigned char {
  owned,     // the stack: the node and everything under it
  borrowed,  // its tree (menu stack only)
  view,      // the stack frees the menu's texts and child array; the children
             // are the Extra stack's (current-node stack only)
};

// Roots.

// Creates the empty stacks and the menu stack, dropping what they held and
// any additional tree. 1, or 0 when memory runs out.
int initFormStacks();
// Frees the stacks with the nodes they own, the main tree and any
// additional tree.
void freeFormRoots();

// The tools' form tree, owned here from now on (a tree read from a file).
void setMainNode(NodePtr *tree);
NodePtr *getMainNode();
// A second tree searched first; setting one (or null) frees the old one.
void setAdditionalNode(NodePtr *tree);
NodePtr *getAdditionalNode();
int areThereAdditionalNodes();

// The current-node stack: a menu named "Current" whose children up to the
// current place are the walked nodes, oldest first. Pointers into it (the
// top node) stay valid until the next push.
NodePtr *getCurrentNode();
// The stack takes over the node (its link is freed) and its place moves up;
// -1 when it cannot grow (the node is left to the caller).
int pushCurrentNode(NodePtr *node);
// The same for a menu whose children are nodes of the Extra stack; -1 also
// for a node that is not a menu, or while the Extra stack is empty.
int pushCurrentView(NodePtr *menu);
// Frees the top node as its Holding says and returns the new top, or null.
NodePtr *popCurrentNode();
// The node at the current place, or null.
NodePtr *getTopCurrentNode();
int atStartOfCurrentNode();  // the place is 0
int emptyCurrentStack();     // the place is -1
// Pushes a copy of the main tree's node of that name; -1 when there is none
// or it cannot be pushed.
int pushMainTreeNode(const char *name);

// The Extra stack, a menu named "Extra" built the same way.
NodePtr *getExtraNode();
int getExtraPlace();
// Leaves change mode; pops every view off the current-node stack (with what
// lies above it), then frees the Extra stack's nodes from the top down.
void rewindExtraNode();
// Exchanges the two stacks, so that a fill pushes onto Extra through the
// current-node operations; again to exchange them back. -1 (nothing
// exchanged) while the current-node stack holds a view.
int exchangeCurrentAndExtra();

// The menu stack. Pushing borrows the node and sets the just-pushed flag;
// -1 when it cannot grow.
int pushMenuStack(NodePtr *node);
// The same for a raised message, which the stack frees when it is popped.
int pushMenuMessage(NodePtr *node);
// Removes the top (freed only when the stack owns it); returns the new top
// of the menu stack, or, when no menu is left, the top of the current-node
// stack (showing Done first in change mode).
NodePtr *popMenuStack();
NodePtr *getTopMenuNode();
int inMenu();
// The top of the menu stack when a menu is open, else the current top.
NodePtr *getTopNode();

// The walk.

// The user's Accept: commits the top node and follows its next string, or
// descends into what was opened on the menu stack. Refused while a value is
// in error.
void acceptNode();
// The user's Cancel: undoes and closes the top menu (with the errors under
// it), else steps back one node (passing over error nodes); shows the top.
void cancelNode();
// Back to the tool's first node without drawing the nodes between; ends the
// program (status 0) when rewinding is not allowed.
void rewindCurrentNode();

// The node's next string: a menu's, the committed item's of a choice list,
// a field's, the extra text of an error (a question's next); else null.
const char *getNextString(NodePtr *node);
// A copy of the first child of tree's top menu named name, or null.
NodePtr *getNextNode(NodePtr *tree, const char *name);
// Depth first through node (a menu) and its sub-menus: the first child whose
// name contains text, itself (not a copy), or null.
NodePtr *getNextSubNode(NodePtr *node, const char *text);
// Commit and undo of the edited values of node and everything under it.
void acceptResults(NodePtr *node);
void cancelResults(NodePtr *node);

// Translates the shown texts of the menu's children in place and measures
// them: title, prompt and label widths (the label cut to 25) and the
// all-static flag.
void findMenuWidths(MenuNode *menu);
// Translates the items' descriptions and labels in place; description and
// label widths.
void findSCListWidth(ListNode *list);

// Flags and counters; all 0 at start but the node status (1).

void setJustPushed(int flag);
int getJustPushed();
// An existing queue or device is being changed: Done is shown when the last
// menu closes.
void setInChange(int flag);
int getInChange();
// 0: a rewind ends the program.
void setOkToRewind(int flag);
int okToRewind();
// The operation now running: a tool index, or 13 for the update form run.
// Setting it sets the saved tool index too.
void setCurrentlyExecuting(int code);
int getCurrentlyExecuting();
// The count of entry fields whose value failed validation; Accept is
// insensitive while it is not 0.
void anotherValueInError();
void anotherValueNotInError();
void clearValueInError();
int getValueInError();
void setInMenuItem(int flag);
int getInMenuItem();
void setFirstTime(int flag);
int getFirstTime();
void setCallAccept(int flag);
int callAccept();
// 1 for an accept, 0 for a cancel, set by the character input.
void SetNodeStatus(unsigned char status);
unsigned char GetNodeStatus();
void setAllStatic(int flag);
int getAllStatic();
void setTitleWidth(int width);
int getTitleWidth();
void setPromptWidth(int width);
int getPromptWidth();
void setLabelWidth(int width);
int getLabelWidth();
void setDescWidth(int width);
int getDescWidth();
