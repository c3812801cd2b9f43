// The hex dump that every trace of the protocol client shares. A program that links only this
// library (a transport) may show the character column its own way with set_print_char.
#pragma once

#include <cstdio>

#include "common_libraries/trace/trace_switch.h"

// Rows of 16 bytes: "| ", "%02x " per byte, a short last row padded with
// three blanks per missing byte, and with withText a tab and the bytes through
// print_char. Nothing when the trace is off or length is 0.
void print_hex(const unsigned char *data, int length, int withText);

// Writes one byte of the character column to debug_file through the writer
// set_print_char installed; the protocol's own writes the byte itself in 0x20
// to 0x7f, else ".".
void print_char(unsigned char c);
// Installs the program's writer of the character column, once at start-up;
// null restores the protocol's own.
void set_print_char(void (*writer)(unsigned char c));
