// The lines that name a tag type in the traces and dumps of the tag table
// and the tag codec. Each place spells a few of them its own way, so each has
// its own table; all give null for a type outside 1 to 18.
#pragma once

#include <cstdint>

// The stream reader and writer ("byte.\n", "Mask_byte_type.\n").
const char *tag_stream_type_line(uint8_t type);
// The dumps print_tags and print_tag_entries ("Byte.\n", "mask_byte.\n").
const char *tag_dump_type_line(uint8_t type);
// The tag-variable encoder ("IP index += address.\n", "mask_byte.\n").
const char *tag_encoder_type_line(uint8_t type);
// The tag-variable decoder, make_tag_entry and verify_tag_value
// ("IP address.\n", "Mask Byte Type.\n").
const char *tag_decoder_type_line(uint8_t type);

// The type of tag in the loaded table; 0 (no definition) for an index at or
// beyond no_of_tags.
uint8_t loaded_tag_type(uint16_t tag);
