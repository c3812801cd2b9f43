// What the callback of a request receives: one complete response of the
// management server, decoded by its flags, command and subcommand into a
// ResponseRecord, or handed over raw for the few replies whose callers read
// the data themselves (the printer list, the registration, the tag table).
//
// A record lives only while its callback runs: its strings point into the
// response's data or into storage that is reused or freed as soon as the
// callback returns, so a callback copies whatever it keeps.
#pragma once

#include <cstdint>

#include "protocol/qn_codec.h"

struct ActiveEntry;
struct TagEntryType;

// Kinds of ResponseRecord.
constexpr uint16_t QN_SUCCESS = 1;
constexpr uint16_t QN_OP_PANEL = 16;
constexpr uint16_t QN_OLD_STATUS = 17;
constexpr uint16_t QN_ERROR = 18;
constexpr uint16_t QN_PRINTER_ENTRY = 19;
constexpr uint16_t QN_OEM_VARS = 20;
constexpr uint16_t QN_UNDECODED = 22;
constexpr uint16_t QN_TAG_VARS = 23;
constexpr uint16_t QN_STATUS_CODE = 24;

// Capacities of the general information's tables and of the panel's LEDs.
constexpr int QN_MAX_INPUTS = 32;
constexpr int QN_MAX_OUTPUTS = 16;
constexpr int QN_MAX_OPTIONS = 16;
constexpr int QN_MAX_SUPPLIES = 32;
constexpr int QN_MAX_PRINT_HEADS = 8;
constexpr int QN_MAX_LEDS = 50;

// The rows of the general information. The unnamed bytes are the server's
// and are passed on as sent.
struct GeneralInput {
  uint8_t first;
  uint8_t number;
  uint8_t third;
  uint8_t fourth;
  uint8_t fifth;
  uint16_t capacity;
  char *name;
};
struct GeneralOutput {
  uint8_t number;
  uint16_t capacity;
  char *name;
};
struct GeneralSupply {
  uint8_t number;
  uint8_t second;
  char *name;
};
struct GeneralPrintHead {
  uint8_t id;
  uint8_t location;
  char *description;
};

struct GeneralInputTable {
  uint8_t count;
  GeneralInput *rows[QN_MAX_INPUTS];
};
struct GeneralOutputTable {
  uint8_t count;
  GeneralOutput *rows[QN_MAX_OUTPUTS];
};
struct GeneralOptionTable {
  uint8_t count;
  char *names[QN_MAX_OPTIONS];
};
struct GeneralSupplyTable {
  uint8_t count;
  GeneralSupply *rows[QN_MAX_SUPPLIES];
};
struct GeneralPrintHeadTable {
  uint8_t count;
  GeneralPrintHead *rows[QN_MAX_PRINT_HEADS];
};

// A printer's general information; each table is null when the printer
// reported none.
struct GeneralInfo {
  uint8_t color;
  uint8_t duplex;
  uint8_t extra1;  // the two further bytes: 255 when the server's block
  uint8_t extra2;  // ends before them
  uint32_t memory;
  char *name;
  char *npa_revision;
  char *serial_number;
  GeneralInputTable *inputs;
  GeneralOutputTable *outputs;
  GeneralOptionTable *options;
  GeneralSupplyTable *supplies;
  GeneralPrintHeadTable *print_heads;
};

// A printer as the server knows it.
struct PrinterEntry {
  NetAddress address;
  char *nickname;
  char *description;
  int npa;  // not 0 when the printer is reached through NPA; the server's
            // printer entry does not carry it, so the decoder leaves it 0
  char *read_community;
  char *write_community;
  uint16_t printer_type;
  uint16_t adapter_type;      // the print-server type
  uint16_t features;          // capability bits
  GeneralInfo *general_info;  // set only in a decoded reply, which owns it
};

// The capability bits of a printer entry's features.
constexpr uint16_t kFeaturePrinterReset = 0x4;
constexpr uint16_t kFeatureAdapterReset = 0x8;
constexpr uint16_t kFeatureOpPanel = 0x20;
constexpr uint16_t kFeaturePanelLock = 0x100;
constexpr uint16_t kFeatureAdapterPanel = 0x200;
constexpr uint16_t kFeatureNeedsFlash = 0x400;

// An operator panel's contents.
struct PanelBody {
  uint16_t format;  // 100: text lines and LEDs; otherwise the raw screen
  uint16_t second;  // passed on as sent
  uint16_t rows;
  uint16_t columns;
  uint16_t lock_state;  // format 100: 0 locking not supported, 3 unlocked, 4 locked
  char *screen;         // null when rows x columns is 0
  // Format 100: the LED count, then one state per LED (0 off, 1 on,
  // 2 blinking); otherwise the attribute bytes, or null.
  unsigned char *attributes;
  // How many bytes attributes holds, so that a reader of the attributes
  // can stay within what the server sent.
  uint32_t attribute_length;
};

// Value types of an extended status block.
constexpr uint8_t QN_VALUE_NONE = 0;
constexpr uint8_t QN_VALUE_BYTE = 1;
constexpr uint8_t QN_VALUE_WORD = 2;
constexpr uint8_t QN_VALUE_LONG = 3;
constexpr uint8_t QN_VALUE_TEXT = 4;

struct ExtStatusBlock {
  uint8_t area;
  uint8_t location;
  uint8_t id;
  uint8_t alert_code;
  uint8_t value_type;
  union {
    uint8_t byte;
    uint16_t word;
    uint32_t number;
    char *text;  // owned
  } value;
  ExtStatusBlock *next;
};

// One row of a printer's alert table: columns 1 to 7 (3 the alert group, 4
// the group index, 6 the alert code) and the description of column 8.
struct StatusAlertEntry {
  uint32_t columns[7];
  char *description;  // owned; null for an empty one
  StatusAlertEntry *next;
};

constexpr uint16_t QN_STATE_PRINTER_DOWN = 0x1000;
constexpr uint16_t QN_STATE_PRINTER_CHANGED = 0x0800;

// Status types, the first byte of a status reply: what follows the state.
constexpr uint8_t QN_STATUS_TYPE_DOWN = 0;           // nothing: the printer is down
constexpr uint8_t QN_STATUS_TYPE_CODE = 1;           // a status code
constexpr uint8_t QN_STATUS_TYPE_EXTENDED = 2;       // NPA extended status blocks
constexpr uint8_t QN_STATUS_TYPE_INFORMATIONAL = 3;  // NPA informational status blocks
constexpr uint8_t QN_STATUS_TYPE_ALERTS = 4;         // the printer's alert table
constexpr uint8_t QN_STATUS_TYPE_ZTK_CODE = 5;       // a code of the system's own printers
constexpr uint8_t QN_STATUS_TYPE_HP_CODE = 6;        // a bit mask of HP printers
constexpr uint8_t QN_STATUS_TYPE_CODE_255 = 255;     // a status code

struct StatusBody {
  uint8_t type;  // QN_STATUS_TYPE_*
  uint16_t state;
  uint16_t code;
  ExtStatusBlock *blocks;    // the last block of the data first
  StatusAlertEntry *alerts;  // in the data's row order
};

struct ResponseRecord {
  uint16_t kind;
  // QN_SUCCESS: which request is acknowledged; QN_ERROR: the error code;
  // QN_OEM_VARS: a length; QN_OLD_STATUS: the first value.
  uint16_t code;
  uint16_t second_value;  // QN_OLD_STATUS
  const char *text;       // QN_ERROR
  unsigned char *data;    // QN_OEM_VARS
  PrinterEntry printer;   // QN_PRINTER_ENTRY
  PanelBody panel;        // QN_OP_PANEL
  StatusBody status;      // QN_STATUS_CODE
  TagEntryType *tags;     // QN_TAG_VARS
};

// Decodes one complete response (its blocks joined into one) and calls the
// callback stored in the entry; frees what the decoding allocated.
void process_response(ActiveEntry *entry);
