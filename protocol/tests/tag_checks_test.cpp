/*
 * Exercises the tag functions from lookup by name to the printed dump. Tests on TagChecks run
 * against the table that the fixture loads from a byte stream before the test and empties
 * afterwards, so a test may replace that table; the range test needs no table. Entries built by
 * make_tag_entry are held in Entry, which releases them, while text checks go through
 * expect_verdicts, which compares the result and the standard error text. The tests read and
 * change global state (the table, the debug mask, the captured output streams), so they rely on
 * running one after another in a process.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common_libraries/trace/trace_switch.h"
#include "protocol/tag_vars.h"
#include "protocol/tests/tag_fixture.h"

namespace {

using namespace fixture;

class TagChecks : public TagTable {};

// Lets a unique_ptr own what make_tag_entry returns, whether it is a real entry or an error entry.
// The message has to be released first, because the entry holding its pointer is gone after
// free_tag_entries.
struct EntryDeleter {
  void operator()(TagEntryType *entry) const {
    // An error entry (tag 0) owns its message although tag 0 is no string tag.
    if (entry && entry->tag == 0) free(entry->value.string);
    free_tag_entries(entry);
  }
};
using Entry = std::unique_ptr<TagEntryType, EntryDeleter>;

// Tag 0 is a real hit ("root"), so a caller has to compare with -1 and must not treat 0 as a
// failure. A null name gives -1 like an unknown one.
TEST_F(TagChecks, LookUpsByName) {
  EXPECT_EQ(get_tag_byname("maskw"), kMaskWord);
  EXPECT_EQ(get_tag_byname("root"), 0);
  EXPECT_EQ(get_tag_byname("none"), -1);
  EXPECT_EQ(get_tag_byname(nullptr), -1);
  const char *names[] = {"a", "b", "c", nullptr};
  const char *none[] = {nullptr};
  // search_tag answers the other way round from what its name suggests: -1 when the name is in the
  // list and 0 when it is not. get_tag_index gives the position, or -1. Both lists end with a null
  // pointer.
  EXPECT_EQ(search_tag("b", names), -1);
  EXPECT_EQ(search_tag("d", names), 0);
  EXPECT_EQ(search_tag("a", none), 0);
  EXPECT_EQ(get_tag_index("a", names), 0);
  EXPECT_EQ(get_tag_index("c", names), 2);
  EXPECT_EQ(get_tag_index("d", names), -1);
}

// The argument type picks the comparison. 0x80000005 lies within 0 to 0x80000010 as an unsigned
// number, but as a signed one it would be negative and fall below 0. Both bounds belong to the
// range, so 5 passes in 5 to 5.
TEST(TagRanges, SignedAndUnsignedComparisons) {
  EXPECT_EQ(verify_range(int32_t{-5}, -10, 10), 0);
  EXPECT_EQ(verify_range(int32_t{11}, -10, 10), -1);
  EXPECT_EQ(verify_range(uint32_t{0x80000005}, 0u, 0x80000010u), 0);
  EXPECT_EQ(verify_range(uint32_t{0x80000011}, 0u, 0x80000010u), -1);
  EXPECT_EQ(verify_range(uint32_t{5}, 5u, 5u), 0);
}

// A refused value still yields an entry: its tag is 0 and its string is the message. The
// end-of-array and information rows pass 0x55 and expect 0, since these types take no value from
// the cell.
TEST_F(TagChecks, MakeTagEntryChecksIndexAndRange) {
  struct Case {
    const char *what;
    uint16_t tag;
    uint32_t value;  // in the low bytes, read in the tag type's width
    // Null when the call must succeed; otherwise the whole message, and stored is not looked at.
    const char *error;
    // What value.number must equal after widening: for INTEGER the 16 bits 0xFFFB (-5) come back
    // sign-extended as 0xFFFFFFFB.
    uint32_t stored;
  };
  const Case cases[] = {
      {"index 0", 0, 0, "\nINCORRECT TAG INDEX : 0\nThis tag index does not exist.", 0},
      {"index beyond the table", kCount, 0,
       "\nINCORRECT TAG INDEX : 20\nThis tag index does not exist.", 0},
      {"integer in range", kInteger, static_cast<uint16_t>(-5), nullptr, static_cast<uint32_t>(-5)},
      {"integer above", kInteger, 11,
       "\nTAG OUT OF RANGE   : [int].\nThe valid range is : (-10,10)\nTag type           : "
       "INTEGER.",
       0},
      {"positive integer below", kPInteger, 0,
       "\nTAG OUT OF RANGE   : [pint].\nThe valid range is : (1,1000)\nTag type           : "
       "Positive INTEGER.",
       0},
      {"long below", kLong, static_cast<uint32_t>(-100001),
       "\nTAG OUT OF RANGE   : [long].\nThe valid range is : (-100000,100000)\nTag type           "
       ": LONG.",
       0},
      {"positive long above 2^31", kPLong, 0x80000005, nullptr, 0x80000005},
      {"positive long above its maximum", kPLong, 0x80000011,
       "\nTAG OUT OF RANGE   : [plong].\nThe valid range is : (0,2147483664)\nTag type           : "
       "Positive LONG.",
       0},
      {"byte", kByte, 0xFF, nullptr, 0xFF},
      {"enumeration word", kEnumWord, 0xFFFF, nullptr, 0xFFFF},
      {"mask long", kMaskLong, 0xFFFFFFFF, nullptr, 0xFFFFFFFF},
      {"address", kIp, 0x04030201, nullptr, 0x04030201},
      {"end of array", kEnd, 0x55, nullptr, 0},
      {"information", kInfo, 0x55, nullptr, 0},
  };
  for (const Case &c : cases) {
    // The value in the width of its type, at the start of the cell.
    unsigned char cell[4] = {};
    // Narrowing before the copy puts the right bytes at the start of the cell on hosts of either
    // byte order; copying one or two bytes straight from the 32-bit value would take the high ones
    // on a big-endian host.
    const uint8_t b = static_cast<uint8_t>(c.value);
    const uint16_t w = static_cast<uint16_t>(c.value);
    // The row with index kCount lies one past the table, so its type must not be read; 0 sends it
    // to the four-byte copy.
    const uint8_t type = c.tag < no_of_tags ? tags_table_array[c.tag].type : 0;
    if (type == BYTE_TYPE)
      memcpy(cell, &b, 1);
    else if (type == INTEGER_TYPE || type == P_INTEGER_TYPE || type == ENUM_WORD_TYPE)
      memcpy(cell, &w, 2);
    else
      memcpy(cell, &c.value, 4);
    Entry entry(make_tag_entry(c.tag, cell));
    ASSERT_TRUE(entry) << c.what;
    EXPECT_EQ(entry->next, nullptr);
    if (c.error) {
      EXPECT_EQ(entry->tag, 0) << c.what;
      EXPECT_STREQ(entry->value.string, c.error) << c.what;
    } else {
      EXPECT_EQ(entry->tag, c.tag) << c.what;
      EXPECT_EQ(entry->value.number, c.stored) << c.what;
    }
  }
}

// The maximum here is 4, so "abcdef" is cut to "abcd" instead of being refused. An empty string
// passes too, although verify_tag_value refuses it for the same tag.
TEST_F(TagChecks, MakeTagEntryCutsAStringToItsMaximum) {
  Entry longer(make_tag_entry(kString, "abcdef"));
  EXPECT_STREQ(longer->value.string, "abcd");
  Entry shorter(make_tag_entry(kString, ""));  // below the minimum of 1: kept whole
  EXPECT_EQ(shorter->tag, kString);
  EXPECT_STREQ(shorter->value.string, "");
}

TEST_F(TagChecks, MakeTagEntryFormatsLongNamesWhole) {
  // A name as long as the stream allows must not be cut or overrun.
  using namespace wire;
  const std::string name(255, 'n');
  const Bytes stream = cat({word(2), common(0, "root", "", 1), data({0}), common(1, name, "", 5),
                            data(cat({word(0), word(1)}))});
  // Replaces the table loaded by SetUp, so index 1 now means the long-named tag with the range 0
  // to 1, and the value 2 is just above it.
  ASSERT_EQ(convert_ds_to_tag_table_array(stream.data(), stream.size()), 0);
  const int16_t value = 2;
  Entry entry(make_tag_entry(1, &value));
  EXPECT_EQ(std::string(entry->value.string),
            "\nTAG OUT OF RANGE   : [" + name +
                "].\nThe valid range is : (0,1)\nTag type           : INTEGER.");
}

// One call of verify_tag_value: result is 0 for accepted and -1 for refused, and err is the exact
// standard error text, where "" demands silence.
struct Verdict {
  const char *name;
  const char *text;
  int result;
  const char *err;
};

// Standard output is caught and dropped because some types print their name there. Both captures
// end before the expectations, so a failure report is not swallowed by them.
void expect_verdicts(const TagDefinition *table, const std::vector<Verdict> &cases) {
  for (const Verdict &c : cases) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int result = verify_tag_value(table, c.name, c.text);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.name << " " << c.text;
    EXPECT_EQ(result, c.result) << c.name << " \"" << c.text << "\"";
  }
}

// The whole text has to be a number: "5x" and "" fail, and so does a 20-digit number that
// overflows. For the unsigned type the maximum is 2147483664, above the signed 32-bit limit, and
// "-5" must not wrap round to a large positive value.
TEST_F(TagChecks, VerifyTagValueChecksNumbersStrictly) {
  const char *byte_range = "Byte value is out of range\n";
  const char *integer_range = "Integer value is out of range\n";
  expect_verdicts(tags_table_array,
                  {
                      {"nosuch", "1", -1, "nosuch: Tag not found\n"},
                      {"name", "abcd", 0, ""},
                      {"name", "abcde", -1, "string length if out of range\n"},
                      {"name", "", -1, "string length if out of range\n"},
                      {"byte", "255", 0, ""},
                      {"byte", "256", -1, byte_range},
                      {"byte", "-1", -1, byte_range},
                      {"byte", "abc", -1, byte_range},
                      {"int", "-10", 0, ""},
                      {"int", "0", 0, ""},
                      {"int", "11", -1, integer_range},
                      {"int", "abc", -1, integer_range},  // not 0, although 0 is in range
                      {"int", "5x", -1, integer_range},
                      {"int", "", -1, integer_range},
                      {"int", "99999999999999999999", -1, integer_range},
                      {"pint", "1000", 0, ""},
                      {"pint", "-1", -1, "Positive Integer value is out of range\n"},
                      {"long", "-100000", 0, ""},
                      {"long", "100001", -1, "Long value is out of range\n"},
                      {"plong", "2147483653", 0, ""},
                      {"plong", "2147483665", -1, "Positive Long value is out of range\n"},
                      {"plong", "-5", -1, "Positive Long value is out of range\n"},
                  });
}

// Refusals here print nothing, so the result alone tells them apart. "10.1.2" is a form that
// inet_aton would take, yet four parts are required.
TEST_F(TagChecks, VerifyTagValueNeedsADottedQuadAndAnItemText) {
  expect_verdicts(tags_table_array, {
                                        {"ip", "10.1.2.3", 0, ""},
                                        {"ip", "garbage", -1, ""},
                                        {"ip", "10.1.2", -1, ""},
                                        {"ip", "255.255.255.255x", -1, ""},
                                        {"ip", "", -1, ""},
                                        {"enumb", "Two", 0, ""},
                                        {"enumb", "Deux", 0, ""},
                                        {"enumb", "two", -1, ""},  // case counts
                                        {"enumb", "2", -1, ""},    // a value is no item text
                                        {"enuml", "Big", 0, ""},
                                        {"enumw", "Wide", 0, ""},
                                    });
  // The table passed in decides the type's list: an empty list takes nothing.
  std::vector<TagDefinition> table(tags_table_array, tags_table_array + no_of_tags);
  // The list is removed in a copy, so tags_table_array keeps its own.
  table[kEnumByte].enum_byte = nullptr;
  expect_verdicts(table.data(), {{"enumb", "Two", -1, ""}});
}

// The text "1" is a plausible number, so the refusal comes from the type and not from the value.
TEST_F(TagChecks, VerifyTagValueRefusesTypesThatTakeNoText) {
  for (const char *name :
       {"info", "info_param", "float", "maskb", "maskl", "maskw", "index", "end", "odd"}) {
    expect_verdicts(tags_table_array, {{name, "1", -1, ""}});
  }
}

TEST_F(TagChecks, VerifyTagValueNamesTheFirstTypesOnStandardOutput) {
  struct Case {
    const char *name;
    const char *out;
  };
  const Case cases[] = {{"info", "Information\n"},
                        {"info_param", "Information with parameter\n"},
                        {"name", "String.\n"},
                        {"byte", ""}};
  for (const Case &c : cases) {
    testing::internal::CaptureStdout();
    verify_tag_value(tags_table_array, c.name, "x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.name;
  }
  TraceCapture trace(QN_TRACE_TAGS);
  for (const char *name : {"byte", "maskw", "odd", "ip"})
    verify_tag_value(tags_table_array, name, "1.2.3.4");
  EXPECT_EQ(trace.text(), "byte.\nMask Word Type.\nUnknown Type.\nIP address.\n");
}

TEST_F(TagChecks, TheDumpOfEveryType) {
  using namespace wire;
  // The count comes first, then for each entry its tag and a value in the width of its type, high
  // byte first: FF F6 is -10, and 01 2C is 300, the item "Wide". Float, the unknown type and the
  // tag beyond the table are followed by no value. The count must match the entries listed.
  const Bytes list = cat({word(20),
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
                          {0, 0, 0, 5},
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
                          word(kUnknown),
                          word(kCount)});
  TagEntryType *entries = nullptr;
  ASSERT_EQ(get_tag_vars(&entries, list.data(), list.size()), 0);
  TraceCapture trace(QN_TRACE_TAGS);
  testing::internal::CaptureStdout();
  print_tag_entries(entries);
  const std::string out = testing::internal::GetCapturedStdout();
  free_tag_entries(entries);
  const std::string rule(46, '-');
  // Builds the lines that open a normal entry. The last three entries do not use it: the end of an
  // array has no name line, and the final two leave just the rule.
  auto head = [&](const char *type, const char *name, const char *description) {
    return rule + "\n" + type + "\tName: " + name + "\n\tDesc: " + description + "\n";
  };
  // The information entries carry 0 in the list, so the 3, 4 and 17 printed for them come from the
  // tag's definition.
  const std::string expected =
      head("Information\n", "info", "Information area") + "   info_area: 3\n" +
      head("Information with parameter\n", "info_param", "Array element") +
      "   Info area: 4\n   Tag Index: 17\n    Tag Name: index\n" +
      head("String.\n", "name", "Nickname") + "\tdata: abcd\n" + head("Byte.\n", "byte", "A byte") +
      "\tdata: 9\n" + head("Integer.\n", "int", "Integer") + "\tdata: -10\n" +
      head("Positive Integer.\n", "pint", "Positive integer") + "\tdata: 7\n" +
      head("Long.\n", "long", "Long") + "\tdata: -100000\n" +
      head("Positive Long.\n", "plong", "Positive long") + "\tdata: 2147483664l\n" +
      head("IP address.\n", "ip", "Address") + "\tdata: 192.168.1.2\n" +
      head("Float.\n", "float", "Float") + head("enum_byte.\n", "enumb", "Enum byte") +
      "\tdata: Two\n" + head("enum_long.\n", "enuml", "Enum long") +  // no item has the value 5
      head("enum_word.\n", "enumw", "Enum word") + "\tdata: Wide\n" +
      head("mask_byte.\n", "maskb", "Mask byte") + "\tdata: (81)\n\n\t\tlow |high |\n" +
      head("mask_long.\n", "maskl", "Mask long") + "\tdata: (80000001)\n\n\t\ttop |bottom |\n" +
      head("mask_word.\n", "maskw", "Mask word") + "\tdata: (8001)\n\n\t\ta\n z\n \n" +
      head("Index of array.\n", "index", "Index") + "\tdata: 3\n" + rule +
      "\nEnd array.\n\tDesc: End of array\n" + rule + "\n" +  // a type outside 1 to 18
      rule + "\n";                                            // a tag beyond the table
  EXPECT_EQ(out, expected);
  // The two entries that print just a rule are counted as well.
  EXPECT_NE(trace.text().find("Number of tags printed = 20\n"), std::string::npos);
}

}  // namespace
