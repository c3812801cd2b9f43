// The hex dump that every trace of the protocol client shares. A program that links only this
// library (a transport) may define its own print_char, which then replaces the one given here.
#pragma once

#include <cstdio>

#include "common_libraries/trace/trace_switch.h"

// Rows of 16 bytes: "| ", "%02x " per byte, a short last row padded with
// three blanks per missing byte, and with withText a tab and the bytes through
// print_char. Nothing when the trace is off or length is 0.
void print_hex(const unsigned char *data, int length, int withText);

// Writes one byte of the character column to debug_file: the byte itself in
// 0x20 to 0x7f, else ".". A program may define its own instead.
void print_char(unsigned char c);
