/*
 * Writes readable dumps of the server's replies to debug_file, one entry point per kind of reply.
 * Each entry point tests its own trace bit first and returns without output when that bit is off,
 * so a caller can call it unconditionally. Printer entries, status and tag variables show the
 * response's bytes in hex, and a printer entry then goes on from its plain fields to the general
 * information and its tables. Panels are shown from the decoded body alone. The strings printed
 * belong to the record, so the calls have to come before its storage is freed or reused.
 */
#include "protocol/qn_response_trace.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "protocol/qn_commands.h"
#include "protocol/qn_debug.h"
#include "protocol/qn_response.h"

namespace {

// Passing null to a %s conversion is undefined, and names or descriptions may be null, so they
// print as empty text.
const char *text_of(const char *text) { return text ? text : ""; }

// A null table is skipped with its heading, while a table with count 0 still prints the heading.
// The loops trust count: the first count rows must be set, since their pointers are followed
// without a test.
void trace_tables(const GeneralInfo &info) {
  if (const GeneralInputTable *inputs = info.inputs) {
    fprintf(debug_file, "| Inputs :\n");
    for (int i = 0; i < inputs->count; i++)
      fprintf(debug_file, "|     %d: %s (capacity=%d)\n", inputs->rows[i]->number,
              text_of(inputs->rows[i]->name), inputs->rows[i]->capacity);
  }
  if (const GeneralOutputTable *outputs = info.outputs) {
    fprintf(debug_file, "| Outputs :\n");
    for (int i = 0; i < outputs->count; i++)
      fprintf(debug_file, "|     %d: %s (capacity=%d)\n", outputs->rows[i]->number,
              text_of(outputs->rows[i]->name), outputs->rows[i]->capacity);
  }
  if (const GeneralOptionTable *options = info.options) {
    fprintf(debug_file, "| Options :\n");
    for (int i = 0; i < options->count; i++)
      fprintf(debug_file, "|     %s\n", text_of(options->names[i]));
  }
  if (const GeneralSupplyTable *supplies = info.supplies) {
    fprintf(debug_file, "| Supplies :\n");
    for (int i = 0; i < supplies->count; i++)
      fprintf(debug_file, "|     %d: %s\n", supplies->rows[i]->number,
              text_of(supplies->rows[i]->name));
  }
  if (const GeneralPrintHeadTable *heads = info.print_heads) {
    // Each name carries its own indentation and newline, because it ends the row that the fprintf
    // below leaves open.
    static const struct {
      uint8_t id;
      const char *name;
    } head_types[] = {{7, "   STANDARD_BLACK\n"},  {8, "   STANDARD_COLOR\n"},
                      {13, "   STANDARD_PHOTO\n"}, {55, "   HIGHCAP_BLACK\n"},
                      {61, "   HIGHCAP_PHOTO\n"},  {62, "   HIGHCAP_COLOR\n"}};
    fprintf(debug_file, "| Print Heads :\n");
    fprintf(debug_file, "|   ID    Location (Desc)   Type\n");
    for (int i = 0; i < heads->count; i++) {
      const GeneralPrintHead &head = *heads->rows[i];
      fprintf(debug_file, "|   %d:     %d       %s  ", head.id, head.location,
              text_of(head.description));
      // An id that is not in the list still has to end its row: 8 prints STANDARD_COLOR, 9 prints
      // only the newline.
      const char *type = "\n";
      for (const auto &known : head_types)
        if (known.id == head.id) type = known.name;
      fputs(type, debug_file);
    }
  }
}

void trace_general_info(const GeneralInfo &info) {
  fprintf(debug_file, "+--- General Information ---\n");
  fprintf(debug_file, "| Color         : %d\n", info.color);
  fprintf(debug_file, "| Duplex        : %d\n", info.duplex);
  fprintf(debug_file, "| Memory        : %d\n", static_cast<int>(info.memory));
  fprintf(debug_file, "| Name          : %s\n", text_of(info.name));
  fprintf(debug_file, "| NPA Revision  : %s\n", text_of(info.npa_revision));
  // An empty serial number counts as missing, like a null one. The pointer is tested first because
  // the second test reads through it.
  if (info.serial_number && *info.serial_number)
    fprintf(debug_file, "| Serial number : %s\n", info.serial_number);
  else
    fprintf(debug_file, "| Serial number : N/A\n");
  trace_tables(info);
}

}  // namespace

// Needs the entry already decoded from this same data, because the masking below finds the write
// community by its position in the response.
void trace_printer_entry(const DataBlock &data, const PrinterEntry &entry) {
  if (!qn_tracing(QN_TRACE_LOOKUPS)) return;
  fprintf(debug_file, "|PRINTER ENTRY: (data)\n|\n");
  // The write community is a secret: the dump shows its characters as '*'.
  std::vector<unsigned char> shown(data.data, data.data + data.length);
  if (entry.write_community) {
    // The pointer difference is the offset in the response, and the same offset is used in the
    // copy. With data at 1000 and a six-character community at 1012, bytes 12 to 17 of the copy
    // become '*'. Masking the response itself would destroy the string that the entry still points
    // to.
    size_t at = static_cast<size_t>(reinterpret_cast<const unsigned char *>(entry.write_community) -
                                    data.data);
    std::fill_n(shown.begin() + static_cast<std::ptrdiff_t>(at), strlen(entry.write_community),
                '*');
  }
  print_hex(shown.data(), static_cast<int>(shown.size()), 1);
  fprintf(debug_file, "|PRINTER ENTRY:\n|\n");
  fprintf(debug_file, "| name: %s\n", text_of(entry.nickname));
  fprintf(debug_file, "| desc: %s\n", text_of(entry.description));
  fprintf(debug_file, "| community: %s\n", text_of(entry.read_community));
  fprintf(debug_file, "| community_write: %s\n", qn_trace_secret(entry.write_community));
  fprintf(debug_file, "| Printer : ");
  print_printer_name(entry.printer_type);
  fprintf(debug_file, "| Adapter : ");
  print_adapter_name(entry.adapter_type);
  fprintf(debug_file, "| Features: %04X\n", entry.features);
  fputs("|", debug_file);
  print_features(entry.features);
  if (entry.general_info) trace_general_info(*entry.general_info);
}

void trace_panel(const PanelBody &panel) {
  if (!qn_tracing(QN_TRACE_PANELS)) return;
  fprintf(debug_file, "| CURRENT PANEL: (QNAPI: process_response)\n");
  fprintf(debug_file, "|   format=%d  rows=%d   cols=%d\n", panel.format, panel.rows,
          panel.columns);
  // Widening before the multiplication matters: two uint16_t operands would be promoted to int,
  // and 65535 x 65535 = 4294836225 does not fit in a 32-bit int.
  size_t cells = size_t{panel.rows} * panel.columns;
  if (panel.screen)
    print_hex(reinterpret_cast<const unsigned char *>(panel.screen), static_cast<int>(cells), 1);
  else
    fprintf(debug_file, "|  No Oppanel data.\n");
  // The attributes have their own length, which need not equal the number of screen cells.
  if (panel.attributes) print_hex(panel.attributes, static_cast<int>(panel.attribute_length), 1);
  switch (panel.lock_state) {
    case 0:
      fprintf(debug_file, "| Panel locking not supported\n");
      break;
    case 3:
      fprintf(debug_file, "| Panel is currently unlocked\n");
      break;
    case 4:
      fprintf(debug_file, "| Panel is currently locked\n");
      break;
    default:
      fprintf(debug_file, "| unknown locking state\n");
      break;
  }
  // Only format 100 starts its attributes with an LED count; in another format the first byte
  // would be misread as one.
  if (panel.format != 100 || panel.attributes == nullptr) return;
  int leds = panel.attributes[0];
  fprintf(debug_file, "| LED information:            Number of LED's : %d\n", leds);
  static const char *const states[] = {"Off\n", "On\n", "Blinking\n"};
  // The state of LED i is at byte 1 + i, after the count. The remainder keeps the index within the
  // three names: 2 gives Blinking, and so does 5.
  for (int i = 0; i < leds; i++) fputs(states[panel.attributes[1 + i] % 3], debug_file);
}

void trace_status(const DataBlock &data) {
  // The empty reply is turned away here because the type is read from the first byte.
  if (!qn_tracing(QN_TRACE_STATUS) || data.length == 0) return;
  fprintf(debug_file, "| process_response: CURRENT STATUS received:\n");
  uint8_t type = data.data[0];
  // Types 2 and 3 have headings of their own; the remaining types, 0 and 255 included, share the
  // SNMP one.
  fprintf(debug_file, type == QN_STATUS_TYPE_EXTENDED ? "| Raw NPA extended status packet : \n"
                      : type == QN_STATUS_TYPE_INFORMATIONAL
                          ? "| Raw NPA informational status packet : \n"
                          : "| Raw SNMP status packet : \n");
  print_hex(data.data, static_cast<int>(data.length), 1);
  debug_status(data.data, data.length);
}

void trace_tag_vars(uint8_t command, const DataBlock &data) {
  if (!qn_tracing(QN_TRACE_TAGS)) return;
  fprintf(debug_file, "| process_response:\n");
  // Any command other than kPrinterCommand is labelled ADAPTER.
  fprintf(debug_file, command == qn::kPrinterCommand
                          ? "| command=PRINTER      sub-command=TAG_VARS\n"
                          : "| command=ADAPTER      sub-command=TAG_VARS\n");
  print_hex(data.data, static_cast<int>(data.length), 1);
}
