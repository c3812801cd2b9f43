/*
 * Writes NPA traffic as readable text lines to the stream it is given. print_npa handles a whole
 * packet: a header line, the flags worded by direction, the command's text, then a hex dump of the
 * data. The command text is found by byte 4 in kCommandPrinters, and the printer found there goes
 * on to byte 5, the subcommand. The INA headers have printers of their own, one taking a raw
 * datagram and one an already decoded header. Nothing is kept between calls.
 */
#include "protocol/npa/npa_trace.h"

#include <algorithm>
#include <array>

namespace netscout {

namespace {

// Printers read only the bytes a packet has; a missing byte reads as 0.
std::uint8_t byte_at(ByteView bytes, std::size_t at) { return at < bytes.size() ? bytes[at] : 0; }

// The text carries its own newline, because print_command adds none. Rows are searched one by one,
// so their order is free.
struct SubcommandText {
  std::uint8_t subcommand;
  const char *text;
};

// The command printers of the plain commands: the command's text, then the
// subcommand's, on one line.
void print_command(std::FILE *out, ByteView npa, bool continuation, const char *text,
                   const char *continuation_text, std::span<const SubcommandText> subcommands) {
  // In a continuation byte 5 is already data, so it must not be looked up as a subcommand.
  if (continuation) {
    std::fputs(continuation_text, out);
    return;
  }
  std::fputs(text, out);
  // A packet that ends before byte 5 is looked up as subcommand 0: a five-byte command 0x05 prints
  // "Start Job".
  const std::uint8_t subcommand = byte_at(npa, 5);
  for (const SubcommandText &entry : subcommands) {
    if (entry.subcommand == subcommand) {
      std::fputs(entry.text, out);
      return;
    }
  }
  // Also ends the line that the command's text left open.
  std::fputs("UNKNOWN SUBCOMMAND\n", out);
}

constexpr SubcommandText kRdc[] = {
    {0, "Sumarry\n"},
    {1, "Reserved\n"},
    {2, "Input Characteristics\n"},
    {3, "Output Characteristics\n"},
    {4, "Options Characteristics\n"},
};
constexpr SubcommandText kRic[] = {
    {0, "Summary\n"},
    {1, "Font Characteristics\n"},
    {2, "Input Characteristics\n"},
    {3, "Output Characteristics\n"},
};
constexpr SubcommandText kPcc[] = {
    {0, "Read Current Printer Configuration\n"},
    {1, "Reset Printer\n"},
    {2, "Select Error Checking Procedures\n"},
    {3, "Select Device Status Alert\n"},
    {4, "Data Loop Back\n"},
    {5, "Select Host Packet Size\n"},
    {6, "Reset Host Controlled Counter\n"},
    {7, "Select Interpreter Messages\n"},
    {8, "Read Interpreter Messages Selected\n"},
};
constexpr SubcommandText kRds[] = {
    {0, "Status Summary\n"},
    {1, "Input Status\n"},
    {2, "Output Status\n"},
    {3, "Input Alert\n"},
    {4, "Output Alert\n"},
    {5, "Jam Alert\n"},
    {6, "Operator Interention Required Alert\n"},
    {7, "Warnings\n"},
    {8, "Device Service Alert\n"},
    {9, "Configuration Change Alert\n"},
    {10, "Supplies Alert\n"},
    {11, "Printer Statisics\n"},
    {12, "Supplies Status\n"},
};
constexpr SubcommandText kJcc[] = {
    {0, "Start Job\n"},
    {1, "End Job\n"},
    {2, "Query Job\n"},
};
constexpr SubcommandText kRluc[] = {
    {0, "Summary\n"},
};

void npa_rdc(std::FILE *out, ByteView npa, bool continuation) {
  print_command(out, npa, continuation, "| Request Device Characteristics, ",
                "| Request Device Characteristics\n", kRdc);
}

void npa_ric(std::FILE *out, ByteView npa, bool continuation) {
  print_command(out, npa, continuation, "| Request Interpreter Characteristics, , ",
                "| Request Interpreter Characteristics\n", kRic);
}

void npa_pcc(std::FILE *out, ByteView npa, bool continuation) {
  print_command(out, npa, continuation, "| Printer Configuration Control, ",
                "| Printer Configuration Control\n", kPcc);
}

void npa_rds(std::FILE *out, ByteView npa, bool continuation) {
  print_command(out, npa, continuation, "| Request Device Status, ", "| Request Device Status\n",
                kRds);
}

void npa_jcc(std::FILE *out, ByteView npa, bool continuation) {
  print_command(out, npa, continuation, "| Job Control Command, ", "| Job Control Command\n", kJcc);
}

void npa_rluc(std::FILE *out, ByteView npa, bool continuation) {
  print_command(out, npa, continuation, "| Request Logical Unit Characteristics, ",
                "| Request Logical Unit Characteristics\n", kRluc);
}

// The data printers of the extension commands read the packet's first data
// bytes (6, 7, 8). Each ends its line, also when the bytes are missing.

void npa_ztk_pfpb(std::FILE *out, ByteView npa) {
  // Bytes 6 to 8 are indexed directly below, so all three must be present. Data 01 02 05 prints
  // lock(0102) and Button(5).
  if (npa.size() < 9) {
    std::fputs("\n", out);
    return;
  }
  std::fprintf(out, "lock(%02x%02x)  Button(%d)\n", npa[6], npa[7], npa[8]);
}

void npa_ztk_si(std::FILE *out, ByteView npa) {
  // The two bits are tested independently: 0x81 prints both alerts, 0x01 only the first, and 0
  // just ends the line.
  const std::uint8_t bits = byte_at(npa, 6);
  if (bits & 0x01) std::fputs("Job Accounting Alert,", out);
  if (bits & 0x80) std::fputs("Toner Prediction Alert,", out);
  std::fputs("\n", out);
}

void npa_ztk_har_int_var(std::FILE *out, ByteView npa) {
  static constexpr std::array<const char *, 3> kOperations = {
      "Read Variable(s)\n", "Write Variable(s)\n", "Write with delay Variable(s)\n"};
  const std::uint8_t operation = byte_at(npa, 6);
  // The size test is needed because a missing byte reads as 0, which would otherwise print as a
  // read. Operations from 3 up only end the line.
  std::fputs(npa.size() > 6 && operation < kOperations.size() ? kOperations[operation] : "\n", out);
}

// Unlike the other data printers this one writes a line of its own, starting with "| ", since its
// caller has already ended the previous one. Without byte 6, or with an operation above 5, it
// writes nothing.
void npa_ztk_fpcm(std::FILE *out, ByteView npa) {
  if (npa.size() < 7) return;
  // Only operations 3 and 5 use this word. A packet that stops at byte 6 counts as disarm.
  const char *arm = byte_at(npa, 7) ? "| Arm " : "| Disarm ";
  switch (npa[6]) {
    case 0:
      std::fputs("| Disable Remote Front Panel: \n", out);
      break;
    case 1:
      std::fputs("| Enable Remote Front Panel: \n", out);
      break;
    case 2:
      std::fputs("| Return Front Panel Messages & Attributes\n", out);
      break;
    case 3:
      std::fprintf(out, "%sFront Panel Change Alert with Attribute data\n", arm);
      break;
    case 4:
      std::fputs("| Retrun Front Panel Messages Only\n", out);
      break;
    case 5:
      std::fprintf(out, "%sFront Panel Change Alert with NO Attribute data\n", arm);
      break;
    default:
      break;
  }
}

void npa_zentrok(std::FILE *out, ByteView npa, bool continuation) {
  if (continuation) {
    std::fputs("| Zentrok Extension\n", out);
    return;
  }
  // The line stays open here, so each case has to end it, either in its own text or through the
  // data printer it calls.
  std::fputs("| Zentrok Extension, ", out);
  switch (byte_at(npa, 5)) {
    case 0x03:
      std::fputs("Register for Zentrok Extension Alerts, ", out);
      npa_ztk_si(out, npa);
      break;
    case 0x07:
      std::fputs("Supply Information, ", out);
      npa_ztk_si(out, npa);
      break;
    case 0x80:
      std::fputs("Job Page Control - Read/Override Printhead ID, \n", out);
      break;
    case 0xD0:
      std::fputs("Push Harrok Internal Panel Button:\t", out);
      npa_ztk_pfpb(out, npa);
      break;
    case 0xD1:
      // This text ends with a newline, unlike those before the other data printers, because
      // npa_ztk_fpcm starts a fresh line.
      std::fputs("Harrok Internal Panel Control/Monitor\n", out);
      npa_ztk_fpcm(out, npa);
      break;
    case 0xD7:
      std::fputs("Harrok Internal Var Manager, ", out);
      npa_ztk_har_int_var(out, npa);
      break;
    case 0xD9:
      std::fputs("Harrok Internal Var Manager - Indexed, ", out);
      npa_ztk_har_int_var(out, npa);
      break;
    case 0xE0:
      std::fputs("Push Front Panel Button:\t", out);
      npa_ztk_pfpb(out, npa);
      break;
    case 0xE1:
      std::fputs("Front Panel Control/Monitor\n", out);
      npa_ztk_fpcm(out, npa);
      break;
    default:
      std::fputs("UNKNOWN SUBCOMMAND\n", out);
      break;
  }
}

// Ties a command byte to the function that words it; the bool passed on is the continuation flag.
struct CommandPrinter {
  std::uint8_t command;
  void (*print)(std::FILE *, ByteView, bool);
};

// A command without a row here gets no text line, though print_npa still prints its header, flags
// and data.
constexpr CommandPrinter kCommandPrinters[] = {
    {0x01, npa_rdc}, {0x02, npa_ric},  {0x03, npa_pcc},     {0x04, npa_rds},
    {0x05, npa_jcc}, {0x06, npa_rluc}, {0xE0, npa_zentrok},
};

}  // namespace

// Takes the raw datagram as sent: bytes 0 and 1 are the length, byte 2 the port byte, shown both
// as a character and in hex.
void print_ina(std::FILE *out, ByteView datagram) {
  const std::uint8_t port = byte_at(datagram, 2);
  std::fprintf(out, "| INA Header:  len %d  port ('%c',0x%02x)\n",
               byte_at(datagram, 0) << 8 | byte_at(datagram, 1), port, port);
}

void print_ina_rec(std::FILE *out, const InaReceiveHeader &header) {
  std::fprintf(out, "| INA Receive Header:  Len(%d)  ACK(%d)  Seq(%d)  port('%c',0x%02x)\n",
               header.length, header.ack, header.seq, header.port_byte, header.port_byte);
}

std::string b_binary(std::uint8_t flags) {
  std::string digits(8, '0');
  for (int bit = 0; bit < 8; ++bit) {
    // The mask moves down from the top bit, so the string reads as the byte is written: 0x50 gives
    // "01010000".
    if (flags & (0x80 >> bit)) digits[bit] = '1';
  }
  return digits;
}

// Both states of each bit are named, except NOP, which appears only when set. Flags 0x50 print as
// "NPAP, COMPLETE, REPLY".
void print_send_flags(std::FILE *out, std::uint8_t flags) {
  std::fprintf(out, "| FLAGS : %s%s, %s, %s\n", flags & npa_flags::nop ? "NOP, " : "",
               flags & npa_flags::npap ? "NPAP" : "LU",
               flags & npa_flags::continued ? "CONTINUE" : "COMPLETE",
               flags & npa_flags::reply ? "REPLY" : "NOREPLY");
}

// Separate from print_send_flags because bits 0x80 and 0x10 mean something else in a reply, and
// the low two bits add a class.
void print_received_flags(std::FILE *out, std::uint8_t flags) {
  static constexpr std::array<const char *, 4> kErrors = {"CMD REJECTED", "DATA ERROR", "CMD ERROR",
                                                          "ADV ERROR"};
  static constexpr std::array<const char *, 4> kClasses = {"", ", Alert", ", IR",
                                                           ", 9XX Service Error"};
  std::fputs("| FLAGS : ", out);
  if (flags & npa_flags::error) {
    // The kind sits in bits 2 and 3, so masking and shifting by 2 yields an index from 0 to 3,
    // always within the four texts. Flags 0x88 give index 2, "CMD ERROR".
    std::fprintf(out, "ERROR %s, ", kErrors[(flags & npa_flags::error_kind) >> 2]);
  }
  // The class texts bring their own leading comma, so class 0 adds nothing. Flags 0x41 print as
  // "NPAP, COMPLETE, UNSOLICITED RESPONSE, Alert".
  std::fprintf(out, "%s, %s, %s%s\n", flags & npa_flags::npap ? "NPAP" : "LU",
               flags & npa_flags::continued ? "CONTINUE" : "COMPLETE",
               flags & npa_flags::reply ? "REQUIRED RESPONSE" : "UNSOLICITED RESPONSE",
               kClasses[flags & npa_flags::reply_class]);
}

void print_npa_command(std::FILE *out, ByteView npa, bool continuation) {
  const std::uint8_t command = byte_at(npa, 4);
  for (const CommandPrinter &printer : kCommandPrinters) {
    if (printer.command == command) {
      printer.print(out, npa, continuation);
      return;
    }
  }
}

void npa_print_hex(std::FILE *out, ByteView bytes, bool text) {
  for (std::size_t row = 0; row < bytes.size(); row += 16) {
    // The last row may be short: 20 bytes make one row of 16 and one of 4. Empty input prints no
    // row at all.
    const ByteView line = bytes.subspan(row, std::min<std::size_t>(16, bytes.size() - row));
    std::fputs("| ", out);
    for (std::uint8_t byte : line) std::fprintf(out, "%02x ", byte);
    // Each missing byte is padded by three spaces, the width of a printed one, so that the text
    // column lines up on a short row.
    for (std::size_t pad = line.size(); pad < 16; ++pad) std::fputs("   ", out);
    if (text) {
      std::fputc('\t', out);
      // Control bytes become dots, so a newline or tab in the data cannot break the row; bytes
      // from 0x7F up are written unchanged.
      for (std::uint8_t byte : line) std::fputc(byte < ' ' ? '.' : byte, out);
    }
    std::fputc('\n', out);
  }
}

void print_npa(std::FILE *out, ByteView npa, NpaDirection direction, bool continuation) {
  // A wrong start byte ends the output after this one line, without a dump or the closing "|". An
  // empty view reads as 0 and ends here too.
  if (byte_at(npa, 0) != kNpaStart) {
    std::fprintf(out, "| NPA Start Packet = %02x.  This is not a valid NPA packet!\n",
                 byte_at(npa, 0));
    return;
  }
  const std::uint8_t flags = byte_at(npa, 3);
  std::fprintf(out, "| NPA Header:  Len(%d)  Flag(%s)  Command(%02x)  Subcommand(%02x)\n",
               byte_at(npa, 1) << 8 | byte_at(npa, 2), b_binary(flags).c_str(), byte_at(npa, 4),
               byte_at(npa, 5));
  // The direction must come from the caller, as the packet's bytes do not tell whether it was sent
  // or received.
  if (direction == NpaDirection::sent) {
    print_send_flags(out, flags);
  } else {
    print_received_flags(out, flags);
  }
  print_npa_command(out, npa, continuation);
  std::fputs("| NPA Data:\n", out);
  // A continuation has no subcommand byte, so its data starts at offset 5 instead of 6.
  const std::size_t data_at = continuation ? kNpaShortHeaderSize : kNpaHeaderSize;
  // The size test also keeps subspan within its precondition: a five-byte packet with offset 6
  // would ask for a view beginning past the end.
  if (npa.size() > data_at) npa_print_hex(out, npa.subspan(data_at), false);
  std::fputs("|\n", out);
}

}  // namespace netscout
