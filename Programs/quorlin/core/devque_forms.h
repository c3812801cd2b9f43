// The forms of a stored virtual device or queue: the fill that replays a
// stored file's (or a command line's) tag=value pairs through the device or
// queue forms, and the listing and change menus made from the filled forms
// on the Extra stack.
#pragma once

struct NodeArray;
struct NodePtr;
struct MenuNode;

// Pours the option list into the forms of the operation now running: the
// device forms for codes 4 (on the current-node stack), 5 and 6 (on the
// Extra stack), the queue forms for 8, 9 and 10 likewise, the BOOTP form for
// 12 (on the current-node stack). Each node on top takes the options of its
// tags and is accepted, until a node leads to "install_device()",
// "install_queue()" or "add_bootp_entry()". 0; -1 for another code, a form
// that refuses a value (after its message), or options used up or a walk
// that does not move on before the install node (message 330).
int createDevQueNode();

// Appends node to array and, for a menu, each of its children after it,
// depth first. The array borrows the nodes.
void pushNodesOnStack(NodeArray *array, NodePtr *node);
// The static lines convertToStaticNode makes from the array's nodes from
// index first on.
int staticLineCount(const NodeArray *array, int first);
// Fills menu (with room for staticLineCount lines) with static lines made
// from the array's nodes from index first on: a menu gives a blank line and
// its title with its tag; a list its label, tag and the label of its saved
// item; a string its title, tag and saved text; a number its title, tag and
// value text; a static line a copy of itself; other nodes nothing. The
// menu's count becomes the number of lines.
void convertToStaticNode(NodeArray *array, MenuNode *menu, int first);

// The listing of the device (code 6) or queue (code 10) filled on the Extra
// stack: one menu of static lines, pushed on the current-node stack; the
// Extra stack is emptied. -1 when the menu cannot be made.
int createListDevQue(const char *name);
// The change menu "CHQD" of the device (code 5) or queue (code 9) on the
// Extra stack, pushed as a view of the Extra stack's own nodes. -1 when it
// cannot be made or pushed.
int createChangeDevQue(const char *name);
