/*
 * Builds outgoing NPA packets and datagrams as owned byte vectors, and takes received datagrams
 * apart into views. A UDP command is made in two steps: packet() lays out the NPA bytes, then
 * ina_datagram puts its header in front of them. In the other direction decode_ina_datagram checks
 * lengths in stages and fills its result as it goes, so an early return still carries what was
 * read. The decoded packet points into the caller's datagram, which must outlive it.
 */
#include "protocol/npa/npa_packet.h"

#include <stdexcept>

namespace netscout {

namespace {

void put_be16(Bytes &out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

Bytes packet(std::uint8_t flags, std::uint8_t command, const std::uint8_t *subcommand,
             ByteView data) {
  // Without a subcommand byte one more data byte would fit, but no packet
  // needs it and one limit is easier to keep in mind.
  if (data.size() > kNpaMaxData) throw std::length_error("NPA packet data too long");
  // Counts everything after the start byte and the length field itself: with a subcommand and 4
  // data bytes, rest is 7 and the packet 10 bytes. The limit above keeps rest within 16 bits.
  const std::size_t rest = 2 + (subcommand ? 1 : 0) + data.size();
  Bytes out;
  out.reserve(3 + rest);
  out.push_back(kNpaStart);
  put_be16(out, static_cast<std::uint16_t>(rest));
  out.push_back(flags);
  out.push_back(command);
  if (subcommand) out.push_back(*subcommand);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace

// Unchecked: the caller must make sure that at + 1 lies inside bytes.
std::uint16_t read_be16(ByteView bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::uint32_t read_be32(ByteView bytes, std::size_t at) {
  return static_cast<std::uint32_t>(read_be16(bytes, at)) << 16 | read_be16(bytes, at + 2);
}

// Reply type 1 gives 0x50, the reply bit together with NPAP.
std::uint8_t npa_command_flags(int reply_type) {
  return static_cast<std::uint8_t>((reply_type << 4) | npa_flags::npap);
}

Bytes npa_packet(std::uint8_t flags, std::uint8_t command, std::uint8_t subcommand, ByteView data) {
  return packet(flags, command, &subcommand, data);
}

Bytes npa_packet_without_subcommand(std::uint8_t flags, std::uint8_t command, ByteView data) {
  return packet(flags, command, nullptr, data);
}

// The id goes out high half first: 0x00010002 becomes 00 01 00 02 after the port byte.
Bytes ina_datagram(std::uint8_t port_byte, std::uint32_t packet_id, ByteView npa) {
  Bytes out;
  out.reserve(kInaSendHeaderSize + npa.size());
  put_be16(out, kInaHeaderLength);
  out.push_back(port_byte);
  put_be16(out, static_cast<std::uint16_t>(packet_id >> 16));
  put_be16(out, static_cast<std::uint16_t>(packet_id));
  out.insert(out.end(), npa.begin(), npa.end());
  return out;
}

std::array<std::uint8_t, 2> npa_ack_datagram(std::uint16_t ack) {
  return {static_cast<std::uint8_t>(ack >> 8), static_cast<std::uint8_t>(ack)};
}

// The cast makes the difference wrap at 16 bits. ACK 100 with Seq 0 and ACK 101 with Seq 1 both
// give ident 100.
std::uint16_t InaReceiveHeader::reply_ident() const {
  return ack == 0 ? 0 : static_cast<std::uint16_t>(ack - seq);
}

NpaDecodeResult decode_ina_datagram(ByteView datagram) {
  NpaDecodeResult result;
  if (datagram.size() < 2) {
    result.error = NpaDecodeError::short_datagram;
    return result;
  }
  const std::uint16_t length = read_be16(datagram, 0);
  result.header_length = length;
  // The length field does not count its own two bytes, so L = 5 puts the NPA packet at offset 7.
  const std::size_t npa_at = std::size_t{length} + 2;
  // Guarantees five NPA bytes, which the reads of npa[1] to npa[4] below rely on. With L = 5 that
  // means at least 12 bytes.
  if (datagram.size() < npa_at + kNpaShortHeaderSize) {
    result.error = NpaDecodeError::short_datagram;
    return result;
  }
  // Below 5 the NPA packet would overlap the header; from 6 to 8 the packet
  // id would be read out of the NPA bytes.
  if (length != kInaHeaderLength && length < 9) {
    result.error = NpaDecodeError::bad_header_length;
    return result;
  }
  InaReceiveHeader &ina = result.packet.ina;
  ina.length = length;
  ina.ack = read_be16(datagram, 2);
  ina.seq = read_be16(datagram, 4);
  ina.port_byte = datagram[6];
  // With L = 9 the id fills bytes 7 to 10 and the NPA packet starts at 11.
  ina.packet_id = length == kInaHeaderLength ? 0 : read_be32(datagram, 7);

  const ByteView npa = datagram.subspan(npa_at);
  result.npa_bytes = npa.size();
  const std::uint16_t npa_length = read_be16(npa, 1);
  result.packet.npa_length = npa_length;
  // The 3 stands for the start byte and the length field. Equality is required, so trailing bytes
  // are refused as well as missing ones.
  if (npa.size() != std::size_t{npa_length} + 3) {
    result.error = NpaDecodeError::length_mismatch;
    return result;
  }
  // Seq 0 marks the first packet, which needs a sixth byte for its subcommand; five bytes are
  // enough only for a continuation.
  const bool first = ina.seq == 0;
  if (first && npa.size() < kNpaHeaderSize) {
    result.error = NpaDecodeError::missing_subcommand;
    return result;
  }
  NpaReplyPacket &packet = result.packet;
  packet.npa = npa;
  packet.flags = npa[3];
  packet.command = npa[4];
  packet.subcommand = first ? npa[5] : 0;
  packet.data = npa.subspan(first ? kNpaHeaderSize : kNpaShortHeaderSize);
  return result;
}

}  // namespace netscout
