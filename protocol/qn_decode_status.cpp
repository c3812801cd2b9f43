// The printer status of a 3/4 reply: a status code, a list of NPA status
// blocks, or the rows of the printer's alert table.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "protocol/qn_debug.h"
#include "protocol/qn_decoders.h"

namespace {

// Copies length + 1 bytes, so the byte after the text, its terminating zero, must lie inside the
// reply too. A null result means the memory ran out, which both callers turn into a failed decode.
char *copy_text(const char *text, size_t length) {
  char *copy = static_cast<char *>(malloc(length + 1));
  if (copy) memcpy(copy, text, length + 1);
  return copy;
}

bool read_block(WireReader &reader, ExtStatusBlock &block) {
  if (!reader.get_byte(block.area) || !reader.get_byte(block.location) ||
      !reader.get_byte(block.id) || !reader.get_byte(block.alert_code) ||
      !reader.get_byte(block.value_type))
    return false;
  switch (block.value_type) {
    case QN_VALUE_BYTE:
      return reader.get_byte(block.value.byte);
    case QN_VALUE_WORD:
      return reader.get_word(block.value.word);
    case QN_VALUE_LONG:
      return reader.get_ulong(block.value.number);
    case QN_VALUE_TEXT: {
      const char *text;
      size_t length;
      if (!reader.get_string(text, length)) return false;
      block.value.text = copy_text(text, length);
      return block.value.text != nullptr;
    }
    // An unknown value type takes no further bytes, so the next block is read from right after
    // this type byte.
    default:
      return true;
  }
}

// The blocks are chained as they come, so the list runs from the last one.
bool read_blocks(WireReader &reader, ResponseRecord &record) {
  uint16_t count;
  if (!reader.get_word(count)) return false;
  if (count == 0) {
    if (debug && debug_file) fprintf(debug_file, "| Ooops !! block size of zero - ignoring\n");
    // A count of zero is still a whole reply: the record goes on as an error with an empty text,
    // and the result stays true.
    record.kind = QN_ERROR;
    record.text = "";
    return true;
  }
  for (unsigned i = 0; i < count; i++) {
    auto *block = static_cast<ExtStatusBlock *>(calloc(1, sizeof(ExtStatusBlock)));
    if (block == nullptr) return false;
    // The zeroed block is linked before it is read, so that a block cut short is still found and
    // freed by free_status. Its text pointer is null until copy_text has filled it, which free
    // accepts.
    block->next = record.status.blocks;
    record.status.blocks = block;
    if (!read_block(reader, *block)) return false;
  }
  return true;
}

// Columns of values for the first rows: ids 1 to 7 a 32-bit value each, id
// 8 the descriptions; other ids carry none. Values beyond the rows are read
// and left out.
bool read_alerts(WireReader &reader, StatusBody &status) {
  uint16_t columns, rows;
  if (!reader.get_word(columns) || !reader.get_word(rows)) return false;
  // All rows are made up front and indexed here, because the values come column by column. The
  // tail pointer keeps the list in row order, unlike the status blocks.
  std::vector<StatusAlertEntry *> entries(rows, nullptr);
  StatusAlertEntry **tail = &status.alerts;
  for (StatusAlertEntry *&entry : entries) {
    entry = static_cast<StatusAlertEntry *>(calloc(1, sizeof(StatusAlertEntry)));
    if (entry == nullptr) return false;
    *tail = entry;
    tail = &entry->next;
  }
  for (unsigned c = 0; c < columns; c++) {
    uint16_t id, count;
    if (!reader.get_word(id) || !reader.get_word(count)) return false;
    if (id < 1 || id > 8) continue;
    for (unsigned row = 0; row < count; row++) {
      if (id <= 7) {
        uint32_t value;
        if (!reader.get_ulong(value)) return false;
        // Column id 3 fills columns[2] of each row. With 2 rows and a count of 3, the third value
        // is read and dropped, so that the reader stands at the next column.
        if (row < rows) entries[row]->columns[id - 1] = value;
        continue;
      }
      const char *text;
      size_t length;
      if (!reader.get_string(text, length)) return false;
      if (row >= rows || length == 0) continue;
      // A description column that comes twice replaces the earlier text; an empty text leaves what
      // is there.
      free(entries[row]->description);
      entries[row]->description = copy_text(text, length);
      if (entries[row]->description == nullptr) return false;
    }
  }
  return true;
}

}  // namespace

bool decode_status(WireReader &reader, ResponseRecord &record) {
  StatusBody &status = record.status;
  // Overwrites the lists without freeing them, so the record must not own any when it comes in.
  status = StatusBody{};
  record.kind = QN_STATUS_CODE;
  if (!reader.get_byte(status.type) || !reader.get_word(status.state)) return false;
  bool whole = true;
  switch (status.type) {
    case QN_STATUS_TYPE_CODE:
    case QN_STATUS_TYPE_ZTK_CODE:
    case QN_STATUS_TYPE_HP_CODE:
    case QN_STATUS_TYPE_CODE_255:
      whole = reader.get_word(status.code);
      break;
    case QN_STATUS_TYPE_EXTENDED:
    case QN_STATUS_TYPE_INFORMATIONAL:
      whole = read_blocks(reader, record);
      break;
    case QN_STATUS_TYPE_ALERTS:
      whole = read_alerts(reader, status);
      break;
    // Any other type is accepted with its type and state alone.
    default:
      break;
  }
  // A type 2 or 3 status without blocks hands on no lists.
  if (!whole || record.kind == QN_ERROR) free_status(status);
  return whole;
}

// Each element is unlinked before it is freed, so both lists end up null and a second call does
// nothing. The value type decides whether a block owns a text.
void free_status(StatusBody &status) {
  while (ExtStatusBlock *block = status.blocks) {
    status.blocks = block->next;
    if (block->value_type == QN_VALUE_TEXT) free(block->value.text);
    free(block);
  }
  while (StatusAlertEntry *entry = status.alerts) {
    status.alerts = entry->next;
    free(entry->description);
    free(entry);
  }
}
