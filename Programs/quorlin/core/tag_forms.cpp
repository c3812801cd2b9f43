// A tag-variable reply as a settings menu, and the answer of a set request.
#include <arpa/inet.h>

#include <climits>
#include <cstdio>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/tag_forms.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/trace/trace_switch.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_response.h"
#include "protocol/tag_table.h"

namespace {

// Turns a tag-variable reply into a settings menu and reports how a set request ended.
// qnTagCallback counts the values, makes a menu with that many slots and walks the list once;
// mapValue picks a map function by the type found in the tag table, and that function fills the
// slot through put. For tags that hold a plain value or a choice, shownAs decides between a
// static, an entry and an empty slot. The walk carries the slot number and the last array index,
// so the order of the reply matters: an index applies to the parameter functions after it.
// Finished areas leave through pushArea.
constexpr const char *kMenuName = "area";
constexpr const char *kApply = "set_menu()";
constexpr const char *kInformationArea = "build_information_araea()";
constexpr const char *kServerError = "tag_error";
constexpr const char *kWarrantyMonths = "printer_warranty_1";
constexpr const char *kWarrantyYear = "printer_warranty_2";
constexpr int kWarrantyBase = 1996;
constexpr int kLastWarrantyMonth = 12;
constexpr int kByteMaximum = 255;
constexpr int kIpLength = 255;
// Digits, letters, white space and punctuation; and every character class.
constexpr int kStringClasses = VALID_DIGITS | VALID_LETTERS | VALID_SPACE | VALID_PUNCTUATION;
constexpr int kAllClasses = kStringClasses | VALID_CONTROL;
constexpr const char *kValidIp = "valid_ip()";
constexpr int kNoIndex = -1;
// Fewer values than this whose first is an array marker hold nothing to show.
constexpr int kUsableValues = 3;

// Checks the tag against both no_of_tags and QN_MAX_TAGS, because it comes from the reply and is
// used directly as a table position. Null means the tag has no row, so callers test the result
// before they read a field.
const TagDefinition *definition(int tag) {
  return tag >= 0 && tag < no_of_tags && tag < QN_MAX_TAGS ? &tags_table_array[tag] : nullptr;
}

// An unknown tag gives 0, which mapValue handles in its default case by leaving the slot empty.
int typeOf(int tag) {
  const TagDefinition *d = definition(tag);
  return d ? d->type : 0;
}

// The value nothing leaves the slot empty but still used: mapValue counts it, and the next value
// goes one slot further.
enum class Shown { readOnly, writable, nothing };

// The lsztkprt tool only lists; otherwise the tag's access decides.
Shown shownAs(const TagDefinition &d) {
  // The tool is tested before the access, so under lsztkprt even a tag whose access would show
  // nothing is listed as a static.
  if (getCurrentlyExecuting() == TOOL_LSZTKPRT || d.access == TAG_READ_ONLY) return Shown::readOnly;
  if (d.access == TAG_READ_WRITE || d.access == TAG_READ_WRITE_RESET ||
      d.access == TAG_READ_WRITE_WARN_RESET)
    return Shown::writable;
  return Shown::nothing;
}

// A tag named printer_warranty_1 gives "Help_printer_warranty_1". A missing name gives the bare
// "Help_", since a null pointer must not be added to a std::string.
std::string helpKey(const TagDefinition &d) {
  return std::string("Help_") + (d.name ? d.name : "");
}

// The makers' results come through here, so one that returned null leaves its slot empty instead
// of adding a node without a record.
void put(MenuNode *menu, int slot, int type, void *record) {
  if (record) addMenuNode(menu, slot, "", type, record);
}

void putStatic(MenuNode *menu, int slot, const TagDefinition &d, const char *value) {
  put(menu, slot, NODE_STATIC, create_static_node(d.description, "", value));
}

std::string decimal(long long n) { return std::to_string(n); }

// A number entry of the tag, or its value as a static when read-only.
void mapNumber(MenuNode *menu, int slot, int tag, long long value, long long minimum,
               long long maximum) {
  const TagDefinition *d = definition(tag);
  if (!d) return;
  const Shown shown = shownAs(*d);
  // The static is made from the full value, before the cut to int below: 3000000000 is listed
  // whole, while a writable entry would start at 2147483647.
  if (shown == Shown::readOnly) putStatic(menu, slot, *d, decimal(value).c_str());
  if (shown != Shown::writable) return;
  // Number entries hold ints: a wider limit is cut to what they can hold.
  auto fit = [](long long n) { return static_cast<int>(n > INT_MAX ? INT_MAX : n); };
  put(menu, slot, NODE_NUMBER,
      createNumberNode(d->description, d->description, d->name, helpKey(*d).c_str(), "", fit(value),
                       0, fit(minimum), fit(maximum), "", "", 0));
}

// Only mapEnumeration calls this, and it runs for the three enumeration types, so the default
// branch stands for the word type.
const TagItem *enumerationOf(const TagDefinition &d) {
  switch (d.type) {
    case ENUM_BYTE_TYPE:
      return d.enum_byte;
    case ENUM_LONG_TYPE:
      return d.enum_long;
    default:
      return d.enum_word;
  }
}

// Walks the items twice: first to count them and find the value, then to fill a choice list, which
// has to be created with its final count.
void mapEnumeration(MenuNode *menu, int slot, int tag, const TagValue &value) {
  const TagDefinition *d = definition(tag);
  if (!d) return;
  const TagItem *items = enumerationOf(*d);
  int count = 0;
  int selected = -1;
  const char *text = nullptr;
  for (const TagItem *item = items; item; item = item->next, ++count) {
    if (item->value != value.number) continue;
    // With duplicate values the first match gives the text and the last gives the selection: for
    // items 1, 2, 2 and the value 2, a static shows the text at position 1 and a list selects
    // position 2.
    if (!text) text = item->text;
    selected = count;
  }
  const Shown shown = shownAs(*d);
  // An empty enumeration has no item to select: its value is only shown.
  if (shown == Shown::readOnly || (shown == Shown::writable && count == 0))
    putStatic(menu, slot, *d, text);
  if (shown != Shown::writable || count == 0) return;
  // A value that matches no item leaves selected at -1, which is no position in the list, so the
  // first item is selected instead.
  ListNode *list = createListNode(d->description, d->description, d->name, helpKey(*d).c_str(),
                                  selected < 0 ? 0 : selected, count);
  if (!list) return;
  int position = 0;
  // The order is that of the counting walk, so selected still points at the matched item. The
  // item's value is stored as decimal text, which mapListNode sends if the user picks another
  // item.
  for (const TagItem *item = items; item; item = item->next, ++position)
    addListItem(list, position, item->text, "", decimal(item->value).c_str(), "", "");
  put(menu, slot, NODE_LIST, list);
}

// An item of value v names bit v-1; a value of 0 or beyond the width names
// no bit.
bool maskBitSet(uint32_t value, uint32_t item, int width) {
  // The range test comes first because it keeps the shift between 0 and 31; an item of 0 would
  // wrap to a huge shift. For the value 5, items 1 and 3 are set and item 2 is not.
  return item >= 1 && item <= static_cast<uint32_t>(width) && ((value >> (item - 1)) & 1u) != 0;
}

// Joins the texts of the set bits with " | " and shows them as a static whatever the tag's access,
// so a mask is never editable here. With no bit set the text is empty.
void mapMask(MenuNode *menu, int slot, int tag, const TagValue &value, TagItem *items, int width) {
  const TagDefinition *d = definition(tag);
  if (!d) return;
  std::string shown;
  for (TagItem *item = items; item; item = item->next) {
    if (!maskBitSet(value.number, item->value, width)) continue;
    item->text = NLSTranslate(item->text, 1);
    if (!shown.empty()) shown += " | ";
    shown += item->text ? item->text : "";
  }
  putStatic(menu, slot, *d, shown.c_str());
}

// The index tells the function which array element it concerns; kNoIndex is passed for a function
// that belongs to none.
void mapFunction(MenuNode *menu, int slot, int tag, int index) {
  const TagDefinition *d = definition(tag);
  if (!d) return;
  put(menu, slot, NODE_FUNCTION,
      createFunctionNode(d->description, kInformationArea, d->limits.info.info_area, d->command,
                         index));
}

// Indexed by the type less INFORMATION_TYPE, so the names must keep the order of the type
// constants up to END_ARRAY_TYPE; a type added between them needs its name at the same place.
const char *const kTypeCases[] = {
    "INFORMATION_TYPE",    "INFORMATION_PARAM_TYPE",
    "STRING_TYPE",         "BYTE_TYPE",
    "INTEGER_TYPE",        "P_INTEGER_TYPE",
    "LONG_TYPE",           "P_LONG_TYPE",
    "IP_ADDRESS_TYPE",     "FLOAT_TYPE",
    "ENUM_BYTE_TYPE",      "ENUM_LONG_TYPE",
    "ENUM_WORD_TYPE",      "MASK_BYTE_TYPE",
    "MASK_LONG_TYPE",      "MASK_WORD_TYPE",
    "INDEX_OF_ARRAY_TYPE", "END_ARRAY_TYPE",
};

void traceValue(const TagEntryType &entry) {
  if (!debug) return;
  printf("Case Index: Dec %d Hex %x\n", entry.tag, entry.tag);
  const int type = typeOf(entry.tag);
  if (type >= INFORMATION_TYPE && type <= END_ARRAY_TYPE)
    printf("case %s:\n", kTypeCases[type - INFORMATION_TYPE]);
  else
    printf("Unknown case\n");
}

// Fills the slot for one value; false when the value used none.
bool mapValue(MenuNode *menu, int slot, const TagEntryType &entry, int &lastIndex) {
  const int tag = entry.tag;
  const TagValue &value = entry.value;
  switch (typeOf(tag)) {
    case INFORMATION_TYPE:
      mapInformationData(menu, slot, tag, value);
      break;
    case INFORMATION_PARAM_TYPE:
      // Uses the index left by the latest array index in this reply, or the caller's starting 0
      // when none came before.
      mapInformationPramData(menu, slot, tag, value, lastIndex);
      break;
    case STRING_TYPE:
      // The one case that can return false: a server error text becomes a message, and the next
      // value takes over this slot.
      return mapStringType(menu, slot, tag, value) != 0;
    case BYTE_TYPE:
      mapByteType(menu, slot, tag, value);
      break;
    case INTEGER_TYPE:
      mapIntegerType(menu, slot, tag, value);
      break;
    case P_INTEGER_TYPE:
      mapPIntegerType(menu, slot, tag, value);
      break;
    case LONG_TYPE:
      mapLongType(menu, slot, tag, value);
      break;
    case P_LONG_TYPE:
      mapPLongType(menu, slot, tag, value);
      break;
    case IP_ADDRESS_TYPE:
      mapIPAddressType(menu, slot, tag, value);
      break;
    case ENUM_BYTE_TYPE:
      mapEnumByteType(menu, slot, tag, value);
      break;
    case ENUM_LONG_TYPE:
      mapEnumLongType(menu, slot, tag, value);
      break;
    case ENUM_WORD_TYPE:
      mapEnumWordType(menu, slot, tag, value);
      break;
    case MASK_BYTE_TYPE:
      mapMaskByteType(menu, slot, tag, value);
      break;
    case MASK_LONG_TYPE:
      mapMaskLongType(menu, slot, tag, value);
      break;
    case MASK_WORD_TYPE:
      mapMaskWordType(menu, slot, tag, value);
      break;
    case INDEX_OF_ARRAY_TYPE:
      // Kept for the parameter functions that follow; an end marker does not reset it.
      lastIndex = mapIndexOfArrayType(menu, slot, tag, value);
      break;
    case END_ARRAY_TYPE:
      mapEndOfArrayType(menu, slot, tag, value);
      break;
    default:
      // No type, a float and what the table does not know leave the slot
      // empty.
      break;
  }
  // True even when the map function added nothing, so a hidden or unknown tag keeps its place and
  // later slots do not shift.
  return true;
}

bool isArrayMarker(int tag) {
  const int type = typeOf(tag);
  return type == INDEX_OF_ARRAY_TYPE || type == END_ARRAY_TYPE;
}

// Takes over the record: it ends up on the menu stack or is released here, so callers must not use
// or free it afterwards.
void pushArea(int type, void *record) {
  if (!record) return;
  NodePtr *node = create_node_ptr(type, record, kMenuName);
  if (!node) {
    // Without a node nothing else refers to the record, so it is freed by its type here.
    freeNodeRecord(type, record);
    return;
  }
  // A result other than 0 means the stack did not take the node, which is then still owned here.
  if (pushMenuMessage(node) != 0) freeNodePtr(node, 0);
}

}  // namespace

void mapInformationData(MenuNode *menu, int slot, int tag, const TagValue &) {
  mapFunction(menu, slot, tag, kNoIndex);
}

void mapInformationPramData(MenuNode *menu, int slot, int tag, const TagValue &, int lastIndex) {
  mapFunction(menu, slot, tag, lastIndex);
}

int mapStringType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  const TagDefinition *d = definition(tag);
  if (!d) return 1;
  // Tested by name before the access, so the server's error text is reported even for a tag that
  // would show nothing.
  if (cmpstr(d->name, kServerError) == 0) {
    NLSCreateErrorNode(msg::GENPercentS_372, NLSInformationType, "HSPS", nullptr,
                       value.string ? value.string : "");
    return 0;
  }
  const Shown shown = shownAs(*d);
  if (shown == Shown::readOnly) putStatic(menu, slot, *d, value.string);
  if (shown == Shown::writable)
    put(menu, slot, NODE_STRING,
        createStringNode(d->description, d->description, d->name, helpKey(*d).c_str(), "",
                         value.string ? value.string : "", kStringClasses, "", "",
                         d->limits.string.max_size, "", ""));
  return 1;
}

void mapByteType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  const TagDefinition *d = definition(tag);
  if (!d) return;
  // Only the low eight bits count, read as unsigned, so the value lies between 0 and 255.
  const int byte = static_cast<uint8_t>(value.number);
  // The stored byte is what a listing shows; the year entry counts from its
  // base.
  if (shownAs(*d) == Shown::readOnly) {
    putStatic(menu, slot, *d, decimal(byte).c_str());
    return;
  }
  // A stored 4 is offered as 2000, in a range from 1996 to 2251; the months stop at 12 and other
  // bytes may use their full range.
  if (cmpstr(d->name, kWarrantyYear) == 0)
    mapNumber(menu, slot, tag, byte + kWarrantyBase, kWarrantyBase, kWarrantyBase + kByteMaximum);
  else if (cmpstr(d->name, kWarrantyMonths) == 0)
    mapNumber(menu, slot, tag, byte, 0, kLastWarrantyMonth);
  else
    mapNumber(menu, slot, tag, byte, 0, kByteMaximum);
}

// Reads the low 16 bits as signed, so 65535 becomes -1 before it is shown or edited.
void mapIntegerType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  const TagDefinition *d = definition(tag);
  if (!d) return;
  mapNumber(menu, slot, tag, static_cast<int16_t>(value.number), d->limits.integer.min_size,
            d->limits.integer.max_size);
}

// Reads the same 16 bits as unsigned, so 65535 stays 65535.
void mapPIntegerType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  const TagDefinition *d = definition(tag);
  if (!d) return;
  mapNumber(menu, slot, tag, static_cast<uint16_t>(value.number), d->limits.p_integer.min_size,
            d->limits.p_integer.max_size);
}

// Reads the number as signed 32 bits, so 4294967295 becomes -1.
void mapLongType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  const TagDefinition *d = definition(tag);
  if (!d) return;
  mapNumber(menu, slot, tag, static_cast<int32_t>(value.number), d->limits.long_.min_size,
            d->limits.long_.max_size);
}

// Passes the number on unsigned; in an entry, mapNumber cuts values above INT_MAX, while a static
// shows them whole.
void mapPLongType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  const TagDefinition *d = definition(tag);
  if (!d) return;
  mapNumber(menu, slot, tag, value.number, d->limits.p_long.min_size, d->limits.p_long.max_size);
}

void mapIPAddressType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  const TagDefinition *d = definition(tag);
  if (!d) return;
  char dotted[INET_ADDRSTRLEN] = "";
  // Reads four bytes in network order with no swap, so the number must hold the address in that
  // order. The buffer fits the longest dotted form with its terminator, and starts empty in case
  // the conversion fails.
  inet_ntop(AF_INET, &value.number, dotted, sizeof dotted);
  const Shown shown = shownAs(*d);
  if (shown == Shown::readOnly) putStatic(menu, slot, *d, dotted);
  if (shown == Shown::writable)
    put(menu, slot, NODE_STRING,
        createStringNode(d->description, d->description, d->name, helpKey(*d).c_str(), "", dotted,
                         kAllClasses, "", "", kIpLength, kValidIp, ""));
}

void mapEnumByteType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  mapEnumeration(menu, slot, tag, value);
}
void mapEnumLongType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  mapEnumeration(menu, slot, tag, value);
}
void mapEnumWordType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  mapEnumeration(menu, slot, tag, value);
}

// The width limits which item values count: with 8, an item of 9 or more is ignored even if that
// bit of the number is set.
void mapMaskByteType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  if (const TagDefinition *d = definition(tag)) mapMask(menu, slot, tag, value, d->mask_byte, 8);
}
void mapMaskLongType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  if (const TagDefinition *d = definition(tag)) mapMask(menu, slot, tag, value, d->mask_long, 32);
}
void mapMaskWordType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  if (const TagDefinition *d = definition(tag)) mapMask(menu, slot, tag, value, d->mask_word, 16);
}

int mapIndexOfArrayType(MenuNode *menu, int slot, int tag, const TagValue &value) {
  const int index = static_cast<uint16_t>(value.number);
  if (const TagDefinition *d = definition(tag))
    put(menu, slot, NODE_INDEX, createIndexNode(d->description, d->name, index));
  // Returned even when no node could be made, so later parameter functions still get the right
  // index.
  return index;
}

void mapEndOfArrayType(MenuNode *menu, int slot, int tag, const TagValue &) {
  if (const TagDefinition *d = definition(tag))
    put(menu, slot, NODE_END_ARRAY, createEndArrayNode(d->description, d->name));
}

void qnTagCallback(ResponseRecord *record, int number) {
  // Set before the record is looked at, so that a tool waiting on the flag goes on even after a
  // null record or another kind of reply.
  setTagsReturned(1);
  if (!record) return;
  if (debug) printf("Return: %d\n", record->kind);
  if (record->kind != QN_TAG_VARS) {
    qnCallback(record, number);
    return;
  }
  // A printer gone from the list (rebuilt meanwhile) names no host.
  PrinterHost *printer = findPrinter(number, clientAllPrinters());
  int count = 0;
  for (const TagEntryType *entry = record->tags; entry; entry = entry->next) ++count;
  if (debug) printf("Count: %d\n", count);
  // The count is tested first because an empty reply has no first tag to read. An index and an end
  // marker alone make 2 and count as nothing, while a single ordinary value still gets a menu.
  if (count == 0 || (count < kUsableValues && isArrayMarker(record->tags->tag))) {
    char *text = NLSText(msg::GENNoAvaliableInformation_336);
    pushArea(NODE_STATIC, create_static_node(text, "", ""));
    Free(text);
    return;
  }
  // The first value names the help of the whole menu: command 5 and sub-command 2 give
  // "Help_Menu_5.2", and an unknown tag gives "Help_Menu_0.0".
  const TagDefinition *first = definition(record->tags->tag);
  char help[64];
  std::snprintf(help, sizeof help, "Help_Menu_%d.%d", first ? first->command : 0,
                first ? first->sub_command : 0);
  // One slot per value is the most the walk can use, since the slot number grows by at most one
  // for each entry.
  MenuNode *menu = create_menu_node(printer ? getHostName(printer) : "", getCurrentArea(),
                                    getCurrentArrayIndex(), help, kApply, count, nullptr);
  if (!menu) return;
  int slot = 0;
  int lastIndex = 0;
  for (const TagEntryType *entry = record->tags; entry; entry = entry->next) {
    traceValue(*entry);
    if (mapValue(menu, slot, *entry, lastIndex)) ++slot;
  }
  // Pushed only after the walk, so the stack never holds a half-filled menu.
  pushArea(NODE_MENU, menu);
}

// Sets the flag first for the same reason as qnTagCallback, so a null record ends the wait without
// a message.
void qnSuccessCallback(ResponseRecord *record, int number) {
  setTagsReturned(1);
  if (!record) return;
  if (record->kind == QN_SUCCESS)
    NLSCreateErrorNode(msg::GENEntrySetOk_263, NLSInformationType, "ESO", nullptr);
  else if (record->kind == QN_ERROR)
    qnErrors(record, number);
  else
    qnCallback(record, number);
}
