// The frame of every character screen: the item rows, the footer (paging
// line, the prompts of the active keys, the entry prompt) and the redraw of
// the screen now shown from its node. w below is the usable width; no row is
// longer. Texts that are "MSG#" references are translated in place before
// they are written.
#pragma once

struct NodePtr;
struct MenuNode;
struct ListNode;
struct StringNode;
struct NumberNode;
struct StaticNode;
struct ErrorNode;
struct FunctionNode;

// Item rows. n is the number shown, 0 for none.

// "%3d) left  right" (n 0: blanks in place of the number), then a new line.
void printLineItem(int n, const char *left, const char *right);
void printMenuLine(int n, MenuNode *menu);
void printFunctionLine(int n, FunctionNode *function);
// The list's title and the label of its current choice.
void printListLine(int n, ListNode *list, int titleWidth);
// The label in a column of width (w - 20 when wider than w), the value in the
// room left; a label longer than w - 10 is cut and ends in " >".
void printListItem(int n, const char *label, const char *value, int width);
// The title in a column of width; a value longer than the room left shows
// "< " and its end.
void printStringLine(int n, StringNode *node, int width);
// The title in a column of width; the value's text cut to the room left.
void printNumberLine(int n, NumberNode *node, int width);
// A static row: without a value its title centred; in a form of statics only
// a plain line of title and value, else an item row without a number.
void printStaticLine(StaticNode *node, int width);

// Redraw.

// Homes the cursor, then draws the screen of the node's type; other types
// draw nothing more.
void reDisplay(NodePtr *node);
void reDisplayMenu(MenuNode *menu);
void reDisplaySCList(ListNode *list);
void reDisplayHelp();
void reDisplayError(ErrorNode *error);
void reDisplayStatic(StaticNode *node);
void reDisplayString();
void reDisplayNumber();

// The footer.

// The paging line (or a line of dashes when everything fits), the prompts of
// the active keys, and the entry prompt.
void displayStatusLine();
// "[b] Backward -" and "- [f] Forward" where there is more, in dashes of the
// full width; shows or hides the two paging keys to match.
void showForBackLine();
// The prompt writers, in the order the footer writes them.
void showRangeMessage();
void showAddMessage();
void showRemoveMessage();
void showRefreshMessage();
void showAcceptMessage();
void showSetEntriesMessage();
void showDoneMessage();
void showCancelMessage();
void showYesMessage();
void showNoMessage();
void showOkMessage();
void showLockMessage();
void showUnlockMessage();
void showAdapterMessage();
void showPrinterMessage();
void showReDrawMessage();
void showHelpMessage();
void showExitMessage();
// "Choice: ".
void showRangePrompt();
// The prompt of a string node, or "prompt (min - max)" of a number node,
// then ": ".
void showStringNumberPrompt(NodePtr *node);
