// Where the NPA library's trace goes: the program's trace mask and stream.
// The library reads them only through these functions, so it follows the
// program's trace switch wherever that lives.
#pragma once

#include <cstdio>

namespace netscout {

// Trace bits the library reads.
inline constexpr unsigned long kTraceNpaPackets = 0x1;     // packets sent and received
inline constexpr unsigned long kTraceNpaAnyPort = 0x1000;  // the server socket takes any port
inline constexpr unsigned long kTraceNpaSteps = 0x2000;    // the library's own steps

unsigned long npa_debug_mask();
// The trace stream; standard output until a trace file is opened.
std::FILE *npa_debug_stream();
bool npa_tracing(unsigned long bits);

void npa_set_debug(unsigned long mask, std::FILE *stream);

// Opens the trace file when tracing is on ("-": standard output); 1 when the
// trace can be written, 0 when the file cannot be opened (tracing is then off).
int npa_open_debug(const char *name);
void npa_close_debug();

}  // namespace netscout
