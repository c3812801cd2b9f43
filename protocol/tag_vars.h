// Tag variables: (tag index, value) pairs whose value form is given by the
// tag's type in the loaded tag table, their wire codec, and the utilities
// around the table (look-up by name, range checks, checked construction, the
// check of a value typed as text, the dump).
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/tag_table.h"

// The value of one tag variable, in the form of its tag's type: a string
// (owned by the variable) for STRING_TYPE, the 4 address bytes in network
// order for IP_ADDRESS_TYPE, otherwise the number in number (8, 16 or 32
// bits, signed types sign-extended).
union TagValue {
  uint32_t number;
  char *string;
};

struct TagEntryType {
  uint16_t tag;  // index into the tag table; 0 in an error entry
  TagValue value;
  TagEntryType *next;
};

// Codec. put_tag_vars writes the list's wire form into buffer (capacity
// bytes) and its length into *length: 0, or -1 when it does not fit, a string
// value has 256 characters or more, or the list holds more than 65,535
// entries (nothing useful is left in buffer then).
int put_tag_vars(const TagEntryType *list, unsigned char *buffer, size_t capacity, int *length);
// Decodes the length bytes at data into a new list (null for a count of 0):
// 0, or -1 when the data ends early or a string lacks its NUL, or an entry
// cannot be allocated ("Out of memory\n" on standard error). On failure the
// entries decoded before it stay in *list, which the caller frees.
int get_tag_vars(TagEntryType **list, const unsigned char *data, size_t length);
// Frees every entry, and the string of every entry whose tag has STRING_TYPE.
void free_tag_entries(TagEntryType *list);

// Writers of one tag variable: the tag index, then the value; each returns
// the bytes written. add_string_tag gives -1 for a string of 256 characters
// or more (nothing written); a null string is written as the empty one.
int add_string_tag(unsigned char *out, uint16_t tag, const char *value);
int add_enum_byte_tag(unsigned char *out, uint16_t tag, uint8_t value);
int add_mask_byte_tag(unsigned char *out, uint16_t tag, uint8_t value);
int add_index_of_array_tag(unsigned char *out, uint16_t tag, uint8_t value);
int add_integer_tag(unsigned char *out, uint16_t tag, int16_t value);
int add_p_integer_tag(unsigned char *out, uint16_t tag, uint16_t value);
int add_enum_word_tag(unsigned char *out, uint16_t tag, uint16_t value);
int add_mask_word_tag(unsigned char *out, uint16_t tag, uint16_t value);
int add_long_tag(unsigned char *out, uint16_t tag, int32_t value);
int add_p_long_tag(unsigned char *out, uint16_t tag, uint32_t value);
int add_enum_long_tag(unsigned char *out, uint16_t tag, uint32_t value);
int add_mask_long_tag(unsigned char *out, uint16_t tag, uint32_t value);
int add_ip_address_tag(unsigned char *out, uint16_t tag, uint32_t address);

// Look-ups.
// The tag index of the first loaded definition called name, or -1.
int get_tag_byname(const char *name);
// -1 when one of names (ended by null) equals name, 0 otherwise.
int search_tag(const char *name, const char *const *names);
// The position of the first of names equal to name, or -1.
int get_tag_index(const char *name, const char *const *names);

// Checks and construction.
// 0 when minimum <= value <= maximum, -1 otherwise (unsigned; the signed form
// serves the limits of INTEGER_TYPE and LONG_TYPE).
int verify_range(uint32_t value, uint32_t minimum, uint32_t maximum);
int verify_range(int32_t value, int32_t minimum, int32_t maximum);
// A new entry for tag with the value at value (in the form of the tag's type;
// for a string tag the string): the checked value, or an error entry (tag 0,
// the message as its owned string). Null only when no entry can be allocated.
TagEntryType *make_tag_entry(uint16_t tag, const void *value);
// 0 when text is an acceptable value for the tag called name, else -1 with
// the reason on standard error for most failures.
int verify_tag_value(const TagDefinition *table, const char *name, const char *text);

// Prints every tag variable of list on standard output with its tag's name
// and description.
void print_tag_entries(const TagEntryType *list);
