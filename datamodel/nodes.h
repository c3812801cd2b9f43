// The node trees that forms, descriptions and the parts of printers are made
// of: the link (NodePtr), its type codes, the form and description records,
// the growable pointer array, number lists and name/value chains.
//
// Ownership: every record owns its strings and buffers; a constructor copies
// the strings it is given unless its comment says otherwise; copies are deep;
// destructors accept null. A tree built in memory owns its children and is
// freed with freeNodePtr on its root. A tree read from a binary description
// file lists every node of the file as a child of its top menu while the
// file's menus refer to the same records, so it is freed once with
// freeMenuNode(top, 0).
#pragma once

#include "datamodel/memory.h"

struct PrinterHost;
struct PrinterOpPanel;
struct PrinterStatus;
struct PrinterFullGUI;
struct ScreenLabel;
struct LedLight;

// What the record of a link is.
enum NodeType : int {
  NODE_PLACEHOLDER = 0,
  NODE_MENU = 1,             // MenuNode
  NODE_HELP = 2,             // darray of lines; not freed with the link
  NODE_LIST = 3,             // ListNode
  NODE_EXISTING_LIST = 4,    // ListNode of existing queues or devices
  NODE_STRING = 5,           // StringNode
  NODE_NUMBER = 6,           // NumberNode
  NODE_ERROR = 7,            // ErrorNode
  NODE_PDD = 8,              // PddNode
  NODE_DDD = 9,              // DddNode
  NODE_STATIC = 10,          // StaticNode
  NODE_PANEL = 11,           // PrinterOpPanel
  NODE_STATUS = 12,          // PrinterStatus
  NODE_STATUS_LINES = 13,    // the front end's; not freed with the link
  NODE_PRINTER = 14,         // PrinterHost
  NODE_FULL_GUI = 15,        // PrinterFullGUI
  NODE_FUNCTION = 16,        // FunctionNode
  NODE_FONT = 17,            // the front end's; not freed with the link
  NODE_PICTURE = 19,         // the front end's; not freed with the link
  NODE_END_ARRAY = 20,       // EndArrayNode
  NODE_INDEX = 21,           // IndexNode
  NODE_SCREEN_TIMEOUT = 22,  // a timer id in the record word; not freed
  NODE_SCREEN_LABEL = 23,    // ScreenLabel
  NODE_LED = 24,             // LedLight
  NODE_STATUS_LIST = 25,     // NodeArray of status definitions; not freed
  NODE_STATUS_DEF = 26,      // status definition; not freed with the link
  NODE_PICTURE_PART = 27,    // the front end's; not freed with the link
  NODE_COMMAND_ERRORS = 28,  // darray of a command's lines; not freed
};

// The link of every tree. Alone on the heap (create_node_ptr) or held by
// value in a menu's child array.
struct NodePtr {
  char *name;  // the node's tag
  int type;    // a NodeType code
  void *record;
};

struct MenuNode {
  char *title;
  char *prompt;
  char *help;  // help topic tag
  char *next;  // next function run on accept ("name()"), may be empty
  int count;   // children; the capacity when the menu is used as a stack
  char *tag;
  NodePtr *children;
};

struct ListStruct {
  char *label;
  char *description;
  char *value;  // what selecting the item stores
  char *printer_code;
  char *next;  // next function of the item
};

// A single-choice list (types 3 and 4).
struct ListNode {
  char *label;
  char *description;
  char *tag;
  char *help;
  int current;  // item now selected
  int saved;    // committed selection, what a get returns
  int defaultItem;
  int count;
  ListStruct *items;
};

// Character classes of StringNode::validType.
enum ValidCharClass : int {
  VALID_DIGITS = 1,
  VALID_LETTERS = 2,
  VALID_SPACE = 4,
  VALID_PUNCTUATION = 8,
  VALID_CONTROL = 16,
};

struct StringNode {
  char *title;
  char *description;  // also the prompt
  char *tag;
  char *help;
  char *next;
  char *value;  // maxLength + 1 bytes: the text being edited
  char *saved;  // maxLength + 1 bytes: the committed text
  char *defaultValue;
  int validType;     // ValidCharClass mask
  char *includeSet;  // further accepted characters
  char *excludeSet;  // characters never accepted (wins over the rest)
  int maxLength;
  char *validationFunction;  // a ValidFunctArray name, may be empty
  char *printerCode;
  unsigned char changed;
};

// Values are integers in units of 10 to the power of minus decimals.
struct NumberNode {
  char *title;
  char *description;
  char *next;
  char *tag;
  char *help;
  char *valueText;  // width + 1 bytes
  int current;      // the value being edited
  int saved;        // the committed value
  int defaultValue;
  int decimals;
  int minimum;
  int maximum;
  char *validationFunction;
  char *printerCode;
  int width;  // digits of the maximum, + 1 with decimals
  unsigned char changed;
  int numberType;  // carried from the description
};

struct StaticNode {
  char *label;
  char *tag;
  char *value;
};

struct ErrorNode {
  int kind;  // 1 error, 3 or 4 question, 6 information
  char *text;
  char *extra;
};

// A printer description block, named by the description language's keywords.
struct PddNode {
  char *tag;
  char *init_sequence;
  char *banner_init_sequence;
  char *init_modes;
  char *end_string;
  int special_char1;
  int special_char2;
  int special_char3;
  char *special_string1;
  char *special_string2;
  char *special_string3;
};

// A device description block.
struct DddNode {
  char *tag;
  char *transport;  // the transport program's text
};

struct FunctionNode {
  char *label;
  char *next;        // next function ("name()")
  int arguments[3];  // handed to the next function
};

struct IndexNode {
  char *label;
  char *tag;
  int index;
};

struct EndArrayNode {
  char *label;
  char *tag;
};

// A growable array of pointers, as a rule of links. It owns its item block,
// not the items.
struct NodeArray {
  int last;  // index of the last used slot, -1 when empty
  int capacity;
  NodePtr **items;
};

// A name/value chain kept in the order pairs were added; the first pair of a
// name wins every look-up.
struct OptionList {
  char *name;
  char *value;
  OptionList *next;
};

// Links.
NodePtr *create_node_ptr(int type, void *record, const char *name);
// A new link with the same name and type; the record is copied for menus,
// lists, strings and numbers and null for every other type.
NodePtr *copyNodePtr(const NodePtr *node);
// Frees the record by type, the name, and the link unless inArray (an element
// of a child array). Help texts, command lines, the front end's records,
// screen time-outs and status lists and definitions are left to their maker.
void freeNodePtr(NodePtr *node, int inArray);
// Frees a record of the given type as freeNodePtr would.
void freeNodeRecord(int type, void *record);

// Constructors. Each returns null when memory runs out (freeing what it made).
MenuNode *create_menu_node(const char *title, const char *tag, const char *prompt, const char *help,
                           const char *next, int count, NodePtr **source);
void addMenuNode(MenuNode *menu, int position, const char *name, int type, void *record);
ListNode *create_list_node(const char *label, const char *description, const char *help,
                           int defaultItem, int count, ListStruct **source);
ListNode *createListNode(const char *label, const char *description, const char *tag,
                         const char *help, int defaultItem, int count);
ListStruct *create_list_struct(const char *label, const char *description, const char *value,
                               const char *printer_code, const char *next);
void addListItem(ListNode *list, int position, const char *label, const char *description,
                 const char *value, const char *printer_code, const char *next);
// The record with its entry rules, display texts empty. Prints its refusal on
// standard output: a maximum length below the default's, or an include set
// that shares a character with the exclude set.
StringNode *create_string_option(int validType, const char *defaultValue, const char *excludeSet,
                                 const char *includeSet, int maxLength,
                                 const char *validationFunction, const char *printerCode);
void create_string_node(StringNode *node, const char *title, const char *description,
                        const char *help, const char *next);
StringNode *createStringNode(const char *title, const char *description, const char *tag,
                             const char *help, const char *next, const char *defaultValue,
                             int validType, const char *includeSet, const char *excludeSet,
                             int maxLength, const char *validationFunction,
                             const char *printerCode);
// Prints its refusal on standard output: a minimum above the maximum, or a
// default outside the range.
NumberNode *create_number_option(int defaultValue, int decimals, int minimum, int maximum,
                                 const char *validationFunction, const char *printerCode,
                                 int numberType);
void create_number_node(NumberNode *node, const char *title, const char *description,
                        const char *help, const char *next);
NumberNode *createNumberNode(const char *title, const char *description, const char *tag,
                             const char *help, const char *next, int defaultValue, int decimals,
                             int minimum, int maximum, const char *validationFunction,
                             const char *printerCode, int numberType);
StaticNode *create_static_node(const char *label, const char *tag, const char *value);
NodePtr *createErrorNode(const char *name, int kind, const char *text, const char *extra);
// Takes over the eight strings it is given (they are freed, copies kept).
PddNode *create_pdd_node(char *tag, char *init_sequence, char *banner_init_sequence,
                         char *init_modes, char *end_string, char *special_string1,
                         char *special_string2, char *special_string3, int special_char1,
                         int special_char2, int special_char3);
DddNode *create_ddd_node(const char *transport);
FunctionNode *createFunctionNode(const char *label, const char *next, int argument1, int argument2,
                                 int argument3);
IndexNode *createIndexNode(const char *label, const char *tag, int index);
EndArrayNode *createEndArrayNode(const char *label, const char *tag);
// Capacity max(wanted, 10), empty.
NodeArray *createNodeArray(int wanted);
// n ints: the first holds n - 1, the others 0 (room for the first always).
int *createNumList(int n);
OptionList *createOptionList(const char *name, const char *value);

// Copiers: deep; a copy starts at its default, not at the source's state.
MenuNode *copyMenuNode(const MenuNode *menu);
ListNode *copyListNode(const ListNode *list);
StringNode *copyStringNode(const StringNode *node);
NumberNode *copyNumberNode(const NumberNode *node);
StaticNode *copyStaticNode(const StaticNode *node);

// Destructors. freeMenuNode with deep 0 frees a tree read from a file: each
// child's record once by its type (child menus only their own texts and child
// array, since their children are listed in the top menu too).
void freeMenuNode(MenuNode *menu, int deep);
void freeListNode(ListNode *list);
void freeStringNode(StringNode *node);
void freeNumberNode(NumberNode *node);
void freeStaticNode(StaticNode *node);
void freeErrorNode(ErrorNode *node);
void freePddNode(PddNode *node);
void freeDddNode(DddNode *node);
void freeFunctionNode(FunctionNode *node);
void freeIndexNode(IndexNode *node);
void freeEndArrayNode(EndArrayNode *node);
// The item block and the array, not the items.
void freeNodeArray(NodeArray *array);

// Node arrays.
// 0, or -1 (array unchanged, message raised) when it cannot grow.
int pushNodeArray(NodeArray *array, NodePtr *item);
NodePtr *popNodeArray(NodeArray *array);
// Removes and returns the first printer node whose printer number is key.
NodePtr *pullNodeArray(NodeArray *array, int key);
// Removes the first item whose record is record.
void compactNodeArray(NodeArray *array, const void *record);
// Removes the printer from the program's lists of all and of viewed printers.
void compactPrinterList(PrinterHost *printer);

// Menus used as stacks: the children above the top position are empty.
// Stores node's name (copied), type and record as child position + 1,
// growing the child array by 10; -1 when it cannot grow.
int pushMenuNode(MenuNode *menu, int position, const NodePtr *node);
// A new link with the child's name, type and record; the child is left empty.
NodePtr *popMenuNode(MenuNode *menu, int position);

// Name/value chains.
OptionList *addOptionValue(const char *name, const char *value, OptionList *list);
OptionList *findOptionList(const char *name, OptionList *list);
char *getOptionValue(const char *name, OptionList *list);
OptionList *changeOptionList(const char *name, const char *value, OptionList *list);
// A copy of the value of the first pair of that name (the caller frees it),
// the pair unlinked and freed; null when there is none.
char *deleteOptionList(const char *name, OptionList **list);
OptionList *copyOptionList(const OptionList *list);
void freeOptionList(OptionList *list);
