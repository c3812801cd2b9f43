// Catches the protocol trace in a temporary file for one test.
#pragma once

#include <cstdio>
#include <string>

#include "protocol/qn_debug.h"

class TraceCapture {
 public:
  explicit TraceCapture(int bits) {
    debug_file = tmpfile();
    debug = bits;
  }
  ~TraceCapture() {
    fclose(debug_file);
    debug_file = nullptr;
    debug = 0;
  }
  TraceCapture(const TraceCapture &) = delete;
  TraceCapture &operator=(const TraceCapture &) = delete;

  // Everything written so far.
  std::string text() const {
    fflush(debug_file);
    std::string text;
    rewind(debug_file);
    for (int c; (c = fgetc(debug_file)) != EOF;) text += static_cast<char>(c);
    return text;
  }
};
