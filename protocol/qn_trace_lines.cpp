/*
 * Writes formatted lines and framed packet dumps to debug_file while qn_tracing accepts the bits
 * asked for, splitting a datagram at QN_HEADER_SIZE into a header print and a hex dump of the
 * rest.
 */
#include "protocol/qn_trace_lines.h"

#include <cstdarg>
#include <cstdio>

#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"

void qn_trace(int bits, const char *format, ...) {
  if (!qn_tracing(bits)) return;
  va_list args;
  va_start(args, format);
  vfprintf(debug_file, format, args);
  va_end(args);
}

// The next call overwrites the text, so two results cannot be used in one fprintf. An address that
// inet_ntop cannot format gives an empty string.
const char *qn_dotted(const sockaddr_in &address) {
  static char text[INET_ADDRSTRLEN];
  if (!inet_ntop(AF_INET, &address.sin_addr, text, sizeof text)) text[0] = '\0';
  return text;
}

void qn_trace_sent(const char *what, const unsigned char *datagram, size_t size) {
  if (!qn_tracing(QN_TRACE_PACKETS)) return;
  fprintf(debug_file, "------------------------------------------------\n");
  fprintf(debug_file, "| %s --> %s\n", what, qn_dotted(qn_serv_addr));
  print_qn_header(datagram);
  fprintf(debug_file, "| QN_DATA:\n");
  print_hex(datagram + QN_HEADER_SIZE, static_cast<int>(size - QN_HEADER_SIZE), 1);
  fprintf(debug_file, "------------------------------------------------\n");
}

void qn_trace_received(const unsigned char *datagram, size_t size, const sockaddr_in &from) {
  if (!qn_tracing(QN_TRACE_PACKETS)) return;
  fprintf(debug_file, "----------------------------------------------------\n");
  fprintf(debug_file, "| qn_recv_packet: from %s (%d)\n", qn_dotted(from), ntohs(from.sin_port));
  // A shorter datagram has no full header to print, and the unsigned subtraction below would wrap.
  if (size < QN_HEADER_SIZE) return;
  print_qn_header(datagram);
  fprintf(debug_file, "| QN data:\n");
  print_hex(datagram + QN_HEADER_SIZE, static_cast<int>(size - QN_HEADER_SIZE), 1);
}
