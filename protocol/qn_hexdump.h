// The trace switch and the hex dump that every trace of the protocol client
// shares. A program that links only this library (a transport) may define its
// own print_char, which then replaces the one given here.
#pragma once

#include <cstdio>

// The trace mask: 0 means no trace. Bits: 0x2 table look-ups, 0x4 table dumps
// and the description-file reader, 0x8 packets, 0x10 transmit time-outs, 0x80
// tag codec, 0x8000 operator panels, 0x80000 printer status.
extern int debug;
// The trace output, opened by open_debug; null while the trace is off.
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

// Rows of 16 bytes: "| ", "%02x " per byte, a short last row padded with
// three blanks per missing byte, and with withText a tab and the bytes through
// print_char. Nothing when the trace is off or length is 0.
void print_hex(const unsigned char *data, int length, int withText);

// Writes one byte of the character column to debug_file: the byte itself in
// 0x20 to 0x7f, else ".". A program may define its own instead.
void print_char(unsigned char c);
