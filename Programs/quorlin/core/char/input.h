// The answers of the character screens: one line typed key by key, a number
// that picks an item, a value for a field, or a single key letter that runs
// the action shown in the footer; and the main loop of the form tools.
//
// A letter is an action only when it is the whole answer: "a" then a digit
// is refused at the digit. A field whose whole value is one active letter
// runs that action too ("e" ends the tool).
#pragma once

#include <string>

struct NodePtr;

// Reads one answer for the top node (the help screen while help is shown);
// returns at once while the form engine enters a menu item on a menu or has
// just pushed a node, unless this is the tool's first input. The end of the
// input ends the tool as the exit key does.
void getCharacterInput();
// The same for a screen that waits for its own answer (an error, help),
// always read.
void readOwnAnswer(NodePtr *node);

// 1 when the answer ends the input: an action of prompt 14 or above, or an
// accepted number or value (node status 1). Actions below 14 empty the
// answer; a refused value is replaced by the field's current value.
int finishedInput(std::string &answer, NodePtr *node);
// 1 when c may be added to the answer.
int charOkForNode(NodePtr *node, int c, const std::string &answer);
// 1 when c may stand in the node's answer as a number or value.
int charOk(NodePtr *node, int c);
// The prompt number of the active key c (compared lower-cased), else 0.
int checkForValidActions(int c);
// Runs the action of the active key c; its prompt number, or 0.
int setWhichAction(int c);
// 1 when the answer is a number the screen shows; the item is then picked.
int validateEntry(const char *answer, NodePtr *node);
// length - 1 after erasing the last character on screen; at 0 the bell.
int backSpaceChar(int length);
// The typed characters a string or number field takes.
int getMaxString(NodePtr *node);
// How many characters may be typed into an answer for the node: a field's
// maximum, the digits of a menu's or list's largest number, else 3.
int answerLimit(NodePtr *node);
// The answer the node starts with: a field's current value text, else "".
std::string fillInAnswer(NodePtr *node);

// The tools' main loop: shows the top node, then for ever reads an answer
// and accepts or cancels by the node status.
[[noreturn]] void mainCharacterLoop();
