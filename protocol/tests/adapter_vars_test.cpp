/*
 * Checks adapter variable lists purely in memory, with no socket or server. Tests fill a list by
 * name or by group and id, then either build a request from it and compare the bytes, or feed it a
 * hand-written reply and look at the converted values. The form given when a variable is added has
 * no part in the request and matters when the reply is read. Further tests cover the variable
 * table, the conversion helpers and the hex dump. Refusals are checked through their exact
 * messages on standard output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "protocol/adapter_vars.h"
#include "protocol/tests/wire_bytes.h"

namespace {

using wire::Bytes;

// Owns one list for the length of a test, so an ASSERT that leaves early still frees it. The 7 is
// a recognisable start value for the list's byte.
struct List {
  VarList *list = new_var_list(7);
  ~List() { free_var_list(&list); }
  // Gives the first entry for the name, or null when the list has none; a variable added twice
  // needs another way to reach its second entry.
  VarEntry *entry(const char *name) const {
    const int position = find_var_tag(name);
    for (VarEntry *e = list->first; e; e = e->next) {
      if (e->position == position) return e;
    }
    return nullptr;
  }
};

// A refused request comes back as an empty vector. That cannot be mistaken for an empty list,
// whose request still has its kind byte.
Bytes get_request(const List &l) {
  Bytes out(VAR_REQUEST_SIZE);
  const int n = build_get_vars_request(l.list, out.data(), out.size());
  out.resize(n < 0 ? 0 : n);
  return out;
}

Bytes set_request(const List &l) {
  Bytes out(VAR_REQUEST_SIZE);
  const int n = build_set_vars_request(l.list, out.data(), out.size());
  out.resize(n < 0 ? 0 : n);
  return out;
}

// Valid just for an entry whose value is NUL-terminated text, not for the raw forms.
std::string text(const VarEntry *entry) { return reinterpret_cast<const char *>(entry->value); }

TEST(VarTable, HoldsItsRowsByNameAndByGroupAndId) {
  int rows = 0;
  while (var_table[rows].name) ++rows;
  EXPECT_EQ(rows, 52);
  // The table's name ends in a space and the look-up is exact, so the name without the space is
  // not found.
  EXPECT_EQ(find_var_tag("address"), -1);
  EXPECT_EQ(find_var_tag("address "), find_var(0x0a, 2));
  EXPECT_EQ(find_var_tag("par2_job_info"), find_var(0x82, 7));
  // The value texts are numbered 0 to 51, and the null text at 52 ends them.
  EXPECT_STREQ(var_table[find_var(0x82, 2)].values[51].text, "Port Timeout");
  EXPECT_EQ(var_table[find_var(0x82, 2)].values[52].text, nullptr);
  EXPECT_EQ(find_var(0x0b, 6), -1);
  EXPECT_STREQ(var_table[find_var(0x0b, 5)].description, "NPAP status for Port 5");
}

TEST(VarLists, AddingNamesThatDoNotExistAddsNothing) {
  List l;
  EXPECT_EQ(add_get_var(l.list, "nosuch", 2), -1);
  EXPECT_EQ(add_get_var_comp_vid(l.list, 0x06, 99, 2), -1);
  EXPECT_EQ(add_set_var(l.list, "nosuch", "1"), -1);
  EXPECT_EQ(l.list->first, nullptr);
  // The byte still has its start value, so the failed additions changed neither the entries nor
  // the list's own state.
  EXPECT_EQ(l.list->byte, 7);
}

TEST(VarRequests, EmptyListsAreTheirKindByteAlone) {
  List l;
  EXPECT_EQ(get_request(l), (Bytes{0}));
  EXPECT_EQ(set_request(l), (Bytes{1}));
}

TEST(VarRequests, AGetNamesGroupAndIdInListOrder) {
  List l;
  ASSERT_EQ(add_get_var(l.list, "rev_level", 7), 1);
  ASSERT_EQ(add_get_var_comp_vid(l.list, 0x81, 4, 2), 1);
  // The 7 after 0x06 is the id of rev_level, not the form 7 passed above. Likewise the form 2 of
  // the second variable does not appear.
  EXPECT_EQ(get_request(l), (Bytes{0, 0x06, 7, 0x81, 4}));
  EXPECT_EQ(find_var_entry(l.list, 0x81, 4), l.list->last);
  EXPECT_EQ(find_var_entry(l.list, 0x81, 5), nullptr);
}

TEST(VarRequests, ASetCarriesEachValueInItsWireForm) {
  List l;
  ASSERT_EQ(add_set_var(l.list, "LAA", "0a0B0c0D0e0F"), 1);
  ASSERT_EQ(add_set_var(l.list, "net_speed", "16"), 1);
  ASSERT_EQ(add_set_var(l.list, "ztklink", "enable"), 1);
  ASSERT_EQ(add_set_var(l.list, "lpd_timeout", "1E"), 1);
  ASSERT_EQ(add_set_var(l.list, "par1_timeout", "300"), 1);
  ASSERT_EQ(add_set_var(l.list, "netmask", "255.255.255.0"), 1);
  // After the kind byte 1, each variable is group, id, count and data. "16" for net_speed is read
  // as decimal, while "1E" for lpd_timeout is hexadecimal and gives 30. The 300 of par1_timeout
  // goes out high byte first, as 0x01 0x2C.
  EXPECT_EQ(set_request(l), (Bytes{1, 0x06, 1,    6,    0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x06, 3,
                                   1, 16,   0x07, 0,    1,    1,    0x0a, 8,    1,    30,   0x81, 4,
                                   2, 0x01, 0x2C, 0x0a, 3,    4,    255,  255,  255,  0}));
}

TEST(VarRequests, AStringFillsItsFieldAndLeavesRoomForItsNul) {
  List l;
  // The field is 25 bytes, so 30 characters are cut to 24 and a NUL. The shorter text is padded
  // with zeros to the same 25. Adding the same variable twice keeps both entries, in order.
  ASSERT_EQ(add_set_var(l.list, "nickname", std::string(30, 'n').c_str()), 1);
  ASSERT_EQ(add_set_var(l.list, "nickname", "abc"), 1);
  Bytes long_field(25, 'n');
  long_field[24] = 0;
  Bytes short_field(25, 0);
  short_field[0] = 'a', short_field[1] = 'b', short_field[2] = 'c';
  EXPECT_EQ(set_request(l),
            wire::cat({Bytes{1, 0x07, 2, 25}, long_field, Bytes{0x07, 2, 25}, short_field}));
}

TEST(VarRequests, ARequestPastItsBufferIsRefused) {
  List l;
  // 255 variables of two bytes and the kind byte make 511, which fits; the next variable makes
  // 513, which does not.
  for (int i = 0; i < 255; ++i) ASSERT_EQ(add_get_var(l.list, "UAA", 2), 1);
  EXPECT_EQ(get_request(l).size(), 511u);
  ASSERT_EQ(add_get_var(l.list, "UAA", 2), 1);
  Bytes out(VAR_REQUEST_SIZE);
  EXPECT_EQ(build_get_vars_request(l.list, out.data(), out.size()), -1);

  List sets;
  // 510 hex digits are 255 data bytes, the most that a one-byte count can state; group, id and
  // count bring each variable to 258.
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(add_set_var(sets.list, "par1_job_info", std::string(510, 'a').c_str()), 1);
  EXPECT_EQ(build_set_vars_request(sets.list, out.data(), out.size()), -1);  // 1 + 2 x 258
}

// The cases sit at the edges of each type: 256 and 65536 are one past what one and two bytes hold.
// For card_status, "05" is good hex but names no value, while "5" already fails for having one
// digit instead of two.
TEST(VarRequests, TextsTheirTypeCannotTakeAreRefusedWithTheirMessage) {
  struct Case {
    const char *name;
    const char *text;
    const char *message;
  };
  const Case cases[] = {
      {"LAA", "0a0b0c", "Invalid hex number.\n"},
      {"LAA", "0a0b0c0d0e0g", "Invalid hex digit g in 0a0b0c0d0e0g\n"},
      {"ztklink", "on",
       "Tag ztklink is of type ENABLE.\nUse enable or disable, to enable or disable the "
       "variable.\n"},
      {"card_status", "05", "Unknown enum value 05 for tag card_status\n"},
      {"card_status", "5", "Invalid hex number.\n"},
      {"net_speed", "256", "Invalid number 256 for tag net_speed\n"},
      {"net_speed", "abc", "Invalid number abc for tag net_speed\n"},
      {"par1_timeout", "65536", "Invalid number 65536 for tag par1_timeout\n"},
      {"gateway", "10.1.2", "Invalid IP address.\n"},
      {"gateway", "10.1.2.256", "Invalid IP address.\n"},
  };
  for (const Case &c : cases) {
    List l;
    testing::internal::CaptureStdout();
    EXPECT_EQ(add_set_var(l.list, c.name, c.text), -1) << c.name << " " << c.text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    // A refused text must leave no half-made entry behind.
    EXPECT_EQ(l.list->first, nullptr);
  }
}

TEST(VarConversions, HexDigitsEitherCase) {
  unsigned char out[2] = {};
  // The last argument counts bytes, not digits, and the text must have exactly two digits per
  // byte. That is why "0a0" is refused for one byte below.
  EXPECT_EQ(get_hex(out, "0a", 1), 0);
  EXPECT_EQ(out[0], 0x0a);
  EXPECT_EQ(get_hex(out, "0AfF", 2), 0);
  EXPECT_EQ(out[0], 0x0a);
  EXPECT_EQ(out[1], 0xff);
  testing::internal::CaptureStdout();
  EXPECT_EQ(get_hex(out, "0a0", 1), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid hex number.\n");
  unsigned char ip[4] = {};
  EXPECT_EQ(get_ip(ip, "10.1.2.3"), 0);
  EXPECT_EQ(Bytes(ip, ip + 4), (Bytes{10, 1, 2, 3}));
}

TEST(VarConversions, EnumerationTexts) {
  const VarValue *status = var_table[find_var_tag("card_status")].values;
  EXPECT_STREQ(get_enum(1, status), "OK");
  EXPECT_STREQ(get_enum(0x5A, status), "UNKNOWN enum 5A");
  EXPECT_STREQ(get_enum(0xFF, nullptr), "UNKNOWN enum FF");
}

// A reply: one byte, then group, id, n and n bytes per variable.
TEST(VarReplies, EachTypeByItsForm) {
  List l;
  ASSERT_EQ(add_get_var(l.list, "rev_level", VAR_FORM_DOTTED), 1);
  ASSERT_EQ(add_get_var(l.list, "UAA", VAR_FORM_TEXT), 1);
  ASSERT_EQ(add_get_var(l.list, "LAA", 0), 1);
  ASSERT_EQ(add_get_var(l.list, "net_speed", VAR_FORM_RAW_BYTE), 1);
  ASSERT_EQ(add_get_var(l.list, "job_timeout", 0), 1);
  ASSERT_EQ(add_get_var(l.list, "part_number", 0), 1);
  ASSERT_EQ(add_get_var(l.list, "IPX", 0), 1);
  ASSERT_EQ(add_get_var(l.list, "gateway", 0), 1);
  ASSERT_EQ(add_get_var(l.list, "card_status", 0), 1);
  ASSERT_EQ(add_get_var(l.list, "par1_timeout", 0), 1);
  ASSERT_EQ(add_get_var(l.list, "par1_max_timeout", VAR_FORM_RAW_WORD), 1);
  // The first byte is passed over, then the variables follow in the order they were added. For
  // example 0x06, 7, 3 announces three bytes for rev_level, and 0x81, 4, 2 announces 0x01 0x2C for
  // par1_timeout, which becomes "300".
  const Bytes reply = {0x00, 0x06, 7,    3,    0x0A, 0x01, 0x02, 0x06, 0, 6, 0xDE, 0xAD, 0xBE,
                       0xEF, 0x00, 0x01, 0x06, 1,    6,    1,    2,    3, 4, 5,    6,    0x06,
                       3,    1,    16,   0x06, 4,    1,    200,  0x06, 5, 3, 'P',  'N',  '1',
                       0x08, 0,    1,    0,    0x0a, 4,    4,    10,   0, 0, 1,    0x06, 9,
                       1,    0x5A, 0x81, 4,    2,    0x01, 0x2C, 0x81, 3, 2, 0xFF, 0xFE};
  testing::internal::CaptureStdout();
  ASSERT_EQ(read_vars_reply(l.list, reply.data(), reply.size()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(text(l.entry("rev_level")), "10.1.2");
  // Reading replaces the requested form with the form the value now has: dotted was asked for and
  // text is stored.
  EXPECT_EQ(l.entry("rev_level")->form, VAR_FORM_TEXT);
  EXPECT_STREQ(l.entry("rev_level")->description, "Revision Level");
  EXPECT_EQ(text(l.entry("UAA")), "DEADBEEF0001");
  // The same type as UAA, but added with form 0, so its six bytes stay unconverted.
  EXPECT_EQ(l.entry("LAA")->form, VAR_FORM_RAW);
  EXPECT_EQ(Bytes(l.entry("LAA")->value, l.entry("LAA")->value + 6), (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(l.entry("net_speed")->form, VAR_FORM_RAW_BYTE);
  EXPECT_EQ(l.entry("net_speed")->value[0], 16);
  EXPECT_EQ(text(l.entry("job_timeout")), "200");
  EXPECT_EQ(text(l.entry("part_number")), "PN1");
  EXPECT_EQ(text(l.entry("IPX")), "disable");
  EXPECT_EQ(text(l.entry("gateway")), "10.0.0.1");
  EXPECT_EQ(text(l.entry("card_status")), "UNKNOWN enum 5A");
  EXPECT_EQ(text(l.entry("par1_timeout")), "300");
  uint16_t raw = 0;
  // The value is copied into a uint16_t and must equal 0xFFFE, so the raw word is held in host
  // order, not as the wire bytes FF FE.
  memcpy(&raw, l.entry("par1_max_timeout")->value, 2);
  EXPECT_EQ(raw, 0xFFFE);
  EXPECT_EQ(l.entry("par1_max_timeout")->form, VAR_FORM_RAW_WORD);
}

TEST(VarReplies, TheSameBytesInHexForm) {
  List l;
  ASSERT_EQ(add_get_var(l.list, "rev_level", VAR_FORM_TEXT), 1);
  const Bytes reply = {0x00, 0x06, 7, 3, 0x0A, 0x01, 0x02};
  ASSERT_EQ(read_vars_reply(l.list, reply.data(), reply.size()), 0);
  // The text form writes two uppercase hex digits per byte, where the dotted form of the same
  // bytes gave "10.1.2".
  EXPECT_EQ(text(l.entry("rev_level")), "0A0102");
}

TEST(VarReplies, HexTextTooLongForTheValueAreaStaysRaw) {
  List l;
  ASSERT_EQ(add_get_var(l.list, "par1_job_info", VAR_FORM_TEXT), 1);
  // 255 bytes would need 510 digits and a NUL. The value falls back to raw without failing the
  // reply, and its last byte shows that nothing was cut.
  Bytes reply = {0x00, 0x81, 7, 255};
  for (int i = 0; i < 255; ++i) reply.push_back(static_cast<unsigned char>(i));
  ASSERT_EQ(read_vars_reply(l.list, reply.data(), reply.size()), 0);
  EXPECT_EQ(l.entry("par1_job_info")->form, VAR_FORM_RAW);
  EXPECT_EQ(l.entry("par1_job_info")->value[254], 254);
}

TEST(VarReplies, UnknownVariablesArePassedOverAndShortRepliesFail) {
  List l;
  ASSERT_EQ(add_get_var(l.list, "net_speed", 0), 1);
  // Variable 6/4 is in the table but was not added to this list, which is what makes it unknown
  // here. Its count lets the reader step over the 9 and still find net_speed.
  const Bytes reply = {0x00, 0x06, 4, 1, 9, 0x06, 3, 1, 16};
  testing::internal::CaptureStdout();
  ASSERT_EQ(read_vars_reply(l.list, reply.data(), reply.size()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unknown var (6,4)\n");
  EXPECT_EQ(text(l.entry("net_speed")), "16");
  // The first has not even the leading byte, the second ends after a group, and the third
  // announces two data bytes but holds one.
  const Bytes cut[] = {{}, {0x00, 0x06}, {0x00, 0x06, 3, 2, 16}};
  for (const Bytes &reply_cut : cut)
    EXPECT_EQ(read_vars_reply(l.list, reply_cut.data(), reply_cut.size()), -1);
}

// Eighteen bytes make a full row of 16 and a row of two. The short row takes 6 columns and is
// padded with 42 spaces to the 48 of a full row, so the text lines up. With 0 as the last argument
// there is no padding or text, and a length of 0 still prints a newline.
TEST(VarDump, RowsWithAndWithoutText) {
  Bytes data;
  for (int i = 0; i < 18; ++i) data.push_back(static_cast<unsigned char>('a' + i));
  testing::internal::CaptureStdout();
  print_data(data.data(), static_cast<int>(data.size()), 1);
  print_data(data.data(), 2, 0);
  print_data(data.data(), 0, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "61 62 63 64 65 66 67 68 69 6a 6b 6c 6d 6e 6f 70 \tabcdefghijklmnop\n"
            "71 72 " +
                std::string(42, ' ') +
                "\tqr\n"
                "61 62 \n"
                "\n");
}

}  // namespace
