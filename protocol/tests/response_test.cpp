// Decoding of complete responses, from byte fixtures written from the
// protocol's layouts, straight into process_response.
#include <arpa/inet.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/qn_debug.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_response.h"
#include "protocol/tag_table.h"
#include "protocol/tag_vars.h"
#include "protocol/tests/trace_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Words and longs go out with the high byte first, whatever the host's own order: W(300) is 01 2C,
// and L(16 << 20) is 01 00 00 00.
Bytes W(uint16_t v) { return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }
Bytes L(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}
Bytes B(std::initializer_list<uint8_t> bytes) { return Bytes(bytes); }
// The length byte does not count the NUL that follows the text, so S("ab") is 02 61 62 00 and
// S("") is 00 00. Texts must stay within 255 characters for the length to fit.
Bytes S(const std::string &text) {
  Bytes out{static_cast<uint8_t>(text.size())};
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  return out;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
// A table or row: its length word, then its bytes.
Bytes sized(const Bytes &body) { return cat({W(static_cast<uint16_t>(body.size())), body}); }

// One shape for the rows of all tables, so that a test can compare them as plain lists of numbers.
// The order of the numbers is set by the capture functions and is not always the order on the
// wire.
struct Row {
  std::vector<int> numbers;
  std::string text;
};

// Everything a callback was handed, copied while it ran.
struct Captured {
  // The optional members keep "not there" apart from "there but empty": a table whose pointer was
  // null stays unset, while one with no rows would be an empty vector.
  int calls = 0;
  bool raw = false, null = false;
  uint16_t kind = 0, code = 0, second = 0;
  std::string text;
  Bytes data;
  NetAddress address{};
  std::string nickname, description, read_community, write_community;
  uint16_t printer_type = 0, adapter_type = 0, features = 0;
  bool general = false;
  std::vector<int> general_numbers;  // color, duplex, extra1, extra2, memory
  std::vector<std::string> general_texts;
  std::optional<std::vector<Row>> inputs, outputs, options, supplies, heads;
  std::vector<int> panel_numbers;  // format, second, rows, columns, lock state
  std::optional<std::string> screen;
  std::optional<Bytes> attributes;
  std::vector<int> status_numbers;  // type, state, code
  std::vector<Row> blocks, alerts;
  std::vector<std::pair<int, std::string>> tags;
};
// Global because a callback receives just the record and an int; deliver() resets it before each
// response.
Captured captured;

// Building a std::string from a null pointer is undefined, so null becomes a marker that tests can
// tell from an empty text.
std::string text_or(const char *text) { return text ? text : "(null)"; }

// The tables have different row types, so the caller passes the function that reads row i. A null
// table gives nullopt and not an empty list.
template <typename Table, typename Copy>
std::optional<std::vector<Row>> copy_table(const Table *table, Copy copy) {
  if (table == nullptr) return std::nullopt;
  std::vector<Row> rows;
  for (int i = 0; i < table->count; i++) rows.push_back(copy(table, i));
  return rows;
}

void capture_printer(const PrinterEntry &p) {
  captured.address = p.address;
  captured.nickname = text_or(p.nickname);
  captured.description = text_or(p.description);
  captured.read_community = text_or(p.read_community);
  captured.write_community = text_or(p.write_community);
  captured.printer_type = p.printer_type;
  captured.adapter_type = p.adapter_type;
  captured.features = p.features;
  const GeneralInfo *g = p.general_info;
  captured.general = g != nullptr;
  // With no general block there are no tables to follow either; the members below keep their unset
  // defaults.
  if (!g) return;
  captured.general_numbers = {g->color, g->duplex, g->extra1, g->extra2,
                              static_cast<int>(g->memory)};
  captured.general_texts = {text_or(g->name), text_or(g->npa_revision), text_or(g->serial_number)};
  // Capacity is put last here although it precedes the name on the wire: the bytes 9 1 8 7, the
  // word 250, "Tray 1" and the byte 5 are recorded as 9, 1, 8, 7, 5, 250.
  captured.inputs = copy_table(g->inputs, [](auto *t, int i) {
    const GeneralInput &r = *t->rows[i];
    return Row{{r.first, r.number, r.third, r.fourth, r.fifth, r.capacity}, text_or(r.name)};
  });
  captured.outputs = copy_table(g->outputs, [](auto *t, int i) {
    return Row{{t->rows[i]->number, t->rows[i]->capacity}, text_or(t->rows[i]->name)};
  });
  captured.options = copy_table(g->options, [](auto *t, int i) {
    return Row{{}, text_or(t->names[i])};
  });
  captured.supplies = copy_table(g->supplies, [](auto *t, int i) {
    return Row{{t->rows[i]->number, t->rows[i]->second}, text_or(t->rows[i]->name)};
  });
  captured.heads = copy_table(g->print_heads, [](auto *t, int i) {
    return Row{{t->rows[i]->id, t->rows[i]->location}, text_or(t->rows[i]->description)};
  });
}

void capture_panel(const PanelBody &p) {
  captured.panel_numbers = {p.format, p.second, p.rows, p.columns, p.lock_state};
  if (p.screen) {
    // A format 100 screen is read up to its NUL; for other formats the length is rows times
    // columns, 1 x 4 for "Read". Widening rows to size_t first keeps the product from being worked
    // out in int.
    size_t length = p.format == 100 ? strlen(p.screen) : size_t{p.rows} * p.columns;
    captured.screen = std::string(p.screen, length);
  }
  // Attribute bytes may be 0, so their length has to come from attribute_length and not from a
  // terminator.
  if (p.attributes) captured.attributes = Bytes(p.attributes, p.attributes + p.attribute_length);
}

void capture_status(const StatusBody &s) {
  captured.status_numbers = {s.type, s.state, s.code};
  for (const ExtStatusBlock *b = s.blocks; b; b = b->next) {
    // The first five numbers are the same for all blocks. The type then says which member of value
    // was filled: a byte, word or long is appended as a sixth number, a text goes to row.text, and
    // another type adds nothing.
    Row row{{b->area, b->location, b->id, b->alert_code, b->value_type}, ""};
    switch (b->value_type) {
      case QN_VALUE_BYTE:
        row.numbers.push_back(b->value.byte);
        break;
      case QN_VALUE_WORD:
        row.numbers.push_back(b->value.word);
        break;
      case QN_VALUE_LONG:
        row.numbers.push_back(static_cast<int>(b->value.number));
        break;
      case QN_VALUE_TEXT:
        row.text = text_or(b->value.text);
        break;
      default:
        break;
    }
    captured.blocks.push_back(row);
  }
  for (const StatusAlertEntry *a = s.alerts; a; a = a->next) {
    Row row{{}, text_or(a->description)};
    for (uint32_t column : a->columns) row.numbers.push_back(static_cast<int>(column));
    captured.alerts.push_back(row);
  }
}

// Copies everything the record points to while the callback runs, so that the tests can look at it
// after process_response has returned. The kind decides which part of the record is read.
void capture(ResponseRecord *record, int) {
  captured.calls++;
  captured.kind = record->kind;
  captured.code = record->code;
  captured.second = record->second_value;
  if (record->text) captured.text = record->text;
  switch (record->kind) {
    case QN_PRINTER_ENTRY:
      capture_printer(record->printer);
      break;
    case QN_OP_PANEL:
      capture_panel(record->panel);
      break;
    case QN_STATUS_CODE:
      capture_status(record->status);
      break;
    case QN_OEM_VARS:
      // For OEM variables the code holds the number of bytes that data points to.
      captured.data.assign(record->data, record->data + (record->code));
      break;
    case QN_TAG_VARS:
      // The type comes from the table in tags_table_array, so the table that decoded the reply
      // must still be loaded here.
      for (const TagEntryType *t = record->tags; t; t = t->next)
        captured.tags.push_back({t->tag, tags_table_array[t->tag].type == STRING_TYPE
                                             ? text_or(t->value.string)
                                             : std::to_string(t->value.number)});
      break;
    default:
      break;
  }
}

// A raw callback is handed the whole entry, or null when there is no usable reply, and the two are
// recorded apart. Reading the first block is enough, because deliver() stores the data as a single
// one.
void capture_raw(ActiveEntry *entry) {
  captured.calls++;
  captured.raw = true;
  captured.null = entry == nullptr;
  if (entry && entry->blocks)
    captured.data.assign(entry->blocks->data, entry->blocks->data + entry->blocks->length);
}

// Runs one complete response through process_response.
Captured deliver(uint8_t command, uint8_t subcommand, const Bytes &data, uint16_t flags = 0,
                 QnCallback callback = capture) {
  // Starting from a fresh Captured keeps values of an earlier response from passing for results of
  // this one, notably in the tests that call deliver() in a loop.
  captured = Captured{};
  ActiveEntry entry;
  entry.command = command;
  entry.subcommand = subcommand;
  entry.flags = flags;
  entry.callback = callback;
  // The bytes go in as one block, as if all packets had already been joined; these tests cover
  // decoding alone.
  add_data(&entry.blocks, data.data(), static_cast<uint32_t>(data.size()), 0);
  process_response(&entry);
  // Exactly one callback is due for every response, including those that cannot be decoded, since
  // a caller waiting for its answer would otherwise wait on.
  EXPECT_EQ(captured.calls, 1);
  return captured;
}

// ---- printer entries ----

Bytes entry_head(const Bytes &address = B({1, 10, 0, 0, 7, '2'})) {
  // The write community does not stand beside the read community: the printer type, the adapter
  // type and the feature word come between them, and it closes the fixed part of the entry.
  return cat(
      {address, S("lp7"), S("Line printer"), S("public"), W(4), W(7), W(0x00E7), S("private")});
}

Bytes general_block(const Bytes &tail = {}) {
  // Two flag bytes, color 1 and duplex 0, then the memory size as a long, then name, revision and
  // serial number. The tail is for what a longer block adds after the serial number.
  return cat({B({1, 0}), L(16 << 20), S("LP-7"), S("1.3"), S("SN42"), tail});
}

TEST(PrinterEntry, WithoutGeneralInformation) {
  // A zero length word stands for the general block, and the data ends there: without that block
  // no table lengths follow.
  Captured c = deliver(1, 8, cat({entry_head(), W(0)}));
  EXPECT_EQ(c.kind, QN_PRINTER_ENTRY);
  EXPECT_EQ(c.address.kind, 1);
  EXPECT_EQ(c.address.port, '2');
  EXPECT_EQ(c.nickname, "lp7");
  EXPECT_EQ(c.description, "Line printer");
  EXPECT_EQ(c.read_community, "public");
  EXPECT_EQ(c.write_community, "private");
  EXPECT_EQ(c.printer_type, 4);
  EXPECT_EQ(c.adapter_type, 7);
  EXPECT_EQ(c.features, 0x00E7);
  EXPECT_FALSE(c.general);
}

TEST(PrinterEntry, GeneralBlockEndingAfterTheSerialGivesTwoBytes255) {
  // Five zero lengths, one for each of the tables. They must come out as null tables, not as
  // tables with no rows, while the two bytes absent after the serial number read as 255.
  Bytes no_tables = cat({W(0), W(0), W(0), W(0), W(0)});
  Captured c = deliver(1, 8, cat({entry_head(), sized(general_block()), no_tables}));
  ASSERT_TRUE(c.general);
  EXPECT_EQ(c.general_numbers, (std::vector<int>{1, 0, 255, 255, 16 << 20}));
  EXPECT_EQ(c.general_texts, (std::vector<std::string>{"LP-7", "1.3", "SN42"}));
  EXPECT_FALSE(c.inputs || c.outputs || c.options || c.supplies || c.heads);
}

TEST(PrinterEntry, LongerBlocksAndRowsAreSkippedToTheirStatedEnds) {
  // Filler placed after the known fields of a row, a table and the general block, and counted in
  // their lengths. A decoder that went on from the last field it knows, instead of from the stated
  // end, would take 0xEE for the start of the next item.
  Bytes padding = B({0xEE, 0xEE, 0xEE});
  Bytes inputs = cat({B({2}), sized(cat({B({9, 1, 8, 7}), W(250), S("Tray 1"), B({5}), padding})),
                      sized(cat({B({0, 2, 0, 0}), W(500), S("Tray 2"), B({6})}))});
  // An output row has its capacity first, then the name, then the number, so 100, "Top bin", 1 is
  // captured as {1, 100}. Option rows hold just a string.
  Bytes outputs = cat({B({1}), sized(cat({W(100), S("Top bin"), B({1}), padding}))});
  Bytes options = cat({B({2}), sized(S("Duplex")), sized(cat({S("Stapler"), padding}))});
  Bytes supplies = cat({B({1}), sized(cat({B({3, 4}), S("Toner")}))});
  Bytes heads = cat({B({1}), sized(cat({B({7, 1}), S("Black head")}))});
  Bytes data = cat({entry_head(), sized(general_block(cat({B({4, 5}), padding}))),
                    sized(cat({inputs, padding})), sized(outputs), sized(options), sized(supplies),
                    sized(heads)});
  Captured c = deliver(1, 8, data);
  ASSERT_EQ(c.kind, QN_PRINTER_ENTRY);
  EXPECT_EQ(c.general_numbers, (std::vector<int>{1, 0, 4, 5, 16 << 20}));
  ASSERT_TRUE(c.inputs);
  ASSERT_EQ(c.inputs->size(), 2u);
  EXPECT_EQ((*c.inputs)[0].numbers, (std::vector<int>{9, 1, 8, 7, 5, 250}));
  EXPECT_EQ((*c.inputs)[0].text, "Tray 1");
  EXPECT_EQ((*c.inputs)[1].text, "Tray 2");
  ASSERT_TRUE(c.outputs);
  EXPECT_EQ((*c.outputs)[0].numbers, (std::vector<int>{1, 100}));
  EXPECT_EQ((*c.outputs)[0].text, "Top bin");
  ASSERT_TRUE(c.options);
  EXPECT_EQ((*c.options)[1].text, "Stapler");
  ASSERT_TRUE(c.supplies);
  EXPECT_EQ((*c.supplies)[0].numbers, (std::vector<int>{3, 4}));
  ASSERT_TRUE(c.heads);
  EXPECT_EQ((*c.heads)[0].numbers, (std::vector<int>{7, 1}));
  EXPECT_EQ((*c.heads)[0].text, "Black head");
}

TEST(PrinterEntry, RowsBeyondATablesCapacityAreLeftOut) {
  // The count byte announces 40 rows, and all 40 are really present and well formed. The decoded
  // table stops at 32, so the last one kept is the row numbered 31 and the other eight are dropped
  // without failing the entry.
  Bytes inputs{40};
  for (int i = 0; i < 40; i++) {
    Bytes row = cat({B({0, static_cast<uint8_t>(i), 0, 0}), W(10), S("T"), B({0})});
    inputs = cat({inputs, sized(row)});
  }
  Bytes data = cat({entry_head(), sized(general_block()), sized(inputs), W(0), W(0), W(0), W(0)});
  Captured c = deliver(1, 8, data);
  ASSERT_TRUE(c.inputs);
  ASSERT_EQ(c.inputs->size(), 32u);
  EXPECT_EQ(c.inputs->back().numbers[1], 31);
}

TEST(PrinterEntry, AnEntryShorterThanItAnnouncesIsNotDecoded) {
  // Cutting three bytes off the head leaves the write community with a length of 7 but just
  // "priva" behind it. The unlabelled case further down has an input row of two bytes, too short
  // for its four leading bytes; the last is no data at all.
  const Bytes head = entry_head();
  const Bytes cases[] = {
      Bytes(head.begin(), head.end() - 3),                        // ends inside a string
      cat({entry_head(), W(40), general_block()}),                // block longer than the data
      cat({entry_head(), sized(general_block()), W(9), B({1})}),  // table longer than the data
      cat({entry_head(), sized(general_block()), sized(cat({B({1}), sized(B({0, 1}))})), W(0), W(0),
           W(0), W(0)}),
      cat({B({4, 1, 2, 3, 4}), S("x")}),  // an address of unknown kind
      Bytes{},
  };
  for (const Bytes &data : cases) {
    // The unknown address kind makes the decoder print a message, so output is captured and
    // discarded for every case.
    testing::internal::CaptureStdout();
    EXPECT_EQ(deliver(1, 8, data).kind, QN_UNDECODED);
    testing::internal::GetCapturedStdout();
  }
}

TEST(PrinterEntry, AddressesOfEveryKind) {
  struct Case {
    Bytes address;
    uint8_t kind;
    uint16_t port;
  };
  // The address length depends on the kind: kind 1 ends in one digit character, kind 2 in a
  // two-byte port, 0x238C being 9100, and kind 3 has no port.
  const Case cases[] = {
      {B({1, 10, 0, 0, 1, '9'}), 1, '9'},
      {B({1, 10, 0, 0, 1, '5'}), 1, '5'},  // another adapter port's digit
      {B({2, 10, 0, 0, 1, 0x23, 0x8C}), 2, 9100},
      {B({3, 10, 0, 0, 1}), 3, 0},
  };
  for (const Case &c : cases) {
    Captured got = deliver(1, 8, cat({entry_head(c.address), W(0)}));
    ASSERT_EQ(got.kind, QN_PRINTER_ENTRY);
    EXPECT_EQ(got.address.kind, c.kind);
    EXPECT_EQ(got.address.ip, htonl(0x0A000001));
    if (c.kind != 3) {
      EXPECT_EQ(got.address.port, c.port);
    }
    // The nickname follows the address directly, so reading it right shows that the decoder
    // consumed 6, 7 or 5 bytes as the kind demands.
    EXPECT_EQ(got.nickname, "lp7");
  }
}

// ---- panels ----

Bytes leds(const std::vector<std::pair<uint32_t, uint32_t>> &states) {
  // The count is followed by the first values of all LEDs and then by all the second values, not
  // by pairs.
  Bytes out = W(static_cast<uint16_t>(states.size()));
  for (auto &s : states) out = cat({out, L(s.first)});
  for (auto &s : states) out = cat({out, L(s.second)});
  return out;
}

TEST(Panel, TextFormatLaysTheLinesIntoRows) {
  // Three lines for a panel of two rows and five columns: "ab" is padded to five characters,
  // "toolongline" is cut to "toolo", and the third line has no row and is dropped.
  Bytes data = cat({W(100), W(9), W(2), W(5), W(3), S("ab"), S("toolongline"), S("extra"), W(4),
                    leds({{1, 1}, {0, 1}, {1, 0}, {0, 0}})});
  Captured c = deliver(2, 7, data);
  ASSERT_EQ(c.kind, QN_OP_PANEL);
  EXPECT_EQ(c.panel_numbers, (std::vector<int>{100, 9, 2, 5, 4}));
  EXPECT_EQ(c.screen, "ab   toolo");
  // The first byte is the number of LEDs, then comes one byte each: the pair 1, 1 gives 2, the
  // pair 0, 1 gives 1, and both pairs with a second value of 0 give 0.
  EXPECT_EQ(c.attributes, (Bytes{4, 2, 1, 0, 0}));
}

TEST(Panel, TextFormatWithoutAScreenStillHasLockStateAndLeds) {
  // With no rows there is no line count on the wire either; the word after the columns is already
  // the lock state, 3. The LED pair 0, 7 shows that a second value other than 1 counts as set.
  Captured c = deliver(2, 7, cat({W(100), W(0), W(0), W(16), W(3), leds({{0, 7}})}));
  ASSERT_EQ(c.kind, QN_OP_PANEL);
  EXPECT_FALSE(c.screen);
  EXPECT_EQ(c.panel_numbers[4], 3);
  EXPECT_EQ(c.attributes, (Bytes{1, 1}));
}

TEST(Panel, MoreThanFiftyLedsCountAsNone) {
  // The data stops after the count of 51, yet the panel is decoded: the LED values are not looked
  // for, and the attributes shrink to a count of 0.
  Captured c = deliver(2, 7, cat({W(100), W(0), W(0), W(0), W(4), W(51)}));
  ASSERT_EQ(c.kind, QN_OP_PANEL);
  EXPECT_EQ(c.attributes, (Bytes{0}));
}

TEST(Panel, RawFormatScreenAndAttributes) {
  // The byte after the screen says whether attributes follow: 1 means none, and 0 is followed by
  // one byte for each of the 1 x 4 cells.
  Captured without = deliver(2, 7, cat({W(7), W(0), W(1), W(4), B({'R', 'e', 'a', 'd'}), B({1})}));
  ASSERT_EQ(without.kind, QN_OP_PANEL);
  EXPECT_EQ(without.screen, "Read");
  EXPECT_FALSE(without.attributes);
  EXPECT_EQ(without.panel_numbers[4], 0);  // no lock state outside format 100
  Captured with =
      deliver(2, 7, cat({W(7), W(0), W(1), W(4), B({'R', 'e', 'a', 'd'}), B({0, 1, 4, 1, 1})}));
  EXPECT_EQ(with.attributes, (Bytes{1, 4, 1, 1}));
}

TEST(Panel, PanelsShorterThanTheyAnnounceAreNotDecoded) {
  // The first case announces 2 x 40 = 80 characters and has one. The last asks for 65535 x 65535
  // cells, a product that does not fit in a signed 32-bit number, so the size must be refused
  // before it is used.
  const Bytes cases[] = {
      cat({W(7), W(0), W(2), W(40), B({'x'})}),           // screen cut short
      cat({W(100), W(0), W(1), W(4), W(2), S("ab")}),     // a line missing
      cat({W(100), W(0), W(0), W(0), W(3), W(2), L(1)}),  // LED values missing
      cat({W(100), W(0), W(0xFFFF), W(0xFFFF), W(0)}),    // no panel is this large
  };
  for (const Bytes &data : cases) EXPECT_EQ(deliver(2, 7, data).kind, QN_UNDECODED);
}

// ---- status ----

TEST(Status, CodeTypes) {
  // These types share one layout, a state word and then a code word, and the type itself is passed
  // through unchanged.
  for (uint8_t type : {1, 5, 6, 255}) {
    Captured c = deliver(3, 4, cat({B({type}), W(0x1000), W(43)}));
    ASSERT_EQ(c.kind, QN_STATUS_CODE);
    EXPECT_EQ(c.status_numbers, (std::vector<int>{type, 0x1000, 43}));
  }
}

TEST(Status, ExtendedBlocksArriveLastFirst) {
  // Four blocks, one for each value form used here: none, a byte 9, a word 300 and a text. The
  // fifth byte of a block gives the form. They come back in reverse, the text block sent last
  // being first in the list.
  Bytes data = cat({B({2}), W(0x0800), W(4), B({5, 1, 255, 255, 0}), B({6, 1, 2, 1, 1, 9}),
                    cat({B({7, 8, 1, 1, 2}), W(300)}), cat({B({224, 0, 2, 0, 4}), S("cyan")})});
  Captured c = deliver(3, 4, data);
  ASSERT_EQ(c.kind, QN_STATUS_CODE);
  ASSERT_EQ(c.blocks.size(), 4u);
  EXPECT_EQ(c.blocks[0].text, "cyan");
  EXPECT_EQ(c.blocks[1].numbers, (std::vector<int>{7, 8, 1, 1, 2, 300}));
  EXPECT_EQ(c.blocks[2].numbers, (std::vector<int>{6, 1, 2, 1, 1, 9}));
  EXPECT_EQ(c.blocks[3].numbers, (std::vector<int>{5, 1, 255, 255, 0}));
}

TEST(Status, ExtendedStatusWithoutBlocksIsAnError) {
  // The data is complete and announces zero blocks, so the result is QN_ERROR and not
  // QN_UNDECODED, which stands for data that could not be read.
  for (uint8_t type : {2, 3}) EXPECT_EQ(deliver(3, 4, cat({B({type}), W(0), W(0)})).kind, QN_ERROR);
}

TEST(Status, AlertTableInRowOrder) {
  // Three columns over two rows: column 6 (alert codes), column 8 (texts,
  // the second empty), and column 3 with a third value beyond the rows.
  Bytes data = cat({B({4}),   W(0),  W(4), W(2), W(6), W(2), L(8), L(9),  W(8), W(2),
                    S("Jam"), S(""), W(3), W(3), L(1), L(2), L(3), W(12), W(1), L(77)});
  Captured c = deliver(3, 4, data);
  ASSERT_EQ(c.kind, QN_STATUS_CODE);
  ASSERT_EQ(c.alerts.size(), 2u);
  // Column n lands at index n - 1: the values of column 3 at index 2 and those of column 6 at
  // index 5. Columns that were not sent stay 0, and the empty text of the second row arrives as a
  // null description.
  EXPECT_EQ(c.alerts[0].numbers, (std::vector<int>{0, 0, 1, 0, 0, 8, 0}));
  EXPECT_EQ(c.alerts[0].text, "Jam");
  EXPECT_EQ(c.alerts[1].numbers, (std::vector<int>{0, 0, 2, 0, 0, 9, 0}));
  EXPECT_EQ(c.alerts[1].text, "(null)");
}

TEST(Status, StatusShorterThanItAnnouncesIsNotDecoded) {
  // In the second case the text claims nine characters and has one. The last case is a type 1
  // status that ends in the middle of its state word.
  const Bytes cases[] = {
      cat({B({2}), W(0), W(2), B({5, 1, 255, 255, 4}), S("abc")}),  // second block missing
      cat({B({3}), W(0), W(1), B({5, 1, 2, 3, 4}), B({9, 'a'})}),   // string without its NUL
      cat({B({4}), W(0), W(1), W(3), W(1), W(3)}),                  // column values missing
      B({1, 0}),
  };
  for (const Bytes &data : cases) EXPECT_EQ(deliver(3, 4, data).kind, QN_UNDECODED);
}

// ---- the rest of the table ----

TEST(Response, AcknowledgementsNameTheirRequest) {
  // Each triple is command, subcommand and the code the callback gets. The replies carry no data,
  // so the code is worked out from the first two numbers alone.
  const std::tuple<int, int, int> acks[] = {{1, 4, 1},  {1, 10, 13}, {2, 2, 2},  {2, 3, 3},
                                            {2, 5, 5},  {2, 6, 4},   {3, 6, 12}, {4, 2, 7},
                                            {4, 4, 8},  {4, 241, 6}, {5, 1, 10}, {5, 241, 9},
                                            {6, 2, 11}, {7, 1, 14},  {8, 1, 15}};
  for (auto [command, subcommand, code] : acks) {
    Captured c = deliver(static_cast<uint8_t>(command), static_cast<uint8_t>(subcommand), {});
    EXPECT_EQ(c.kind, QN_SUCCESS) << command << "/" << subcommand;
    EXPECT_EQ(c.code, code) << command << "/" << subcommand;
  }
  // Replies for which there is no acknowledgement code, among them the unknown command 9/9, still
  // reach the callback, as undecoded.
  for (auto [command, subcommand] :
       {std::pair{1, 5}, {1, 6}, {2, 1}, {2, 4}, {3, 5}, {6, 8}, {9, 9}})
    EXPECT_EQ(deliver(static_cast<uint8_t>(command), static_cast<uint8_t>(subcommand), {}).kind,
              QN_UNDECODED);
}

TEST(Response, AnErrorFlagMakesAnErrorWhateverTheCommand) {
  // 1/8 would normally be read as a printer entry; with the flag set, the data is a code word and
  // a text instead.
  Captured c = deliver(1, 8, cat({W(7), S("Printer already exists")}), QN_ERROR_FLAG);
  EXPECT_EQ(c.kind, QN_ERROR);
  EXPECT_EQ(c.code, 7);
  EXPECT_EQ(c.text, "Printer already exists");
  // The text claims 20 characters and has one. The code was already complete, so the reply remains
  // an error with code 14, and just the text is lost.
  Captured cut = deliver(1, 2, cat({W(14), B({20, 'x'})}), QN_ERROR_FLAG);
  EXPECT_EQ(cut.kind, QN_ERROR);
  EXPECT_EQ(cut.code, 14);
  EXPECT_EQ(cut.text, "");
}

TEST(Response, OldStatusAndOemVariables) {
  Captured old = deliver(3, 1, cat({W(5), W(6)}));
  EXPECT_EQ(old.kind, QN_OLD_STATUS);
  EXPECT_EQ(old.code, 5);
  EXPECT_EQ(old.second, 6);
  // A 4/3 reply starts with a length word, 5 here, whereas in 5/3 all bytes are data and the size
  // of the reply is the length. A 4/3 with half a length word cannot be decoded.
  Captured oem = deliver(4, 3, B({0, 5, 'a', 'b', 'c', 'd', 'e'}));
  EXPECT_EQ(oem.kind, QN_OEM_VARS);
  EXPECT_EQ(oem.code, 5);
  EXPECT_EQ(oem.data, (Bytes{'a', 'b', 'c', 'd', 'e'}));
  Captured adapter = deliver(5, 3, B({9, 8, 7}));
  EXPECT_EQ(adapter.kind, QN_OEM_VARS);
  EXPECT_EQ(adapter.code, 3);
  EXPECT_EQ(adapter.data, (Bytes{9, 8, 7}));
  EXPECT_EQ(deliver(4, 3, B({0})).kind, QN_UNDECODED);
}

TEST(Response, TagVariablesAreDecodedWithTheLoadedTable) {
  // One string tag and one enumeration byte (the definitions' stream form).
  Bytes stream =
      cat({W(2), W(4), W(1), W(0), S("NAME"), S("Name"), B({3, 2}), B({2, 1, 32, 0}), W(4), W(1),
           W(1), S("MODE"), S("Mode"), B({11, 2}), B({2, 0, 1, 0}), B({2}), S("Two")});
  // The decoder reads its types from the global table, so this must succeed before the replies
  // below: tag 0 is then a string and tag 1 a one-byte enumeration.
  ASSERT_EQ(convert_ds_to_tag_table_array(stream.data(), stream.size()), 0);
  for (uint8_t command : {4, 5}) {
    // A count of two, then for each entry the tag as a word and its value in the form the table
    // gives: "lp7" for tag 0 and the single byte 2 for tag 1. Commands 4 and 5 share this form.
    Captured c = deliver(command, 242, cat({W(2), W(0), S("lp7"), W(1), B({2})}));
    ASSERT_EQ(c.kind, QN_TAG_VARS);
    EXPECT_EQ(c.tags, (std::vector<std::pair<int, std::string>>{{0, "lp7"}, {1, "2"}}));
  }
  // Two entries are announced and one is there, so the whole reply is refused and the first tag is
  // not delivered on its own.
  EXPECT_EQ(deliver(4, 242, cat({W(2), W(0), S("lp7")})).kind, QN_UNDECODED);
}

TEST(Response, RawRepliesReachRawCallbacks) {
  // A printer list reaches a raw callback as its bytes, here a count of zero. The same reply sent
  // to a decoding callback, at the end of this test, is undecoded.
  Captured list = deliver(1, 9, B({0, 0}), 0, capture_raw);
  EXPECT_FALSE(list.null);
  EXPECT_EQ(list.data, (Bytes{0, 0}));
  EXPECT_TRUE(deliver(1, 1, {}, 0, capture_raw).null);  // the request echoed
  EXPECT_TRUE(deliver(6, 6, {}, 0, capture_raw).null);
  EXPECT_FALSE(deliver(6, 3, B({'V', 0}), 0, capture_raw).null);
  EXPECT_FALSE(
      deliver(6, 1, B({'V', 0}), QN_ERROR_FLAG, capture_raw).null);  // the callback reads the flag
  EXPECT_TRUE(deliver(2, 2, {}, 0, capture_raw).null);               // not a raw reply
  EXPECT_EQ(deliver(1, 9, {}, 0, capture).kind, QN_UNDECODED);
}

}  // namespace

namespace {

TEST(ReplyTrace, PrinterEntryShowsNoWriteCommunity) {
  // The capture must exist before deliver() runs, as the lines are written while the response is
  // processed.
  TraceCapture trace(QN_TRACE_LOOKUPS);
  deliver(1, 8, cat({entry_head(), sized(general_block()), W(0), W(0), W(0), W(0), W(0)}));
  std::string text = trace.text();
  for (const char *line :
       {"|PRINTER ENTRY: (data)\n|\n", "| name: lp7\n", "| desc: Line printer\n",
        "| community: public\n", "| community_write: ********\n", "| Features: 00E7\n",
        "+--- General Information ---\n", "| Serial number : SN42\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // The entry does contain "private" as its write community. The search covers the whole trace, so
  // the word must not slip out on any other line than the masked one.
  EXPECT_EQ(text.find("private"), std::string::npos);
}

TEST(ReplyTrace, PanelAndStatus) {
  TraceCapture trace(QN_TRACE_PANELS | QN_TRACE_STATUS);
  // A panel with no rows or columns, lock state 4 and one LED whose two values are both 1, which
  // the trace shows as locked and blinking. Status code 47 below gives the Offline line.
  deliver(2, 7, cat({W(100), W(0), W(0), W(0), W(4), leds({{1, 1}})}));
  deliver(3, 4, cat({B({5}), W(0), W(47)}));
  std::string text = trace.text();
  for (const char *line :
       {"| CURRENT PANEL: (QNAPI: process_response)\n", "|   format=100  rows=0   cols=0\n",
        "|  No Oppanel data.\n", "| Panel is currently locked\n",
        "| LED information:            Number of LED's : 1\n", "Blinking\n",
        "| process_response: CURRENT STATUS received:\n", "| Raw SNMP status packet : \n",
        "|        Offline "})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
