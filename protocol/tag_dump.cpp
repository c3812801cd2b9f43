// The printed dumps of tag definitions and of tag-variable lists, on
// standard output.
#include <arpa/inet.h>

#include <cstdio>

#include "protocol/qn_debug.h"
#include "protocol/tag_type_names.h"
#include "protocol/tag_vars.h"

namespace {

// A null pointer must not reach a %s conversion, so texts that may be missing pass through here.
const char *text_or_empty(const char *text) { return text ? text : ""; }

void print_rule(int width) {
  for (int i = 0; i < width; ++i) putchar('-');
  putchar('\n');
}

// The text brings its own newline, so a code outside the four adds no line at all to the dump.
const char *access_line(uint8_t access) {
  switch (access) {
    case TAG_READ_ONLY:
      return "Access\t\t\t: read-only\n";
    case TAG_READ_WRITE:
      return "Access\t\t\t: read-write\n";
    case TAG_READ_WRITE_RESET:
      return "Access\t\t\t: read-write/Reset\n";
    case TAG_READ_WRITE_WARN_RESET:
      return "Access\t\t\t: read-write/Warn/Reset\n";
    default:
      return "";
  }
}

// The list of an enumeration or mask type and whether its values are longs.
const TagItem *item_list(const TagDefinition &tag, bool &longs) {
  longs = tag.type == ENUM_LONG_TYPE || tag.type == MASK_LONG_TYPE;
  // BYTE_TYPE falls to the default and gives null although its items load into enum_byte;
  // print_entry_value shows its value as a plain number instead.
  switch (tag.type) {
    case ENUM_BYTE_TYPE:
      return tag.enum_byte;
    case ENUM_LONG_TYPE:
      return tag.enum_long;
    case ENUM_WORD_TYPE:
      return tag.enum_word;
    case MASK_BYTE_TYPE:
      return tag.mask_byte;
    case MASK_LONG_TYPE:
      return tag.mask_long;
    case MASK_WORD_TYPE:
      return tag.mask_word;
    default:
      return nullptr;
  }
}

// The type decides which member of the union holds data, so each case must read the member that
// the loader filled for that type. Types without printed limits are passed over silently.
void print_limits(const TagDefinition &tag) {
  const TagLimits &limits = tag.limits;
  switch (tag.type) {
    case INFORMATION_TYPE:
      printf("\tinformation area: %d\n", limits.info.info_area);
      break;
    case INFORMATION_PARAM_TYPE:
      printf("\tinformation area: %d\n", limits.info.info_area);
      printf("\ttag_index\t:  %d\n", limits.info.tag_index);
      break;
    case STRING_TYPE:
      printf("\tmin_size\t: %d\n\tmax_size\t: %d\n", limits.string.min_size,
             limits.string.max_size);
      break;
    case INTEGER_TYPE:
      printf("\tmin_size\t: %d\n\tmax_size\t: %d\n", limits.integer.min_size,
             limits.integer.max_size);
      break;
    case P_INTEGER_TYPE:
      printf("\tmin_size\t: %d\n\tmax_size\t: %d\n", limits.p_integer.min_size,
             limits.p_integer.max_size);
      break;
    case LONG_TYPE:
      printf("\tmin_size\t: %d\n\tmax_size\t: %d\n", limits.long_.min_size, limits.long_.max_size);
      break;
    case P_LONG_TYPE:
      printf("\tmin_size\t: %ul\n\tmax_size\t: %ul\n", limits.p_long.min_size,
             limits.p_long.max_size);
      break;
    default:
      break;
  }
}

void print_items(const TagDefinition &tag) {
  // Relies on the enumeration and mask types being numbered without a gap, 11 to 16. A list type
  // added outside that range would be skipped here.
  if (tag.type < ENUM_BYTE_TYPE || tag.type > MASK_WORD_TYPE) return;
  const bool mask_heading = tag.type == MASK_BYTE_TYPE || tag.type == MASK_LONG_TYPE;
  fputs(mask_heading ? "\tMASK\tDescription\n" : "\tENUM\tDescription\n", stdout);
  fputs("\t----\t-----------\n", stdout);
  bool longs = false;
  for (const TagItem *item = item_list(tag, longs); item; item = item->next) {
    if (longs) {
      printf("\t%ul\t%s\n", item->value, text_or_empty(item->text));
    } else {
      printf("\t%d\t%s\n", static_cast<int>(item->value), text_or_empty(item->text));
    }
  }
}

// The first match wins when a value occurs twice. Null means that no item names the value.
const TagItem *item_of_value(const TagItem *list, uint32_t value) {
  for (; list; list = list->next) {
    if (list->value == value) return list;
  }
  return nullptr;
}

// Bits count from 1, so value 5 (binary 101) has bits 1 and 3 set. The range test must come before
// the shift: bit number 0 would wrap to a huge shift count, and shifting by 32 or more is
// undefined.
bool bit_set(uint32_t value, uint32_t bit_number) {
  return bit_number >= 1 && bit_number <= 32 && ((value >> (bit_number - 1)) & 1) != 0;
}

void print_entry_value(const TagEntryType &entry, const TagDefinition &tag) {
  // Meaningful for the numeric types only; the string case reads value.string instead.
  const uint32_t value = entry.value.number;
  switch (tag.type) {
    case INFORMATION_TYPE:
      printf("   info_area: %d\n", tag.limits.info.info_area);
      break;
    case INFORMATION_PARAM_TYPE: {
      const uint16_t parameter = tag.limits.info.tag_index;
      printf("   Info area: %d\n", tag.limits.info.info_area);
      printf("   Tag Index: %d\n", parameter);
      // The parameter's index comes from the definition as it was received, so it is held against
      // no_of_tags before it indexes the table. An index outside the table prints an empty name.
      printf("    Tag Name: %s\n",
             text_or_empty(parameter < no_of_tags ? tags_table_array[parameter].name : nullptr));
      break;
    }
    case STRING_TYPE:
      printf("\tdata: %s\n", text_or_empty(entry.value.string));
      break;
    case BYTE_TYPE:
    case INTEGER_TYPE:
    case P_INTEGER_TYPE:
    case LONG_TYPE:
    case INDEX_OF_ARRAY_TYPE:
      // The cast shows negative numbers as such: get_value has sign-extended INTEGER_TYPE values,
      // so a stored 0xFFFFFFFE prints as -2.
      printf("\tdata: %d\n", static_cast<int>(value));
      break;
    case P_LONG_TYPE:
      printf("\tdata: %ul\n", value);
      break;
    case IP_ADDRESS_TYPE: {
      char dotted[INET_ADDRSTRLEN] = "";
      // inet_ntop reads the address in network byte order, so value.number must hold it that way.
      // The buffer starts empty, which is what gets printed if the conversion fails.
      inet_ntop(AF_INET, &entry.value.number, dotted, sizeof dotted);
      printf("\tdata: %s\n", dotted);
      break;
    }
    case ENUM_BYTE_TYPE:
    case ENUM_LONG_TYPE:
    case ENUM_WORD_TYPE: {
      bool longs = false;
      // A value that no item names prints no data line.
      if (const TagItem *item = item_of_value(item_list(tag, longs), value))
        printf("\tdata: %s\n", text_or_empty(item->text));
      break;
    }
    case MASK_BYTE_TYPE:
    case MASK_LONG_TYPE:
    case MASK_WORD_TYPE: {
      printf("\tdata: (%02X)\n\n\t\t", value);
      const char *item_format = tag.type == MASK_WORD_TYPE ? "%s\n " : "%s |";
      bool longs = false;
      for (const TagItem *item = item_list(tag, longs); item; item = item->next) {
        // An item's value is a bit number, not a mask: for value 6 (binary 110) the items with
        // values 2 and 3 are printed and the item with value 1 is not.
        if (bit_set(value, item->value)) printf(item_format, text_or_empty(item->text));
      }
      putchar('\n');
      break;
    }
    default:
      break;
  }
}

}  // namespace

// No count is consulted, so the array must hold an entry with a null name after its last
// definition.
void print_tags(const TagDefinition *definitions) {
  for (const TagDefinition *tag = definitions; tag->name != nullptr; ++tag) {
    print_rule(49);
    printf("Tag Name\t\t: %s\n", tag->name);
    printf("Tag Description\t\t: %s\n", text_or_empty(tag->description));
    printf("Command\t\t\t: %d\n", tag->command);
    printf("Sub Command\t\t: %d\n", tag->sub_command);
    printf("Tag index\t\t: %d\n", tag->tag_index);
    fputs(access_line(tag->access), stdout);
    printf("Tag type \t\t: %s", text_or_empty(tag_dump_type_line(tag->type)));
    print_limits(*tag);
    print_items(*tag);
  }
}

void print_tag_entries(const TagEntryType *list) {
  int printed = 0;
  // The counter advances in the loop's step, so entries skipped by the continue below are counted
  // too.
  for (const TagEntryType *entry = list; entry; entry = entry->next, ++printed) {
    print_rule(46);
    const uint8_t type = loaded_tag_type(entry->tag);
    const char *line = tag_dump_type_line(type);
    if (line == nullptr) continue;  // no definition, or a type outside 1 to 18
    // The continue above keeps a tag without a definition from being used as an index here.
    const TagDefinition &tag = tags_table_array[entry->tag];
    fputs(line, stdout);
    // The end of an array prints its description but no name.
    if (type != END_ARRAY_TYPE) printf("\tName: %s\n", text_or_empty(tag.name));
    printf("\tDesc: %s\n", text_or_empty(tag.description));
    print_entry_value(*entry, tag);
  }
  if (printed > 0 && qn_tracing(QN_TRACE_TAGS))
    fprintf(debug_file, "Number of tags printed = %d\n", printed);
}
