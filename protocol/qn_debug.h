// The protocol trace: the switch, the shared line formats, the name tables
// and the decoder of printer status blocks. Every trace line begins with "|".
//
// Where the trace is written (each place tests its own bit of debug;
// qn_tracing(bit) also makes sure a trace file is open):
//  - 0x8, packets: every packet sent, resent and received writes its header
//    with print_qn_header(packet) and its data with print_hex(data, n, 1).
//    The data of 1/3 and 1/5 carries the community names, the write one
//    included: such a trace holds a printer's credentials, which is why the
//    trace file is made readable by its owner alone;
//  - 0x10, transmit time-outs: "TRANSMIT TIMEOUT OF %s\n" with
//    qn_command_to_string(command, subcommand);
//  - 0x2, decoded printer entries: the name tables print_printer_name,
//    print_adapter_name and print_features after "| Printer : ",
//    "| Adapter : " and "| Features: "; the write community is written as
//    qn_trace_secret(write_community), never in clear;
//  - 0x80000, status replies (3/4): after the raw block's print_hex,
//    debug_status(data, length) with the reply's data from its type byte on.
// The tag codec and the tag table write their own lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/qn_hexdump.h"

// Switch. With debug 0 nothing is opened. "-" is standard output; any other
// name is a file created or truncated with mode 0600, opened with the rights
// of the real user (the program may run with raised rights) and never
// through a symbolic link. When it cannot be opened the trace is switched
// off (debug 0) with one message on standard error.
void open_debug(const char *name);
void close_debug();

// The local time as ctime gives it, without the newline (a static buffer).
char *trace_timestamp();

// The header trace of one packet (at least its 17 header bytes).
void print_qn_header(const unsigned char *packet);
// The same on one line of standard output.
void print_qn_header_stdout(const unsigned char *packet);
// "Printer list, Get printer list"; a family with an unknown subcommand gives
// the family text alone, a command outside 1 to 6 "UNKNOWN command". A static
// buffer, overwritten by the next call.
char *qn_command_to_string(int command, int subcommand);

// Name tables, one line each to debug_file.
void print_printer_name(uint16_t printer_type);
void print_adapter_name(uint16_t adapter_type);
void print_features(uint16_t features);

// What the trace shows for a secret: asterisks for a non-empty one.
const char *qn_trace_secret(const char *secret);

// Status decoding.
struct StatusEntry {
  uint8_t area, location, id, alert_code;
  uint8_t value_type;  // 1 byte, 2 word, 3 long, 4 string
  uint32_t value;
  char *string;  // value type 4
};

struct AlertRow {
  uint32_t column[7];  // column 3 the alert group, 4 its index, 6 the alert code
  char *description;
};

// The status block being decoded: kind 1 to 6, the code (0x1000 printer
// down, 0x800 changed), and the value (kinds 1, 5, 6), the entries (kinds 2
// and 3, last read first) or the alert rows (kind 4).
struct DebugStatus {
  uint8_t kind;
  uint16_t code;
  uint16_t value;
  StatusEntry *entries;
  size_t entry_count;
  AlertRow *rows;
  size_t row_count;
};

extern DebugStatus status;
constexpr size_t QN_STATUS_LINE_SIZE = 1024;
// The decoded text of the last status, at most 1,023 characters.
extern char debug_status_line[QN_STATUS_LINE_SIZE];

// Reads the status block of length bytes into status, writes its decoded
// lines to debug_file and frees what it read. A block cut short, or one that
// cannot be held in memory, writes nothing.
void debug_status(const unsigned char *block, size_t length);
void display_status();
const char *resolve_color(uint8_t index);
char *display_unknown_status(const StatusEntry &entry);
