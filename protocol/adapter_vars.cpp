// Adapter variable lists: look-ups in var_table, the conversion of values
// between their wire and text forms, and the request and reply data.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "protocol/adapter_vars.h"

namespace {

// Keeps linked lists of adapter variables, encodes them as get or set requests and fills them from
// the reply. A caller makes a list, adds variables by tag or by group and id, has the request
// built, hands the reply to read_vars_reply and frees the list at the end. An entry stores only
// the index of its var_table row, and that row's type steers every conversion. Set texts are
// converted when they are added, so a bad one is refused before a request is built; reply values
// are converted according to the form asked for.
const VarDefinition *definition_at(int position) {
  return position >= 0 ? &var_table[position] : nullptr;
}

// Appends at the tail, so requests name the variables in the order they were added. calloc leaves
// next null, which ends the list, and the list owns the entry until free_var_list.
VarEntry *append_entry(VarList *list, int position) {
  auto *entry = static_cast<VarEntry *>(calloc(1, sizeof(VarEntry)));
  if (entry == nullptr) {
    fputs("Out of memory\n", stderr);
    return nullptr;
  }
  entry->position = position;
  (list->last ? list->last->next : list->first) = entry;
  list->last = entry;
  return entry;
}

// A failed look-up arrives here as a negative position and is refused before anything is
// allocated.
int add_get_entry(VarList *list, int position, uint8_t form) {
  if (position < 0) return -1;
  VarEntry *entry = append_entry(list, position);
  if (entry == nullptr) return -1;
  entry->form = form;
  return 1;
}

// A decimal number from 0 to maximum, the whole text.
bool parse_number(const char *text, unsigned long maximum, unsigned long &value) {
  // strtoul would accept "-1" and wrap it round to a huge number, so a minus sign is refused
  // first.
  if (text == nullptr || *text == 0 || strchr(text, '-')) return false;
  char *end = nullptr;
  // strtoul sets errno on overflow but does not clear it on success; an old value would make a
  // good number look bad.
  errno = 0;
  value = strtoul(text, &end, 10);
  return errno == 0 && *end == 0 && value <= maximum;
}

// Gives -1 for a character that is no hex digit; get_hex relies on this to check its text.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A null list holds no value, so the answer is then false.
bool is_value(uint8_t value, const VarValue *values) {
  for (; values && values->text; ++values) {
    if (values->value == value) return true;
  }
  return false;
}

// The value area from a set text, by the definition's type.
bool convert_set_value(const VarDefinition &definition, const char *text, unsigned char *value) {
  unsigned long number = 0;
  switch (definition.type) {
    case VAR_BYTES:
      // The text needs exactly two hex digits per byte, 12 for a length of 6.
      return get_hex(value, text, definition.length) == 0;
    case VAR_NUMBER:
    case VAR_WORD: {
      const unsigned long maximum = definition.type == VAR_NUMBER ? 0xFF : 0xFFFF;
      if (!parse_number(text, maximum, number)) {
        printf("Invalid number %s for tag %s\n", text ? text : "", definition.name);
        return false;
      }
      if (definition.type == VAR_NUMBER) {
        value[0] = static_cast<unsigned char>(number);
      } else {
        // The word stays in the machine's own byte order in the value area; put_set_value copies
        // it out the same way before it goes to the wire.
        const uint16_t word = static_cast<uint16_t>(number);
        memcpy(value, &word, sizeof word);
      }
      return true;
    }
    case VAR_STRING:
      // This cuts only at the size of the value area; the tighter limit of the variable's own
      // length is applied in put_set_value.
      snprintf(reinterpret_cast<char *>(value), VAR_VALUE_SIZE, "%s", text ? text : "");
      return true;
    case VAR_ENABLE:
      if (text && strcmp(text, "enable") == 0)
        value[0] = 1;
      else if (text && strcmp(text, "disable") == 0)
        value[0] = 0;
      else {
        printf(
            "Tag %s is of type ENABLE.\nUse enable or disable, to enable or disable the "
            "variable.\n",
            definition.name);
        return false;
      }
      return true;
    case VAR_ADDRESS:
      return get_ip(value, text) == 0;
    case VAR_ENUM:
      // An enum is set by its code in two hex digits, and the code must also be in the variable's
      // list.
      if (get_hex(value, text, 1) != 0) return false;
      if (!is_value(value[0], definition.values)) {
        printf("Unknown enum value %02X for tag %s\n", value[0], definition.name);
        return false;
      }
      return true;
    default:
      return false;
  }
}

// Writes the text of a value; false when it does not fit the value area.
template <typename... Args>
bool put_text(VarEntry &entry, const char *format, Args... args) {
  // snprintf returns the length the whole text would have, without the NUL. A result equal to the
  // size therefore already means a lost character.
  const int n = snprintf(reinterpret_cast<char *>(entry.value), VAR_VALUE_SIZE, format, args...);
  return n >= 0 && static_cast<size_t>(n) < VAR_VALUE_SIZE;
}

// Hex or dotted text of raw bytes; the raw bytes when the text would not fit.
void convert_bytes(VarEntry &entry, const unsigned char *bytes, size_t n) {
  std::string text;
  char part[8];
  // For the bytes 0A 01 the text form gives "0A01" and the dotted form "10.1". Any other form
  // skips the loop and ends in the raw copy below.
  for (size_t i = 0; i < n && (entry.form == VAR_FORM_TEXT || entry.form == VAR_FORM_DOTTED); ++i) {
    if (entry.form == VAR_FORM_TEXT)
      snprintf(part, sizeof part, "%02X", bytes[i]);
    else
      snprintf(part, sizeof part, i == 0 ? "%d" : ".%d", bytes[i]);
    text += part;
  }
  if ((entry.form == VAR_FORM_TEXT || entry.form == VAR_FORM_DOTTED) &&
      text.size() < VAR_VALUE_SIZE) {
    memcpy(entry.value, text.c_str(), text.size() + 1);
    // The dotted form becomes the text form too: from here on it only says that the value area
    // holds a string.
    entry.form = VAR_FORM_TEXT;
    return;
  }
  memcpy(entry.value, bytes, n);
  // Also reached by a text that was too long, so the form has to change to tell the reader that
  // these are bytes.
  entry.form = VAR_FORM_RAW;
}

// The n bytes of a reply entry into the value area; false when n is too short
// for the definition's type.
bool convert_reply_value(VarEntry &entry, const VarDefinition &definition,
                         const unsigned char *bytes, size_t n) {
  // Makes sure that the bytes read below exist. Strings and byte fields may have any length, even
  // 0.
  const size_t needed = definition.type == VAR_ADDRESS ? 4 : definition.type == VAR_WORD ? 2 : 1;
  if (definition.type != VAR_STRING && definition.type != VAR_BYTES && n < needed) return false;
  // Clears what an earlier reply left, so a shorter value is not followed by old bytes.
  memset(entry.value, 0, sizeof entry.value);
  switch (definition.type) {
    case VAR_BYTES:
      // A reply longer than the definition is cut to its length, a shorter one is taken as it is.
      convert_bytes(entry, bytes, n < definition.length ? n : definition.length);
      return true;
    case VAR_NUMBER:
      // Two neighbouring form values ask for the bare byte; any other form gets decimal text.
      if (entry.form == VAR_FORM_RAW_BYTE || entry.form == VAR_FORM_RAW_BYTE + 1) {
        entry.value[0] = bytes[0];
        return true;
      }
      entry.form = VAR_FORM_TEXT;
      return put_text(entry, "%d", bytes[0]);
    case VAR_STRING:
      entry.form = VAR_FORM_TEXT;
      // The string on the wire need not end in a NUL, so the precision keeps the read within its n
      // bytes.
      return put_text(entry, "%.*s", static_cast<int>(n), reinterpret_cast<const char *>(bytes));
    case VAR_ENABLE:
      entry.form = VAR_FORM_TEXT;
      return put_text(entry, "%s", bytes[0] ? "enable" : "disable");
    case VAR_ADDRESS:
      entry.form = VAR_FORM_TEXT;
      return put_text(entry, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    case VAR_ENUM:
      entry.form = VAR_FORM_TEXT;
      return put_text(entry, "%s", get_enum(bytes[0], definition.values));
    case VAR_WORD: {
      // The high byte comes first on the wire: 01 2C gives 300.
      const uint16_t word = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
      if (entry.form == VAR_FORM_RAW_WORD || entry.form == VAR_FORM_RAW_WORD + 1) {
        memcpy(entry.value, &word, sizeof word);
        return true;
      }
      entry.form = VAR_FORM_TEXT;
      return put_text(entry, "%d", word);
    }
    default:
      return true;
  }
}

// Must write exactly definition.length bytes, because build_set_vars_request has already put that
// length in front. Otherwise the receiver would take the rest of the request at the wrong offsets.
void put_set_value(WireWriter &out, const VarEntry &entry, const VarDefinition &definition) {
  switch (definition.type) {
    case VAR_BYTES:
    case VAR_ADDRESS:
      out.put_bytes(entry.value, definition.length);
      break;
    case VAR_NUMBER:
    case VAR_ENABLE:
    case VAR_ENUM:
      out.put_byte(entry.value[0]);
      break;
    case VAR_STRING: {
      // At most length-1 characters, their NUL, zeros up to length bytes.
      unsigned char field[256] = {};
      // With a length of 25, "abc" goes out as three characters and 22 zeros, and a longer text is
      // cut to 24 characters.
      const size_t text =
          strnlen(reinterpret_cast<const char *>(entry.value), definition.length - 1);
      memcpy(field, entry.value, text);
      out.put_bytes(field, definition.length);
      break;
    }
    case VAR_WORD: {
      uint16_t word = 0;
      memcpy(&word, entry.value, sizeof word);
      out.put_word(word);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// The caller owns the list and gives it back with free_var_list. When memory runs out the result
// is null.
VarList *new_var_list(uint8_t byte) {
  auto *list = static_cast<VarList *>(calloc(1, sizeof(VarList)));
  if (list == nullptr)
    fputs("Out of memory\n", stderr);
  else
    list->byte = byte;
  return list;
}

// Takes the address of the caller's pointer and sets it to null, so a second call does nothing.
// The next pointer is read before its entry is freed.
void free_var_list(VarList **list) {
  if (list == nullptr || *list == nullptr) return;
  for (VarEntry *entry = (*list)->first; entry;) {
    VarEntry *next = entry->next;
    free(entry);
    entry = next;
  }
  free(*list);
  *list = nullptr;
}

// Compares with upper and lower case distinct; a null or unknown name gives -1, which the add
// functions pass on as failure.
int find_var_tag(const char *name) {
  for (int i = 0; name && var_table[i].name; ++i) {
    if (strcmp(var_table[i].name, name) == 0) return i;
  }
  return -1;
}

int find_var(uint8_t group, uint8_t id) {
  for (int i = 0; var_table[i].name; ++i) {
    if (var_table[i].group == group && var_table[i].id == id) return i;
  }
  return -1;
}

// Compares row indexes, as entries do not store group and id. For a variable added twice the first
// entry is returned.
VarEntry *find_var_entry(const VarList *list, uint8_t group, uint8_t id) {
  const int position = find_var(group, id);
  if (position < 0 || list == nullptr) return nullptr;
  for (VarEntry *entry = list->first; entry; entry = entry->next) {
    if (entry->position == position) return entry;
  }
  return nullptr;
}

int add_get_var(VarList *list, const char *name, uint8_t form) {
  return add_get_entry(list, find_var_tag(name), form);
}

int add_get_var_comp_vid(VarList *list, uint8_t group, uint8_t id, uint8_t form) {
  return add_get_entry(list, find_var(group, id), form);
}

int add_set_var(VarList *list, const char *name, const char *text) {
  const int position = find_var_tag(name);
  if (position < 0) return -1;
  // The text is converted into a local area first, so a refused one leaves the list as it was.
  unsigned char value[VAR_VALUE_SIZE] = {};
  if (!convert_set_value(var_table[position], text, value)) return -1;
  VarEntry *entry = append_entry(list, position);
  if (entry == nullptr) return -1;
  memcpy(entry->value, value, sizeof value);
  return 1;
}

// The data is a 0 and then group and id of each entry; asking for group 0x0a, id 2 gives 00 0A 02.
// A buffer that is too small shows in failed() at the end and gives -1.
int build_get_vars_request(const VarList *list, unsigned char *buffer, size_t capacity) {
  WireWriter out(buffer, capacity);
  out.put_byte(0);
  for (const VarEntry *entry = list ? list->first : nullptr; entry; entry = entry->next) {
    const VarDefinition &definition = *definition_at(entry->position);
    out.put_byte(definition.group);
    out.put_byte(definition.id);
  }
  return out.failed() ? -1 : static_cast<int>(out.length());
}

// The data is a 1 and then group, id, length and value of each entry. An LPD timeout of 30 seconds
// gives 01 0A 08 01 1E.
int build_set_vars_request(const VarList *list, unsigned char *buffer, size_t capacity) {
  WireWriter out(buffer, capacity);
  out.put_byte(1);
  for (const VarEntry *entry = list ? list->first : nullptr; entry; entry = entry->next) {
    const VarDefinition &definition = *definition_at(entry->position);
    out.put_byte(definition.group);
    out.put_byte(definition.id);
    out.put_byte(definition.length);
    put_set_value(out, *entry, definition);
  }
  return out.failed() ? -1 : static_cast<int>(out.length());
}

// Walks over records of group, id, length and value. A record cut short gives -1, but the entries
// filled before it keep their new values.
int read_vars_reply(VarList *list, const unsigned char *data, size_t length) {
  WireReader in(data, length);
  if (!in.skip(1)) return -1;  // the first byte carries nothing for the list
  while (in.remaining() > 0) {
    uint8_t group = 0, id = 0, n = 0;
    if (!in.get_byte(group) || !in.get_byte(id) || !in.get_byte(n)) return -1;
    const unsigned char *bytes = in.position();
    // Steps over the value before the look-up, so an unknown variable can be passed by and the
    // next record is still found.
    if (!in.skip(n)) return -1;
    VarEntry *entry = find_var_entry(list, group, id);
    if (entry == nullptr) {
      printf("Unknown var (%d,%d)\n", group, id);
      continue;
    }
    const VarDefinition &definition = *definition_at(entry->position);
    entry->description = definition.description;
    convert_reply_value(*entry, definition, bytes, n);
  }
  return 0;
}

const char *get_enum(uint8_t value, const VarValue *values) {
  // Shared by all calls: the next unknown value overwrites the text, so a caller that keeps it has
  // to copy it. Known values return the list's own string.
  static char unknown[32];
  for (; values && values->text; ++values) {
    if (values->value == value) return values->text;
  }
  snprintf(unknown, sizeof unknown, "UNKNOWN enum %02X", value);
  return unknown;
}

int get_hex(unsigned char *destination, const char *text, int n) {
  if (text == nullptr || n < 0 || strlen(text) != 2 * static_cast<size_t>(n)) {
    fputs("Invalid hex number.\n", stdout);
    return -1;
  }
  // Every digit is checked before the first byte is written, so a bad text leaves the destination
  // unchanged.
  for (int i = 0; i < 2 * n; ++i) {
    if (hex_digit(text[i]) < 0) {
      printf("Invalid hex digit %c in %s\n", text[i], text);
      return -1;
    }
  }
  for (int i = 0; i < n; ++i) {
    // The first digit is the high half: "1E" gives 1 * 16 + 14 = 30.
    destination[i] =
        static_cast<unsigned char>(hex_digit(text[2 * i]) << 4 | hex_digit(text[2 * i + 1]));
  }
  return 0;
}

// Takes four decimal parts from 0 to 255 with single dots between them and nothing after the last.
// The parts are collected first, so the destination changes only when all four are good.
int get_ip(unsigned char *destination, const char *text) {
  unsigned long parts[4] = {};
  const char *at = text ? text : "";
  for (int i = 0; i < 4; ++i) {
    char *end = nullptr;
    errno = 0;
    parts[i] = strtoul(at, &end, 10);
    const char expected = i < 3 ? '.' : '\0';
    if (end == at || *end != expected || errno != 0 || parts[i] > 255 ||
        !(*at >= '0' && *at <= '9')) {
      fputs("Invalid IP address.\n", stdout);
      return -1;
    }
    // Steps over the dot. After the fourth part it points past the closing NUL, but the loop ends
    // before it is read.
    at = end + 1;
  }
  for (int i = 0; i < 4; ++i) destination[i] = static_cast<unsigned char>(parts[i]);
  return 0;
}

// Prints rows of 16 bytes in hex, on request with their characters behind them. A length of 0 or
// less gives an empty line.
void print_data(const unsigned char *data, int length, int withText) {
  if (length <= 0) {
    putchar('\n');
    return;
  }
  for (int offset = 0; offset < length; offset += 16) {
    const int count = length - offset < 16 ? length - offset : 16;
    for (int i = 0; i < count; ++i) printf("%02x ", data[offset + i]);
    if (withText) {
      // Three blanks stand for each missing byte, so the characters of a short last row line up.
      // With 18 bytes the second row has two and gets 42 blanks.
      for (int i = count; i < 16; ++i) fputs("   ", stdout);
      putchar('\t');
      for (int i = 0; i < count; ++i) {
        const unsigned char c = data[offset + i];
        putchar(c >= 32 && c <= 127 ? c : '.');
      }
    }
    putchar('\n');
  }
}
