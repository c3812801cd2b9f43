// The trace of decoded replies: printer entries (bit 0x2), panels (0x8000),
// status (0x80000) and tag variables (0x80).
#pragma once

#include "protocol/qn_engine.h"
#include "protocol/qn_response.h"

void trace_printer_entry(const DataBlock &data, const PrinterEntry &entry);
void trace_panel(const PanelBody &panel);
void trace_status(const DataBlock &data);
void trace_tag_vars(uint8_t command, const DataBlock &data);
