// Node values: reading and setting form entries by tag, and the rules every
// entered value passes (character classes, lengths, number ranges and
// decimal places). A refusal is reported by its message before the function
// returns null or 0.
#pragma once

#include <string>

#include "datamodel/darray.h"
#include "datamodel/nodes.h"

// Values by tag. The value of the first entry with that tag below node, or
// null.
char *getNodeValue(NodePtr *node, const char *tag);
// Sets the first entry with that tag that accepts value (an entry that
// refuses does not stop the search); the value now held, or null.
char *setNodeValue(NodePtr *node, const char *tag, const char *value);
// The common worker: with a null value it reads, else it sets.
char *getSetNode(NodePtr *node, const char *tag, const char *value);
char *getSetMenuNode(MenuNode *menu, const char *tag, const char *value);
char *getSetListNode(ListNode *list, const char *tag, const char *value);
// A refused text stays in the entry's edit buffer only; the committed text
// is kept.
char *getSetStringNode(StringNode *node, const char *tag, const char *value);
char *getSetNumberNode(NumberNode *node, const char *tag, const char *value);
char *getSetStaticNode(StaticNode *node, const char *tag, const char *value);
// The tags of every list, string and number entry below node, in tree order;
// null when the array cannot be built.
darray *getNodeTags(NodePtr *node);

// Rules.
// 1 when c is in a class of validType or in includeSet, and not in excludeSet.
int isValidChar(int c, int validType, const char *includeSet, const char *excludeSet);
// -1 below the node's range, 1 above, else 0 (also for a text with more
// fraction digits than the node's decimal places, which is not range-tested).
int isValidNumber(const char *text, const NumberNode *node);
// Turns a number text into the digits of its value (decimal character taken
// out, fraction padded to the node's decimal places); 0 when the text has
// more fraction digits than that, else 1.
int stripDecimal(std::string &text, const NumberNode *node);
// current = the value of the value text.
void numberToLong(NumberNode *node);
// value text = the text of current.
void numberToString(NumberNode *node);
// The text of value in units of 10 to the power of minus decimals: "12.05"
// for (1205, 2), "-0.05" for (-5, 2), "7" for (7, 0), with the decimal
// character of the user's language. A new string of at most 100 characters.
char *longPlusDecToString(long value, int decimals);
// The characters a number entry's value text has room for: its width, or
// more where the text of its minimum or maximum is longer.
int numberTextRoom(const NumberNode *node);
// Takes a number text that passed the rules into the value text (in its
// shortest form when it is longer than the entry holds); current is left.
void storeNumberText(NumberNode *node, const char *text);
// Takes text into a string (type 5) or number entry: 1; 0 when a number was
// out of range and the nearest limit was taken instead.
int validateResultString(void *record, int type, const char *text);
// 1 when the entry (type 5 string, 6 number) names no validation function or
// one the table does not know, or when its function accepts the entry's text.
int validateValidationFunctions(void *record, int type);
