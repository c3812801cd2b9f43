// netscout's debug trace: areas selected by bits of the trace mask, written
// to the trace stream ("-d mask", "-f file").
#pragma once

#include <cstdio>

namespace netscout {

enum TraceBit : unsigned long {
  kTraceNpaPackets = 0x1,
  kTraceSnmp = 0x2,
  kTraceSnmpSelectEnd = 0x4,
  kTraceProbes = 0x8,
  kTraceSnmpSelect = 0x10,
  kTraceSelectTable = 0x200,
  kTraceNpaSteps = 0x2000,
  kTraceAllocation = 0x20000,
};

// True when any of the bits is on.
bool tracing(unsigned long bits);

// Sets the mask and the stream (the protocol client's debug and debug_file).
void set_trace(unsigned long mask, std::FILE *stream);

// Switches the trace on with the mask, to the named file ("-": standard
// output), for this program and its NPA library; with the mask 0 nothing is
// opened. False when the file cannot be opened or is not the user's own
// plain file (the trace then stays off).
bool open_trace(unsigned long mask, const char *name);

// printf to the trace stream.
void trace(const char *format, ...) __attribute__((format(printf, 1, 2)));

std::FILE *trace_stream();

}  // namespace netscout
