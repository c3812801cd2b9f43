// The packet printers of trace bit 1, against the texts other tools read:
// headers, flag digits and names, every command and subcommand name as it is
// spelt, the extension's data printers, and the hex rows.
#include "protocol/npa/npa_trace.h"

#include <gtest/gtest.h>

#include "protocol/npa/npa_packet.h"
#include "protocol/npa/tests/npa_capture.h"

namespace {

using netscout::Bytes;
using npatest::capture;

// Returns the whole output of the command printer, line ends included, so an empty string means
// that nothing was printed.
std::string command_line(Bytes npa, bool continuation = false) {
  return capture([&](std::FILE *out) { netscout::print_npa_command(out, npa, continuation); });
}

// Flags stay at 0x50, so the rows differ only in command, subcommand and data.
Bytes packet(std::uint8_t command, std::uint8_t subcommand, Bytes data = {}) {
  return netscout::npa_packet(0x50, command, subcommand, data);
}

// Port byte 0x29 is shown both as the character ')' and in hex. The received header prints ACK and
// Seq in decimal, and its packet id does not appear even when the length is 9.
TEST(NpaTrace, Headers) {
  const Bytes npa = packet(0xE0, 0xD7, {0, 6, 0x15});
  EXPECT_EQ(capture([&](std::FILE *out) {
              netscout::print_ina(out, netscout::ina_datagram(0x29, 1, npa));
            }),
            "| INA Header:  len 5  port (')',0x29)\n");
  EXPECT_EQ(capture([](std::FILE *out) {
              netscout::print_ina_rec(
                  out, {.length = 9, .ack = 300, .seq = 2, .port_byte = 0x41, .packet_id = 0});
            }),
            "| INA Receive Header:  Len(9)  ACK(300)  Seq(2)  port('A',0x41)\n");
}

// Both directions share three bits: 0x40 chooses NPAP or LU, 0x20 CONTINUE or COMPLETE, and 0x10
// whether a reply is wanted or the response was required. Bit 0x80 is NOP when sent but an error
// when received, and bits 0x0C then pick the kind: 0xC0 has 00, rejected; 0x84 has 01, data error;
// 0x98 has 10, command error; 0x8C has 11, ADV error.
TEST(NpaTrace, FlagDigitsAndNames) {
  EXPECT_EQ(netscout::b_binary(0x50), "01010000");
  EXPECT_EQ(netscout::b_binary(0x8D), "10001101");
  const struct {
    // The low two bits are read as one number in a received packet: 1 is Alert, 2 is IR and 3 is
    // the 9XX error. So 0x43 prints one name, not Alert and IR together. In a sent packet they add
    // nothing.
    std::uint8_t flags;
    const char *sent;
    const char *received;
  } cases[] = {
      {0x50, "| FLAGS : NPAP, COMPLETE, REPLY\n", "| FLAGS : NPAP, COMPLETE, REQUIRED RESPONSE\n"},
      {0x20, "| FLAGS : LU, CONTINUE, NOREPLY\n", "| FLAGS : LU, CONTINUE, UNSOLICITED RESPONSE\n"},
      {0xC0, "| FLAGS : NOP, NPAP, COMPLETE, NOREPLY\n",
       "| FLAGS : ERROR CMD REJECTED, NPAP, COMPLETE, UNSOLICITED RESPONSE\n"},
      {0x84, "| FLAGS : NOP, LU, COMPLETE, NOREPLY\n",
       "| FLAGS : ERROR DATA ERROR, LU, COMPLETE, UNSOLICITED RESPONSE\n"},
      {0x98, "| FLAGS : NOP, LU, COMPLETE, REPLY\n",
       "| FLAGS : ERROR CMD ERROR, LU, COMPLETE, REQUIRED RESPONSE\n"},
      {0x8C, "| FLAGS : NOP, LU, COMPLETE, NOREPLY\n",
       "| FLAGS : ERROR ADV ERROR, LU, COMPLETE, UNSOLICITED RESPONSE\n"},
      {0x41, "| FLAGS : NPAP, COMPLETE, NOREPLY\n",
       "| FLAGS : NPAP, COMPLETE, UNSOLICITED RESPONSE, Alert\n"},
      {0x72, "| FLAGS : NPAP, CONTINUE, REPLY\n",
       "| FLAGS : NPAP, CONTINUE, REQUIRED RESPONSE, IR\n"},
      {0x43, "| FLAGS : NPAP, COMPLETE, NOREPLY\n",
       "| FLAGS : NPAP, COMPLETE, UNSOLICITED RESPONSE, 9XX Service Error\n"},
  };
  for (const auto &c : cases) {
    // Cast to int because a uint8_t would be streamed as a character, often an unprintable one.
    SCOPED_TRACE(static_cast<int>(c.flags));
    EXPECT_EQ(capture([&](std::FILE *out) { netscout::print_send_flags(out, c.flags); }), c.sent);
    EXPECT_EQ(capture([&](std::FILE *out) { netscout::print_received_flags(out, c.flags); }),
              c.received);
  }
}

// The spelling and punctuation are part of the fixed text: "Sumarry", "Statisics", "Retrun" and
// the doubled comma of command 2 must stay the same here and in the printer. An unknown subcommand
// of a known command is reported as such, while the unknown command 0x42 prints nothing at all.
TEST(NpaTrace, CommandNamesAsSpelt) {
  const struct {
    // For command 0xE0 the data matters too. Under subcommand 0x03, 0x81 sets bits 0x01 and 0x80
    // and so names two alerts, each with its own comma. Under 0xE1 the first byte picks the
    // action, and for 3 and 5 the second byte arms or, as the row {3, 0} shows, disarms the alert.
    Bytes npa;
    // The button rows take a two-byte lock in hex and a button in decimal: AB CD 200 becomes
    // lock(abcd) Button(200). With a single data byte neither is printed, only the title and its
    // tab. Data that names no known action, such as 9 under 0xD9, leaves the text after the comma
    // empty.
    const char *line;
  } cases[] = {
      {packet(1, 0), "| Request Device Characteristics, Sumarry\n"},
      {packet(1, 4), "| Request Device Characteristics, Options Characteristics\n"},
      {packet(1, 5), "| Request Device Characteristics, UNKNOWN SUBCOMMAND\n"},
      {packet(2, 0), "| Request Interpreter Characteristics, , Summary\n"},
      {packet(2, 1), "| Request Interpreter Characteristics, , Font Characteristics\n"},
      {packet(3, 0), "| Printer Configuration Control, Read Current Printer Configuration\n"},
      {packet(3, 8), "| Printer Configuration Control, Read Interpreter Messages Selected\n"},
      {packet(4, 0), "| Request Device Status, Status Summary\n"},
      {packet(4, 6), "| Request Device Status, Operator Interention Required Alert\n"},
      {packet(4, 11), "| Request Device Status, Printer Statisics\n"},
      {packet(4, 12), "| Request Device Status, Supplies Status\n"},
      {packet(4, 13), "| Request Device Status, UNKNOWN SUBCOMMAND\n"},
      {packet(5, 0), "| Job Control Command, Start Job\n"},
      {packet(5, 2), "| Job Control Command, Query Job\n"},
      {packet(6, 0), "| Request Logical Unit Characteristics, Summary\n"},
      {packet(6, 1), "| Request Logical Unit Characteristics, UNKNOWN SUBCOMMAND\n"},
      {packet(0xE0, 0x03, {0x81}),
       "| Zentrok Extension, Register for Zentrok Extension Alerts, Job Accounting Alert,Toner "
       "Prediction Alert,\n"},
      {packet(0xE0, 0x07, {0x01}),
       "| Zentrok Extension, Supply Information, Job Accounting Alert,\n"},
      {packet(0xE0, 0x80),
       "| Zentrok Extension, Job Page Control - Read/Override Printhead ID, \n"},
      {packet(0xE0, 0xD0, {0x12, 0x34, 7}),
       "| Zentrok Extension, Push Harrok Internal Panel Button:\tlock(1234)  Button(7)\n"},
      {packet(0xE0, 0xE0, {0xAB, 0xCD, 200}),
       "| Zentrok Extension, Push Front Panel Button:\tlock(abcd)  Button(200)\n"},
      {packet(0xE0, 0xE0, {0xAB}), "| Zentrok Extension, Push Front Panel Button:\t\n"},
      {packet(0xE0, 0xD7, {0}),
       "| Zentrok Extension, Harrok Internal Var Manager, Read Variable(s)\n"},
      {packet(0xE0, 0xD7, {2}),
       "| Zentrok Extension, Harrok Internal Var Manager, Write with delay Variable(s)\n"},
      {packet(0xE0, 0xD9, {1}),
       "| Zentrok Extension, Harrok Internal Var Manager - Indexed, Write Variable(s)\n"},
      {packet(0xE0, 0xD9, {9}), "| Zentrok Extension, Harrok Internal Var Manager - Indexed, \n"},
      {packet(0xE0, 0xD1, {0}),
       "| Zentrok Extension, Harrok Internal Panel Control/Monitor\n| Disable Remote Front Panel: "
       "\n"},
      {packet(0xE0, 0xE1, {1}),
       "| Zentrok Extension, Front Panel Control/Monitor\n| Enable Remote Front Panel: \n"},
      {packet(0xE0, 0xE1, {2}),
       "| Zentrok Extension, Front Panel Control/Monitor\n| Return Front Panel Messages & "
       "Attributes\n"},
      {packet(0xE0, 0xE1, {3, 1}),
       "| Zentrok Extension, Front Panel Control/Monitor\n| Arm Front Panel Change Alert with "
       "Attribute data\n"},
      {packet(0xE0, 0xE1, {3, 0}),
       "| Zentrok Extension, Front Panel Control/Monitor\n| Disarm Front Panel Change Alert with "
       "Attribute data\n"},
      {packet(0xE0, 0xE1, {4}),
       "| Zentrok Extension, Front Panel Control/Monitor\n| Retrun Front Panel Messages Only\n"},
      {packet(0xE0, 0xE1, {5, 1}),
       "| Zentrok Extension, Front Panel Control/Monitor\n| Arm Front Panel Change Alert with NO "
       "Attribute data\n"},
      {packet(0xE0, 0xE1), "| Zentrok Extension, Front Panel Control/Monitor\n"},
      {packet(0xE0, 0x55), "| Zentrok Extension, UNKNOWN SUBCOMMAND\n"},
      {packet(0x42, 0), ""},
  };
  for (const auto &c : cases) {
    // The rows have no names, so the expected line identifies a failing one.
    SCOPED_TRACE(c.line);
    EXPECT_EQ(command_line(c.npa), c.line);
  }
}

// The data byte 0xD7 sits where a first packet has its subcommand. Without the continuation flag
// the 0xE0 row would look it up and name the variable manager, so the line must end after the
// command name.
TEST(NpaTrace, ContinuationNamesOnlyTheCommand) {
  const struct {
    std::uint8_t command;
    const char *line;
  } cases[] = {
      {1, "| Request Device Characteristics\n"},
      {2, "| Request Interpreter Characteristics\n"},
      {3, "| Printer Configuration Control\n"},
      {4, "| Request Device Status\n"},
      {5, "| Job Control Command\n"},
      {6, "| Request Logical Unit Characteristics\n"},
      {0xE0, "| Zentrok Extension\n"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(
        command_line(netscout::npa_packet_without_subcommand(0x50, c.command, Bytes{0xD7}), true),
        c.line);
  }
}

TEST(NpaTrace, HexRows) {
  Bytes bytes;
  // Twenty bytes from 0x1E to 0x31 fill one row and leave four for a second. The start is chosen
  // so that 0x1E and 0x1F fall below the space and 0x20 is the first byte shown as itself.
  for (int i = 0; i < 20; ++i) bytes.push_back(static_cast<std::uint8_t>(0x1E + i));
  // The short row is padded with three blanks for each of its twelve missing bytes, even when no
  // text follows.
  EXPECT_EQ(capture([&](std::FILE *out) { netscout::npa_print_hex(out, bytes, false); }),
            "| 1e 1f 20 21 22 23 24 25 26 27 28 29 2a 2b 2c 2d \n"
            "| 2e 2f 30 31                                     \n");
  // The padding keeps the text column aligned. The two dots of the first row replace control
  // bytes, while the dot of the second row is the real character 0x2E.
  EXPECT_EQ(capture([&](std::FILE *out) { netscout::npa_print_hex(out, bytes, true); }),
            "| 1e 1f 20 21 22 23 24 25 26 27 28 29 2a 2b 2c 2d \t.. !\"#$%&'()*+,-\n"
            "| 2e 2f 30 31                                     \t./01\n");
  // No bytes means no row at all, not an empty "| ".
  EXPECT_EQ(capture([](std::FILE *out) { netscout::npa_print_hex(out, {}, true); }), "");
}

// Only the first byte is wrong; the length 3 matches the bytes behind it. The printer must stop
// after this one line, without flags, command or data, since none of those can be relied on when
// the start byte is not 0xA5.
TEST(NpaTrace, PacketThatIsNotNpa) {
  EXPECT_EQ(capture([](std::FILE *out) {
              netscout::print_npa(out, Bytes{0x5A, 0, 3, 0x50, 1, 0}, netscout::NpaDirection::sent);
            }),
            "| NPA Start Packet = 5a.  This is not a valid NPA packet!\n");
}

}  // namespace
