/*
 * Prints byte buffers to debug_file as rows of hex with an optional character column: print_hex
 * cuts the buffer into rows, print_row lays out each one, and its characters pass through a
 * replaceable function pointer.
 */
#include "protocol/qn_hexdump.h"

namespace {

constexpr int kBytesPerRow = 16;

void print_row(const unsigned char *row, int count, int withText) {
  fputs("| ", debug_file);
  for (int i = 0; i < count; ++i) fprintf(debug_file, "%02x ", row[i]);
  for (int i = count; i < kBytesPerRow; ++i) fputs("   ", debug_file);
  if (withText) {
    fputc('\t', debug_file);
    for (int i = 0; i < count; ++i) print_char(row[i]);
  }
  fputc('\n', debug_file);
}

void protocol_char(unsigned char c) { fputc(c >= 0x20 && c <= 0x7f ? c : '.', debug_file); }

void (*char_writer)(unsigned char) = protocol_char;

}  // namespace

void print_char(unsigned char c) { char_writer(c); }

void set_print_char(void (*writer)(unsigned char c)) {
  // Never stores null, so print_char can call through char_writer without a test.
  char_writer = writer ? writer : protocol_char;
}

void print_hex(const unsigned char *data, int length, int withText) {
  if (debug == 0 || debug_file == nullptr || data == nullptr) return;
  for (int offset = 0; offset < length; offset += kBytesPerRow) {
    // 20 bytes give rows of 16 and 4.
    const int count = length - offset < kBytesPerRow ? length - offset : kBytesPerRow;
    print_row(data + offset, count, withText);
  }
}
