// Look-ups in the tag table, range checks, the checked constructor of one tag
// variable and the check of a value typed by a user.
#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "protocol/qn_debug.h"
#include "protocol/tag_type_names.h"
#include "protocol/tag_vars.h"

namespace {

// A null equals nothing, not even another null, so a table row without a name is never found.
bool same(const char *a, const char *b) { return a && b && strcmp(a, b) == 0; }

// A whole decimal number; "abc", "" and "12x" are not numbers, and a value
// beyond the range of long long is refused rather than clamped.
bool parse_signed(const char *text, long long &value) {
  // The empty text needs its own test: strtoll would convert nothing and leave end on the NUL,
  // which looks like a complete number 0.
  if (text == nullptr || *text == 0) return false;
  char *end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make a
  // good number fail.
  errno = 0;
  value = strtoll(text, &end, 10);
  return errno == 0 && *end == 0;
}

// As parse_signed, without a sign (strtoull would wrap "-1").
bool parse_unsigned(const char *text, unsigned long long &value) {
  // A minus sign is refused wherever it stands, before the conversion.
  if (text == nullptr || *text == 0 || strchr(text, '-') != nullptr) return false;
  char *end = nullptr;
  errno = 0;
  value = strtoull(text, &end, 10);
  return errno == 0 && *end == 0;
}

// The comparison is made in long long, before any narrowing: "70000" against a maximum of 32767 is
// seen as 70000 and refused, not wrapped into range.
bool signed_within(const char *text, long long minimum, long long maximum) {
  long long value = 0;
  return parse_signed(text, value) && value >= minimum && value <= maximum;
}

bool unsigned_within(const char *text, unsigned long long minimum, unsigned long long maximum) {
  unsigned long long value = 0;
  return parse_unsigned(text, value) && value >= minimum && value <= maximum;
}

// -1 with message on standard error unless ok.
int checked(bool ok, const char *message) {
  if (ok) return 0;
  fputs(message, stderr);
  return -1;
}

// The match is exact, case included. An empty list or a null text gives false.
bool is_item_text(const TagItem *list, const char *text) {
  for (; list; list = list->next) {
    if (same(list->text, text)) return true;
  }
  return false;
}

// Formats twice: the first call measures, the second writes. The size passed is one more than the
// text's because snprintf also writes a NUL, which lands on the string's own terminator. A failed
// measurement gives an empty string.
template <typename... Args>
std::string format(const char *pattern, Args... args) {
  const int n = snprintf(nullptr, 0, pattern, args...);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  snprintf(text.data(), text.size() + 1, pattern, args...);
  return text;
}

// Turns a half-built entry into an error entry. The text is duplicated because the caller's
// message is a temporary, while the entry must keep its string after the call.
TagEntryType *error_entry(TagEntryType *entry, const std::string &message) {
  entry->tag = 0;
  entry->value.string = strdup(message.c_str());
  return entry;
}

void trace_tags(const char *line) {
  if (qn_tracing(QN_TRACE_TAGS)) fputs(line, debug_file);
}

// The limits are shown as numbers of their own type, so the unsigned limits
// of a Positive LONG tag above 2^31 do not show as negatives.
std::string out_of_range(const char *name, const char *kind, long long minimum, long long maximum) {
  // A null name is replaced because %s must not be given a null pointer.
  return format(
      "\nTAG OUT OF RANGE   : [%s].\nThe valid range is : (%lld,%lld)\nTag type           : %s.",
      name ? name : "", minimum, maximum, kind);
}

// Copies the bytes instead of casting the pointer, so value need not be aligned for T. It must
// point to at least sizeof(T) readable bytes, in host byte order for numbers.
template <typename T>
T read_as(const void *value) {
  T v{};
  memcpy(&v, value, sizeof v);
  return v;
}

}  // namespace

int get_tag_byname(const char *name) {
  for (unsigned i = 0; i < no_of_tags; ++i) {
    if (same(tags_table_array[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

int search_tag(const char *name, const char *const *names) {
  return get_tag_index(name, names) >= 0 ? -1 : 0;
}

// A null array is treated like an empty one, so search_tag reports no match for it.
int get_tag_index(const char *name, const char *const *names) {
  for (int i = 0; names && names[i]; ++i) {
    if (same(names[i], name)) return i;
  }
  return -1;
}

int verify_range(uint32_t value, uint32_t minimum, uint32_t maximum) {
  return value >= minimum && value <= maximum ? 0 : -1;
}

int verify_range(int32_t value, int32_t minimum, int32_t maximum) {
  return value >= minimum && value <= maximum ? 0 : -1;
}

TagEntryType *make_tag_entry(uint16_t tag, const void *value) {
  // calloc leaves next null and the value zero, so the entry can be linked into a list at once and
  // types without a value hold 0.
  auto *entry = static_cast<TagEntryType *>(calloc(1, sizeof(TagEntryType)));
  if (entry == nullptr) {
    fputs("Out of memory\n", stderr);
    return nullptr;
  }
  entry->tag = tag;
  // Index 0 is refused along with those past the table, since tag 0 is what marks an error entry.
  if (tag == 0 || tag >= no_of_tags) {
    return error_entry(
        entry, format("\nINCORRECT TAG INDEX : %u\nThis tag index does not exist.", unsigned{tag}));
  }
  const TagDefinition &definition = tags_table_array[tag];
  if (const char *line = tag_decoder_type_line(definition.type);
      line && qn_tracing(QN_TRACE_TAGS)) {
    fprintf(debug_file, "mak_tag_entry:\tAdding %s", line);
  }
  const TagLimits &limits = definition.limits;
  switch (definition.type) {
    case STRING_TYPE: {
      // Kept as the tools expect it: a string longer than the tag allows is
      // cut to its maximum, a shorter one is taken whole.
      const char *text = value ? static_cast<const char *>(value) : "";
      const size_t length = strlen(text);
      // A wrong length is just traced, unlike a number out of range, which ends in an error entry.
      // With limits 2 to 4, "a" is kept as it is and "abcdef" becomes "abcd".
      if (length < limits.string.min_size || length > limits.string.max_size) {
        trace_tags("string length if out of range\n");
      }
      entry->value.string = strndup(text, limits.string.max_size);
      break;
    }
    case INTEGER_TYPE: {
      const int16_t v = read_as<int16_t>(value);
      // The int32_t casts select the signed verify_range, so negative limits compare correctly.
      if (verify_range(int32_t{v}, int32_t{limits.integer.min_size},
                       int32_t{limits.integer.max_size}) != 0) {
        trace_tags("Integer value is out of range\n");
        return error_entry(entry, out_of_range(definition.name, "INTEGER", limits.integer.min_size,
                                               limits.integer.max_size));
      }
      // The sign is extended to 32 bits: -5 is stored as 0xFFFFFFFB and reads back as -5 through a
      // cast to int32_t.
      entry->value.number = static_cast<uint32_t>(int32_t{v});
      break;
    }
    case P_INTEGER_TYPE: {
      const uint16_t v = read_as<uint16_t>(value);
      // The casts select the unsigned verify_range; a bare uint16_t would promote to int and
      // prefer the signed one.
      if (verify_range(uint32_t{v}, uint32_t{limits.p_integer.min_size},
                       uint32_t{limits.p_integer.max_size}) != 0) {
        trace_tags("Positive Integer value is out of range\n");
        return error_entry(
            entry, out_of_range(definition.name, "Positive INTEGER", limits.p_integer.min_size,
                                limits.p_integer.max_size));
      }
      entry->value.number = v;
      break;
    }
    case LONG_TYPE: {
      const int32_t v = read_as<int32_t>(value);
      if (verify_range(v, limits.long_.min_size, limits.long_.max_size) != 0) {
        trace_tags("Long value is out of range\n");
        return error_entry(entry, out_of_range(definition.name, "LONG", limits.long_.min_size,
                                               limits.long_.max_size));
      }
      entry->value.number = static_cast<uint32_t>(v);
      break;
    }
    case P_LONG_TYPE: {
      const uint32_t v = read_as<uint32_t>(value);
      if (verify_range(v, limits.p_long.min_size, limits.p_long.max_size) != 0) {
        trace_tags("Positive Long value is out of range\n");
        return error_entry(entry, out_of_range(definition.name, "Positive LONG",
                                               limits.p_long.min_size, limits.p_long.max_size));
      }
      entry->value.number = v;
      break;
    }
    // These types are stored without a range check. Just one byte is read from value, so the
    // caller must pass a uint8_t or the like, and the upper bits of number stay 0.
    case BYTE_TYPE:
    case ENUM_BYTE_TYPE:
    case MASK_BYTE_TYPE:
    case INDEX_OF_ARRAY_TYPE:
      entry->value.number = read_as<uint8_t>(value);
      break;
    case ENUM_WORD_TYPE:
    case MASK_WORD_TYPE:
      entry->value.number = read_as<uint16_t>(value);
      break;
    // The four bytes are copied as they lie in memory, so an address given in network order stays
    // in network order.
    case IP_ADDRESS_TYPE:
    case ENUM_LONG_TYPE:
    case MASK_LONG_TYPE:
      entry->value.number = read_as<uint32_t>(value);
      break;
    default:
      break;  // no value: information, float, end of array, unknown
  }
  return entry;
}

// Finds the row by name, then tests the text by the rules of its type. The index comes from the
// loaded table but is applied to table, so both must hold the same rows in the same order.
int verify_tag_value(const TagDefinition *table, const char *name, const char *text) {
  const int index = get_tag_byname(name);
  if (index < 0) {
    fprintf(stderr, "%s: Tag not found\n", name ? name : "");
    return -1;
  }
  const TagDefinition &tag = table[index];
  const char *line = tag_decoder_type_line(tag.type);
  // These types print their line on standard output whether or not tracing is on; the others show
  // it just in the tag trace.
  if (tag.type >= INFORMATION_TYPE && tag.type <= STRING_TYPE) {
    fputs(line, stdout);
  } else {
    trace_tags(line ? line : "Unknown Type.\n");
  }
  const TagLimits &limits = tag.limits;
  switch (tag.type) {
    case STRING_TYPE: {
      // A null text counts as length 0, so it passes when the tag's minimum is 0.
      const size_t length = text ? strlen(text) : 0;
      return checked(length >= limits.string.min_size && length <= limits.string.max_size,
                     "string length if out of range\n");
    }
    // The limits are those of the byte itself, not of the tag's row: "255" passes and "256" fails.
    case BYTE_TYPE:
      return checked(unsigned_within(text, 0, 255), "Byte value is out of range\n");
    case INTEGER_TYPE:
      return checked(signed_within(text, limits.integer.min_size, limits.integer.max_size),
                     "Integer value is out of range\n");
    case P_INTEGER_TYPE:
      return checked(unsigned_within(text, limits.p_integer.min_size, limits.p_integer.max_size),
                     "Positive Integer value is out of range\n");
    case LONG_TYPE:
      return checked(signed_within(text, limits.long_.min_size, limits.long_.max_size),
                     "Long value is out of range\n");
    case P_LONG_TYPE:
      return checked(unsigned_within(text, limits.p_long.min_size, limits.p_long.max_size),
                     "Positive Long value is out of range\n");
    case IP_ADDRESS_TYPE: {
      // A dotted quad only: inet_addr would turn garbage into 255.255.255.255.
      in_addr address{};
      // inet_pton gives 1 just for a complete address, so "10.1.2" is refused. The parsed address
      // is dropped, and a failure prints no message.
      return text && inet_pton(AF_INET, text, &address) == 1 ? 0 : -1;
    }
    // The user must type an item's text, not its number. A miss returns -1 without a message, as
    // it does for the other two enumerations.
    case ENUM_BYTE_TYPE:
      return is_item_text(tag.enum_byte, text) ? 0 : -1;
    case ENUM_LONG_TYPE:
      return is_item_text(tag.enum_long, text) ? 0 : -1;
    case ENUM_WORD_TYPE:
      return is_item_text(tag.enum_word, text) ? 0 : -1;
    default:
      return -1;  // information entries, float, masks, array markers, unknown
  }
}
