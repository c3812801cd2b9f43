// The NPA packet and the INA headers that carry it over UDP. NPA is the
// printer protocol of the maker's print servers; netscout sends its commands
// over UDP behind an INA header, npafeed sends the bare packets over TCP.
// Everything here is pure: building and taking apart bytes, no I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace netscout {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline constexpr std::uint8_t kNpaStart = 0xA5;
inline constexpr std::uint16_t kNpaCommandPort = 9300;  // commands to the device
inline constexpr std::uint16_t kNpaAckPort = 9301;      // acknowledgements to the device
inline constexpr std::uint16_t npa_net_port = 9098;     // the server socket's own port
inline constexpr std::size_t kNpaMaxDatagram = 1500;
// 0xA5, length (2), flags, command, subcommand.
inline constexpr std::size_t kNpaHeaderSize = 6;
// A continuation packet of a reply has no subcommand byte.
inline constexpr std::size_t kNpaShortHeaderSize = 5;
// Header length (2) = 5, port byte, packet id (4).
inline constexpr std::size_t kInaSendHeaderSize = 7;
inline constexpr std::uint16_t kInaHeaderLength = 5;

// Flag bits. A command's flags and a reply's flags share the bit positions
// but not all their meanings.
namespace npa_flags {
inline constexpr std::uint8_t nop = 0x80;         // command: no operation
inline constexpr std::uint8_t error = 0x80;       // reply: an error, qualified by error_kind
inline constexpr std::uint8_t error_kind = 0x0C;  // 0 rejected, 4 data, 8 command, 0x0C advanced
inline constexpr std::uint8_t error_bits = error | error_kind;
inline constexpr std::uint8_t npap = 0x40;       // clear: LU
inline constexpr std::uint8_t continued = 0x20;  // more packets follow; clear: complete
inline constexpr std::uint8_t reply =
    0x10;  // command: a reply is wanted; reply: a required response
inline constexpr std::uint8_t reply_class = 0x03;  // reply: 1 alert, 2 IR, 3 service error
}  // namespace npa_flags

// The flags this library gives a command: (reply type << 4) | NPAP.
std::uint8_t npa_command_flags(int reply_type);

// The most data one packet holds: its 16-bit length counts the data and 3.
inline constexpr std::size_t kNpaMaxData = 0xFFFF - 3;

// An NPA packet: 0xA5, the length of what follows, flags, command,
// subcommand, data. Data longer than kNpaMaxData throws std::length_error.
Bytes npa_packet(std::uint8_t flags, std::uint8_t command, std::uint8_t subcommand, ByteView data);

// The same packet without a subcommand byte, as a job's data packets are.
Bytes npa_packet_without_subcommand(std::uint8_t flags, std::uint8_t command, ByteView data);

// The UDP datagram of a command: INA header (5, port byte, packet id), packet.
Bytes ina_datagram(std::uint8_t port_byte, std::uint32_t packet_id, ByteView npa);

// The acknowledgement datagram: the two ACK bytes as they were received.
std::array<std::uint8_t, 2> npa_ack_datagram(std::uint16_t ack);

// The INA receive header: L (5, or 9 and more with a packet id), ACK, Seq,
// port byte, packet id (0 without one).
struct InaReceiveHeader {
  std::uint16_t length = 0;
  std::uint16_t ack = 0;
  std::uint16_t seq = 0;
  std::uint8_t port_byte = 0;
  std::uint32_t packet_id = 0;

  // All packets of one reply carry the same ident, ACK - Seq; 0 without ACK.
  std::uint16_t reply_ident() const;
};

// One received packet of a reply, viewing into the datagram.
struct NpaReplyPacket {
  InaReceiveHeader ina;
  ByteView npa;  // the NPA packet, from its 0xA5 byte
  std::uint16_t npa_length = 0;
  std::uint8_t flags = 0;
  std::uint8_t command = 0;
  std::uint8_t subcommand = 0;  // byte 5 of a first packet; 0 in a continuation
  ByteView data;                // after byte 5 (Seq 0) or byte 4 (Seq > 0)

  bool continuation() const { return ina.seq != 0; }
};

enum class NpaDecodeError {
  none,
  short_datagram,      // shorter than its headers say
  bad_header_length,   // L neither 5 nor 9 or more
  length_mismatch,     // the NPA length disagrees with the datagram
  missing_subcommand,  // a first packet without its subcommand byte
};

struct NpaDecodeResult {
  NpaDecodeError error = NpaDecodeError::none;
  // What was read before the error, for the trace.
  std::uint16_t header_length = 0;
  std::size_t npa_bytes = 0;  // bytes after the INA header
  NpaReplyPacket packet;
};

// Takes apart a datagram from a device. Every length is checked against the
// datagram before anything is read.
NpaDecodeResult decode_ina_datagram(ByteView datagram);

std::uint16_t read_be16(ByteView bytes, std::size_t at);
std::uint32_t read_be32(ByteView bytes, std::size_t at);

}  // namespace netscout
