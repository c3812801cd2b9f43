// The process-wide debug trace switch: which areas are traced and where the
// lines go. Every library's trace and every program's trace options share it,
// so that one "-debug", "-d" or "-x" option reaches all of them.
#pragma once

#include <cstdio>

// The trace mask: 0 means no trace. Bits: 0x2 table look-ups, 0x4 table dumps
// and the description-file reader, 0x8 packets, 0x10 transmit time-outs, 0x80
// tag codec, 0x8000 operator panels, 0x80000 printer status.
extern int debug;
// The trace output; null while the trace is off.
extern FILE *debug_file;

constexpr int QN_TRACE_LOOKUPS = 0x2;
constexpr int QN_TRACE_TABLES = 0x4;
constexpr int QN_TRACE_PACKETS = 0x8;
constexpr int QN_TRACE_TIMEOUTS = 0x10;
constexpr int QN_TRACE_TAGS = 0x80;
constexpr int QN_TRACE_PANELS = 0x8000;
constexpr int QN_TRACE_STATUS = 0x80000;

// True when the trace is on for one of bits and has somewhere to write.
inline bool qn_tracing(int bits) { return (debug & bits) != 0 && debug_file != nullptr; }
