/*
 * Maps a tag type number to the line of text that names it, with one constant table for each place
 * that prints such lines. The four public functions differ just in the table they hand to line_of,
 * which does the bounds check for them. loaded_tag_type supplies a type number from the loaded tag
 * table, and its 0 for a missing tag leads to a null line here.
 */
#include "protocol/tag_type_names.h"

#include "protocol/tag_table.h"

namespace {

// The extra row lets the type serve directly as the index: row 0 is null and type 18 is the last
// row. A new type needs a row at the same position in all four tables.
constexpr int kTypes = 18;
using TypeLines = const char *const[kTypes + 1];

TypeLines kStreamLines = {
    nullptr,
    "Information\n",
    "Information with parameter\n",
    "String.\n",
    "byte.\n",
    "Integer.\n",
    "Positive Integer.\n",
    "Long.\n",
    "Positive Long.\n",
    "IP address.\n",
    "Float.\n",
    "enum_byte.\n",
    "enum_long.\n",
    "enum_word.\n",
    "Mask_byte_type.\n",
    "Mask_long_type.\n",
    "Mask_word_type.\n",
    "Index of array.\n",
    "End array.\n",
};

TypeLines kDumpLines = {
    nullptr,
    "Information\n",
    "Information with parameter\n",
    "String.\n",
    "Byte.\n",
    "Integer.\n",
    "Positive Integer.\n",
    "Long.\n",
    "Positive Long.\n",
    "IP address.\n",
    "Float.\n",
    "enum_byte.\n",
    "enum_long.\n",
    "enum_word.\n",
    "mask_byte.\n",
    "mask_long.\n",
    "mask_word.\n",
    "Index of array.\n",
    "End array.\n",
};

TypeLines kEncoderLines = {
    nullptr,
    "Information\n",
    "Information with parameter\n",
    "String.\n",
    "byte.\n",
    "Integer.\n",
    "Positive Integer.\n",
    "Long.\n",
    "Positive Long.\n",
    "IP index += address.\n",
    "Float.\n",
    "enum_byte.\n",
    "enum_long.\n",
    "enum_word.\n",
    "mask_byte.\n",
    "mask_long.\n",
    "mask_word.\n",
    "Index of array.\n",
    "End array.\n",
};

TypeLines kDecoderLines = {
    nullptr,
    "Information\n",
    "Information with parameter\n",
    "String.\n",
    "byte.\n",
    "Integer.\n",
    "Positive Integer.\n",
    "Long.\n",
    "Positive Long.\n",
    "IP address.\n",
    "Float.\n",
    "enum_byte.\n",
    "enum_long.\n",
    "enum_word.\n",
    "Mask Byte Type.\n",
    "Mask Long Type.\n",
    "Mask Word Type.\n",
    "Index of array.\n",
    "End array.\n",
};

// The upper check keeps a type such as 19 from indexing past the 19 rows. Callers must handle the
// null before printing.
const char *line_of(TypeLines &lines, uint8_t type) {
  return type >= 1 && type <= kTypes ? lines[type] : nullptr;
}

}  // namespace

const char *tag_stream_type_line(uint8_t type) { return line_of(kStreamLines, type); }
const char *tag_dump_type_line(uint8_t type) { return line_of(kDumpLines, type); }
const char *tag_encoder_type_line(uint8_t type) { return line_of(kEncoderLines, type); }
const char *tag_decoder_type_line(uint8_t type) { return line_of(kDecoderLines, type); }

uint8_t loaded_tag_type(uint16_t tag) { return tag < no_of_tags ? tags_table_array[tag].type : 0; }
