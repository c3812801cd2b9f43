// The trace of bit 1 over a short conversation: commands sent, replies
// received (continuation packets and an error among them), and the lines of
// datagrams that are dropped.
#include <gtest/gtest.h>

#include "netscout/tests/npa_engine_harness.h"
#include "netscout/trace.h"
#include "protocol/npa/tests/npa_capture.h"

namespace {

using namespace npatest;
using Data = std::vector<std::uint8_t>;

// Drives the engine through a scripted conversation over the harness's fake network and compares
// the text of the packet trace with a golden copy. Each test hands capture() a function that sets
// the trace stream first and then alternates sends and deliveries, so the text follows the order
// of the calls. Replies take their packet id from the command they answer, so a command has to be
// sent before its reply is built. The recorded calls are counted as well, which ties the trace to
// what the callbacks saw.
class NpaEngineTrace : public EngineHarness {
 protected:
  // The trace setting belongs to netscout and not to the fixture, so it would outlive a test. This
  // destructor runs before the harness's own, so tracing is off by the time the harness is taken
  // down.
  ~NpaEngineTrace() override { netscout::set_trace(0, nullptr); }
};

TEST_F(NpaEngineTrace, ConversationGolden) {
  const std::string trace = capture([this](std::FILE *out) {
    netscout::set_trace(netscout::kTraceNpaPackets, out);
    // Three data bytes give the traced Len(6): the flag, command and subcommand bytes count too.
    send({0x00, 0x06, 0x15});
    deliver(Reply().with_packet_id(packet_id(0)).with_data({0x00, 0x06, 0x15, 0x00, 0x82}));
    // A command without data still has Len(3), and its data section in the trace has no hex line.
    send({}, 1, record, 0x04, 0x00);
    // Flag 0x70 differs from the usual 0x50 by the bit 0x20, which the trace shows as CONTINUE.
    // The session stays open for the next packet, so no call is recorded yet.
    deliver(Reply()
                .with_ack(11)
                .with_packet_id(packet_id(1))
                .with_flags(0x70)
                .with_command(0x04)
                .with_subcommand(0x00)
                .with_data({0x01, 0x02}));
    // No subcommand is set here, so the packet is one byte shorter: Len(3) for one data byte,
    // where the packets with a subcommand have Len(4). The trace prints the byte after the command
    // as the subcommand all the same, so 03 appears both there and as data.
    deliver(Reply()
                .with_ack(12)
                .with_seq(1)
                .with_packet_id(packet_id(1))
                .with_flags(0x50)
                .with_command(0x04)
                .with_data({0x03}));
    send({0x07}, 1, record, 0x01, 0x03);
    // Flag 0x88 is 10001000 in the trace and reads as an error and as unsolicited, yet the packet
    // id still leads it to the third command.
    deliver(Reply()
                .with_packet_id(packet_id(2))
                .with_flags(0x88)
                .with_command(0x01)
                .with_subcommand(0x03)
                .with_data({0xEE}));
    // Unsolicited and unwanted: not shown, then dropped.
    deliver(Reply().with_ack(5).with_flags(0x40).with_command(0xE0).with_subcommand(0xE1).with_data(
        {4}));
    // Three bytes are too few to be parsed, so the trace has the short-packet line and no header
    // lines.
    deliver_raw({0x00, 0x05, 0x00});
    // The length bytes 00 09 claim 9, but from 0xA5 on only 6 of the 13 bytes are left; the trace
    // reports both numbers before the datagram is dropped.
    deliver_raw({0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x29, 0xA5, 0x00, 0x09, 0x50, 0xE0, 0xD7});
    std::fflush(out);
  });
  EXPECT_EQ(trace,
            "| INA Header:  len 5  port (')',0x29)\n"
            "| NPA Header:  Len(6)  Flag(01010000)  Command(e0)  Subcommand(d7)\n"
            "| FLAGS : NPAP, COMPLETE, REPLY\n"
            "| Zentrok Extension, Harrok Internal Var Manager, Read Variable(s)\n"
            "| NPA Data:\n"
            "| 00 06 15                                        \n"
            "|\n"
            "| INA Receive Header:  Len(9)  ACK(0)  Seq(0)  port(')',0x29)\n"
            "| NPA Header:  Len(8)  Flag(01010000)  Command(e0)  Subcommand(d7)\n"
            "| FLAGS : NPAP, COMPLETE, REQUIRED RESPONSE\n"
            "| Zentrok Extension, Harrok Internal Var Manager, Read Variable(s)\n"
            "| NPA Data:\n"
            "| 00 06 15 00 82                                  \n"
            "|\n"
            "| INA Header:  len 5  port (')',0x29)\n"
            "| NPA Header:  Len(3)  Flag(01010000)  Command(04)  Subcommand(00)\n"
            "| FLAGS : NPAP, COMPLETE, REPLY\n"
            "| Request Device Status, Status Summary\n"
            "| NPA Data:\n"
            "|\n"
            "| INA Receive Header:  Len(9)  ACK(11)  Seq(0)  port(')',0x29)\n"
            "| NPA Header:  Len(5)  Flag(01110000)  Command(04)  Subcommand(00)\n"
            "| FLAGS : NPAP, CONTINUE, REQUIRED RESPONSE\n"
            "| Request Device Status, Status Summary\n"
            "| NPA Data:\n"
            "| 01 02                                           \n"
            "|\n"
            "| INA Receive Header:  Len(9)  ACK(12)  Seq(1)  port(')',0x29)\n"
            "| NPA Header:  Len(3)  Flag(01010000)  Command(04)  Subcommand(03)\n"
            "| FLAGS : NPAP, COMPLETE, REQUIRED RESPONSE\n"
            "| Request Device Status\n"
            "| NPA Data:\n"
            "| 03                                              \n"
            "|\n"
            "| INA Header:  len 5  port (')',0x29)\n"
            "| NPA Header:  Len(4)  Flag(01010000)  Command(01)  Subcommand(03)\n"
            "| FLAGS : NPAP, COMPLETE, REPLY\n"
            "| Request Device Characteristics, Output Characteristics\n"
            "| NPA Data:\n"
            "| 07                                              \n"
            "|\n"
            "| INA Receive Header:  Len(9)  ACK(0)  Seq(0)  port(')',0x29)\n"
            "| NPA Header:  Len(4)  Flag(10001000)  Command(01)  Subcommand(03)\n"
            "| FLAGS : ERROR CMD ERROR, LU, COMPLETE, UNSOLICITED RESPONSE\n"
            "| Request Device Characteristics, Output Characteristics\n"
            "| NPA Data:\n"
            "| ee                                              \n"
            "|\n"
            "No session wants this data!!!!!\n"
            "| SHORT PACKET DETECTED.  DISCARDING\n"
            "| NPA Length and packet length do not match.  NPA = 9, Packet = 6\n"
            "Len = 13, ina_header_len = 5\n"
            "DISCARDING\n");
  // One call for each command: the CONTINUE packet and the one that completes it count once, and
  // the three dropped datagrams add none.
  EXPECT_EQ(calls.size(), 3u);
}

// The stream is valid and only the mask is 0, so an empty capture shows that the mask alone
// silences the trace. The one-byte datagram covers the lines for dropped input, and the single
// call shows that the engine works on untraced.
TEST_F(NpaEngineTrace, TraceOffWritesNothing) {
  const std::string trace = capture([this](std::FILE *out) {
    netscout::set_trace(0, out);
    send();
    deliver(Reply().with_packet_id(packet_id(0)));
    deliver_raw({0});
  });
  EXPECT_EQ(trace, "");
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
