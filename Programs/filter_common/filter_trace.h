// The trace of Formatter and Transport: the "-d mask" and "-t trace_file"
// options, read into the process-wide trace switch, and the lines of the
// program's own steps.
//
// The trace file is opened with open_trace_file (the real user's rights,
// never through a symbolic link, created 0600): the print service runs the
// filters as lp or root, and any user may plant a link at a name in /tmp.
#pragma once

#include <string>

// This program's own trace lines: the mask bit of a "-t" without "-d".
constexpr int kTraceSteps = 0x2;

class FilterTrace {
 public:
  explicit FilterTrace(const char *program) : program_(program) {}

  // Takes option ("d" or "t", as getopt gives it) with its value and returns
  // true; false for any other option. -d sets the mask, as atoi reads it;
  // -t opens the trace file in place of any opened before, and when it
  // cannot be opened, ends the program with status 255 after a message on
  // standard error.
  bool take(int option, const char *value);
  // After the command line: false when a mask came without a trace file (the
  // caller reports it with its usage); a trace file without a mask traces
  // the program's steps.
  bool complete();

 private:
  void open_file(const char *name);

  const char *program_;
  bool mask_given_ = false;
};

// One line of the program's steps: format with text for its one "%s",
// written and flushed when the steps are traced.
void trace(const char *format, const std::string &text);
