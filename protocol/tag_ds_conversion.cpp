// The writer of the tag definition stream (the compiled form of a tag table)
// and the helpers on arrays of definitions.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

#include "protocol/qn_codec.h"
#include "protocol/qn_debug.h"
#include "protocol/tag_table.h"
#include "protocol/tag_table_internal.h"
#include "protocol/tag_type_names.h"

namespace {

// The writer's own buffer: the received stream the reader works on is the
// server's and lives only while its reply is handled.
unsigned char *data_buff = nullptr;
// translate_tags_to_ds refuses to run while the pointer is null. The memory stays the property of
// whoever passed it to init_tdd_data_buff.
size_t data_buff_capacity = 0;

// The type part's data string: its bytes are built first, then written with
// their length byte and terminating 0, and traced.
class TypePart {
 public:
  explicit TypePart(WireWriter &stream) : stream_(stream) {}
  WireWriter &fields() { return fields_; }
  // Appends the collected fields to the stream as one data string. For two word limits
  // fields_.length() is 4, so length byte 4 is followed by those four bytes and the 0. Returns
  // false when the fields overran bytes_ or the stream refused the string.
  bool write() {
    if (fields_.failed()) return false;
    // Noted before the append, so that the first dump shows this part alone; the second shows the
    // stream built so far.
    const size_t start = stream_.length();
    if (stream_.put_data_string(bytes_, static_cast<uint8_t>(fields_.length())) < 0) return false;
    if (qn_tracing(QN_TRACE_TAGS)) {
      print_hex(stream_.data() + start, static_cast<int>(stream_.length() - start), 1);
      print_hex(stream_.data(), static_cast<int>(stream_.length()), 1);
    }
    return true;
  }

 private:
  WireWriter &stream_;
  // Eight bytes hold the widest part built here, two 4-byte limits.
  unsigned char bytes_[8] = {};
  WireWriter fields_{bytes_, sizeof bytes_};
};

void trace_limits(const char *kind, const TagDefinition &tag, int minimum, int maximum) {
  if (qn_tracing(QN_TRACE_TAGS)) {
    fprintf(debug_file, "Printing type_string for %s (%s) : (%d,%d)\n", tag.name, kind, minimum,
            maximum);
  }
}

bool translate_info_type(const TagDefinition &tag, WireWriter &stream) {
  TypePart part(stream);
  part.fields().put_byte(tag.limits.info.info_area);
  return part.write();
}

// Three bytes of fields, the area and then the index word, in the order make_tag_info_param_type
// takes them.
bool translate_info_param_type(const TagDefinition &tag, WireWriter &stream) {
  TypePart part(stream);
  part.fields().put_byte(tag.limits.info.info_area);
  part.fields().put_word(tag.limits.info.tag_index);
  return part.write();
}

// A type part of two limits of the same width (1, 2 or 4 bytes).
template <typename T>
bool write_limits(WireWriter &stream, T minimum, T maximum) {
  TypePart part(stream);
  for (const T limit : {minimum, maximum}) {
    // The width of T picks the call at compile time, so the type of the caller's arguments decides
    // the format: uint8_t limits take 2 bytes, uint16_t limits 4 and uint32_t limits 8.
    if constexpr (sizeof(T) == 1)
      part.fields().put_byte(limit);
    else if constexpr (sizeof(T) == 2)
      part.fields().put_word(limit);
    else
      part.fields().put_ulong(limit);
  }
  return part.write();
}

bool translate_string_type(const TagDefinition &tag, WireWriter &stream) {
  const auto &limits = tag.limits.string;
  trace_limits("string type", tag, limits.min_size, limits.max_size);
  return write_limits(stream, limits.min_size, limits.max_size);
}

bool translate_integer_type(const TagDefinition &tag, WireWriter &stream) {
  const auto &limits = tag.limits.integer;
  trace_limits("integer type", tag, limits.min_size, limits.max_size);
  // The casts keep the bit pattern: a limit of -1 goes out as 0xFFFF, and read_signed_limits turns
  // it back into -1.
  return write_limits(stream, static_cast<uint16_t>(limits.min_size),
                      static_cast<uint16_t>(limits.max_size));
}

bool translate_p_integer_type(const TagDefinition &tag, WireWriter &stream) {
  const auto &limits = tag.limits.p_integer;
  trace_limits("Positive integer type", tag, limits.min_size, limits.max_size);
  return write_limits(stream, limits.min_size, limits.max_size);
}

bool translate_p_long_type(const TagDefinition &tag, WireWriter &stream) {
  return write_limits(stream, tag.limits.p_long.min_size, tag.limits.p_long.max_size);
}

// The signed limits travel as their two's-complement bits.
bool translate_long_type(const TagDefinition &tag, WireWriter &stream) {
  // Works because p_long and long_ overlay each other in the TagLimits union with two 32-bit
  // fields each.
  return translate_p_long_type(tag, stream);
}

// An address has no limits. Its type part is one bare zero byte, not a data string, and
// make_tag_ip_address_type skips exactly that byte.
bool translate_ip_address_type(const TagDefinition &, WireWriter &stream) {
  return stream.put_byte(0) == 1;
}

// A float has no type part, so nothing is written and the reader consumes nothing.
bool translate_float_type(const TagDefinition &, WireWriter &) { return true; }

// Success is a return value equal to the width. The casts keep only the low bits, so with width 1
// an item value of 300 would go out as 44. A width other than 1 or 2 is written as 4 bytes.
bool put_item_value(WireWriter &stream, int width, uint32_t value) {
  switch (width) {
    case 1:
      return stream.put_byte(static_cast<uint8_t>(value)) == 1;
    case 2:
      return stream.put_word(static_cast<uint16_t>(value)) == 2;
    default:
      return stream.put_ulong(value) == 4;
  }
}

// The item count, then as many items of the list; a list shorter than its
// count cannot be written.
bool translate_item_list(const TagDefinition &tag, WireWriter &stream, const TagItem *list,
                         int width) {
  // Only the count travels in the data string; the items follow it directly in the stream, each as
  // its value and then its text.
  TypePart part(stream);
  part.fields().put_word(tag.limits.item_count);
  if (!part.write()) return false;
  for (unsigned i = 0; i < tag.limits.item_count; ++i, list = list->next) {
    // The null test must come first, as both the value and the step to list->next read through the
    // pointer. Items beyond item_count are not written.
    if (list == nullptr || !put_item_value(stream, width, list->value) ||
        stream.put_string(list->text) < 0) {
      return false;
    }
  }
  return true;
}

bool translate_enum_byte_type(const TagDefinition &tag, WireWriter &stream) {
  return translate_item_list(tag, stream, tag.enum_byte, 1);
}
bool translate_enum_long_type(const TagDefinition &tag, WireWriter &stream) {
  return translate_item_list(tag, stream, tag.enum_long, 4);
}
bool translate_enum_word_type(const TagDefinition &tag, WireWriter &stream) {
  return translate_item_list(tag, stream, tag.enum_word, 2);
}
bool translate_mask_byte_type(const TagDefinition &tag, WireWriter &stream) {
  return translate_item_list(tag, stream, tag.mask_byte, 1);
}
bool translate_mask_long_type(const TagDefinition &tag, WireWriter &stream) {
  return translate_item_list(tag, stream, tag.mask_long, 4);
}
bool translate_mask_word_type(const TagDefinition &tag, WireWriter &stream) {
  return translate_item_list(tag, stream, tag.mask_word, 2);
}

using TypeWriter = bool (*)(const TagDefinition &, WireWriter &);

// Null means that nothing follows the common fields. The cases must stay in step with type_reader,
// which picks the reading function for the same type byte.
TypeWriter type_writer(uint8_t type) {
  switch (type) {
    case INFORMATION_TYPE:
      return translate_info_type;
    case INFORMATION_PARAM_TYPE:
      return translate_info_param_type;
    case STRING_TYPE:
      return translate_string_type;
    // BYTE_TYPE travels as an enum_byte list. With an item count of 0 it needs no list at all,
    // since the loop in translate_item_list is then never entered.
    case BYTE_TYPE:
    case ENUM_BYTE_TYPE:
      return translate_enum_byte_type;
    case INTEGER_TYPE:
      return translate_integer_type;
    case P_INTEGER_TYPE:
      return translate_p_integer_type;
    case LONG_TYPE:
      return translate_long_type;
    case P_LONG_TYPE:
      return translate_p_long_type;
    case IP_ADDRESS_TYPE:
      return translate_ip_address_type;
    case FLOAT_TYPE:
      return translate_float_type;
    case ENUM_LONG_TYPE:
      return translate_enum_long_type;
    case ENUM_WORD_TYPE:
      return translate_enum_word_type;
    case MASK_BYTE_TYPE:
      return translate_mask_byte_type;
    case MASK_LONG_TYPE:
      return translate_mask_long_type;
    case MASK_WORD_TYPE:
      return translate_mask_word_type;
    default:
      return nullptr;
  }
}

// The order and widths are the format itself: translate_common_ds_fields reads the same seven
// fields in the same order. The calls are not tested one by one; failed() answers for them
// together at the end.
bool translate_common_tag_fields(const TagDefinition &tag, WireWriter &stream) {
  stream.put_word(tag.command);
  stream.put_word(tag.sub_command);
  stream.put_word(tag.tag_index);
  stream.put_string(tag.name);
  stream.put_string(tag.description);
  stream.put_byte(tag.type);
  stream.put_byte(tag.access);
  return !stream.failed();
}

bool translate_tag_to_ds(const TagDefinition &tag, WireWriter &stream) {
  if (!translate_common_tag_fields(tag, stream)) return false;
  const char *line = tag.type == END_ARRAY_TYPE ? nullptr : tag_stream_type_line(tag.type);
  if (line && qn_tracing(QN_TRACE_TAGS)) fputs(line, debug_file);
  const TypeWriter writer = type_writer(tag.type);
  // A type without a writer is no error, since its common fields are already the whole definition.
  return writer == nullptr || writer(tag, stream);
}

// Writes the whole stream; a longer file left from before is cut to it.
int write_stream(const unsigned char *stream, size_t length, const char *path) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    fprintf(stderr, "Failed.\nopen failed: can't open %s for writing.\n", path);
    return -1;
  }
  fputs("Writing compiled tags to output file ....", stderr);
  size_t written = 0;
  while (written < length) {
    // write may take fewer bytes than asked, so the next pass goes on from written. A result of 0
    // or below ends the loop and shows up afterwards as a short count.
    const ssize_t n = write(fd, stream + written, length - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  // Covers every way the loop can stop early. The partly written file stays on disk.
  if (written < length) {
    fprintf(stderr, "Failed.\nwrite failed: can't write to %s\n", path);
    return -1;
  }
  fprintf(stderr, "Passed.\nWrote '%zu' bytes to '%s'.\n", length, path);
  return 0;
}

}  // namespace

// Must be called before translate_tags_to_ds. Only the pointer is stored, so the buffer has to
// stay valid while streams are built, and each build starts again at its first byte.
void init_tdd_data_buff(unsigned char *buffer, size_t capacity) {
  data_buff = buffer;
  data_buff_capacity = capacity;
}

int translate_tags_to_ds(const TagDefinition *definitions, int count, const char *path) {
  // A count word is written for an empty table too, so that its file loads.
  if (data_buff == nullptr || count < 0 || count > 0xFFFF) return -1;
  WireWriter stream(data_buff, data_buff_capacity);
  // The reader uses this word to know how many definitions follow, while the loop below stops at
  // the null name without looking at count, so the two must agree.
  stream.put_word(static_cast<uint16_t>(count));
  for (const TagDefinition *tag = definitions; tag->name != nullptr; ++tag) {
    if (!translate_tag_to_ds(*tag, stream)) return -1;
  }
  // Needed for an empty table, where no pass of the loop has checked whether the count word
  // fitted.
  if (stream.failed()) return -1;
  // The file is opened only after the whole stream is built, so a failed build leaves an earlier
  // file as it was.
  return write_stream(data_buff, stream.length(), path);
}

// The range is half open: first 2 and last 5 change entries 2, 3 and 4, and first equal to last
// changes nothing. The caller keeps the range within the array.
void update_tag_command_field(TagDefinition *definitions, int first, int last, uint16_t command) {
  for (int i = first; i < last; ++i) definitions[i].command = command;
}

void update_tag_sub_command_field(TagDefinition *definitions, int first, int last,
                                  uint16_t sub_command) {
  for (int i = first; i < last; ++i) definitions[i].sub_command = sub_command;
}

// free_tag_lists leaves the heads null, so a second call or a later load does not free the items
// again. The item counts in the limits keep their values although the lists are gone.
void free_tags_db() {
  for (unsigned i = 0; i < no_of_tags; ++i) free_tag_lists(tags_table_array[i]);
}
