// The 17-byte header in front of every datagram between a program and the
// management server, in both directions, and the 18-byte control packets
// (ACK, FIN, DONE) made from it. 16-bit fields are big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr unsigned char QN_MAGIC = 0xBA;
constexpr size_t QN_HEADER_SIZE = 17;
// A control packet: the header and one byte that carries no meaning.
constexpr size_t QN_CONTROL_SIZE = 18;
// The length field counts the data of the whole command or response plus this.
constexpr int QN_LENGTH_BIAS = 11;

// Flag bits.
constexpr uint16_t QN_ACK = 0x01;
constexpr uint16_t QN_FIN = 0x02;
constexpr uint16_t QN_RETRANSMIT = 0x04;
constexpr uint16_t QN_CONTINUE = 0x08;
constexpr uint16_t QN_ERROR_FLAG = 0x10;
constexpr uint16_t QN_UNSOLICITED = 0x20;
constexpr uint16_t QN_DONE = 0x40;
constexpr uint16_t QN_PING = 0x80;

// Byte offsets of the header's fields.
enum QnHeaderOffset : size_t {
  QN_OFF_MAGIC = 0,
  QN_OFF_LENGTH = 1,
  QN_OFF_FLAGS = 3,
  QN_OFF_SEQUENCE = 5,
  QN_OFF_CLIENT_IDENT = 7,
  QN_OFF_SERVER_IDENT = 9,
  QN_OFF_RESERVED = 11,
  QN_OFF_COMMAND = 15,
  QN_OFF_SUBCOMMAND = 16,
};

struct PacketHeader {
  uint16_t length = 0;  // total data of the command or response + 11
  uint16_t flags = 0;
  uint16_t sequence = 0;
  uint16_t client_ident = 0;
  uint16_t server_ident = 0;
  uint8_t command = 0;
  uint8_t subcommand = 0;
};

// Reads the header of a received datagram of `size` bytes. False for a
// datagram too short to hold one; the magic byte and the reserved bytes are
// not checked (the receiver takes what it needs from the other fields).
bool qn_read_header(const unsigned char *datagram, size_t size, PacketHeader &header);

// Writes a full header (magic, reserved 0) at out, which holds at least
// QN_HEADER_SIZE bytes.
void qn_write_header(unsigned char *out, const PacketHeader &header);

// Replaces the flags of a header already written.
void qn_write_flags(unsigned char *out, uint16_t flags);
uint16_t qn_read_flags(const unsigned char *packet);

// An 18-byte control packet made from the start of a received datagram: its
// first 18 bytes, or its 17 and a zero byte when that is all it has.
struct ControlPacket {
  unsigned char bytes[QN_CONTROL_SIZE];
};
ControlPacket qn_control_from(const unsigned char *datagram, size_t size);
