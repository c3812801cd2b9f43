// Reading and setting form entries by tag.
#include <cstring>
#include <string>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/darray.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"
#include "datamodel/numbers.h"

namespace {

// A committed text that a refused value must not replace.
class SavedText {
 public:
  // The length is given explicitly, so the copy takes size bytes and does not stop at the
  // terminator; buffer must have that many. restore then puts back the whole buffer, terminator
  // included, and has to run while the buffer still exists.
  SavedText(char *buffer, int size)
      : buffer_(buffer), kept_(buffer ? buffer : "", static_cast<size_t>(size)) {}
  void restore() { std::memcpy(buffer_, kept_.data(), kept_.size()); }

 private:
  char *buffer_;
  std::string kept_;
};

// The first character of a number text that is neither a digit nor, with
// decimal places, the one decimal character; 0 when there is none.
char badNumberCharacter(const char *value, const NumberNode *node) {
  const char decimal = getDecimalChar()[0];
  bool seenDecimal = false;
  for (const char *c = value; *c; ++c) {
    if (*c >= '0' && *c <= '9') continue;
    // A second decimal character falls through and is returned as bad. With '.' and two decimal
    // places, "12.5" passes, "1.2.3" returns the second '.', and "-5" returns '-'. With no decimal
    // places even one '.' is bad.
    if (node->decimals > 0 && *c == decimal && !seenDecimal) {
      seenDecimal = true;
      continue;
    }
    return *c;
  }
  return 0;
}

// The first fraction digit beyond the node's decimal places; 0 when there is
// none.
char extraFractionDigit(const char *value, const NumberNode *node) {
  // This relies on badNumberCharacter having passed the text, so that what follows the decimal
  // character is digits alone. With two decimal places, "1.234" has a fraction of length 3 and the
  // result is decimal[3], the '4'.
  const char *decimal = std::strchr(value, getDecimalChar()[0]);
  if (!decimal) return 0;
  size_t fraction = std::strlen(decimal + 1);
  return fraction > static_cast<size_t>(node->decimals) ? decimal[1 + node->decimals] : 0;
}

char *rangeText(long value, int decimals) { return longPlusDecToString(value, decimals); }

// failed is shared by reference through the recursion, so one failed addition ends the walk at
// every level. Node types without a case, static texts among them, contribute no tag.
void addTags(const NodePtr &node, darray *tags, bool &failed) {
  if (failed || !node.record) return;
  const char *tag = nullptr;
  switch (node.type) {
    case NODE_MENU: {
      auto *menu = static_cast<MenuNode *>(node.record);
      for (int i = 0; i < menu->count && !failed; ++i) addTags(menu->children[i], tags, failed);
      return;
    }
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      tag = static_cast<ListNode *>(node.record)->tag;
      break;
    case NODE_STRING:
      tag = static_cast<StringNode *>(node.record)->tag;
      break;
    case NODE_NUMBER:
      tag = static_cast<NumberNode *>(node.record)->tag;
      break;
    default:
      return;
  }
  if (tag && !darray_add(tags, tag)) failed = true;
}

}  // namespace

char *getNodeValue(NodePtr *node, const char *tag) { return getSetNode(node, tag, nullptr); }

// A null value turns this into a read, because getSetNode tells the two operations apart by that
// alone. To clear an entry, pass an empty string.
char *setNodeValue(NodePtr *node, const char *tag, const char *value) {
  return getSetNode(node, tag, value);
}

// This and getSetMenuNode call each other to walk the tree depth first, while the other workers
// are leaves. An unknown type or a node without a record counts as no match, so the search goes
// on.
char *getSetNode(NodePtr *node, const char *tag, const char *value) {
  if (!node || !node->record) return nullptr;
  switch (node->type) {
    case NODE_MENU:
      return getSetMenuNode(static_cast<MenuNode *>(node->record), tag, value);
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      return getSetListNode(static_cast<ListNode *>(node->record), tag, value);
    case NODE_STRING:
      return getSetStringNode(static_cast<StringNode *>(node->record), tag, value);
    case NODE_NUMBER:
      return getSetNumberNode(static_cast<NumberNode *>(node->record), tag, value);
    case NODE_STATIC:
      return getSetStaticNode(static_cast<StaticNode *>(node->record), tag, value);
    default:
      return nullptr;
  }
}

char *getSetMenuNode(MenuNode *menu, const char *tag, const char *value) {
  if (!menu) return nullptr;
  for (int i = 0; i < menu->count; ++i)
    if (char *result = getSetNode(&menu->children[i], tag, value)) return result;
  return nullptr;
}

char *getSetListNode(ListNode *list, const char *tag, const char *value) {
  if (!list || cmpstr(list->tag, tag) != 0) return nullptr;
  // saved is an index that may lie outside the list, for instance when nothing has been chosen, so
  // it is tested before use.
  if (!value)
    return list->saved >= 0 && list->saved < list->count ? list->items[list->saved].value : nullptr;
  for (int i = 0; i < list->count; ++i) {
    // The comparison is exact, and of two equal values the first is taken. current and saved move
    // together, so the displayed and the committed choice agree after a set.
    if (cmpstr(list->items[i].value, value) == 0) {
      list->current = i;
      list->saved = i;
      return list->items[i].value;
    }
  }
  NLSCreateErrorNode(msg::GENNotValidChoice_352, NLSInformationType, "NVC", nullptr, value, tag);
  return nullptr;
}

char *getSetStringNode(StringNode *node, const char *tag, const char *value) {
  if (!node || cmpstr(node->tag, tag) != 0) return nullptr;
  if (!value) return node->saved;
  // This limit must come before the strcpy calls below, which do not check the size of the
  // buffers. A text of exactly maxLength characters is still accepted.
  if (lenstr(value) > node->maxLength) {
    NLSCreateErrorNode(msg::GENStringTooLong_412, NLSInformationType, "BC", nullptr, value, tag);
    return nullptr;
  }
  for (const char *c = value; *c; ++c) {
    if (!isValidChar(*c, node->validType, node->includeSet, node->excludeSet)) {
      NLSCreateErrorNode(msg::GENBadChar_216, NLSInformationType, "BC", nullptr, *c, value, tag);
      return nullptr;
    }
  }
  // The old text is saved first because the validation function judges the text held by the node,
  // so the new one has to be stored before it is asked. A refusal restores saved alone; value
  // keeps the refused text for editing.
  SavedText committed(node->saved, node->maxLength + 1);
  std::strcpy(node->value, value);
  std::strcpy(node->saved, value);
  if (!validateValidationFunctions(node, NODE_STRING)) {
    committed.restore();
    return nullptr;
  }
  return node->saved;
}

char *getSetNumberNode(NumberNode *node, const char *tag, const char *value) {
  if (!node || cmpstr(node->tag, tag) != 0) return nullptr;
  if (!value) return node->valueText;
  char bad = badNumberCharacter(value, node);
  // Excess fraction digits must be caught before the range test, because isValidNumber also
  // returns 0 for such a text and would let it through.
  if (!bad) bad = extraFractionDigit(value, node);
  if (bad) {
    NLSCreateErrorNode(msg::GENBadNumber_218, NLSInformationType, "BC", nullptr, bad, value, tag);
    return nullptr;
  }
  if (isValidNumber(value, node) != 0) {
    // The limits are stored as scaled integers: with two decimal places a minimum of 1205 is shown
    // as "12.05". Both texts are new strings, freed once the message has been created.
    char *minimum = rangeText(node->minimum, node->decimals);
    char *maximum = rangeText(node->maximum, node->decimals);
    NLSCreateErrorNode(msg::GENNumberOutOfRange_354, NLSInformationType, "NTB", nullptr, value,
                       minimum, maximum, tag);
    Free(minimum);
    Free(maximum);
    return nullptr;
  }
  // storeNumberText leaves current alone. numberToLong follows after the validation function has
  // agreed, so current and saved change for an accepted number only.
  storeNumberText(node, value);
  if (!validateValidationFunctions(node, NODE_NUMBER)) return nullptr;
  numberToLong(node);
  node->saved = node->current;
  return node->valueText;
}

char *getSetStaticNode(StaticNode *node, const char *tag, const char *value) {
  if (!node || cmpstr(node->tag, tag) != 0) return nullptr;
  // A static text has no rules to pass, so a new value is taken as it is. The old string is freed,
  // which makes pointers from earlier reads invalid.
  if (value) replaceString(&node->value, value);
  return node->value;
}

darray *getNodeTags(NodePtr *node) {
  darray *tags = nullptr;
  if (!darray_new(&tags)) {
    NLSCreateErrorNode(msg::GENInternalMemoryError_301, NLSErrorType, "IME", nullptr, "getnodetags",
                       134);
    return nullptr;
  }
  bool failed = false;
  // A null node is not an error: the result is then an empty array, which a caller can tell from
  // the null of a failed allocation.
  if (node) addTags(*node, tags, failed);
  if (failed) {
    NLSCreateErrorNode(msg::GENInternalMemoryError_301, NLSErrorType, "IME", nullptr, "getnodetags",
                       142);
    darray_free(&tags);
  }
  return tags;
}
