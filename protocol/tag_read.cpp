// The reader of the tag definition stream that the server sends (6/7).
// The stream is outside input: every field is read through a WireReader, the
// count is held to the table's size, and a stream that ends early or whose
// data strings are too short for their type's fields is refused whole.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "protocol/qn_codec.h"
#include "protocol/qn_debug.h"
#include "protocol/tag_table.h"
#include "protocol/tag_table_internal.h"
#include "protocol/tag_type_names.h"

// Static storage starts as zeros, so clear_tag_definition can run over every entry before the
// first load, where it frees only null pointers. Each loaded entry owns its name, description and
// item lists.
TagDefinition tags_table_array[QN_MAX_TAGS];
// Set only after the whole stream has been read, so it is 0 during a load and after a failed one.
uint16_t no_of_tags = 0;

namespace {

// The fields of a type part, taken from the first bytes of its data string.
// Fails when the data string is shorter than the type needs.
class DataString {
 public:
  // Takes the whole data string from the stream, not just the needed bytes. A longer one is
  // accepted: with needed 3 and a length of 5, the last two bytes are passed over.
  DataString(WireReader &stream, size_t needed) {
    const unsigned char *bytes = nullptr;
    uint8_t length = 0;
    ok_ = stream.get_data_string(bytes, length) && length >= needed;
    // After a failure the reader is given length 0, so no field can be taken from a short string.
    fields_ = WireReader(bytes, ok_ ? length : 0);
  }
  bool ok() const { return ok_; }
  WireReader &fields() { return fields_; }

 private:
  bool ok_;
  WireReader fields_{nullptr, 0};
};

bool make_tag_info_type(TagDefinition &tag, WireReader &stream) {
  DataString part(stream, 1);
  return part.ok() && part.fields().get_byte(tag.limits.info.info_area);
}

// Three bytes are needed, one for the area and two for the index word.
bool make_tag_info_param_type(TagDefinition &tag, WireReader &stream) {
  DataString part(stream, 3);
  return part.ok() && part.fields().get_byte(tag.limits.info.info_area) &&
         part.fields().get_word(tag.limits.info.tag_index);
}

// These overloads let the templates below choose the read by the type of the target, so the
// declared type of a limit in TagLimits sets how many bytes it takes in the stream.
bool get_field(WireReader &fields, uint8_t &value) { return fields.get_byte(value); }
bool get_field(WireReader &fields, uint16_t &value) { return fields.get_word(value); }
bool get_field(WireReader &fields, uint32_t &value) { return fields.get_ulong(value); }

// A type part of two limits of the same width.
template <typename T>
bool read_limits(WireReader &stream, T &minimum, T &maximum) {
  // The counterpart of write_limits: two uint8_t limits need 2 bytes, two uint16_t limits 4 and
  // two uint32_t limits 8.
  DataString part(stream, 2 * sizeof(T));
  return part.ok() && get_field(part.fields(), minimum) && get_field(part.fields(), maximum);
}

bool make_tag_string_type(TagDefinition &tag, WireReader &stream) {
  return read_limits(stream, tag.limits.string.min_size, tag.limits.string.max_size);
}

// Signed limits travel as their two's-complement bits.
template <typename Signed>
bool read_signed_limits(WireReader &stream, Signed &minimum, Signed &maximum) {
  // get_field has unsigned overloads only, hence the temporaries. A word 0xFFF6 is read as 65526
  // and becomes -10 as int16_t. The targets change only when both limits have been read.
  std::make_unsigned_t<Signed> low = 0, high = 0;
  if (!read_limits(stream, low, high)) return false;
  minimum = static_cast<Signed>(low);
  maximum = static_cast<Signed>(high);
  return true;
}

bool make_tag_integer_type(TagDefinition &tag, WireReader &stream) {
  return read_signed_limits(stream, tag.limits.integer.min_size, tag.limits.integer.max_size);
}

bool make_tag_p_integer_type(TagDefinition &tag, WireReader &stream) {
  return read_limits(stream, tag.limits.p_integer.min_size, tag.limits.p_integer.max_size);
}

bool make_tag_long_type(TagDefinition &tag, WireReader &stream) {
  return read_signed_limits(stream, tag.limits.long_.min_size, tag.limits.long_.max_size);
}

bool make_tag_p_long_type(TagDefinition &tag, WireReader &stream) {
  return read_limits(stream, tag.limits.p_long.min_size, tag.limits.p_long.max_size);
}

// Steps over the one byte that translate_ip_address_type writes, whatever its value.
bool make_tag_ip_address_type(TagDefinition &, WireReader &stream) { return stream.skip(1); }

bool make_tag_float_type(TagDefinition &, WireReader &) { return true; }

bool read_item_value(WireReader &stream, int width, uint32_t &value) {
  uint8_t byte = 0;
  uint16_t word = 0;
  switch (width) {
    case 1:
      // The comma expression stores the byte and then yields true; without it, an item value of 0
      // would count as a failed read.
      return get_field(stream, byte) && ((value = byte), true);
    case 2:
      return get_field(stream, word) && ((value = word), true);
    default:
      return get_field(stream, value);
  }
}

// The item count, then count items of a width-byte value and a wire-string
// text, appended to list in stream order.
bool make_item_list(TagDefinition &tag, WireReader &stream, TagItem *&list, int width) {
  DataString part(stream, 2);
  if (!part.ok() || !part.fields().get_word(tag.limits.item_count)) return false;
  // tail is the address of the pointer that the next item goes into, first the list head and then
  // the last item's next, so appending needs no walk. The head must be null on entry, which the
  // clearing before a load ensures.
  TagItem **tail = &list;
  for (unsigned i = 0; i < tag.limits.item_count; ++i) {
    // calloc leaves text and next null, so an item whose fields were never read can still be freed
    // like the others.
    auto *item = static_cast<TagItem *>(calloc(1, sizeof(TagItem)));
    if (item == nullptr) {
      fputs("Out of memory\n", stderr);
      return false;
    }
    *tail = item;
    // The item is already linked when its fields are read, so a failure below needs no clean-up
    // here: convert_ds_to_tag_table_array clears the definition and finds the item in its list.
    tail = &item->next;
    if (!read_item_value(stream, width, item->value) || !stream.get_dup_string(item->text)) {
      if (stream.out_of_memory()) fputs("Out of memory\n", stderr);
      return false;
    }
  }
  return true;
}

bool make_tag_enum_byte_type(TagDefinition &tag, WireReader &stream) {
  return make_item_list(tag, stream, tag.enum_byte, 1);
}
bool make_tag_enum_long_type(TagDefinition &tag, WireReader &stream) {
  return make_item_list(tag, stream, tag.enum_long, 4);
}
bool make_tag_enum_word_type(TagDefinition &tag, WireReader &stream) {
  return make_item_list(tag, stream, tag.enum_word, 2);
}
bool make_tag_mask_byte_type(TagDefinition &tag, WireReader &stream) {
  return make_item_list(tag, stream, tag.mask_byte, 1);
}
bool make_tag_mask_long_type(TagDefinition &tag, WireReader &stream) {
  return make_item_list(tag, stream, tag.mask_long, 4);
}
bool make_tag_mask_word_type(TagDefinition &tag, WireReader &stream) {
  return make_item_list(tag, stream, tag.mask_word, 2);
}

using TypeReader = bool (*)(TagDefinition &, WireReader &);

// By type; types 17 and 18 and those outside 1 to 18 have no type part.
TypeReader type_reader(uint8_t type) {
  // Must pair with type_writer. A type part read in another form than it was written would shift
  // the position of every definition after it.
  switch (type) {
    case INFORMATION_TYPE:
      return make_tag_info_type;
    case INFORMATION_PARAM_TYPE:
      return make_tag_info_param_type;
    case STRING_TYPE:
      return make_tag_string_type;
    case BYTE_TYPE:
    case ENUM_BYTE_TYPE:
      return make_tag_enum_byte_type;
    case INTEGER_TYPE:
      return make_tag_integer_type;
    case P_INTEGER_TYPE:
      return make_tag_p_integer_type;
    case LONG_TYPE:
      return make_tag_long_type;
    case P_LONG_TYPE:
      return make_tag_p_long_type;
    case IP_ADDRESS_TYPE:
      return make_tag_ip_address_type;
    case FLOAT_TYPE:
      return make_tag_float_type;
    case ENUM_LONG_TYPE:
      return make_tag_enum_long_type;
    case ENUM_WORD_TYPE:
      return make_tag_enum_word_type;
    case MASK_BYTE_TYPE:
      return make_tag_mask_byte_type;
    case MASK_LONG_TYPE:
      return make_tag_mask_long_type;
    case MASK_WORD_TYPE:
      return make_tag_mask_word_type;
    default:
      return nullptr;
  }
}

bool translate_common_ds_fields(TagDefinition &tag, WireReader &stream) {
  // The chain stops at the first field that fails and the later ones keep their zeros. A name
  // already copied belongs to tag by then and is released when the caller clears it.
  const bool ok = stream.get_word(tag.command) && stream.get_word(tag.sub_command) &&
                  stream.get_word(tag.tag_index) && stream.get_dup_string(tag.name) &&
                  stream.get_dup_string(tag.description) && stream.get_byte(tag.type) &&
                  stream.get_byte(tag.access);
  if (!ok && stream.out_of_memory()) fputs("Out of memory\n", stderr);
  return ok;
}

bool translate_ds_to_tag(TagDefinition &tag, WireReader &stream) {
  if (!translate_common_ds_fields(tag, stream)) return false;
  const char *line = tag_stream_type_line(tag.type);
  if (line && qn_tracing(QN_TRACE_TAGS)) fputs(line, debug_file);
  const TypeReader reader = type_reader(tag.type);
  // A type without a reader is accepted, and the next definition is expected right after its
  // access byte.
  return reader == nullptr || reader(tag, stream);
}

}  // namespace

// The next pointer is saved before the item that holds it is freed. A null text is fine for free.
void free_tag_items(TagItem *&list) {
  while (list) {
    TagItem *next = list->next;
    free(list->text);
    free(list);
    list = next;
  }
}

void free_tag_lists(TagDefinition &tag) {
  // All six heads are visited whatever the type, because the unused ones are null and cost
  // nothing.
  for (TagItem **list : {&tag.enum_byte, &tag.enum_long, &tag.enum_word, &tag.mask_byte,
                         &tag.mask_long, &tag.mask_word}) {
    free_tag_items(*list);
  }
}

void clear_tag_definition(TagDefinition &tag) {
  free(tag.name);
  free(tag.description);
  free_tag_lists(tag);
  // Leaves no stale pointers behind, so clearing the same entry again frees nothing.
  tag = TagDefinition{};
}

int convert_ds_to_tag_table_array(const unsigned char *stream, size_t length) {
  // Clears all entries, not just the first no_of_tags, before the new stream is looked at. The old
  // table is therefore gone even if the new stream is then refused.
  for (TagDefinition &tag : tags_table_array) clear_tag_definition(tag);
  no_of_tags = 0;

  WireReader reader(stream, length);
  uint16_t count = 0;
  // The count bounds the index into the table, so it is checked before any definition is read: 250
  // is accepted and 251 refused.
  if (!reader.get_word(count) || count > QN_MAX_TAGS) return -1;
  for (unsigned i = 0; i < count; ++i) {
    if (!translate_ds_to_tag(tags_table_array[i], reader)) {
      // Runs up to and including i, because the definition that failed may already own strings and
      // items. Those after i are still clear from the start.
      for (unsigned j = 0; j <= i; ++j) clear_tag_definition(tags_table_array[j]);
      return -1;
    }
  }
  // Publishes the table. Bytes left after the last definition are not looked at.
  no_of_tags = count;
  return 0;
}
