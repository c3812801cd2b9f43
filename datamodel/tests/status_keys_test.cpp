// The status keys made from regular codes, extended status blocks and
// alerts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/status_internal.h"
#include "protocol/qn_response.h"

namespace {

using Strings = std::vector<std::string>;

// Types 2001 to 3000 get one H key for each usable bit, lowest first: 0x0203 is 512 + 2 + 1, so
// H1, H2 and H512. Other types get one R key with the whole code in decimal, R515. Rows at 2000,
// 2001, 3000 and 3001 mark both edges. A code of 65535 makes no key for either sort, and a zero
// code makes H0, while 0x0040, whose only bit is unusable, makes none.
TEST(RegularStatusKeys, Table) {
  struct Case {
    uint16_t code;
    int type;
    Strings keys;
  } cases[] = {
      {0, 8, {"R0"}},
      {4, 8, {"R4"}},
      {0x0203, 2000, {"R515"}},
      {0x0203, 3001, {"R515"}},
      {65535, 8, {}},
      {0x0203, 2500, {"H1", "H2", "H512"}},
      {0, 2001, {"H0"}},
      {0x4000 | 0x0080 | 0x0020, 3000, {"H32", "H16384"}},  // 0x80 makes no key
      {0x0040, 2500, {}},
      {65535, 2500, {}},
      {0xFFFE, 2500, {"H2", "H4", "H8", "H16", "H32", "H512", "H16384"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(regularStatusKeys(c.code, c.type), c.keys) << c.code << " type " << c.type;
}

// Builds a block with its fields cut to a byte. The value goes into the member that its type names
// and is dropped for the other types, so a text has to be set by the caller.
ExtStatusBlock block(int area, int location, int id, int code, int valueType = QN_VALUE_NONE,
                     uint32_t value = 0) {
  ExtStatusBlock b{};
  b.area = static_cast<uint8_t>(area);
  b.location = static_cast<uint8_t>(location);
  b.id = static_cast<uint8_t>(id);
  b.alert_code = static_cast<uint8_t>(code);
  b.value_type = static_cast<uint8_t>(valueType);
  if (valueType == QN_VALUE_BYTE) b.value.byte = static_cast<uint8_t>(value);
  if (valueType == QN_VALUE_WORD) b.value.word = static_cast<uint16_t>(value);
  if (valueType == QN_VALUE_LONG) b.value.number = value;
  return b;
}

// The kind decides what follows the I: kind 0 writes the id, kind 2 writes O and the id, kind 3
// writes S and the id. Kind 1 leaves the id out unless a tray or an input supplies one. So area 9,
// location 1, id 2 gives EA9L1IC4 for code 4 (kind 1) but EA9L1I2C5 for code 5 (kind 0). Areas 1
// to 4 also end in T2N and the value.
TEST(ExtendedStatusKeys, OneRowPerKind) {
  struct Case {
    ExtStatusBlock block;
    int kind;
    const char *key;  // in the list E of a printer of type 8, without inputs
  } cases[] = {
      {block(1, 1, 2, 1), 1, "EA1L1IC1T2N0"},      {block(3, 4, 2, 9), 1, "EA3L4IC9T2N0"},
      {block(2, 1, 3, 5), 2, "EA2L1IO3C5T2N0"},    {block(4, 2, 1, 1), 2, "EA4L2IO1C1T2N0"},
      {block(5, 1, 2, 1), 1, "EA5L1IIT2C1"},       {block(5, 1, 255, 1), 0, "EA5L1I255C1"},
      {block(5, 1, 2, 2), 0, "EA5L1I2C2"},         {block(5, 2, 3, 255), 2, "EA5L2IO3C255"},
      {block(5, 2, 255, 255), 0, "EA5L2I255C255"}, {block(5, 3, 4, 1), 0, "EA5L3I4C1"},
      {block(6, 1, 1, 1), 1, "EA6L1IC1"},          {block(6, 1, 1, 8), 1, "EA6L1IC8"},
      {block(6, 1, 1, 253), 1, "EA6L1IC253"},      {block(6, 1, 1, 2), 0, "EA6L1I1C2"},
      {block(6, 2, 1, 1), 2, "EA6L2IO1C1"},        {block(6, 2, 1, 11), 2, "EA6L2IO1C11"},
      {block(6, 2, 1, 3), 0, "EA6L2I1C3"},         {block(7, 8, 1, 1), 3, "EA7L8IS1C1"},
      {block(7, 8, 255, 1), 0, "EA7L8I255C1"},     {block(7, 7, 4, 255), 3, "EA7L7IS4C255"},
      {block(7, 1, 1, 3), 1, "EA7L1IC3"},          {block(7, 1, 1, 11), 1, "EA7L1IC11"},
      {block(7, 1, 1, 4), 0, "EA7L1I1C4"},         {block(7, 2, 2, 4), 2, "EA7L2IO2C4"},
      {block(8, 1, 2, 4), 0, "EA8L1I2C4"},         {block(9, 1, 2, 4), 1, "EA9L1IC4"},
      {block(9, 1, 2, 9), 1, "EA9L1IC9"},          {block(9, 1, 2, 10), 1, "EA9L1IC10"},
      {block(9, 1, 2, 255), 1, "EA9L1IC255"},      {block(9, 1, 2, 5), 0, "EA9L1I2C5"},
      {block(9, 2, 2, 255), 2, "EA9L2IO2C255"},    {block(10, 8, 1, 1), 3, "EA10L8IS1C1"},
      {block(10, 8, 1, 255), 3, "EA10L8IS1C255"},  {block(10, 8, 1, 3), 0, "EA10L8I1C3"},
      {block(10, 7, 1, 5), 3, "EA10L7IS1C5"},      {block(10, 7, 1, 6), 0, "EA10L7I1C6"},
      {block(224, 1, 3, 1), 0, "EA224L1I3C1"},     {block(0, 1, 3, 1), 0, "EA0L1I3C1"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(extendedStatusKind(c.block), c.kind) << c.key;
    EXPECT_EQ(extendedStatusKey('E', c.block, 8, nullptr), c.key);
  }
}

// The same block is tried on both sides of the upper edge and just below the lower one. Outside
// the range the id 2 vanishes, leaving the ordinary kind 1 key.
TEST(ExtendedStatusKeys, TheTrayIdOnlyForPrinterTypes8To249) {
  const ExtStatusBlock tray = block(5, 1, 2, 1);
  EXPECT_EQ(extendedStatusKey('I', tray, 249, nullptr), "IA5L1IIT2C1");
  EXPECT_EQ(extendedStatusKey('I', tray, 7, nullptr), "IA5L1IC1");
  EXPECT_EQ(extendedStatusKey('I', tray, 250, nullptr), "IA5L1IC1");
}

// An input's second number is matched with the block's id, its first picks the letters and its
// third is written after them. Id 2 finds tray, so the key gets IT3.
TEST(ExtendedStatusKeys, TheInputSuffix) {
  GeneralInput tray{1, 2, 3, 0, 0, 250, nullptr};
  GeneralInput odd{6, 4, 1, 0, 0, 0, nullptr};  // a kind without a letter
  GeneralInput manual{3, 4, 9, 0, 0, 1, nullptr};
  GeneralInputTable inputs{};
  inputs.count = 3;
  inputs.rows[0] = &tray;
  inputs.rows[1] = &odd;
  inputs.rows[2] = &manual;
  EXPECT_EQ(extendedStatusKey('E', block(9, 1, 2, 4), 8, &inputs), "EA9L1IIT3C4");
  // Both odd and manual have id 4. The kind of odd has no letters, so the search goes on to manual
  // and writes IMP9.
  EXPECT_EQ(extendedStatusKey('E', block(9, 1, 4, 4), 8, &inputs), "EA9L1IIMP9C4");
  EXPECT_EQ(extendedStatusKey('E', block(9, 1, 7, 4), 8, &inputs), "EA9L1IIC4");
  EXPECT_EQ(extendedStatusKey('E', block(1, 1, 2, 1, QN_VALUE_BYTE, 2), 8, &inputs),
            "EA1L1IIT3C1T2N2");
  GeneralInputTable none{};
  EXPECT_EQ(extendedStatusKey('E', block(9, 1, 2, 4), 8, &none), "EA9L1IIC4");
  // All six kinds.
  const char *letters[] = {"U", "T", "F", "MP", "ME", "MT"};
  // The kind is also the index into letters: 3 gives MP and so EA3L1IIMP5C2T2N0.
  for (uint8_t kind = 0; kind < 6; ++kind) {
    GeneralInput input{kind, 1, 5, 0, 0, 0, nullptr};
    GeneralInputTable one{};
    one.count = 1;
    one.rows[0] = &input;
    EXPECT_EQ(extendedStatusKey('E', block(3, 1, 1, 2), 8, &one),
              std::string("EA3L1II") + letters[kind] + "5C2T2N0");
  }
}

// A byte of 7 or 8 is kept and 0x1F becomes 8. In a word or long the higher digits are dropped
// instead of pushing the result to 8: 0x1234 gives 4 and 0x10005 gives 5.
TEST(ExtendedStatusKeys, TheValueSuffixIsClampedAt8) {
  struct Case {
    int valueType;
    uint32_t value;
    const char *suffix;
  } cases[] = {
      {QN_VALUE_BYTE, 7, "T2N7"},       {QN_VALUE_BYTE, 8, "T2N8"},
      {QN_VALUE_BYTE, 0x1F, "T2N8"},    {QN_VALUE_WORD, 0x1234, "T2N4"},
      {QN_VALUE_LONG, 0x10005, "T2N5"}, {QN_VALUE_NONE, 0, "T2N0"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(extendedStatusKey('E', block(2, 1, 1, 1, c.valueType, c.value), 8, nullptr),
              std::string("EA2L1IO1C1") + c.suffix);
  // A text value is not read as a number: "7" still ends in N0.
  ExtStatusBlock text = block(4, 1, 1, 1, QN_VALUE_TEXT);
  char value[] = "7";
  text.value.text = value;
  EXPECT_EQ(extendedStatusKey('E', text, 8, nullptr), "EA4L1IO1C1T2N0");
}

// Columns count from 1 in the test's name, so indexes 0, 2, 3 and 5 give 3, 8, 1 and 808. The
// values 99, 98 and 97 would show up in the key if a wrong column were used.
TEST(AlertStatusKeys, FromColumns1346) {
  StatusAlertEntry alert{};
  uint32_t columns[7] = {3, 99, 8, 1, 98, 808, 97};
  for (int i = 0; i < 7; ++i) alert.columns[i] = columns[i];
  EXPECT_EQ(alertStatusKey(alert), "ESCS3G8I1C808");
}

}  // namespace
