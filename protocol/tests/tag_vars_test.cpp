/*
 * Checks the coding of tag variable lists, which put_tag_vars turns into bytes and get_tag_vars
 * turns back into a linked list. The type of a tag's value is not on the wire: both directions
 * look it up by tag index in the global table, which TagTable fills before each test, so the
 * expected bytes depend on the fixture's definitions. Lists to be encoded are built with List,
 * which frees them itself, while a decoded list belongs to the test and is released with
 * free_tag_entries. The last tests cover the writers of single variables and the trace of both
 * directions.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <string>

#include "common_libraries/trace/trace_switch.h"
#include "protocol/qn_codec.h"
#include "protocol/tag_vars.h"
#include "protocol/tests/tag_fixture.h"

namespace {

using namespace wire;
using namespace fixture;

// Owns a list for one test.
struct List {
  // Both stay null until the first push. A List must not be copied, since both copies would free
  // the same entries.
  TagEntryType *head = nullptr;
  TagEntryType *last = nullptr;
  ~List() { free_tag_entries(head); }
  TagEntryType &push(uint16_t tag) {
    // The zeroed memory gives the new entry a null next, which ends the list, and a value of zero.
    auto *e = static_cast<TagEntryType *>(calloc(1, sizeof(TagEntryType)));
    e->tag = tag;
    (last ? last->next : head) = e;
    // The entry was linked behind the former last one, or became the head of an empty list, so the
    // wire order is the order of the calls.
    last = e;
    return *e;
  }
  List &add(uint16_t tag, uint32_t number) {
    push(tag).value.number = number;
    return *this;
  }
  List &add_string(uint16_t tag, const std::string &text) {
    // The text is duplicated on the heap because the entry has to own its string: free_tag_entries
    // releases this list just as it does a decoded one.
    push(tag).value.string = strdup(text.c_str());
    return *this;
  }
};

// An empty result means that the encoder refused. It cannot be mistaken for an empty list, which
// still gives the two bytes of its count.
Bytes encode(const TagEntryType *list, size_t capacity = 4096) {
  Bytes out(capacity);
  int length = -1;
  if (put_tag_vars(list, out.data(), out.size(), &length) != 0) return {};
  out.resize(static_cast<size_t>(length));
  return out;
}

class TagVars : public TagTable {};

TEST_F(TagVars, TheExampleListEncodesAndDecodes) {
  // Tag 3 is a string tag and tag 11 an enumeration byte in the fixture; the
  // example's enumeration tag 7 is a long there, so it is spelt with tag 11.
  const Bytes expected = {0x00, 0x02, 0x00, 0x03, 0x02, 0x61, 0x62, 0x00, 0x00, 0x0B, 0x02};
  List list;
  list.add_string(kString, "ab").add(kEnumByte, 2);
  EXPECT_EQ(encode(list.head), expected);

  TagEntryType *decoded = nullptr;
  ASSERT_EQ(get_tag_vars(&decoded, expected.data(), expected.size()), 0);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->tag, kString);
  EXPECT_STREQ(decoded->value.string, "ab");
  ASSERT_NE(decoded->next, nullptr);
  EXPECT_EQ(decoded->next->value.number, 2u);
  EXPECT_EQ(decoded->next->next, nullptr);
  free_tag_entries(decoded);
}

// Each type's wire form in both directions.
TEST_F(TagVars, EveryTypeHasItsWireForm) {
  struct Case {
    uint16_t tag;
    uint32_t number;
    Bytes value;  // behind the tag index
  };
  // Numbers travel with the high byte first: 70000 is 0x00011170 and becomes 00 01 11 70. The
  // integer -5 is cut to FF FB and must be sign-extended on the way back to equal the 32-bit
  // number again. An address is held as inet_addr returns it, already in network order. Float,
  // unknown and out-of-table tags have no value bytes, so the decoder must go straight on to the
  // next index.
  const Case cases[] = {
      {kInfo, 0, {0, 0}},
      {kInfoParam, 0, {0, 0}},
      {kByte, 0xAB, {0xAB}},
      {kInteger, static_cast<uint32_t>(-5), {0xFF, 0xFB}},
      {kPInteger, 0xFFFE, {0xFF, 0xFE}},
      {kLong, static_cast<uint32_t>(-2), {0xFF, 0xFF, 0xFF, 0xFE}},
      {kPLong, 0x80000005, {0x80, 0, 0, 5}},
      {kIp, inet_addr("10.1.2.3"), {0x0A, 0x01, 0x02, 0x03}},
      {kFloat, 0, {}},
      {kEnumByte, 2, {2}},
      {kEnumLong, 70000, {0, 1, 0x11, 0x70}},
      {kEnumWord, 300, {1, 0x2C}},
      {kMaskByte, 0x81, {0x81}},
      {kMaskLong, 0x80000001, {0x80, 0, 0, 1}},
      {kMaskWord, 0x8001, {0x80, 1}},
      {kIndex, 7, {7}},
      {kEnd, 0, {0, 0}},
      {kUnknown, 0, {}},
      {kCount, 0, {}},  // beyond the loaded table: the index alone
      {kCount + 5, 0, {}},
      {QN_MAX_TAGS + 50, 0, {}},  // beyond the table itself
      {0xFFFF, 0, {}},
  };
  for (const Case &c : cases) {
    List list;
    list.add(c.tag, c.number);
    const Bytes wire_form = cat({word(1), word(c.tag), c.value});
    EXPECT_EQ(encode(list.head), wire_form) << "tag " << c.tag;
    TagEntryType *decoded = nullptr;
    ASSERT_EQ(get_tag_vars(&decoded, wire_form.data(), wire_form.size()), 0) << "tag " << c.tag;
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->tag, c.tag);
    EXPECT_EQ(decoded->value.number, c.number) << "tag " << c.tag;
    free_tag_entries(decoded);
  }
}

TEST_F(TagVars, StringValuesTakeTheirLengthPlusTwo) {
  for (size_t length : {0u, 1u, 255u}) {
    List list;
    list.add_string(kString, std::string(length, 's'));
    const Bytes out = encode(list.head);
    // The sum is the count, the tag index, the text, and a length byte plus a NUL.
    EXPECT_EQ(out.size(), 2 + 2 + length + 2) << length;
  }
  List too_long;
  // The length has one byte on the wire, so 255 is the longest text and 256 must be refused even
  // though the buffer has room.
  too_long.add_string(kString, std::string(256, 's'));
  Bytes out(4096);
  int length = 0;
  EXPECT_EQ(put_tag_vars(too_long.head, out.data(), out.size(), &length), -1);
}

TEST_F(TagVars, AnEmptyListIsTheCountAlone) {
  EXPECT_EQ(encode(nullptr), (Bytes{0, 0}));
  // Starts from a pointer that is not null, so the check below proves that the decoder itself sets
  // it to null for an empty list. It must never be dereferenced.
  TagEntryType *decoded = reinterpret_cast<TagEntryType *>(1);
  const Bytes empty{0, 0};
  EXPECT_EQ(get_tag_vars(&decoded, empty.data(), empty.size()), 0);
  EXPECT_EQ(decoded, nullptr);
}

// Holds 19 variables, and the leading count must be kept in step with the entries. Negative values
// are written out as two's complement: FF F6 is -10 and FF FE 79 60 is -100000.
Bytes every_type_list() {
  return cat({word(19),
              word(kInfo),
              {0, 0},
              word(kInfoParam),
              {0, 0},
              word(kString),
              str("abcd"),
              word(kByte),
              {9},
              word(kInteger),
              {0xFF, 0xF6},
              word(kPInteger),
              {0, 7},
              word(kLong),
              {0xFF, 0xFE, 0x79, 0x60},
              word(kPLong),
              {0x80, 0, 0, 0x10},
              word(kIp),
              {192, 168, 1, 2},
              word(kFloat),
              word(kEnumByte),
              {2},
              word(kEnumLong),
              {0, 1, 0x11, 0x70},
              word(kEnumWord),
              {1, 0x2C},
              word(kMaskByte),
              {0x81},
              word(kMaskLong),
              {0x80, 0, 0, 1},
              word(kMaskWord),
              {0x80, 1},
              word(kIndex),
              {3},
              word(kEnd),
              {0, 0},
              word(kUnknown)});
}

TEST_F(TagVars, DecodingThenEncodingGivesTheSameBytes) {
  const Bytes wire_form = every_type_list();
  TagEntryType *decoded = nullptr;
  ASSERT_EQ(get_tag_vars(&decoded, wire_form.data(), wire_form.size()), 0);
  // Covers what a check of numbers alone could miss, such as the two zero bytes behind the
  // information and end tags.
  EXPECT_EQ(encode(decoded), wire_form);
  free_tag_entries(decoded);
}

// Every cut of a valid list fails without reading past it; what was decoded
// before the cut is handed back for the caller to free.
TEST_F(TagVars, ShortDataFailsCleanly) {
  const Bytes whole = every_type_list();
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    // The cut bytes go into a vector of their own, so a read past the cut leaves the vector
    // instead of finding the rest of the list.
    const Bytes prefix(whole.begin(), whole.begin() + cut);
    TagEntryType *decoded = nullptr;
    EXPECT_EQ(get_tag_vars(&decoded, prefix.data(), prefix.size()), -1) << "cut at " << cut;
    // The list has to be freed after a failure too. It is still null when the cut comes before the
    // first complete variable.
    free_tag_entries(decoded);
  }
  // The length says 2, but c stands where the NUL belongs. The faulty variable is not handed back,
  // so the list stays null.
  const Bytes no_nul = cat({word(1), word(kString), Bytes{2, 'a', 'b', 'c'}});
  TagEntryType *decoded = nullptr;
  EXPECT_EQ(get_tag_vars(&decoded, no_nul.data(), no_nul.size()), -1);
  EXPECT_EQ(decoded, nullptr);
  // The count promises three variables and the data holds one. That one is returned together with
  // the failure.
  const Bytes count_too_large = cat({word(3), word(kByte), {1}});
  EXPECT_EQ(get_tag_vars(&decoded, count_too_large.data(), count_too_large.size()), -1);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->value.number, 1u);
  EXPECT_EQ(decoded->next, nullptr);
  free_tag_entries(decoded);
}

TEST_F(TagVars, TheEncoderRefusesABufferTooSmall) {
  List list;
  list.add_string(kString, "abcd").add(kLong, 1);
  // Here 16 bytes: 2 for the count, 8 for the string variable and 6 for the long. One byte less
  // must fail, and exactly 16 must succeed.
  const size_t needed = encode(list.head).size();
  for (size_t capacity = 0; capacity < needed; ++capacity) {
    // The encoder is told the capacity without the guard byte, so a changed guard shows a write
    // beyond the limit even though the memory itself is valid.
    Bytes out(capacity + 1, 0xEE);  // one guard byte beyond the capacity
    int length = -1;
    EXPECT_EQ(put_tag_vars(list.head, out.data(), capacity, &length), -1) << capacity;
    EXPECT_EQ(out[capacity], 0xEE) << "wrote past " << capacity;
  }
  EXPECT_EQ(encode(list.head, needed).size(), needed);
}

TEST_F(TagVars, TheWritersOfOneVariable) {
  struct Case {
    int (*write)(unsigned char *);
    Bytes expected;
  };
  // These writers put down the index and the value and return the number of bytes. They do not
  // consult the table: index 1 is an information tag in the fixture, yet takes a string here. They
  // are given no buffer size, so the caller must provide the room.
  const Case cases[] = {
      {[](unsigned char *o) { return add_string_tag(o, 3, "ab"); }, {0, 3, 2, 'a', 'b', 0}},
      {[](unsigned char *o) { return add_string_tag(o, 1, ""); }, {0, 1, 0, 0}},
      {[](unsigned char *o) { return add_enum_byte_tag(o, 4, 0xFE); }, {0, 4, 0xFE}},
      {[](unsigned char *o) { return add_mask_byte_tag(o, 14, 0x80); }, {0, 14, 0x80}},
      {[](unsigned char *o) { return add_index_of_array_tag(o, 17, 2); }, {0, 17, 2}},
      {[](unsigned char *o) { return add_integer_tag(o, 5, -2); }, {0, 5, 0xFF, 0xFE}},
      {[](unsigned char *o) { return add_p_integer_tag(o, 6, 0x1234); }, {0, 6, 0x12, 0x34}},
      {[](unsigned char *o) { return add_enum_word_tag(o, 13, 300); }, {0, 13, 1, 0x2C}},
      {[](unsigned char *o) { return add_mask_word_tag(o, 16, 0x8000); }, {0, 16, 0x80, 0}},
      {[](unsigned char *o) { return add_long_tag(o, 7, -1); }, {0, 7, 0xFF, 0xFF, 0xFF, 0xFF}},
      {[](unsigned char *o) { return add_p_long_tag(o, 8, 0x80000000); }, {0, 8, 0x80, 0, 0, 0}},
      {[](unsigned char *o) { return add_enum_long_tag(o, 12, 70000); }, {0, 12, 0, 1, 0x11, 0x70}},
      {[](unsigned char *o) { return add_mask_long_tag(o, 15, 1); }, {0, 15, 0, 0, 0, 1}},
      {[](unsigned char *o) { return add_ip_address_tag(o, 9, inet_addr("10.1.2.3")); },
       {0, 9, 10, 1, 2, 3}},
  };
  for (const Case &c : cases) {
    unsigned char out[16] = {};
    const int n = c.write(out);
    EXPECT_EQ(Bytes(out, out + n), c.expected);
  }
  unsigned char out[300] = {0x77};
  // The length is checked before anything is written, which the untouched first byte shows.
  EXPECT_EQ(add_string_tag(out, 3, std::string(256, 'x').c_str()), -1);
  EXPECT_EQ(out[0], 0x77);
}

TEST_F(TagVars, TheCodecTracesUnderTheTagBit) {
  TraceCapture trace(QN_TRACE_TAGS);
  List list;
  list.add(kIp, inet_addr("1.2.3.4")).add(kMaskByte, 1);
  // The opening line of put_tag_vars goes to standard error and the rest to the trace, so the two
  // are caught separately.
  testing::internal::CaptureStderr();
  const Bytes out = encode(list.head);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "----------------- Start of put_tag_vars() ---------------------\n");
  TagEntryType *decoded = nullptr;
  ASSERT_EQ(get_tag_vars(&decoded, out.data(), out.size()), 0);
  free_tag_entries(decoded);
  // Both directions dump the same 11 bytes: the count, 6 for the address variable and 3 for the
  // mask byte, whose index 14 shows as 00 0e. The row is padded to the width of 16 bytes before
  // the tab.
  const char *rows = "| 00 02 00 09 01 02 03 04 00 0e 01                \t...........\n";
  EXPECT_EQ(trace.text(), std::string("Adding tag type: IP index += address.\n"
                                      "Adding tag type: mask_byte.\n"
                                      " -------------------- results -----------\n"
                                      " Number of Tag entris = '2'.\n"
                                      " Buffer size of DS    = '11'.\n"
                                      " This is the response back to the client :\n"
                                      " -----------------  START OF PUT  --------------------\n") +
                              rows +
                              " -----------  End of PUT    ------------------\n"
                              "----------------- End of put_tag_vars() ---------------------\n"
                              "----------------- Start of get_tag_vars() ---------------------\n"
                              "Getting tag type: IP address.\n"
                              "Getting tag type: Mask Byte Type.\n"
                              " -------------------- results -----------\n"
                              " Number of Tag entris = '2'.\n"
                              " Buffer size of DS    = '11'.\n"
                              " This is the response received by the client :\n"
                              " ----------------  START OF GET  ------------------\n" +
                              rows +
                              " ----------------  End of GET    ------------------\n"
                              "--------------- End of get_tag_vars() ---------------------\n");
}

TEST_F(TagVars, WithoutTheTraceNothingIsWritten) {
  // With no trace bit set, the opening line on standard error must stay away as well.
  TraceCapture trace(0);
  List list;
  list.add(kByte, 1);
  testing::internal::CaptureStderr();
  encode(list.head);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(trace.text(), "");
}

}  // namespace
