// Constructors of the links and of the form and description records.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"

namespace {

// The default arguments are evaluated at the call, so a failure is traced to the constructor that
// asked for the record, not to this template. No C++ constructor runs: the memory is used as
// Malloc returns it.
template <typename T>
T *newRecord(const char *file = __builtin_FILE(), int line = __builtin_LINE()) {
  auto *record = static_cast<T *>(Malloc(sizeof(T)));
  if (!record) traceMallocFailure(file, line);
  return record;
}

// The copies of several strings at once: false (and every copy made freed)
// when one of them is present but cannot be copied.
bool copyStrings(std::initializer_list<std::pair<char **, const char *>> fields) {
  // A null text gives a null field and is no failure. Each field must hold null or an owned string
  // before the call, because the clean-up frees the whole list, including fields behind the
  // failing one that were not yet assigned.
  for (auto [field, text] : fields) {
    *field = dupstr(text);
    if (text && !*field) {
      for (auto [made, unused] : fields) {
        (void)unused;
        // Clearing the field as well lets the caller hand the record to its full free function
        // afterwards without a string being freed twice.
        Free(*made);
        *made = nullptr;
      }
      return false;
    }
  }
  return true;
}

// A null or empty set overlaps with nothing. For "abc" and "cd" the third character is found in b,
// so the result is true.
bool sharesCharacter(const char *a, const char *b) {
  if (!a || !b) return false;
  // The loop must stop before the terminator: strchr also finds '\0', which would make any two
  // sets seem to overlap.
  for (const char *c = a; *c; ++c)
    if (std::strchr(b, *c)) return true;
  return false;
}

// The display texts of a string or number entry.
template <typename Entry>
void fillEntryTexts(Entry *node, const char *title, const char *description, const char *help,
                    const char *next) {
  // create_string_node and create_number_node pass their caller's pointer straight on, so null is
  // caught here.
  if (!node) return;
  replaceString(&node->title, title);
  replaceString(&node->description, description);
  replaceString(&node->help, help);
  replaceString(&node->next, next);
}

// An entry made from its rules, given its texts and tag; null (the entry
// freed) when a text cannot be copied.
template <typename Entry>
Entry *finishEntry(Entry *node, const char *title, const char *description, const char *tag,
                   const char *help, const char *next, void (*destroy)(Entry *)) {
  // The rule constructors return null for refused rules or lack of memory; that result is passed
  // on unchanged.
  if (!node) return nullptr;
  fillEntryTexts(node, title, description, help, next);
  node->tag = dupstr(tag);
  // fillEntryTexts reports nothing, so a failure is recognised by comparing: a text was given but
  // its field is null. A text given as null is not an error.
  if ((title && !node->title) || (description && !node->description) || (help && !node->help) ||
      (next && !node->next) || (tag && !node->tag)) {
    destroy(node);
    return nullptr;
  }
  return node;
}

}  // namespace

// The name is copied, but the record pointer is stored as it is. On success the link holds the
// record; on failure it is still the caller's to free, as copyNodePtr and createErrorNode do.
NodePtr *create_node_ptr(int type, void *record, const char *name) {
  auto *node = newRecord<NodePtr>();
  if (!node) return nullptr;
  if (!copyStrings({{&node->name, name}})) {
    Free(node);
    return nullptr;
  }
  node->type = type;
  node->record = record;
  return node;
}

// Builds a menu with count child slots. On success the links in source are consumed and their
// array entries cleared; on failure source is untouched and still belongs to the caller. A link
// may stand in source only once, since it is freed at its first place.
MenuNode *create_menu_node(const char *title, const char *tag, const char *prompt, const char *help,
                           const char *next, int count, NodePtr **source) {
  if (count <= 0) return nullptr;
  auto *menu = newRecord<MenuNode>();
  if (!menu) return nullptr;
  menu->count = count;
  menu->children = static_cast<NodePtr *>(Malloc(sizeof(NodePtr) * static_cast<size_t>(count)));
  // The children are tested first, so no string is copied when their allocation failed.
  if (!menu->children || !copyStrings({{&menu->title, title},
                                       {&menu->tag, tag},
                                       {&menu->prompt, prompt},
                                       {&menu->help, help},
                                       {&menu->next, next}})) {
    freeMenuNode(menu, 0);
    return nullptr;
  }
  // Without a source the slots are left for addMenuNode or copyMenuNode to fill.
  if (!source) return menu;
  // The first pass does only what can fail. If the second of three names cannot be copied, the new
  // menu is dropped and all three links are still whole.
  for (int i = 0; i < count; ++i) {
    if (!source[i]) continue;
    if (!copyStrings({{&menu->children[i].name, source[i]->name}})) {
      freeMenuNode(menu, 0);  // no record has moved yet
      return nullptr;
    }
  }
  // Every name is copied: now the source links can be consumed.
  for (int i = 0; i < count; ++i) {
    if (!source[i]) continue;
    menu->children[i].type = source[i]->type;
    // The record moves without being copied, so only the link and its name are freed below.
    // Nothing in this pass can fail, so the links are never left half consumed.
    menu->children[i].record = source[i]->record;
    Free(source[i]->name);
    Free(source[i]);
    source[i] = nullptr;
  }
  return menu;
}

// Fills one slot, from 0 to count - 1. Any other position is ignored without notice, and the
// record then stays with the caller. The name is copied, the record pointer stored as given.
void addMenuNode(MenuNode *menu, int position, const char *name, int type, void *record) {
  if (!menu || position < 0 || position >= menu->count) return;
  NodePtr &child = menu->children[position];
  replaceString(&child.name, name);
  child.type = type;
  child.record = record;
}

// Makes a separate item that create_list_node can later consume through its source array. If one
// string cannot be copied, copyStrings has already freed the others, so freeing the item itself is
// enough.
ListStruct *create_list_struct(const char *label, const char *description, const char *value,
                               const char *printer_code, const char *next) {
  auto *item = newRecord<ListStruct>();
  if (!item) return nullptr;
  if (!copyStrings({{&item->label, label},
                    {&item->description, description},
                    {&item->value, value},
                    {&item->printer_code, printer_code},
                    {&item->next, next}})) {
    Free(item);
    return nullptr;
  }
  return item;
}

// Makes a list whose items are still to be filled, by addListItem or from a source array. A count
// below 1 is refused.
ListNode *createListNode(const char *label, const char *description, const char *tag,
                         const char *help, int defaultItem, int count) {
  if (count <= 0) return nullptr;
  auto *list = newRecord<ListNode>();
  if (!list) return nullptr;
  list->count = count;
  list->items = static_cast<ListStruct *>(Malloc(sizeof(ListStruct) * static_cast<size_t>(count)));
  if (!list->items || !copyStrings({{&list->label, label},
                                    {&list->description, description},
                                    {&list->tag, tag},
                                    {&list->help, help}})) {
    freeListNode(list);
    return nullptr;
  }
  // The default, the current and the saved choice start out equal. The index is not checked
  // against count, so the caller must pass a valid one.
  list->defaultItem = defaultItem;
  list->current = defaultItem;
  list->saved = defaultItem;
  return list;
}

// Positions outside 0 to count - 1 are ignored. There is no result, so a caller that must know
// whether the strings were copied compares the fields, as copyListNode does.
void addListItem(ListNode *list, int position, const char *label, const char *description,
                 const char *value, const char *printer_code, const char *next) {
  if (!list || position < 0 || position >= list->count) return;
  ListStruct &item = list->items[position];
  replaceString(&item.label, label);
  replaceString(&item.description, description);
  replaceString(&item.value, value);
  replaceString(&item.printer_code, printer_code);
  replaceString(&item.next, next);
}

ListNode *create_list_node(const char *label, const char *description, const char *help,
                           int defaultItem, int count, ListStruct **source) {
  ListNode *list = createListNode(label, description, nullptr, help, defaultItem, count);
  if (!list) return nullptr;
  // Unlike createListNode, this starts at the first item whatever the default: with defaultItem 2,
  // current and saved are 0. A copy made by copyListNode starts at 2 instead.
  list->current = 0;
  list->saved = 0;
  if (!source) return list;
  // All strings are copied before any source item is freed, so a failure leaves the caller's items
  // complete.
  for (int i = 0; i < count; ++i) {
    const ListStruct *from = source[i];
    if (!from) continue;
    ListStruct &to = list->items[i];
    if (!copyStrings({{&to.label, from->label},
                      {&to.description, from->description},
                      {&to.value, from->value},
                      {&to.printer_code, from->printer_code},
                      {&to.next, from->next}})) {
      freeListNode(list);
      return nullptr;
    }
  }
  // The list now has its own strings, so each source item is freed with its five strings and its
  // array entry cleared. An item must therefore not appear twice in source.
  for (int i = 0; i < count; ++i) {
    ListStruct *from = source[i];
    if (!from) continue;
    Free(from->label);
    Free(from->description);
    Free(from->value);
    Free(from->printer_code);
    Free(from->next);
    Free(from);
    source[i] = nullptr;
  }
  return list;
}

// Checks the rules and makes the entry without its texts and tag, which createStringNode adds
// through finishEntry. A refused rule prints a message and gives null before anything is
// allocated.
StringNode *create_string_option(int validType, const char *defaultValue, const char *excludeSet,
                                 const char *includeSet, int maxLength,
                                 const char *validationFunction, const char *printerCode) {
  // A default exactly as long as the maximum is accepted: five characters fit a maximum of 5 but
  // not of 4. A default of one blank counts as one character here, although the entry starts
  // empty.
  if (maxLength < lenstr(defaultValue)) {
    std::printf(
        "Error: Maximum length of this field is less than the length of the default string.\n");
    return nullptr;
  }
  if (sharesCharacter(includeSet, excludeSet)) {
    std::printf("Overlapping include and exclude characters\n");
    return nullptr;
  }
  auto *node = newRecord<StringNode>();
  if (!node) return nullptr;
  node->validType = validType;
  node->maxLength = maxLength;
  // A default of one blank stands for an empty entry; the record keeps it.
  const char *initial = cmpstr(defaultValue, " ") == 0 ? "" : defaultValue;
  // The value and its saved state are separate strings with the same start, so that changing one
  // does not change the other.
  node->value = createString(maxLength, initial);
  node->saved = createString(maxLength, initial);
  if (!node->value || !node->saved ||
      !copyStrings({{&node->defaultValue, defaultValue},
                    {&node->includeSet, includeSet},
                    {&node->excludeSet, excludeSet},
                    {&node->validationFunction, validationFunction},
                    {&node->printerCode, printerCode}})) {
    freeStringNode(node);
    return nullptr;
  }
  return node;
}

// Sets the display texts of an existing entry, leaving its tag and rules alone. Failed copies are
// not reported here; createStringNode checks for them.
void create_string_node(StringNode *node, const char *title, const char *description,
                        const char *help, const char *next) {
  fillEntryTexts(node, title, description, help, next);
}

StringNode *createStringNode(const char *title, const char *description, const char *tag,
                             const char *help, const char *next, const char *defaultValue,
                             int validType, const char *includeSet, const char *excludeSet,
                             int maxLength, const char *validationFunction,
                             const char *printerCode) {
  // create_string_option takes the exclude set before the include set, the reverse of this
  // function's own order. Both are plain strings, so the compiler would not notice a swap.
  StringNode *node = create_string_option(validType, defaultValue, excludeSet, includeSet,
                                          maxLength, validationFunction, printerCode);
  return finishEntry(node, title, description, tag, help, next, freeStringNode);
}

// Checks the range, then makes the entry with its value, width and value text; createNumberNode
// adds the texts and tag. The checks come before the allocation, so a refusal has nothing to free.
NumberNode *create_number_option(int defaultValue, int decimals, int minimum, int maximum,
                                 const char *validationFunction, const char *printerCode,
                                 int numberType) {
  if (minimum > maximum) {
    std::printf("Error: Minimum Range is greater than maximum range.\n");
    return nullptr;
  }
  // Both bounds belong to the range: for 1 to 10, a default of 1 or 10 is accepted, 0 or 11
  // refused.
  if (defaultValue < minimum || defaultValue > maximum) {
    std::printf("Error: Default value is out of range.\n");
    return nullptr;
  }
  auto *node = newRecord<NumberNode>();
  if (!node) return nullptr;
  node->defaultValue = defaultValue;
  node->current = defaultValue;
  node->saved = defaultValue;
  node->decimals = decimals;
  node->minimum = minimum;
  node->maximum = maximum;
  node->numberType = numberType;
  char digits[16];
  // The width is the digit count of the maximum, plus one for the decimal point if there are
  // decimals: a maximum of 100 with 2 decimals gives 3 + 1 = 4.
  node->width = std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(maximum)) +
                (decimals != 0 ? 1 : 0);
  // Room for the text of every value in range, even where it is longer than
  // the width (a maximum below 10 to the power of the decimal places).
  char *text = longPlusDecToString(defaultValue, decimals);
  // numberTextRoom is given the record itself, so the range and decimals are stored before this
  // call.
  node->valueText = createString(numberTextRoom(node), text);
  Free(text);
  if (!node->valueText || !copyStrings({{&node->validationFunction, validationFunction},
                                        {&node->printerCode, printerCode}})) {
    freeNumberNode(node);
    return nullptr;
  }
  return node;
}

void create_number_node(NumberNode *node, const char *title, const char *description,
                        const char *help, const char *next) {
  fillEntryTexts(node, title, description, help, next);
}

NumberNode *createNumberNode(const char *title, const char *description, const char *tag,
                             const char *help, const char *next, int defaultValue, int decimals,
                             int minimum, int maximum, const char *validationFunction,
                             const char *printerCode, int numberType) {
  NumberNode *node = create_number_option(defaultValue, decimals, minimum, maximum,
                                          validationFunction, printerCode, numberType);
  return finishEntry(node, title, description, tag, help, next, freeNumberNode);
}

// The record holds nothing but these three strings, so after a failed copyStrings only the record
// is left to free.
StaticNode *create_static_node(const char *label, const char *tag, const char *value) {
  auto *node = newRecord<StaticNode>();
  if (!node) return nullptr;
  if (!copyStrings({{&node->label, label}, {&node->tag, tag}, {&node->value, value}})) {
    Free(node);
    return nullptr;
  }
  return node;
}

// Makes the error record and the link that carries it in one step, so the caller gets a NODE_ERROR
// link or null, never a loose record.
NodePtr *createErrorNode(const char *name, int kind, const char *text, const char *extra) {
  auto *error = newRecord<ErrorNode>();
  if (!error) return nullptr;
  error->kind = kind;
  if (!copyStrings({{&error->text, text}, {&error->extra, extra}})) {
    Free(error);
    return nullptr;
  }
  NodePtr *node = create_node_ptr(NODE_ERROR, error, name);
  // The failed link did not take the record over, so the record is freed here with its strings.
  if (!node) freeErrorNode(error);
  return node;
}

// Takes ownership of the eight strings in every case: they are kept on success and freed on
// failure, so the caller must not free them after the call. They must be separate allocations that
// Free accepts.
PddNode *create_pdd_node(char *tag, char *init_sequence, char *banner_init_sequence,
                         char *init_modes, char *end_string, char *special_string1,
                         char *special_string2, char *special_string3, int special_char1,
                         int special_char2, int special_char3) {
  auto *node = newRecord<PddNode>();
  if (!node) {
    for (char *s : {tag, init_sequence, banner_init_sequence, init_modes, end_string,
                    special_string1, special_string2, special_string3})
      Free(s);
    return nullptr;
  }
  // The strings are handed over: the record keeps them.
  node->tag = tag;
  node->init_sequence = init_sequence;
  node->banner_init_sequence = banner_init_sequence;
  node->init_modes = init_modes;
  node->end_string = end_string;
  node->special_string1 = special_string1;
  node->special_string2 = special_string2;
  node->special_string3 = special_string3;
  node->special_char1 = special_char1;
  node->special_char2 = special_char2;
  node->special_char3 = special_char3;
  return node;
}

DddNode *create_ddd_node(const char *transport) {
  auto *node = newRecord<DddNode>();
  if (!node) return nullptr;
  if (!copyStrings({{&node->transport, transport}})) {
    Free(node);
    return nullptr;
  }
  return node;
}

// The label and next are copied; the three numbers are stored in argument order, without any
// check.
FunctionNode *createFunctionNode(const char *label, const char *next, int argument1, int argument2,
                                 int argument3) {
  auto *node = newRecord<FunctionNode>();
  if (!node) return nullptr;
  if (!copyStrings({{&node->label, label}, {&node->next, next}})) {
    Free(node);
    return nullptr;
  }
  node->arguments[0] = argument1;
  node->arguments[1] = argument2;
  node->arguments[2] = argument3;
  return node;
}

IndexNode *createIndexNode(const char *label, const char *tag, int index) {
  auto *node = newRecord<IndexNode>();
  if (!node) return nullptr;
  if (!copyStrings({{&node->label, label}, {&node->tag, tag}})) {
    Free(node);
    return nullptr;
  }
  node->index = index;
  return node;
}

EndArrayNode *createEndArrayNode(const char *label, const char *tag) {
  auto *node = newRecord<EndArrayNode>();
  if (!node) return nullptr;
  if (!copyStrings({{&node->label, label}, {&node->tag, tag}})) {
    Free(node);
    return nullptr;
  }
  return node;
}

// Makes an empty array with at least ten slots: wanted 3 gives a capacity of 10, wanted 25 gives
// 25.
NodeArray *createNodeArray(int wanted) {
  auto *array = newRecord<NodeArray>();
  if (!array) return nullptr;
  array->capacity = std::max(wanted, 10);
  // last is an index, not a count, so -1 marks the empty array.
  array->last = -1;
  array->items =
      static_cast<NodePtr **>(Malloc(sizeof(NodePtr *) * static_cast<size_t>(array->capacity)));
  if (!array->items) {
    Free(array);
    return nullptr;
  }
  return array;
}

// Element 0 holds the number of elements behind it: n = 5 gives room for five ints and stores 4.
// For n = 0 there is still room for that one element, which then holds -1. The other elements are
// not set here.
int *createNumList(int n) {
  auto *list = static_cast<int *>(Malloc(sizeof(int) * static_cast<size_t>(std::max(n, 1))));
  if (list) list[0] = n - 1;
  return list;
}

// Makes a single pair with its own copies of both strings; adding it to a list is left to the
// caller.
OptionList *createOptionList(const char *name, const char *value) {
  auto *pair = newRecord<OptionList>();
  if (!pair) return nullptr;
  if (!copyStrings({{&pair->name, name}, {&pair->value, value}})) {
    Free(pair);
    return nullptr;
  }
  return pair;
}
