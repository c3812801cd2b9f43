// The fixed trace printers of NPA packets (trace bit 1): every datagram sent
// and every received reply is shown with its headers, flag names, command
// name and data. The texts are fixed: other tools read these traces.
#pragma once

#include <cstdio>
#include <string>

#include "protocol/npa/npa_packet.h"

namespace netscout {

// Which side a packet's flags come from: the two read the bits differently.
enum class NpaDirection { sent, received };

// "| INA Header:  len 5  port ('c',0x29)" of a datagram being sent.
void print_ina(std::FILE *out, ByteView datagram);
void print_ina_rec(std::FILE *out, const InaReceiveHeader &header);

// The NPA header line, the flag names, the command line and the data. A
// continuation packet of a reply has no subcommand: its command is named
// without one and its data starts a byte earlier.
void print_npa(std::FILE *out, ByteView npa, NpaDirection direction, bool continuation = false);

// The eight binary digits of a flags byte, highest bit first.
std::string b_binary(std::uint8_t flags);
void print_send_flags(std::FILE *out, std::uint8_t flags);
void print_received_flags(std::FILE *out, std::uint8_t flags);
void print_npa_command(std::FILE *out, ByteView npa, bool continuation);

// Sixteen bytes to a line, "| " and "%02x " each; with text, a tab and the
// bytes as characters ("." below a space).
void npa_print_hex(std::FILE *out, ByteView bytes, bool text);

}  // namespace netscout
