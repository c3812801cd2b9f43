/*
 * Builds, joins and copies linked lists of tag entries, each a tag number with a value in the form
 * its type calls for. createTagEntryType turns a tag name into its number, allocates the entry and
 * has convertToDataType fill in the value from text. The type comes from tags_table_array, which
 * also tells copyTagEntryType whether the value is a string that needs its own copy.
 */
#include "datamodel/tag_entries.h"

#include <cstdint>
#include <cstdlib>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/host.h"
#include "datamodel/memory.h"
#include "protocol/tag_table.h"

namespace {

// The warranty year is sent as years since 1996.
constexpr const char *kWarrantyTag = "printer_warranty_2";
constexpr int kWarrantyBase = 1996;

int tagType(int tag) { return tag >= 0 && tag < QN_MAX_TAGS ? tags_table_array[tag].type : 0; }

// Text that does not start with a number gives 0.
long number(const char *text) { return std::strtol(text, nullptr, 10); }

}  // namespace

void convertToDataType(int tag, void *value, const char *text) {
  auto *word = static_cast<TagValue *>(value);
  // Clears the value first, so a null text or a type without a case below leaves the number 0.
  word->number = 0;
  if (!text) return;
  switch (tagType(tag)) {
    case STRING_TYPE:
      word->string = dupstr(text);
      break;
    case BYTE_TYPE: {
      long n = number(text);
      // The year has to be reduced before it is cut to a byte: "2003" is stored as 7.
      if (cmpstr(tags_table_array[tag].name, kWarrantyTag) == 0) n -= kWarrantyBase;
      word->number = static_cast<uint8_t>(n);
      break;
    }
    case ENUM_BYTE_TYPE:
      word->number = static_cast<uint8_t>(number(text));
      break;
    case INTEGER_TYPE:
      // Goes through 16 signed bits to keep the sign: "65535" becomes -1 and is stored as
      // 0xFFFFFFFF, whereas the unsigned types below store 65535.
      word->number =
          static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(number(text))));
      break;
    case P_INTEGER_TYPE:
    case ENUM_WORD_TYPE:
      word->number = static_cast<uint16_t>(number(text));
      break;
    case LONG_TYPE:
    case P_LONG_TYPE:
    case ENUM_LONG_TYPE:
      word->number = static_cast<uint32_t>(number(text));
      break;
    case IP_ADDRESS_TYPE: {
      HostEntry *host = createHostEntryFromString(text);
      word->number = hostAddress(host);
      freeHostEntry(host);
      break;
    }
    case INDEX_OF_ARRAY_TYPE:
      // For this type the pointer itself carries the index and must not be read as text; its low
      // byte is the value.
      word->number = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(text));
      break;
    default:
      break;
  }
}

// The new entry goes in front of next and becomes the head. Null means an unknown tag or no
// memory, and next is then still the caller's.
TagEntryType *createTagEntryType(const char *tagName, const char *valueText, TagEntryType *next) {
  int tag = get_tag_byname(tagName);
  if (tag < 0 || tag >= QN_MAX_TAGS) return nullptr;
  auto *entry = static_cast<TagEntryType *>(Malloc(sizeof(TagEntryType)));
  if (!entry) {
    traceMallocFailure();
    return nullptr;
  }
  entry->tag = static_cast<uint16_t>(tag);
  entry->next = next;
  convertToDataType(tag, &entry->value, valueText);
  return entry;
}

// Despite the order of the parameters, list comes first: tail C and list A, B give A, B, C. If
// either is null the other is returned.
TagEntryType *addTagEntry(TagEntryType *tail, TagEntryType *list) {
  if (!list) return tail;
  if (!tail) return list;
  TagEntryType *last = list;
  while (last->next) last = last->next;
  last->next = tail;
  return list;
}

TagEntryType *copyTagEntryType(const TagEntryType *entry) {
  if (!entry) return nullptr;
  auto *copy = static_cast<TagEntryType *>(Malloc(sizeof(TagEntryType)));
  bool isString = copy && tagType(entry->tag) == STRING_TYPE;
  if (copy) {
    copy->tag = entry->tag;
    copy->value = entry->value;
    if (isString) copy->value.string = dupstr(entry->value.string);
  }
  // A null string in the source is copied as null and is no failure; a string that could not be
  // duplicated is.
  if (!copy || (isString && entry->value.string && !copy->value.string)) {
    Free(copy);
    NLSCreateErrorNode(msg::GENInternalMemoryError_301, NLSErrorType, "IME", nullptr, "copymem",
                       579);
    return nullptr;
  }
  return copy;
}

void freeTagEntryType(TagEntryType *list) { free_tag_entries(list); }
