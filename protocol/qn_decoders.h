// The decoders of the replies with a structured body. Each reads through a
// bounded reader over the reply's data and gives false when the data does
// not hold what it announces; counts beyond the record's capacities are cut
// to them. Strings point into the data unless said otherwise.
#pragma once

#include "protocol/qn_codec.h"
#include "protocol/qn_response.h"

// One NetAddress: false when its kind is unknown or the data ends inside it.
// A port character other than '1', '2' or '9' is kept as it came.
bool qn_read_address(WireReader &reader, NetAddress &address);

// 1/8. The general information and its tables live in module storage until
// release_printer_entry.
bool decode_printer_entry(WireReader &reader, PrinterEntry &entry);
void release_printer_entry();

// 2/7. The screen text and LED states live in module storage until the next panel.
bool decode_panel(WireReader &reader, PanelBody &panel);

// 3/4. Owns its lists and their texts until free_status. A type 2 or 3 status
// without blocks turns the record into an error.
bool decode_status(WireReader &reader, ResponseRecord &record);
void free_status(StatusBody &status);
