// One line of the protocol trace, written when the trace is on for one of
// bits: the engine's, the time-outs' and the decoders' own lines.
#pragma once

#include <arpa/inet.h>

#include <cstddef>

#include "protocol/qn_debug.h"

void qn_trace(int bits, const char *format, ...) __attribute__((format(printf, 2, 3)));

// A sent or received datagram: the header trace and the hex dump of its data,
// framed as the trace frames packets.
void qn_trace_sent(const char *what, const unsigned char *datagram, size_t size);
void qn_trace_received(const unsigned char *datagram, size_t size, const sockaddr_in &from);

// The dotted form of an address (a static buffer).
const char *qn_dotted(const sockaddr_in &address);
