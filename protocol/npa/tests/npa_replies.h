// Reply datagrams as a device sends them, written out byte by byte from the
// packet layout (not with the library's codec, so that the two check each
// other).
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace npatest {

// The defaults describe a first packet with the short header. Each setter returns the same object,
// so calls can be chained on a temporary and passed straight to datagram(), which copies what it
// needs before the temporary ends.
struct Reply {
  std::uint16_t ack = 0;
  std::uint16_t seq = 0;
  std::uint8_t port_byte = 0x29;
  std::optional<std::uint32_t> packet_id;  // none: header length 5
  std::uint8_t flags = 0x50;
  std::uint8_t command = 0xE0;
  std::uint8_t subcommand = 0xD7;  // written only in the first packet (Seq 0)
  std::vector<std::uint8_t> data;

  Reply &with_ack(std::uint16_t v) {
    ack = v;
    return *this;
  }
  Reply &with_seq(std::uint16_t v) {
    seq = v;
    return *this;
  }
  Reply &with_port_byte(std::uint8_t v) {
    port_byte = v;
    return *this;
  }
  Reply &with_packet_id(std::uint32_t v) {
    packet_id = v;
    return *this;
  }
  Reply &with_flags(std::uint8_t v) {
    flags = v;
    return *this;
  }
  Reply &with_command(std::uint8_t v) {
    command = v;
    return *this;
  }
  Reply &with_subcommand(std::uint8_t v) {
    subcommand = v;
    return *this;
  }
  Reply &with_data(std::vector<std::uint8_t> v) {
    data = std::move(v);
    return *this;
  }
};

// Lengths are computed from the fields, so this builds only consistent datagrams; malformed ones
// have to be written out by hand.
inline std::vector<std::uint8_t> datagram(const Reply &r) {
  std::vector<std::uint8_t> out;
  // Bytes after the length word: ACK 2, Seq 2 and port byte 1, plus 4 when there is a packet id.
  const std::uint16_t header = r.packet_id ? 9 : 5;
  out = {static_cast<std::uint8_t>(header >> 8),
         static_cast<std::uint8_t>(header),
         static_cast<std::uint8_t>(r.ack >> 8),
         static_cast<std::uint8_t>(r.ack),
         static_cast<std::uint8_t>(r.seq >> 8),
         static_cast<std::uint8_t>(r.seq),
         r.port_byte};
  if (r.packet_id) {
    // High byte first: 0xA1B2C3D4 goes out as A1 B2 C3 D4. The shift must be signed, since the
    // loop ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<std::uint8_t>(*r.packet_id >> shift));
  }
  // In a continuation the subcommand field is ignored, even if it was set.
  const bool first = r.seq == 0;
  // Counts flags, command, the subcommand if written, and the data: three data bytes give 6 in a
  // first packet and 5 in a continuation.
  const std::size_t length = 2 + (first ? 1 : 0) + r.data.size();
  out.push_back(0xA5);
  out.push_back(static_cast<std::uint8_t>(length >> 8));
  out.push_back(static_cast<std::uint8_t>(length));
  out.push_back(r.flags);
  out.push_back(r.command);
  if (first) out.push_back(r.subcommand);
  out.insert(out.end(), r.data.begin(), r.data.end());
  return out;
}

}  // namespace npatest
