// Adapter variables: a fixed table of print-server settings, read and set
// in one 5/2 request through lists of wanted variables. No program of the
// system uses it; the client goes through tag variables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/qn_codec.h"

struct ActiveEntry;

// Types of an adapter variable.
enum VarType : uint8_t {
  VAR_BYTES = 1,    // length raw bytes; hex or dotted decimal text
  VAR_NUMBER = 2,   // one byte; decimal text
  VAR_STRING = 3,   // a string in a field of length bytes (its NUL included)
  VAR_ENABLE = 4,   // one byte, 0 off; "disable" or "enable"
  VAR_ADDRESS = 5,  // an IPv4 address; dotted decimal
  VAR_ENUM = 6,     // one byte among the definition's values; their text
  VAR_WORD = 7,     // a 16-bit number, big-endian; decimal text
};

struct VarValue {
  uint8_t value;
  const char *text;  // null ends a list
};

struct VarDefinition {
  uint8_t group;
  uint8_t id;
  const char *description;
  uint8_t access;  // 1 read-only, 2 read-write
  uint8_t type;    // VarType
  uint8_t length;  // on the wire, in bytes
  const char *name;
  const VarValue *values;  // VAR_ENUM: the named values; else null
};

// 52 definitions and a row whose name is null.
extern const VarDefinition var_table[];

// Forms of a value: what the caller of add_get_var wants, and what the value
// area holds after the reply.
constexpr uint8_t VAR_FORM_RAW = 1;       // raw bytes
constexpr uint8_t VAR_FORM_TEXT = 2;      // a NUL-ended text
constexpr uint8_t VAR_FORM_RAW_BYTE = 3;  // VAR_NUMBER kept raw (or 4)
constexpr uint8_t VAR_FORM_RAW_WORD = 5;  // VAR_WORD kept as a 16-bit number (or 6)
constexpr uint8_t VAR_FORM_DOTTED = 7;    // VAR_BYTES as dotted decimal text

constexpr size_t VAR_VALUE_SIZE = 258;
// The largest request the list functions build.
constexpr size_t VAR_REQUEST_SIZE = 512;

struct VarEntry {
  int position;             // in var_table
  const char *description;  // from var_table, set by the reply
  uint8_t form;
  unsigned char value[VAR_VALUE_SIZE];
  VarEntry *next;
};

struct VarList {
  uint8_t byte;  // given when the list is made
  VarEntry *first;
  VarEntry *last;
};

VarList *new_var_list(uint8_t byte);
void free_var_list(VarList **list);

int find_var_tag(const char *name);
int find_var(uint8_t group, uint8_t id);
VarEntry *find_var_entry(const VarList *list, uint8_t group, uint8_t id);

// 1 when an entry was appended; -1 when var_table has no such variable, an
// entry cannot be allocated, or (add_set_var) the text is not a value of the
// variable's type, which is reported on standard output.
int add_get_var(VarList *list, const char *name, uint8_t form);
int add_get_var_comp_vid(VarList *list, uint8_t group, uint8_t id, uint8_t form);
int add_set_var(VarList *list, const char *name, const char *text);

// The request data behind the print server's address: the length written
// into buffer (capacity bytes), or -1 when it does not fit.
int build_get_vars_request(const VarList *list, unsigned char *buffer, size_t capacity);
int build_set_vars_request(const VarList *list, unsigned char *buffer, size_t capacity);
// Reads a reply into the entries of list: 0, or -1 when an entry of the reply
// runs past its data. A variable the list does not hold is reported with
// "Unknown var (%d,%d)\n" and passed over.
int read_vars_reply(VarList *list, const unsigned char *data, size_t length);

// Blocking requests over 5/2: 1 when the reply came (and, for a get, was
// read into the list), 0 when the request could not be built or sent, the
// server answered with an error, or it timed out.
int qn_get_vars(const NetAddress *address, VarList *list);
int qn_set_vars(const NetAddress *address, VarList *list);
// Their callbacks, which receive the 5/2 reply raw (null on a time-out).
void got_data(ActiveEntry *reply);
void got_set_data(ActiveEntry *reply);

// The text of the first value equal to value, or "UNKNOWN enum %02X" in a
// static buffer that the next call overwrites.
const char *get_enum(uint8_t value, const VarValue *values);
// Exactly 2n hex digits into n bytes: 0, or -1 after "Invalid hex number.\n"
// or "Invalid hex digit %c in %s\n" on standard output.
int get_hex(unsigned char *destination, const char *text, int n);
// A dotted IPv4 address into 4 bytes: 0, or -1 after "Invalid IP address.\n".
int get_ip(unsigned char *destination, const char *text);
// A hex dump on standard output.
void print_data(const unsigned char *data, int length, int withText);
