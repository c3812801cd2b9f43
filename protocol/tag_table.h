// The server's tag table: the definitions of the settings of printers and
// print servers that the management server sends at registration (the tag
// definition stream), and the writer of the same stream to a file.
#pragma once

#include <cstddef>
#include <cstdint>

// Data types of a tag.
enum TagType : uint8_t {
  INFORMATION_TYPE = 1,
  INFORMATION_PARAM_TYPE = 2,
  STRING_TYPE = 3,
  BYTE_TYPE = 4,
  INTEGER_TYPE = 5,
  P_INTEGER_TYPE = 6,
  LONG_TYPE = 7,
  P_LONG_TYPE = 8,
  IP_ADDRESS_TYPE = 9,
  FLOAT_TYPE = 10,
  ENUM_BYTE_TYPE = 11,
  ENUM_LONG_TYPE = 12,
  ENUM_WORD_TYPE = 13,
  MASK_BYTE_TYPE = 14,
  MASK_LONG_TYPE = 15,
  MASK_WORD_TYPE = 16,
  INDEX_OF_ARRAY_TYPE = 17,
  END_ARRAY_TYPE = 18,
};

// Access codes of a tag.
enum TagAccess : uint8_t {
  TAG_READ_ONLY = 1,
  TAG_READ_WRITE = 2,
  TAG_READ_WRITE_RESET = 3,       // set, then reset the print server
  TAG_READ_WRITE_WARN_RESET = 4,  // as 3, after a warning that contact may be lost
};

// One named value of an enumeration, or one named bit of a mask: a mask item
// with value v names bit v-1 of the tag's value (bit 0 least significant).
// The value is 8, 16 or 32 bits wide by its list's kind.
struct TagItem {
  uint32_t value;
  char *text;
  TagItem *next;
};

// The limits of a definition, by its type.
union TagLimits {
  struct {
    uint8_t info_area;
    uint16_t tag_index;  // INFORMATION_PARAM_TYPE: the parameter tag
  } info;
  struct {
    uint8_t min_size, max_size;
  } string;  // STRING_TYPE: lengths in characters
  struct {
    int16_t min_size, max_size;
  } integer;
  struct {
    uint16_t min_size, max_size;
  } p_integer;
  struct {
    int32_t min_size, max_size;
  } long_;
  struct {
    uint32_t min_size, max_size;
  } p_long;
  uint16_t item_count;  // BYTE_TYPE and the enumeration and mask types
};

struct TagDefinition {
  uint16_t command;      // 4 printer, 5 print server
  uint16_t sub_command;  // names the help topic of a settings menu
  uint16_t tag_index;    // equal to the definition's position in the table
  char *name;            // owned; unique in the table
  uint8_t type;          // TagType, 1 to 18 (other values are kept as sent)
  uint8_t access;        // TagAccess, 1 to 4 (other values are kept as sent)
  char *description;     // owned
  // Only the list of the definition's type is set (BYTE_TYPE uses enum_byte).
  TagItem *enum_byte;
  TagItem *enum_long;
  TagItem *enum_word;
  TagItem *mask_byte;
  TagItem *mask_long;
  TagItem *mask_word;
  TagLimits limits;
};

constexpr int QN_MAX_TAGS = 250;

// The loaded table, indexed by tag index; all zero until the load.
extern TagDefinition tags_table_array[QN_MAX_TAGS];
extern uint16_t no_of_tags;

// Loading (called by the tag download's callback with the 6/7 reply data).
// Reads the stream of length bytes into tags_table_array. Returns 0, or -1
// when the stream is malformed (a count above 250, a field running past the
// end, a string without its NUL, a data string shorter than its type's
// fields) or an item cannot be allocated; the table is then left empty
// (no_of_tags 0).
int convert_ds_to_tag_table_array(const unsigned char *stream, size_t length);

// Writing the stream to a file (the compiled form of a tag table).
// definitions: an array ended by an entry whose name is null; count: the
// number of named definitions before it. Builds the stream in the buffer set
// with init_tdd_data_buff, which holds capacity bytes, and writes it to
// path. 0, or -1 when the stream does not fit, a string cannot be encoded,
// or the file cannot be opened or written whole.
void init_tdd_data_buff(unsigned char *buffer, size_t capacity);
int translate_tags_to_ds(const TagDefinition *definitions, int count, const char *path);

// Fill the command or sub-command of entries first to last-1.
void update_tag_command_field(TagDefinition *definitions, int first, int last, uint16_t command);
void update_tag_sub_command_field(TagDefinition *definitions, int first, int last,
                                  uint16_t sub_command);

// Prints every definition up to the first without a name on standard output.
void print_tags(const TagDefinition *definitions);

// Releases the value lists of the loaded definitions and clears their heads;
// names, descriptions and the count stay.
void free_tags_db();
