// One complete reply through process_response. Input: a byte choosing the
// reply's command and subcommand, a byte of flags, then the reply's data.
// The callback reads every string, list, table and buffer the record names.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "protocol/qn_engine.h"
#include "protocol/qn_response.h"
#include "protocol/tag_table.h"
#include "protocol/tag_vars.h"
#include "protocol/tests/all_types_stream.h"

namespace {

// The command and subcommand under which process_response is handed the input's data.
struct Reply {
  uint8_t command, subcommand;
};
// The first input byte picks a row modulo the 15 rows here, so byte 17 selects row 2, {3, 4}.
// Adding or reordering rows changes what a saved input exercises.
constexpr Reply REPLIES[] = {{1, 8}, {2, 7}, {3, 4}, {3, 1}, {4, 3}, {5, 3}, {4, 242}, {5, 242},
                             {2, 5}, {3, 6}, {1, 4}, {1, 9}, {6, 3}, {6, 7}, {9, 9}};

// Volatile, so the reads that feed it cannot be optimised away.
volatile size_t sink;

// strlen walks to the NUL, so a string without one is read past its end, where a memory checker
// can see it.
void touch(const char *text) {
  if (text) sink = sink + strlen(text);
}

void touch(const unsigned char *bytes, size_t length) {
  for (size_t i = 0; bytes && i < length; i++) sink = sink + bytes[i];
}

// A null list is skipped, but the row pointers within a list's count are followed unchecked: a
// null row would crash the run.
void read_printer(const PrinterEntry &p) {
  touch(p.nickname);
  touch(p.description);
  touch(p.read_community);
  touch(p.write_community);
  const GeneralInfo *g = p.general_info;
  if (!g) return;
  touch(g->name);
  touch(g->npa_revision);
  touch(g->serial_number);
  for (int i = 0; g->inputs && i < g->inputs->count; i++) touch(g->inputs->rows[i]->name);
  for (int i = 0; g->outputs && i < g->outputs->count; i++) touch(g->outputs->rows[i]->name);
  for (int i = 0; g->options && i < g->options->count; i++) touch(g->options->names[i]);
  for (int i = 0; g->supplies && i < g->supplies->count; i++) touch(g->supplies->rows[i]->name);
  for (int i = 0; g->print_heads && i < g->print_heads->count; i++)
    touch(g->print_heads->rows[i]->description);
}

void read_record(ResponseRecord *record, int) {
  touch(record->text);
  switch (record->kind) {
    case QN_PRINTER_ENTRY:
      read_printer(record->printer);
      break;
    case QN_OP_PANEL: {
      const PanelBody &panel = record->panel;
      // Format 100 is read as NUL-ended text, the others as rows times columns bytes with no
      // terminator expected. Widening rows first makes the product a size_t.
      if (panel.format == 100)
        touch(panel.screen);
      else
        touch(reinterpret_cast<const unsigned char *>(panel.screen),
              size_t{panel.rows} * panel.columns);
      touch(panel.attributes, panel.attribute_length);
      break;
    }
    case QN_STATUS_CODE:
      for (const ExtStatusBlock *b = record->status.blocks; b; b = b->next)
        if (b->value_type == QN_VALUE_TEXT) touch(b->value.text);
      for (const StatusAlertEntry *a = record->status.alerts; a; a = a->next) touch(a->description);
      break;
    // For this kind, code is the number of bytes in data.
    case QN_OEM_VARS:
      touch(record->data, record->code);
      break;
    case QN_TAG_VARS:
      // The bound on the tag comes before the table lookup, and the string member is read only
      // where the table types the tag as a string.
      for (const TagEntryType *t = record->tags; t; t = t->next)
        if (t->tag < QN_MAX_TAGS && tags_table_array[t->tag].type == STRING_TYPE)
          touch(t->value.string);
      break;
    default:
      break;
  }
}

void read_raw(ActiveEntry *entry) {
  if (entry && entry->blocks) touch(entry->blocks->data, entry->blocks->length);
}

}  // namespace

// The tag table is loaded before the first input because read_record looks up tag types in it.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const wire::Bytes stream = fixture::all_types_stream();
  return convert_ds_to_tag_table_array(stream.data(), stream.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const Reply &reply = REPLIES[data[0] % (sizeof REPLIES / sizeof REPLIES[0])];
  ActiveEntry entry;
  entry.command = reply.command;
  entry.subcommand = reply.subcommand;
  // The whole byte becomes the flags, and its top bit also picks the callback: 0x81 goes to
  // read_raw, 0x01 to read_record.
  entry.flags = data[1];
  entry.callback = data[1] & 0x80 ? QnCallback(read_raw) : QnCallback(read_record);
  add_data(&entry.blocks, data + 2, static_cast<uint32_t>(size - 2), 0);
  process_response(&entry);
  return 0;
}
