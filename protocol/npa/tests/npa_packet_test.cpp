// The packet codec byte for byte: the probe's datagram, the job packets of
// the TCP transport, the acknowledgement, and the receive header's rules.
#include "protocol/npa/npa_packet.h"

#include <gtest/gtest.h>

#include "protocol/npa/tests/npa_replies.h"

namespace {

using netscout::Bytes;
using netscout::NpaDecodeError;

// The header length 5 counts the port byte and the four packet id bytes, and the id goes out high
// byte first. The NPA length 6 counts flags, command, subcommand and three data bytes, but not the
// 0xA5 or the length word itself. That gives 2 + 5 + 3 + 6 = 16 bytes.
TEST(NpaPacket, ProbeDatagramIsSixteenBytes) {
  const Bytes npa =
      netscout::npa_packet(netscout::npa_command_flags(1), 0xE0, 0xD7, Bytes{0x00, 0x06, 0x15});
  EXPECT_EQ(netscout::ina_datagram(0x29, 0x01020304, npa),
            (Bytes{0x00, 0x05, 0x29, 0x01, 0x02, 0x03, 0x04, 0xA5, 0x00, 0x06, 0x50, 0xE0, 0xD7,
                   0x00, 0x06, 0x15}));
}

// The argument decides only bit 0x10, which the trace names REPLY in a sent packet; 0x40 is set
// either way.
TEST(NpaPacket, CommandFlagsCarryTheReplyType) {
  EXPECT_EQ(netscout::npa_command_flags(1), 0x50);
  EXPECT_EQ(netscout::npa_command_flags(0), 0x40);
}

// Packets with a subcommand carry three fixed bytes after the length, those without carry two, so
// "abc" gives length 5 and an empty end-of-data packet still gives length 2. Both builders must
// keep that difference, or a receiver would take the first data byte for a subcommand.
TEST(NpaPacket, JobPacketsOfTheTcpTransport) {
  const std::uint8_t job_hi = 0x12, job_lo = 0x34;
  const struct {
    const char *name;
    Bytes built;
    Bytes wire;
  } cases[] = {
      {"start job",
       netscout::npa_packet(0x50, 0x05, 0x00, Bytes{0x00, 0x80, 0x00}),
       {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x80, 0x00}},
      {"end job",
       netscout::npa_packet(0x40, 0x05, 0x01, Bytes{0x00, job_hi, job_lo}),
       {0xA5, 0x00, 0x06, 0x40, 0x05, 0x01, 0x00, job_hi, job_lo}},
      {"data",
       netscout::npa_packet_without_subcommand(0x20, 0x00, Bytes{'a', 'b', 'c'}),
       {0xA5, 0x00, 0x05, 0x20, 0x00, 'a', 'b', 'c'}},
      {"end of data",
       netscout::npa_packet_without_subcommand(0x00, 0x00, Bytes{}),
       {0xA5, 0x00, 0x02, 0x00, 0x00}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.built, c.wire);
  }
  // Five bytes stand before the data when there is no subcommand, so 1019 data bytes fill a packet
  // of exactly 1024. The length field leaves out the 0xA5 and its own two bytes: 1024 - 3 = 1021.
  const Bytes full(1019, 'x');
  const Bytes data = netscout::npa_packet_without_subcommand(0x20, 0x00, full);
  ASSERT_EQ(data.size(), 1024u);
  // 1021 is 0x03FD, so this row needs both length bytes; the short packets above would pass even
  // if the high byte were always zero.
  EXPECT_EQ(data[1] << 8 | data[2], 1021);
}

// kNpaMaxData itself is still accepted; one byte more must throw instead of sending a length that
// no longer matches the data.
TEST(NpaPacket, DataBeyondTheLengthFieldIsRefused) {
  EXPECT_NO_THROW(netscout::npa_packet(0x50, 1, 0, Bytes(netscout::kNpaMaxData)));
  EXPECT_THROW(netscout::npa_packet(0x50, 1, 0, Bytes(netscout::kNpaMaxData + 1)),
               std::length_error);
}

// The acknowledgement is the bare 16-bit number, high byte first, with no header or 0xA5 around
// it.
TEST(NpaPacket, AckDatagramIsTheAckBytes) {
  EXPECT_EQ(netscout::npa_ack_datagram(0x1234), (std::array<std::uint8_t, 2>{0x12, 0x34}));
}

// A received header counts everything after its length word: ACK 2, Seq 2, port byte 1 and packet
// id 4 make 9. The ACK and id values have different bytes throughout, so a swapped byte order
// shows. With Seq 0 the ident equals the ACK.
TEST(NpaReceive, FirstPacketWithPacketId) {
  const Bytes d = npatest::datagram(npatest::Reply()
                                        .with_ack(0x0105)
                                        .with_seq(0)
                                        .with_port_byte(0x29)
                                        .with_packet_id(0xA1B2C3D4)
                                        .with_flags(0x70)
                                        .with_command(0xE0)
                                        .with_subcommand(0xD7)
                                        .with_data({1, 2, 3}));
  const auto r = netscout::decode_ina_datagram(d);
  ASSERT_EQ(r.error, NpaDecodeError::none);
  EXPECT_EQ(r.packet.ina.length, 9);
  EXPECT_EQ(r.packet.ina.ack, 0x0105);
  EXPECT_EQ(r.packet.ina.seq, 0);
  EXPECT_EQ(r.packet.ina.port_byte, 0x29);
  EXPECT_EQ(r.packet.ina.packet_id, 0xA1B2C3D4u);
  EXPECT_EQ(r.packet.ina.reply_ident(), 0x0105);
  EXPECT_EQ(r.packet.npa_length, 6);
  EXPECT_EQ(r.packet.flags, 0x70);
  EXPECT_EQ(r.packet.command, 0xE0);
  EXPECT_EQ(r.packet.subcommand, 0xD7);
  EXPECT_EQ(Bytes(r.packet.data.begin(), r.packet.data.end()), (Bytes{1, 2, 3}));
  EXPECT_FALSE(r.packet.continuation());
}

// A Seq other than 0 marks a continuation, whose data follows the command directly at offset 5
// from the 0xA5. The leading 0xD7 would pass for a subcommand, so the test checks that it stays in
// the data and subcommand reads 0. The ident is ACK less Seq, 12 - 2 = 10, which ties the packet
// to the first one of its reply.
TEST(NpaReceive, ContinuationDataStartsAtByteFive) {
  const Bytes d = npatest::datagram(npatest::Reply().with_ack(12).with_seq(2).with_data({0xD7, 9}));
  const auto r = netscout::decode_ina_datagram(d);
  ASSERT_EQ(r.error, NpaDecodeError::none);
  EXPECT_EQ(r.packet.ina.length, 5);
  EXPECT_EQ(r.packet.ina.packet_id, 0u);
  EXPECT_EQ(r.packet.ina.reply_ident(), 10);
  EXPECT_TRUE(r.packet.continuation());
  EXPECT_EQ(r.packet.subcommand, 0);
  EXPECT_EQ(Bytes(r.packet.data.begin(), r.packet.data.end()), (Bytes{0xD7, 9}));
}

// Length 2, just flags and command, is valid here although a first packet of that length is
// refused. With ACK 0 the ident must stay 0 and not wrap to 65535 by subtracting the Seq.
TEST(NpaReceive, ContinuationMayBeJustItsHeader) {
  const auto r = netscout::decode_ina_datagram(npatest::datagram(npatest::Reply().with_seq(1)));
  ASSERT_EQ(r.error, NpaDecodeError::none);
  EXPECT_TRUE(r.packet.data.empty());
  EXPECT_EQ(r.packet.ina.reply_ident(), 0) << "no ACK, no ident";
}

// Each row breaks one rule and is otherwise long enough to reach it. With L = 5 the smallest
// complete datagram is L + 7 = 12 bytes, so 11 bytes are short. The two wrong header lengths come
// with enough bytes to pass that check. The mismatch rows have three bytes after the NPA length
// but declare 4 or 2. Seq is 0 in the last row, so a subcommand is required.
TEST(NpaReceive, Errors) {
  const struct {
    const char *name;
    Bytes bytes;
    NpaDecodeError error;
  } cases[] = {
      {"empty", {}, NpaDecodeError::short_datagram},
      {"one byte", {0}, NpaDecodeError::short_datagram},
      {"L + 6 bytes", {0, 5, 0, 0, 0, 0, 0x29, 0xA5, 0, 1, 0x50}, NpaDecodeError::short_datagram},
      {"L = 4", {0, 4, 0, 0, 0, 0, 0xA5, 0, 3, 0x50, 1, 2}, NpaDecodeError::bad_header_length},
      {"L = 8",
       {0, 8, 0, 0, 0, 0, 0x29, 1, 2, 3, 0xA5, 0, 3, 0x50, 1, 2},
       NpaDecodeError::bad_header_length},
      {"length too large",
       {0, 5, 0, 0, 0, 0, 0x29, 0xA5, 0, 4, 0x50, 1, 2},
       NpaDecodeError::length_mismatch},
      {"length too small",
       {0, 5, 0, 0, 0, 0, 0x29, 0xA5, 0, 2, 0x50, 1, 2},
       NpaDecodeError::length_mismatch},
      {"first packet without subcommand",
       {0, 5, 0, 0, 0, 0, 0x29, 0xA5, 0, 2, 0x50, 1},
       NpaDecodeError::missing_subcommand},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(netscout::decode_ina_datagram(c.bytes).error, c.error);
  }
}

}  // namespace
