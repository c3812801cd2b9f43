// The wire codec of tag-variable lists. The value form of each variable comes
// from its tag's type in the loaded tag table; a tag the table does not hold
// travels as its index alone.
#include <cstdio>
#include <cstdlib>

#include "protocol/qn_codec.h"
#include "protocol/qn_debug.h"
#include "protocol/tag_type_names.h"
#include "protocol/tag_vars.h"

namespace {

// The count travels as a 16-bit word, so a longer list could not be described.
constexpr uint32_t kMaxEntries = 0xFFFF;

void trace_type(const char *prefix, const char *line) {
  if (line && qn_tracing(QN_TRACE_TAGS)) fprintf(debug_file, "%s%s", prefix, line);
}

// The texts that differ between the dumps of put_tag_vars and get_tag_vars. trace_results prints
// audience and start before the hex dump, end and last after it.
struct ResultsTrace {
  const char *audience;  // " This is the response ... :\n"
  const char *start;
  const char *end;
  const char *last;
};

void trace_results(const ResultsTrace &texts, unsigned count, const unsigned char *data,
                   size_t length) {
  if (!qn_tracing(QN_TRACE_TAGS)) return;
  fputs(" -------------------- results -----------\n", debug_file);
  fprintf(debug_file, " Number of Tag entris = '%u'.\n", count);
  fprintf(debug_file, " Buffer size of DS    = '%zu'.\n", length);
  fputs(texts.audience, debug_file);
  fputs(texts.start, debug_file);
  print_hex(data, static_cast<int>(length), 1);
  fputs(texts.end, debug_file);
  fputs(texts.last, debug_file);
}

// Reports no result itself; put_tag_vars asks out.failed() before each further entry and after the
// loop. The width chosen for a type must equal the one get_value reads, or all later entries are
// misread.
void put_value(WireWriter &out, const TagEntryType &entry) {
  const uint32_t value = entry.value.number;
  switch (loaded_tag_type(entry.tag)) {
    case INFORMATION_TYPE:
    case INFORMATION_PARAM_TYPE:
    case END_ARRAY_TYPE:
      out.put_string("");
      break;
    case STRING_TYPE:
      out.put_string(entry.value.string);
      break;
    case BYTE_TYPE:
    case ENUM_BYTE_TYPE:
    case MASK_BYTE_TYPE:
    case INDEX_OF_ARRAY_TYPE:
      // Only the low 8 bits go out: a stored 0x1234 is sent as 0x34.
      out.put_byte(static_cast<uint8_t>(value));
      break;
    case INTEGER_TYPE:
    case P_INTEGER_TYPE:
    case ENUM_WORD_TYPE:
    case MASK_WORD_TYPE:
      // A negative INTEGER_TYPE value survives the cut: -2 is held as 0xFFFFFFFE, goes out as
      // 0xFFFE and is widened again by get_value.
      out.put_word(static_cast<uint16_t>(value));
      break;
    case LONG_TYPE:
    case P_LONG_TYPE:
    case ENUM_LONG_TYPE:
    case MASK_LONG_TYPE:
      out.put_ulong(value);
      break;
    case IP_ADDRESS_TYPE:
      // Addresses use the netl calls rather than the ulong ones, here as in get_value and
      // add_ip_address_tag; the three must stay alike.
      out.put_netl(value);
      break;
    default:
      break;  // FLOAT_TYPE and unknown types carry no value
  }
}

// The stream carries no type, so the loaded table alone says how many bytes to take. A tag without
// a known type consumes none, which is right only if the sender wrote none.
bool get_value(WireReader &in, TagEntryType &entry) {
  uint8_t byte = 0;
  uint16_t word = 0;
  switch (loaded_tag_type(entry.tag)) {
    case INFORMATION_TYPE:
    case INFORMATION_PARAM_TYPE:
    case END_ARRAY_TYPE:
      // Steps over the two bytes that stand in place of a value, without looking at them.
      return in.skip(2);
    case STRING_TYPE:
      // The entry owns this copy, and free_tag_entries releases it.
      return in.get_dup_string(entry.value.string);
    case BYTE_TYPE:
    case ENUM_BYTE_TYPE:
    case MASK_BYTE_TYPE:
    case INDEX_OF_ARRAY_TYPE:
      if (!in.get_byte(byte)) return false;
      entry.value.number = byte;
      return true;
    case INTEGER_TYPE:
      if (!in.get_word(word)) return false;
      // Extends the sign: 0xFFFE becomes -2 as int16_t and is stored as 0xFFFFFFFE. Without the
      // inner cast it would be stored as 65534 and a negative setting would print as a large
      // positive one.
      entry.value.number = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(word)));
      return true;
    case P_INTEGER_TYPE:
    case ENUM_WORD_TYPE:
    case MASK_WORD_TYPE:
      if (!in.get_word(word)) return false;
      entry.value.number = word;
      return true;
    case LONG_TYPE:
    case P_LONG_TYPE:
    case ENUM_LONG_TYPE:
    case MASK_LONG_TYPE:
      return in.get_ulong(entry.value.number);
    case IP_ADDRESS_TYPE:
      return in.get_netl(entry.value.number);
    default:
      return true;
  }
}

}  // namespace

int put_tag_vars(const TagEntryType *list, unsigned char *buffer, size_t capacity, int *length) {
  if (qn_tracing(QN_TRACE_TAGS))
    fputs("----------------- Start of put_tag_vars() ---------------------\n", stderr);
  WireWriter out(buffer, capacity);
  out.put_word(0);  // the count, written at the end
  uint32_t count = 0;
  // Stops at the first entry that does not fit, so a long list is not walked to its end for
  // nothing.
  for (const TagEntryType *entry = list; entry && !out.failed(); entry = entry->next) {
    // 65535 entries pass; one more makes the whole call fail, as the count word would wrap to 0.
    if (++count > kMaxEntries) return -1;
    trace_type("Adding tag type: ", tag_encoder_type_line(loaded_tag_type(entry->tag)));
    out.put_word(entry->tag);
    put_value(out, *entry);
  }
  // *length is set only past this point, so a failed call leaves it alone, though buffer may
  // already hold part of the list.
  if (out.failed()) return -1;
  out.patch_word(0, static_cast<uint16_t>(count));
  *length = static_cast<int>(out.length());
  trace_results({" This is the response back to the client :\n",
                 " -----------------  START OF PUT  --------------------\n",
                 " -----------  End of PUT    ------------------\n",
                 "----------------- End of put_tag_vars() ---------------------\n"},
                count, buffer, out.length());
  return 0;
}

// *list is null from the start, even if the stream has no count. When a later entry fails, *list
// holds the entries read before it, and they remain the caller's to release with free_tag_entries.
int get_tag_vars(TagEntryType **list, const unsigned char *data, size_t length) {
  if (qn_tracing(QN_TRACE_TAGS))
    fputs("----------------- Start of get_tag_vars() ---------------------\n", debug_file);
  *list = nullptr;
  WireReader in(data, length);
  uint16_t count = 0;
  if (!in.get_word(count)) return -1;
  TagEntryType **tail = list;
  for (unsigned i = 0; i < count; ++i) {
    auto *entry = static_cast<TagEntryType *>(calloc(1, sizeof(TagEntryType)));
    if (entry == nullptr) {
      fputs("Out of memory\n", stderr);
      return -1;
    }
    if (!in.get_word(entry->tag)) {
      // The entry is not in the list yet, so nothing else could free it.
      free(entry);
      return -1;
    }
    trace_type("Getting tag type: ", tag_decoder_type_line(loaded_tag_type(entry->tag)));
    if (!get_value(in, *entry)) {
      if (in.out_of_memory()) fputs("Out of memory\n", stderr);
      // Unlike make_item_list, linking waits until the value has been read. A failed entry is
      // therefore freed here, and the list holds complete entries only.
      free(entry);
      return -1;
    }
    *tail = entry;
    tail = &entry->next;
  }
  // The dump covers in.offset() bytes, those consumed, rather than length. Bytes after the last
  // entry are accepted and do not show.
  trace_results({" This is the response received by the client :\n",
                 " ----------------  START OF GET  ------------------\n",
                 " ----------------  End of GET    ------------------\n",
                 "--------------- End of get_tag_vars() ---------------------\n"},
                count, data, in.offset());
  return 0;
}

// The loaded table decides whether an entry holds a string to free, so a list must be released
// before the table is cleared or replaced; otherwise the type found here may not be the one it was
// read with.
void free_tag_entries(TagEntryType *list) {
  while (list) {
    TagEntryType *next = list->next;
    if (loaded_tag_type(list->tag) == STRING_TYPE) free(list->value.string);
    free(list);
    list = next;
  }
}

// ---- writers of one tag variable ----

int add_string_tag(unsigned char *out, uint16_t tag, const char *value) {
  // The string is encoded first, behind the two bytes kept for the tag, so a string that cannot be
  // encoded returns -1 with those bytes untouched. The function is given no capacity: the caller
  // must provide the room.
  unsigned char *after_tag = out + 2;
  const int n = qn_put_string(after_tag, value);
  if (n < 0) return -1;
  return qn_put_word(out, tag) + n;
}

namespace {

// The helpers return the bytes written, so that a caller can advance its position: 3 here, 4 in
// add_word and 6 in add_ulong. None of them checks for room in out.
int add_byte(unsigned char *out, uint16_t tag, uint8_t value) {
  const int n = qn_put_word(out, tag);
  out[n] = value;
  return n + 1;
}

int add_word(unsigned char *out, uint16_t tag, uint16_t value) {
  const int n = qn_put_word(out, tag);
  return n + qn_put_word(out + n, value);
}

int add_ulong(unsigned char *out, uint16_t tag, uint32_t value) {
  const int n = qn_put_word(out, tag);
  return n + qn_put_ulong(out + n, value);
}

}  // namespace

// This and the following writers fix the width by their own kind, without asking the loaded table.
// The caller must pick the one that fits the tag's type, since get_value goes by the table when it
// reads the value back.
int add_enum_byte_tag(unsigned char *out, uint16_t tag, uint8_t value) {
  return add_byte(out, tag, value);
}
int add_mask_byte_tag(unsigned char *out, uint16_t tag, uint8_t value) {
  return add_byte(out, tag, value);
}
int add_index_of_array_tag(unsigned char *out, uint16_t tag, uint8_t value) {
  return add_byte(out, tag, value);
}
int add_integer_tag(unsigned char *out, uint16_t tag, int16_t value) {
  // The cast keeps the bits, so -5 is sent as 0xFFFB.
  return add_word(out, tag, static_cast<uint16_t>(value));
}
int add_p_integer_tag(unsigned char *out, uint16_t tag, uint16_t value) {
  return add_word(out, tag, value);
}
int add_enum_word_tag(unsigned char *out, uint16_t tag, uint16_t value) {
  return add_word(out, tag, value);
}
int add_mask_word_tag(unsigned char *out, uint16_t tag, uint16_t value) {
  return add_word(out, tag, value);
}
int add_long_tag(unsigned char *out, uint16_t tag, int32_t value) {
  // As for integers, but 32 bits wide: -5 is sent as 0xFFFFFFFB.
  return add_ulong(out, tag, static_cast<uint32_t>(value));
}
int add_p_long_tag(unsigned char *out, uint16_t tag, uint32_t value) {
  return add_ulong(out, tag, value);
}
int add_enum_long_tag(unsigned char *out, uint16_t tag, uint32_t value) {
  return add_ulong(out, tag, value);
}
int add_mask_long_tag(unsigned char *out, uint16_t tag, uint32_t value) {
  return add_ulong(out, tag, value);
}
int add_ip_address_tag(unsigned char *out, uint16_t tag, uint32_t address) {
  const int n = qn_put_word(out, tag);
  return n + qn_put_netl(out + n, address);
}
