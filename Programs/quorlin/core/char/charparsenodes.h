// The renderers of the character forms: one screen for each type of form
// node, each setting up the valid-input list, the view window and the
// prompts its footer offers.
#pragma once

struct MenuNode;
struct ListNode;
struct StringNode;
struct NumberNode;
struct StaticNode;
struct ErrorNode;
struct NodePtr;

// A menu: one numbered row per menu, list, field or function child, static
// rows unnumbered. Draws nothing when a field child is invalid.
void charParseMenu(MenuNode *menu);
// A choice list: items with a printer code, or every item for a privileged
// user, numbered; the others are shown without their number.
void charSCList(ListNode *list);
// The screens of a string and a number field, whose footer asks for the
// value.
void charString(StringNode *node);
void charNumber(NumberNode *node);
void charStatic(StaticNode *node);
// Errors (kind 1, answered here with OK), questions (3 yes; 4 yes and no,
// answered by the caller's loop) and information lines (6, a key).
void charError(ErrorNode *error);
// The lines of a failed queue command, then a key.
void charQueueError(NodePtr *node);
// No numbers to pick, no window, no range prompt.
void noList();
// 1 when every string and number child holds a valid value; else the first
// invalid one is pushed for correction (node status 1) or the menu is
// cancelled (node status 0), and 0.
int validateMenuItems(MenuNode *menu);
