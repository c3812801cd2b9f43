#include "qn_debug.h"

void print_char(unsigned char c) {
  fputc(c >= 0x20 && c <= 0x7f ? c : '.', debug_file);
}
