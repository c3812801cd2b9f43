// The checks of a new setting value against its tag's type and limits, each
// refusal reported with the tag's name and the print server's host name.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/lschztkprt.h"
#include "Programs/quorlin/core/lschztkprt_internal.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/host.h"
#include "datamodel/validfunctions.h"
#include "protocol/tag_vars.h"

namespace {

using lschztkprt::currentTag;

std::string tagName() {
  const TagDefinition *tag = currentTag();
  return lschztkprt::translated(tag ? tag->name : nullptr);
}

// A decimal number: an optional sign, then digits and nothing else. A
// number beyond the widest type is held at its end, which every limit
// refuses.
bool decimal(const char *text, long long *number) {
  if (!text) return false;
  const char *digits = text + (text[0] == '-' || text[0] == '+' ? 1 : 0);
  if (*digits == '\0' || strspn(digits, "0123456789") != strlen(digits)) return false;
  *number = strtoll(text, nullptr, 10);  // saturates beyond its range
  return true;
}

int messageNumber(long long number) {
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

// The value within minimum and maximum is stored in the entry in the
// type's width (signed types sign-extended).
int verifyNumber(TagEntryType *entry, const char *value, const char *host, long long minimum,
                 long long maximum) {
  long long number = 0;
  const std::string name = tagName();
  if (!decimal(value, &number)) {
    NLSprintf(msg::QNValidChoice_750, value ? value : "", name.c_str(), host);
    return 0;
  }
  if (number > maximum) {
    NLSprintf(msg::QNNumberTooLarge_682, messageNumber(number), name.c_str(), host);
    return 0;
  }
  if (number < minimum) {
    NLSprintf(msg::QNNumberTooSmall_683, messageNumber(number), name.c_str(), host);
    return 0;
  }
  entry->value.number = static_cast<uint32_t>(static_cast<int64_t>(number));
  return 1;
}

// The text of an enumeration label: a "MSG#" reference stands for the
// built-in text of its message, so that the English label is accepted
// whatever the catalogue.
std::string labelText(const char *label) {
  const int n = NLSFindMessageNumber(label);
  const char *text = n ? getNLSStaticMessage(n) : label;
  return text ? text : "";
}

int verifyEnum(TagEntryType *entry, const char *value, const char *host, const TagItem *items) {
  const TagItem *chosen = nullptr;
  for (const TagItem *item = items; item && value; item = item->next)
    if (labelText(item->text) == value) chosen = item;  // the last match counts
  if (!chosen) {
    NLSprintf(msg::QNValidChoice_750, value ? value : "", tagName().c_str(), host);
    return 0;
  }
  entry->value.number = chosen->value;
  return 1;
}

const TagItem *enumItems(const TagDefinition *tag, TagItem *TagDefinition::*list) {
  return tag ? tag->*list : nullptr;
}

void notSetable(const char *host) { NLSprintf(msg::QNNotSetable_680, tagName().c_str(), host); }

}  // namespace

int verifyStringEntry(TagEntryType *entry, const char *value, const char *host) {
  const TagDefinition *tag = currentTag();
  if (!tag || !value) return 0;
  const size_t length = strlen(value);
  const std::string name = tagName();
  if (length > tag->limits.string.max_size) {
    NLSprintf(msg::QNStringTooLarge_734, value, name.c_str(), host);
    return 0;
  }
  if (length < tag->limits.string.min_size) {
    NLSprintf(msg::QNStringTooSmall_735, value, name.c_str(), host);
    return 0;
  }
  char *copy = Strdup(value);
  if (!copy) return 0;
  free(entry->value.string);
  entry->value.string = copy;
  return 1;
}

int verifyByteEntry(TagEntryType *entry, const char *value, const char *host) {
  return verifyNumber(entry, value, host, 0, UINT8_MAX);
}

int verifyIntegerEntry(TagEntryType *entry, const char *value, const char *host) {
  const TagDefinition *tag = currentTag();
  if (!tag) return 0;
  return verifyNumber(entry, value, host, tag->limits.integer.min_size,
                      tag->limits.integer.max_size);
}

int verifyPosIntegerEntry(TagEntryType *entry, const char *value, const char *host) {
  const TagDefinition *tag = currentTag();
  if (!tag) return 0;
  return verifyNumber(entry, value, host, tag->limits.p_integer.min_size,
                      tag->limits.p_integer.max_size);
}

int verifyLongEntry(TagEntryType *entry, const char *value, const char *host) {
  const TagDefinition *tag = currentTag();
  if (!tag) return 0;
  return verifyNumber(entry, value, host, tag->limits.long_.min_size, tag->limits.long_.max_size);
}

int verifyPosLongEntry(TagEntryType *entry, const char *value, const char *host) {
  const TagDefinition *tag = currentTag();
  if (!tag) return 0;
  return verifyNumber(entry, value, host, tag->limits.p_long.min_size, tag->limits.p_long.max_size);
}

int verifyEnumByteEntry(TagEntryType *entry, const char *value, const char *host) {
  return verifyEnum(entry, value, host, enumItems(currentTag(), &TagDefinition::enum_byte));
}

int verifyEnumLongEntry(TagEntryType *entry, const char *value, const char *host) {
  return verifyEnum(entry, value, host, enumItems(currentTag(), &TagDefinition::enum_long));
}

int verifyEnumWordEntry(TagEntryType *entry, const char *value, const char *host) {
  return verifyEnum(entry, value, host, enumItems(currentTag(), &TagDefinition::enum_word));
}

int verifyIPAddrEntry(TagEntryType *entry, const char *value) {
  // The validator reports a bad host itself.
  if (!valid_printer_host(value)) return 0;
  HostEntry *host = createHostEntryFromString(value);
  if (!host) return 0;
  entry->value.number = hostAddress(host);
  freeHostEntry(host);
  return 1;
}

int verifyNewEntryValue(TagEntryType *list, const char *value, const char *host) {
  const TagDefinition *tag = currentTag();
  if (!tag || !tag->name) return 0;
  if (tag->access == TAG_READ_ONLY) {
    notSetable(host);
    return 0;
  }
  TagEntryType *entry = list;
  while (entry && entry->tag != tag->tag_index) entry = entry->next;
  if (!entry) return 0;
  int passed = 0;
  switch (tag->type) {
    case STRING_TYPE:
      passed = verifyStringEntry(entry, value, host);
      break;
    case BYTE_TYPE:
      passed = verifyByteEntry(entry, value, host);
      break;
    case INTEGER_TYPE:
      passed = verifyIntegerEntry(entry, value, host);
      break;
    case P_INTEGER_TYPE:
      passed = verifyPosIntegerEntry(entry, value, host);
      break;
    case LONG_TYPE:
      passed = verifyLongEntry(entry, value, host);
      break;
    case P_LONG_TYPE:
      passed = verifyPosLongEntry(entry, value, host);
      break;
    case IP_ADDRESS_TYPE:
      passed = verifyIPAddrEntry(entry, value);
      break;
    case ENUM_BYTE_TYPE:
      passed = verifyEnumByteEntry(entry, value, host);
      break;
    case ENUM_LONG_TYPE:
      passed = verifyEnumLongEntry(entry, value, host);
      break;
    case ENUM_WORD_TYPE:
      passed = verifyEnumWordEntry(entry, value, host);
      break;
    case FLOAT_TYPE:
    case INFORMATION_TYPE:
    case INFORMATION_PARAM_TYPE:
      passed = 1;  // nothing to check; the entry keeps its value
      break;
    default:  // masks and the array markers cannot be set by name
      notSetable(host);
      break;
  }
  // Only a value that will be sent asks for the reset that makes it count.
  if (passed && tag->access == TAG_READ_WRITE_RESET) setResetCurrentAdapter(1);
  return passed;
}
