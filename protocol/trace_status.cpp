// The decoder of printer status blocks for the trace. The block is server
// data: it is read through a WireReader, and a block cut short writes
// nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "protocol/qn_codec.h"
#include "protocol/qn_debug.h"
#include "protocol/qn_response.h"
#include "protocol/trace_status_rules.h"

// The block being decoded, shared by the reader that fills it and the converters that take no
// argument for it. Its entries and rows pointers borrow from vectors local to debug_status and are
// valid only while that call displays them.
DebugStatus status;
// Holds the last line formatted from a kind, cut to fit. The printer down and printer changed
// texts bypass it, so it keeps its earlier content then.
char debug_status_line[QN_STATUS_LINE_SIZE];

namespace {

using status_rules::piece;
using status_rules::unknown_line;

const char kIndent[] = "|        ";

// ---- kind 5 ----

const char *const kZtkStatus[] = {
    "Ready",
    "Unknown printer error ",
    "Service software ",
    "Engine software error ",
    "Service fontcard ",
    "Service transfer roller ",
    "Service fuser ",
    "Fan Has stalled ",
    "Service printhead ",
    "Service base memory ",
    "Service optionaL memory ",
    "Service duplexer ",
    "Service duplex card ",
    "Service duplex motor ",
    "Service duplex commo ",
    "Short paper",
    "Feed failure",
    "Change paper",
    "Outout bin full ",
    "Memory overrun ",
    "Print overrun ",
    "Nvram error ",
    "Font missing 41 ",
    "Font missing 42 ",
    "Rom defective ",
    "Card defective ",
    "Invalid dfid ",
    "Invalid chdr ",
    "Flash full ",
    "Flash defective ",
    "Serial error ",
    "Invalid outline ",
    "Maintenance error ",
    "Disk write failure ",
    "Disk full ",
    "Disk defective ",
    "Disk unformatted ",
    "Insuffichient memory ",
    "Duplex unattached",
    "Paper jam ",
    "Input paper jam ",
    "Exit paper jam ",
    "Duplex paper jam ",
    "Load paper ",
    "Toner low ",
    "Input ",
    "Cover open ",
    "Offline ",
};

// The table is indexed by the value itself, so a new text in the middle would shift all that
// follow. The size check has to come first; 64 and 112 lie beyond the 48 texts and are compared
// separately.
std::string convert_ztk_status(uint16_t value) {
  const char *text = "Unknown status ";
  if (value < std::size(kZtkStatus))
    text = kZtkStatus[value];
  else if (value == 64)
    text = "Unknown adapter error ";
  else if (value == 112)
    text = "Programming flash ";
  return std::string("| SNMP Status:\n") + kIndent + text;
}

// ---- kind 6 ----

struct Bit {
  uint16_t bit;
  const char *text;
};
// The order of the rows is the order of the output, so sorting them by bit would change the trace.
const Bit kHpStatus[] = {{0x100, "Service Request"},
                         {0x200, "Operator Intervention Required"},
                         {0x4000, "Cover Open"},
                         {0x8, "Paper Jam"},
                         {0x10, "Output Error"},
                         {0x20, "Input Error"},
                         {0x2000, "Ink Low"},
                         {0x1, "Offline"},
                         {0x2, "Busy"},
                         {0x80, "Warning"},
                         {0x4, "Printer Supplies"}};

// Several bits may be set, and each listed one adds a line: 0x108 gives Service Request, then
// Paper Jam. A value with only unlisted bits, such as 0x40, yields the header alone, since Ready
// is kept for exactly 0.
std::string convert_hp_status(uint16_t value) {
  std::string line = "| SNMP Status:\n";
  if (value == 0) line += std::string(kIndent) + "Ready\n";
  for (const Bit &bit : kHpStatus) {
    if (value & bit.bit) line += std::string(kIndent) + bit.text + "\n";
  }
  return line;
}

// ---- kind 4 ----

struct Code {
  uint32_t code;
  const char *text;
};
const Code kAlertCodes[] = {
    {0, "Ready"},
    {1, "Other"},
    {2, "unknown"},
    {3, "coverOpen"},
    {4, "coverClosed"},
    {5, "interlockOpen"},
    {6, "interlockClosed"},
    {7, "configurationChange"},
    {8, "jam"},
    {501, "doorOpen"},
    {502, "doorClosed"},
    {503, "powerUp"},
    {504, "powerDown"},
    {801, "inputMediaTrayMissing"},
    {802, "inputMediaSizeChange"},
    {803, "inputMediaWeightChange"},
    {804, "inputMediaTypeChange"},
    {805, "inputMediaColorChange"},
    {806, "inputMediaFormPartsChange"},
    {807, "inputMediaSupplyLow"},
    {808, "inputMediaSupplyEmpty"},
    {901, "outputMediaTrayMissing"},
    {902, "outputMediaTrayAlmostFull"},
    {903, "outputMediaTrayFull"},
    {1001, "markerFuserUnderTemperature"},
    {1002, "markerFuserOverTemperature"},
    {1003, "markerTonerEmpty"},
    {1004, "markerInkEmpty"},
};
// These texts are used as printf formats with the row's index as the one argument, so each needs
// exactly one %d and no other conversion.
const Code kAlertGroups[] = {
    {1, " :other %d"},
    {5, " :General Printer %d"},
    {6, " :Cover #%d"},
    {8, " :Input #%d"},
    {9, " :Output #%d"},
    {10, " :Marker Supplies #%d"},
    {12, " :Marker Colorant #%d"},
    {13, " :Media Path #%d"},
    {14, " :Channel #%d"},
    {15, " :Interpreter #%d"},
};
// An array position is the wire's column number less one, as read_alert_rows stores it.
constexpr int kGroupColumn = 2, kIndexColumn = 3, kCodeColumn = 5;  // columns 3, 4 and 6

template <size_t N>
const char *text_of(const Code (&table)[N], uint32_t code) {
  for (const Code &row : table) {
    if (row.code == code) return row.text;
  }
  return nullptr;
}

// Each row gives its alert code's name, or the number in brackets, then the group with its index
// if the group is known. Code 808 with group 8 and index 2 becomes "inputMediaSupplyEmpty :Input
// #2".
std::string convert_escape_status() {
  std::string line = "| SNMP (ESCAPE) Status: \n|         ";
  char text[64];
  // Stops once the line is longer than the output buffer can show, as the row count comes from the
  // block and may be as high as 65535.
  for (size_t i = 0; i < status.row_count && line.size() < QN_STATUS_LINE_SIZE; ++i) {
    const AlertRow &row = status.rows[i];
    line += std::string("\n") + kIndent;
    const uint32_t code = row.column[kCodeColumn];
    if (const char *name = text_of(kAlertCodes, code)) {
      line += name;
    } else {
      snprintf(text, sizeof text, "(%d)", static_cast<int>(code));
      line += text;
    }
    if (const char *group = text_of(kAlertGroups, row.column[kGroupColumn])) {
      snprintf(text, sizeof text, group, static_cast<int>(row.column[kIndexColumn]));
      line += text;
    }
  }
  return line;
}

// ---- kinds 2 and 3 ----

bool word_value(const StatusEntry &entry) { return entry.value_type == QN_VALUE_WORD; }

// Turns one entry of a kind 2 block into its text, or into an empty string when there is nothing
// to report. The fixed areas are settled here; the others go to the rule tables, and an area
// without rules gets the unknown line.
std::string convert_ext_entry(const StatusEntry &entry) {
  const uint8_t area = entry.area;
  if (area == 0) return piece("Ready", entry);
  if (area == 64) return piece("Offline", entry);
  if (area == 1 || area == 3) {
    // Only a word with its top bit set reports a missing source. Any other word or value type is
    // silent.
    return word_value(entry) && (entry.value & 0x8000) ? piece("Inp src %d is Missing", entry) : "";
  }
  if (area == 2 || area == 4) {
    // A bin is reported only when the low four bits are 7, so 0x0007 and 0x0017 both count as
    // full. Of the entries without a word, just those with a string are shown as unknown.
    if (word_value(entry))
      return (entry.value & 0xF) == 7 ? piece("Output BIN # %d is 100%%", entry) : "";
    return entry.value_type == QN_VALUE_TEXT ? unknown_line(entry) : "";
  }
  if (const status_rules::Area *rules = status_rules::extended_area(area))
    return status_rules::apply(*rules, entry);
  return unknown_line(entry);
}

// The kind 3 counterpart of convert_ext_entry. It reports levels where that one reports faults,
// and shows values it does not recognise as unknown where that one mostly stays silent.
std::string convert_info_entry(const StatusEntry &entry) {
  const uint8_t area = entry.area;
  const bool no_text = entry.value_type == QN_VALUE_NONE || entry.value_type == QN_VALUE_BYTE;
  if (area == 1 || area == 3) {
    if (no_text) return "";
    if (!word_value(entry)) return unknown_line(entry);
    // Just the low four bits carry the level, so 0x10 reads as 0%. The steps are codes and not
    // tenths: 5 stands for 70% and 7 for 100%, while 3, 4 and 6 have no text.
    switch (entry.value & 0xF) {
      case 0:
        return piece("Input ID %d is 0%%", entry);
      case 1:
        return piece("Input ID %d is 10%% ", entry);
      case 2:
        return piece("Input ID %d is 30%% ", entry);
      case 5:
        return piece("Input ID %d is 70%% ", entry);
      case 7:
        return piece("Input ID %d is 100%%", entry);
      default:
        return unknown_line(entry);
    }
  }
  if (area == 2 || area == 4) {
    if (no_text) return "";
    if (!word_value(entry)) return unknown_line(entry);
    // A bin that is not full takes the unknown form that includes the value, so the level can
    // still be read from the trace.
    return (entry.value & 0xF) == 7 ? piece("Output BIN # %d is full", entry)
                                    : display_unknown_status(entry);
  }
  if (area == 224) {
    if (entry.value_type != QN_VALUE_TEXT) return display_unknown_status(entry);
    char text[QN_STATUS_LINE_SIZE];
    // The string is replaced by an empty one if null, because %s must not be given a null pointer.
    // The entry's id selects the colour, so id 4 with "high" gives "Toner: high (Yellow)".
    snprintf(text, sizeof text, "Toner: %s (%s)", entry.string ? entry.string : "",
             resolve_color(entry.id));
    return std::string("\n") + kIndent + text;
  }
  if (const status_rules::Area *rules = status_rules::informational_area(area))
    return status_rules::apply(*rules, entry);
  return unknown_line(entry);
}

// The loop shared by both entry kinds: convert supplies the text of one entry, including its
// leading newline, and an empty result leaves no gap.
std::string convert_entries(const char *header, std::string (*convert)(const StatusEntry &)) {
  std::string line = header;
  // What lies beyond the line's buffer is never shown.
  for (size_t i = 0; i < status.entry_count && line.size() < QN_STATUS_LINE_SIZE; ++i) {
    line += convert(status.entries[i]);
  }
  return line;
}

std::string convert_ext_status() {
  return convert_entries("| NPA Extended Status: \n|         ", convert_ext_entry);
}
std::string convert_info_status() {
  return convert_entries("|   NPA Informational Status: \n|         ", convert_info_entry);
}

// ---- reading the block ----

bool read_entries(WireReader &in, std::vector<StatusEntry> &entries) {
  uint16_t count = 0;
  if (!in.get_word(count)) return false;
  for (unsigned i = 0; i < count; ++i) {
    StatusEntry entry{};
    if (!(in.get_byte(entry.area) && in.get_byte(entry.location) && in.get_byte(entry.id) &&
          in.get_byte(entry.alert_code) && in.get_byte(entry.value_type))) {
      return false;
    }
    uint8_t byte = 0;
    uint16_t word = 0;
    bool ok = true;
    switch (entry.value_type) {
      case QN_VALUE_BYTE:
        ok = in.get_byte(byte);
        entry.value = byte;
        break;
      case QN_VALUE_WORD:
        ok = in.get_word(word);
        entry.value = word;
        break;
      case QN_VALUE_LONG:
        ok = in.get_ulong(entry.value);
        break;
      case QN_VALUE_TEXT:
        ok = in.get_dup_string(entry.string);
        break;
      // Other types carry no value bytes, so the next entry starts right after the type byte.
      default:
        break;
    }
    if (!ok) return false;
    entries.push_back(entry);
  }
  // The trace lists the entries last read first.
  std::reverse(entries.begin(), entries.end());
  return true;
}

// The block holds the table by columns, while the trace needs rows. Each column names its number
// and its count of values, and value v goes to row v.
bool read_alert_rows(WireReader &in, std::vector<AlertRow> &rows) {
  uint16_t columns = 0, row_count = 0;
  if (!in.get_word(columns) || !in.get_word(row_count)) return false;
  // All rows exist, zeroed, before any column arrives. A column that is absent or shorter than the
  // row count therefore leaves zeros and null descriptions behind.
  rows.assign(row_count, AlertRow{});
  for (unsigned c = 0; c < columns; ++c) {
    uint16_t column = 0, values = 0;
    if (!in.get_word(column) || !in.get_word(values)) return false;
    if (column < 1 || column > 8) continue;  // such a column carries no values
    for (unsigned v = 0; v < values; ++v) {
      uint32_t number = 0;
      char *text = nullptr;
      // Column 8 holds strings and columns 1 to 7 hold longs. The choice must fit the column, or
      // the reader would lose its place for everything after it.
      if (column == 8 ? !in.get_dup_string(text) : !in.get_ulong(number)) return false;
      if (v >= rows.size()) {
        free(text);  // more values than rows: read past, kept nowhere
        continue;
      }
      if (column == 8) {
        // Column 8 may occur more than once; the later string replaces the earlier one, which has
        // to be released first. On the first pass the pointer is null and free does nothing.
        free(rows[v].description);
        rows[v].description = text;
      } else {
        rows[v].column[column - 1] = number;
      }
    }
  }
  return true;
}

// Kind and state code lead every block, and the kind decides how the rest is read. Numbers go
// straight into status, lists into the caller's vectors. An unlisted kind succeeds with nothing
// more read, so display_status still runs for it.
bool read_status(WireReader &in, std::vector<StatusEntry> &entries, std::vector<AlertRow> &rows) {
  if (!in.get_byte(status.kind) || !in.get_word(status.code)) return false;
  switch (status.kind) {
    case QN_STATUS_TYPE_CODE:
    case QN_STATUS_TYPE_ZTK_CODE:
    case QN_STATUS_TYPE_HP_CODE:
      return in.get_word(status.value);
    case QN_STATUS_TYPE_EXTENDED:
    case QN_STATUS_TYPE_INFORMATIONAL:
      return read_entries(in, entries);
    case QN_STATUS_TYPE_ALERTS:
      return read_alert_rows(in, rows);
    default:
      return true;
  }
}

}  // namespace

const char *resolve_color(uint8_t index) {
  switch (index) {
    case 1:
      return "Black";
    case 2:
      return "Cyan";
    case 3:
      return "Magenta";
    case 4:
      return "Yellow";
    default:
      return "Unknown";
  }
}

// The result points to a static buffer that the next call overwrites, so it must be copied before
// then; the converters here do so by returning it as a std::string.
char *display_unknown_status(const StatusEntry &entry) {
  static char text[255];
  if (entry.value_type == QN_VALUE_WORD) {
    snprintf(text, sizeof text,
             "\n|        UNKNOWN (area:%d, location:%d, Id:%d, alert code:%d, value: %d )",
             entry.area, entry.location, entry.id, entry.alert_code, static_cast<int>(entry.value));
  } else {
    snprintf(text, sizeof text, "\n|        UNKNOWN (area:%d, location:%d, Id:%d, alert code:%d)",
             entry.area, entry.location, entry.id, entry.alert_code);
  }
  return text;
}

void display_status() {
  if (debug_file == nullptr) return;
  // The state code is tested before the kind, so a printer that is down or changed hides whatever
  // else the block reported.
  if (status.code == QN_STATE_PRINTER_DOWN) {
    fputs("| Printer Down\n", debug_file);
    return;
  }
  if (status.code == QN_STATE_PRINTER_CHANGED) {
    fputs("| Printer Changed\n", debug_file);
    return;
  }
  std::string line;
  switch (status.kind) {
    case QN_STATUS_TYPE_EXTENDED:
      line = convert_ext_status();
      break;
    case QN_STATUS_TYPE_INFORMATIONAL:
      line = convert_info_status();
      break;
    case QN_STATUS_TYPE_ALERTS:
      line = convert_escape_status();
      break;
    case QN_STATUS_TYPE_ZTK_CODE:
      line = convert_ztk_status(status.value);
      break;
    case QN_STATUS_TYPE_HP_CODE:
      line = convert_hp_status(status.value);
      break;
    default:
      break;
  }
  // The line may contain text from the block, so it is passed as an argument and not as the
  // format; a percent sign in it is then printed as it stands. Text beyond the buffer is cut off
  // here.
  snprintf(debug_status_line, sizeof debug_status_line, "%s", line.c_str());
  fprintf(debug_file, "%s\n", debug_status_line);
}

// Reads the whole block first and displays it only if that succeeded, which is why a short block
// leaves no partial text. The two vectors hold the entries and rows, but their strings are plain
// allocations that are freed by hand.
void debug_status(const unsigned char *block, size_t length) {
  status = DebugStatus{};
  std::vector<StatusEntry> entries;
  std::vector<AlertRow> rows;
  WireReader in(block, length);
  bool read = false;
  try {
    read = read_status(in, entries, rows);
  } catch (const std::bad_alloc &) {
    read = false;
  }
  if (read) {
    // The pointers are taken only after reading is finished, since a growing vector may move its
    // elements.
    status.entries = entries.data();
    status.entry_count = entries.size();
    status.rows = rows.data();
    status.row_count = rows.size();
    display_status();
  }
  // Runs after a failed read too, because strings read before the failure are already in the
  // vectors.
  for (StatusEntry &entry : entries) free(entry.string);
  for (AlertRow &row : rows) free(row.description);
  // The vectors end with this call, so the global status must not keep pointers into them.
  status.entries = nullptr;
  status.entry_count = 0;
  status.rows = nullptr;
  status.row_count = 0;
}
