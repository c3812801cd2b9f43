/*
 * Builds printer status blocks byte by byte, hands them to debug_status and compares the captured
 * trace text exactly, down to trailing spaces and newlines. The small builders at the top lay out
 * one entry or a whole kind 2 or 3 block, and decode runs a block through a fresh capture, so
 * cases do not see each other's output. The tests go from the state code that overrides
 * everything, through the kinds one after another, to the limits: truncated input, a line longer
 * than its buffer and a missing trace file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "protocol/qn_debug.h"
#include "protocol/tests/tag_fixture.h"

namespace {

using namespace wire;
using fixture::TraceCapture;

// The capture must exist before debug_status runs, since the decoder returns nothing and its text
// can only be picked up from the trace. An empty result means that the block was not written at
// all; even a block without any text of its own gives a newline.
std::string decode(const Bytes &block) {
  TraceCapture trace(QN_TRACE_STATUS);
  debug_status(block.data(), block.size());
  return trace.text();
}

// Puts the fields in the order in which read_entries takes them. The type has to agree with the
// bytes in value, because the decoder reads as many bytes as the type asks for: 1 takes a byte, 2
// a word, 3 a long and 4 a string. The default type 0 takes none, so value stays empty.
Bytes entry(unsigned area, unsigned location, unsigned id, unsigned code, unsigned type = 0,
            Bytes value = {}) {
  return cat({byte(area), byte(location), byte(id), byte(code), byte(type), value});
}

// The state word is 0, so neither the down nor the changed text replaces the entries. The count is
// taken from the list and therefore matches what follows.
Bytes entries_block(unsigned kind, std::initializer_list<Bytes> entries) {
  Bytes block = cat({byte(kind), word(0), word(static_cast<unsigned>(entries.size()))});
  for (const Bytes &e : entries) block = cat({block, e});
  return block;
}

// The header ends in an indented line that stays blank, because each entry text begins with a
// newline and an indent of its own.
const char kExtended[] = "| NPA Extended Status: \n|         ";
const char kInformational[] = "|   NPA Informational Status: \n|         ";

// The first two blocks are complete and would decode by kind if the state word were 0: kind 5 with
// value 0 would say Ready. The third has no state bit and a kind without a text, which leaves just
// the newline that ends every decoded line.
TEST(StatusTrace, PrinterDownAndChangedOverrideTheKind) {
  EXPECT_EQ(decode(cat({byte(5), word(0x1000), word(0)})), "| Printer Down\n");
  EXPECT_EQ(decode(cat({byte(2), word(0x800), word(0)})), "| Printer Changed\n");
  EXPECT_EQ(decode(cat({byte(1), word(0), word(7)})), "\n");
}

// The values sit at the edges of the lookup: 47 is the last index of the text table, 48 the first
// one past it, 64 and 112 are handled apart from the table, and 65535 is the largest word.
TEST(StatusTrace, SnmpValues) {
  struct Case {
    unsigned value;
    const char *text;
  };
  const Case cases[] = {{0, "Ready"},
                        {18, "Outout bin full "},
                        {37, "Insuffichient memory "},
                        {47, "Offline "},
                        {48, "Unknown status "},
                        {64, "Unknown adapter error "},
                        {112, "Programming flash "},
                        {65535, "Unknown status "}};
  for (const Case &c : cases) {
    EXPECT_EQ(decode(cat({byte(5), word(0), word(c.value)})),
              std::string("| SNMP Status:\n|        ") + c.text + "\n")
        << c.value;
  }
}

// The order comes from the decoder's table and not from the size of the bits: 0x4000 is listed
// before 0x4, and 0x100 before 0x8. Each text brings its own newline and the trace adds one more,
// hence the blank line at the end.
TEST(StatusTrace, HpBitsInTheirOrder) {
  EXPECT_EQ(decode(cat({byte(6), word(0), word(0x100 | 0x8)})),
            "| SNMP Status:\n|        Service Request\n|        Paper Jam\n\n");
  EXPECT_EQ(decode(cat({byte(6), word(0), word(0)})), "| SNMP Status:\n|        Ready\n\n");
  EXPECT_EQ(decode(cat({byte(6), word(0), word(0x4 | 0x4000)})),
            "| SNMP Status:\n|        Cover Open\n|        Printer Supplies\n\n");
}

// Row one has code 808, group 8 and index 2, which gives the supply text and "Input #2". Row two
// has code 77 and group 99, neither of them in the tables, so the bare number appears and no group
// follows. The descriptions are read but not shown.
TEST(StatusTrace, EscapeAlertsByCodeAndGroup) {
  // Two rows: columns 3 (group), 4 (index), 6 (code) and 8 (descriptions),
  // and a column 9 that carries no values.
  const Bytes block = cat({byte(4),   word(0),    word(5),     word(2), word(3),     word(2),
                           long32(8), long32(99), word(4),     word(2), long32(2),   long32(1),
                           word(9),   word(0),    word(6),     word(2), long32(808), long32(77),
                           word(8),   word(2),    str("tray"), str("")});
  EXPECT_EQ(decode(block),
            "| SNMP (ESCAPE) Status: \n|         \n|        inputMediaSupplyEmpty :Input #2"
            "\n|        (77)\n");
}

// With no columns the row keeps its zeros: code 0 reads as Ready, and group 0 has no text.
TEST(StatusTrace, EscapeRowsWithoutValuesAreReady) {
  EXPECT_EQ(decode(cat({byte(4), word(0), word(0), word(1)})),
            "| SNMP (ESCAPE) Status: \n|         \n|        Ready\n");
}

TEST(StatusTrace, EntriesAreListedLastReadFirst) {
  EXPECT_EQ(decode(entries_block(2, {entry(0, 0, 1, 1), entry(64, 0, 1, 1)})),
            std::string(kExtended) + "\n|        Offline\n|        Ready\n");
}

// One case of the table below: what labels a failure, and kind selects the header as well as the
// converter, 2 for extended and 3 for informational.
struct Row {
  const char *what;
  unsigned kind;
  Bytes entry;
  std::string piece;  // behind the header
};

std::string line(const std::string &text) { return "\n|        " + text; }

// Two spellings tell two paths apart: "Alert Code" comes from unknown_line, "alert code" from
// display_unknown_status, which also appends the value when the entry holds a word. An empty piece
// means that the entry is passed over without a text. Many rows use id 255 beside an ordinary id,
// since the texts differ between the two.
TEST(StatusTrace, EntryTexts) {
  // The low four bits hold the level, and 7 stands for full in both kinds of block.
  const Bytes word_value_7 = word(0x0007);
  const Row rows[] = {
      {"ready", 2, entry(0, 9, 9, 9), line("Ready")},
      {"missing input", 2, entry(1, 0, 3, 0, 2, word(0x8000)), line("Inp src 3 is Missing")},
      {"input present", 2, entry(3, 0, 3, 0, 2, word(0x0001)), ""},
      {"full bin", 2, entry(2, 0, 4, 0, 2, word_value_7), line("Output BIN # 4 is 100%")},
      {"bin string", 2, entry(4, 1, 2, 3, 4, str("x")),
       line("UNKNOWN (area:4, location:1, Id:2, Alert Code:3)")},
      {"bin byte", 2, entry(4, 1, 2, 3, 1, byte(7)), ""},
      {"input jam with id", 2, entry(5, 1, 4, 1), line("Input Jam (ID: 4) ")},
      {"input jam none", 2, entry(5, 1, 255, 1),
       line("UNKNOWN (area:5, location:1, Id:255, alert code:1)")},
      {"internal jam", 2, entry(5, 3, 1, 2), line("Internal Jam")},
      {"leading edge", 2, entry(5, 3, 1, 1), line("Leading Edge Paper Jam")},
      {"external jam", 2, entry(5, 5, 77, 88), line("External Jam")},
      {"finisher sensor", 2, entry(5, 7, 2, 6),
       line("Finisher Jam, between input and output sensors")},
      {"unlisted jam location", 2, entry(5, 10, 1, 1, 2, word(9)),
       line("UNKNOWN (area:5, location:10, Id:1, alert code:1, value: 9 )")},
      {"tray door", 2, entry(6, 1, 2, 1), line("Tray (ID: 2) Door Open")},
      {"short paper", 2, entry(6, 1, 1, 255), line("24 Short Paper")},
      {"lower tray", 2, entry(6, 1, 3, 8),
       line("Tray is missing and preventing printing from a lower tray (ID: 3)")},
      {"output full", 2, entry(6, 2, 5, 11), line("Output Full IR condition (ID: 5)")},
      {"main cover", 2, entry(6, 3, 1, 1), line("Main Cover Open")},
      {"top cover", 2, entry(6, 3, 255, 1), line("Top Cover Open or Print Cartridge Missing")},
      {"port disabled by code", 2, entry(6, 3, 9, 17), line("Port Disabled Port (ID: 9)")},
      {"memory full", 2, entry(6, 3, 1, 255), line("38 Memory Full")},
      {"id 27 with c 255", 2, entry(6, 3, 27, 255), line("Port Disabled (ID: 27)")},
      {"held job", 2, entry(6, 3, 34, 255), line("Held Job Lost")},
      {"head left", 2, entry(6, 3, 5, 20),
       line("Head id located in Left Cartridge Position (ID: 5)")},
      {"head none", 2, entry(6, 3, 255, 20), line("No Head Installed")},
      {"head unknown", 2, entry(6, 3, 0, 20), line("Unknown Head ID")},
      {"general unmatched", 2, entry(6, 3, 40, 255),
       line("UNKNOWN (area:6, location:3, Id:40, alert code:255)")},
      {"duplex connection", 2, entry(6, 4, 1, 255), line("57 Check Duplex Connection")},
      {"stacker door", 2, entry(6, 6, 3, 1), line("Stacker 3 Door Open")},
      {"finisher power", 2, entry(6, 7, 3, 255), line("Check Power to Finisher")},
      {"toner cart", 2, entry(6, 8, 7, 255), line("Toner Cart Not Installed Correctly")},
      {"ps timeout", 2, entry(6, 9, 5, 255), line("PS Manual Timeout")},
      {"intervention other location", 2, entry(6, 12, 1, 1),
       line("UNKNOWN (area:6, location:12, Id:1, Alert Code:1)")},
      // Last rule wins: c 1 with an id below 255 names the toner supply.
      {"toner supply low", 2, entry(7, 8, 3, 1), line("Toner Supply Low (3) ")},
      {"toner low", 2, entry(7, 8, 255, 1), line("Toner Low ")},
      {"oil low", 2, entry(7, 8, 5, 6), line("Oil Low (supply ID 5) ")},
      {"staple other", 2, entry(7, 7, 1, 255), line("Other ")},
      {"hard error", 2, entry(8, 3, 255, 1), line("Hard Error, 9XX ERROR")},
      {"hard error elsewhere", 2, entry(8, 4, 255, 1),
       line("UNKNOWN (area:8, location:4, Id:255, Alert Code:1)")},
      {"input attached", 2, entry(9, 1, 12, 10), line("Input Attached, source id:12 ")},
      {"duplex installed", 2, entry(9, 4, 255, 10), line("Option added. Duplex option installed")},
      {"out of toner", 2, entry(10, 8, 2, 1), line("Out of toner: Cyan ")},
      {"toner low no id", 2, entry(10, 8, 255, 1), line("Toner Low")},
      {"ink removed", 2, entry(10, 8, 9, 255), line("Ink Cartridge removed: Unknown ")},
      {"supply elsewhere", 2, entry(10, 3, 1, 1), ""},
      {"area 11", 2, entry(11, 1, 2, 3), line("UNKNOWN (area:11, location:1, Id:2, Alert Code:3)")},
      {"area 255", 2, entry(255, 0, 0, 0),
       line("UNKNOWN (area:255, location:0, Id:0, Alert Code:0)")},
      {"input level 70", 3, entry(1, 0, 2, 0, 2, word(5)), line("Input ID 2 is 70% ")},
      {"input level 0", 3, entry(3, 0, 1, 0, 2, word(0x10)), line("Input ID 1 is 0%")},
      {"input level odd", 3, entry(1, 0, 2, 0, 2, word(3)),
       line("UNKNOWN (area:1, location:0, Id:2, Alert Code:0)")},
      {"input byte", 3, entry(1, 0, 2, 0, 1, byte(3)), ""},
      {"input long", 3, entry(1, 0, 2, 0, 3, long32(3)),
       line("UNKNOWN (area:1, location:0, Id:2, Alert Code:0)")},
      {"bin full", 3, entry(2, 0, 6, 0, 2, word_value_7), line("Output BIN # 6 is full")},
      {"bin not full", 3, entry(4, 0, 6, 0, 2, word(1)),
       line("UNKNOWN (area:4, location:0, Id:6, alert code:0, value: 1 )")},
      {"info toner", 3, entry(7, 8, 4, 1), line("Toner Supply Low (4) ")},
      {"info staples", 3, entry(7, 7, 4, 7), line("Other ")},
      {"info warning unmatched", 3, entry(7, 8, 4, 99),
       line("UNKNOWN (area:7, location:8, Id:4, alert code:99)")},
      {"info warning other location", 3, entry(7, 5, 4, 99),
       line("UNKNOWN (area:7, location:5, Id:4, Alert Code:99)")},
      {"toner colour", 3, entry(224, 0, 4, 0, 4, str("high")), line("Toner: high (Yellow)")},
      {"toner without string", 3, entry(224, 0, 4, 0, 2, word(1)),
       line("UNKNOWN (area:224, location:0, Id:4, alert code:0, value: 1 )")},
      {"info other area", 3, entry(0, 0, 0, 0),
       line("UNKNOWN (area:0, location:0, Id:0, Alert Code:0)")},
  };
  for (const Row &row : rows) {
    // Each row travels in a block of its own, so the expected text is the header, that one piece
    // and the closing newline.
    const std::string header = row.kind == 2 ? kExtended : kInformational;
    EXPECT_EQ(decode(entries_block(row.kind, {row.entry})), header + row.piece + "\n") << row.what;
  }
}

TEST(StatusTrace, ColoursByIndex) {
  EXPECT_STREQ(resolve_color(1), "Black");
  EXPECT_STREQ(resolve_color(3), "Magenta");
  EXPECT_STREQ(resolve_color(0), "Unknown");
}

// The blocks cover the different reads: entries without a value, with a string and with a long,
// then a string column of alert rows, then a plain word. Every shorter prefix is tried, from no
// bytes up to all but the last.
TEST(StatusTrace, ABlockCutShortWritesNothing) {
  const Bytes blocks[] = {
      entries_block(2, {entry(0, 0, 1, 1), entry(224, 0, 1, 0, 4, str("abc")),
                        entry(1, 0, 1, 0, 3, long32(1))}),
      cat({byte(4), word(0), word(1), word(2), word(8), word(2), str("a"), str("b")}),
      cat({byte(5), word(0), word(3)}),
  };
  for (const Bytes &block : blocks) {
    // Shows that the whole block does produce text; otherwise the empty results below would prove
    // nothing.
    ASSERT_NE(decode(block), "");
    for (size_t cut = 0; cut < block.size(); ++cut) {
      EXPECT_EQ(decode(Bytes(block.begin(), block.begin() + cut)), "") << "cut at " << cut;
    }
  }
}

// Each entry adds 15 characters, a newline, the nine-character indent and "Ready", so 300 of them
// come to 4500 and overrun the buffer. The line then fills all but the last byte, which holds the
// NUL.
TEST(StatusTrace, TheDecodedLineIsHeldToItsBuffer) {
  Bytes block = cat({byte(2), word(0), word(300)});
  for (int i = 0; i < 300; ++i) block = cat({block, entry(0, 0, 0, 0)});
  const std::string out = decode(block);
  EXPECT_EQ(strlen(debug_status_line), QN_STATUS_LINE_SIZE - 1);
  EXPECT_EQ(out.size(), QN_STATUS_LINE_SIZE);  // the line and its newline
}

// The block is complete and would decode to a text, so only the null debug_file can keep the trace
// empty. The pointer is put back before the capture is read.
TEST(StatusTrace, NothingWithoutATraceFile) {
  TraceCapture trace(QN_TRACE_STATUS);
  FILE *file = debug_file;
  debug_file = nullptr;
  const Bytes block = cat({byte(5), word(0), word(1)});
  debug_status(block.data(), block.size());
  debug_file = file;
  EXPECT_EQ(trace.text(), "");
}

}  // namespace
