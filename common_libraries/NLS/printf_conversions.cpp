/*
 * Scans a printf format one conversion at a time; callers resume at the end it reports until it
 * returns false.
 */
#include "common_libraries/NLS/printf_conversions.h"

#include <cstring>

namespace {

int readNumber(const char *&p, int maxNumber) {
  int n = 0;
  while (*p >= '0' && *p <= '9') {
    // Growth stops once the limit is reached, but the digits are still consumed: with limit 1023,
    // "99999" stops at 9999 and returns 1023.
    if (n < maxNumber) n = n * 10 + (*p - '0');
    ++p;
  }
  return n < maxNumber ? n : maxNumber;
}

}  // namespace

bool nextPrintfConversion(const char *p, PrintfConversion &out, int maxNumber) {
  for (; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    out = PrintfConversion{};
    out.begin = p++;
    while (*p && strchr("-+ #0'", *p)) out.flags += *p++;
    if (*p == '*') {
      out.widthFromArgument = true;
      ++p;
    } else if (*p >= '0' && *p <= '9') {
      out.width = readNumber(p, maxNumber);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        out.precisionFromArgument = true;
        ++p;
      } else {
        out.precision = readNumber(p, maxNumber);
      }
    }
    while (*p && strchr("hlLqjzt", *p)) out.length += *p++;
    out.conversion = *p;
    // In a format cut short, end stays on the NUL, so the next scan stops there.
    out.end = *p ? p + 1 : p;
    return true;
  }
  return false;
}
