// Reading the conversions of a printf format, for the places that must know
// what arguments a message text takes before it is expanded.
#pragma once

#include <string>

struct PrintfConversion {
  const char *begin = nullptr;  // the '%'
  const char *end = nullptr;    // one past the conversion character
  std::string flags;            // any of "-+ #0'"
  bool widthFromArgument = false;
  int width = -1;  // -1: none given
  bool precisionFromArgument = false;
  int precision = -1;      // -1: none given
  std::string length;      // "h", "l", "ll", ...
  char conversion = '\0';  // 's', 'd', ...; '\0' when the format ends inside it
};

// Finds the first conversion at or after p, skipping "%%"; false when none is
// left. Widths and precisions written in the format are kept up to maxNumber.
bool nextPrintfConversion(const char *p, PrintfConversion &out, int maxNumber = 1 << 20);
