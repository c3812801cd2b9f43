/*
 * Converts between the header's wire bytes and a PacketHeader, and cuts control packets from
 * received datagrams. Two word helpers hold the byte order, so reading and writing agree on it.
 * Only qn_read_header and qn_control_from look at a size; the other functions rely on the caller's
 * buffer holding a whole header.
 */
#include "protocol/qn_packet.h"

#include <cstring>

namespace {

// The high byte comes first: 0x01 0x0B reads as 267.
uint16_t read_word(const unsigned char *at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }

void write_word(unsigned char *at, uint16_t value) {
  at[0] = static_cast<unsigned char>(value >> 8);
  at[1] = static_cast<unsigned char>(value);
}

}  // namespace

bool qn_read_header(const unsigned char *datagram, size_t size, PacketHeader &header) {
  if (datagram == nullptr || size < QN_HEADER_SIZE) return false;
  header.length = read_word(datagram + QN_OFF_LENGTH);
  header.flags = read_word(datagram + QN_OFF_FLAGS);
  header.sequence = read_word(datagram + QN_OFF_SEQUENCE);
  header.client_ident = read_word(datagram + QN_OFF_CLIENT_IDENT);
  header.server_ident = read_word(datagram + QN_OFF_SERVER_IDENT);
  header.command = datagram[QN_OFF_COMMAND];
  header.subcommand = datagram[QN_OFF_SUBCOMMAND];
  return true;
}

void qn_write_header(unsigned char *out, const PacketHeader &header) {
  out[QN_OFF_MAGIC] = QN_MAGIC;
  write_word(out + QN_OFF_LENGTH, header.length);
  write_word(out + QN_OFF_FLAGS, header.flags);
  write_word(out + QN_OFF_SEQUENCE, header.sequence);
  write_word(out + QN_OFF_CLIENT_IDENT, header.client_ident);
  write_word(out + QN_OFF_SERVER_IDENT, header.server_ident);
  std::memset(out + QN_OFF_RESERVED, 0, 4);
  out[QN_OFF_COMMAND] = header.command;
  out[QN_OFF_SUBCOMMAND] = header.subcommand;
}

void qn_write_flags(unsigned char *out, uint16_t flags) { write_word(out + QN_OFF_FLAGS, flags); }

uint16_t qn_read_flags(const unsigned char *packet) { return read_word(packet + QN_OFF_FLAGS); }

ControlPacket qn_control_from(const unsigned char *datagram, size_t size) {
  ControlPacket packet{};
  // A 17-byte datagram leaves the 18th byte at the zero set by packet{}; a longer one is cut.
  std::memcpy(packet.bytes, datagram, size < QN_CONTROL_SIZE ? size : QN_CONTROL_SIZE);
  return packet;
}
