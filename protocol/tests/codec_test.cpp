/*
 * Checks the wire codec on two levels. The qn_put_ and qn_get_ functions work on bare pointers and
 * report the bytes they used, while WireWriter and WireReader add a buffer limit and a failure
 * state that sticks. Most expectations are literal byte lists, so an encoder and a decoder that
 * share the same mistake do not confirm each other. Messages for unknown address kinds go to
 * standard output and are captured around the call that prints them.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>

#include "protocol/qn_codec.h"
#include "protocol/tests/wire_bytes.h"

namespace {

using wire::Bytes;

TEST(WireEncoders, WriteBigEndianNumbersAndAddressesAsHeld) {
  unsigned char out[8] = {};
  EXPECT_EQ(qn_put_word(out, 0x1234), 2);
  EXPECT_EQ(Bytes(out, out + 2), (Bytes{0x12, 0x34}));
  EXPECT_EQ(qn_put_ulong(out, 0x89ABCDEF), 4);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x89, 0xAB, 0xCD, 0xEF}));
  // inet_addr already returns the address in network order, so qn_put_netl has to copy its bytes
  // as they lie in memory. Swapping them as qn_put_ulong does would give 3, 2, 1, 10 on a
  // little-endian host.
  EXPECT_EQ(qn_put_netl(out, inet_addr("10.1.2.3")), 4);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{10, 1, 2, 3}));

  uint16_t w = 0;
  uint32_t l = 0;
  // The temporary Bytes lives until the end of the full expression, which is long enough because
  // only the number is kept, not a pointer into it.
  EXPECT_EQ(qn_get_word(Bytes{0xFF, 0xFE}.data(), &w), 2);
  EXPECT_EQ(w, 0xFFFE);
  EXPECT_EQ(qn_get_ulong(Bytes{0x80, 0, 0, 1}.data(), &l), 4);
  EXPECT_EQ(l, 0x80000001u);
  EXPECT_EQ(qn_get_netl(Bytes{10, 1, 2, 3}.data(), &l), 4);
  EXPECT_EQ(l, inet_addr("10.1.2.3"));
}

TEST(WireString, EncodesLengthCharactersAndNul) {
  struct Case {
    std::string text;
    Bytes expected;
  };
  // The cases cover a normal text, the empty one, which still takes a length byte and a NUL, and
  // 255 characters, the most that one length byte can state.
  const Case cases[] = {
      {"abc", {0x03, 'a', 'b', 'c', 0x00}},
      {"", {0x00, 0x00}},
      {std::string(255, 'x'), wire::str(std::string(255, 'x'))},
  };
  for (const Case &c : cases) {
    // The longest case needs 1 + 255 + 1 = 257 bytes.
    unsigned char out[300];
    const int n = qn_put_string(out, c.text.c_str());
    ASSERT_EQ(n, static_cast<int>(c.text.size() + 2)) << c.text.size();
    EXPECT_EQ(Bytes(out, out + n), c.expected);
    // qn_get_string hands back a pointer into out, valid only as long as that buffer;
    // qn_get_dup_string allocates a copy that the caller must release with free.
    const char *inside = nullptr;
    EXPECT_EQ(qn_get_string(out, &inside), n);
    EXPECT_EQ(inside, c.text);
    char *copy = nullptr;
    EXPECT_EQ(qn_get_dup_string(out, &copy), n);
    EXPECT_EQ(std::string(copy), c.text);
    free(copy);
  }
}

TEST(WireString, RefusesWhatTheLengthByteCannotHold) {
  // A length of 256 would wrap to 0 in a byte. The marker 0x55 in the first byte shows that the
  // length is checked before anything is stored.
  unsigned char out[300] = {0x55};
  EXPECT_EQ(qn_put_string(out, std::string(256, 'x').c_str()), -1);
  EXPECT_EQ(out[0], 0x55);  // nothing written
}

TEST(NetAddressCodec, EveryKindInBothDirections) {
  struct Case {
    NetAddress address;
    Bytes wire;
  };
  const uint32_t ip = inet_addr("192.168.7.9");
  // The kind decides what follows the four address bytes: one character for kind 1, a big-endian
  // word for kind 2 and nothing for kind 3. For 9100 the word is 0x23, 0x8C, since 35 * 256 + 140
  // = 9100. The encoded sizes are therefore 6, 7 and 5 bytes.
  const Case cases[] = {
      {{1, ip, '9'}, {1, 192, 168, 7, 9, '9'}},
      {{2, ip, 9100}, {2, 192, 168, 7, 9, 0x23, 0x8C}},
      {{3, ip, 0}, {3, 192, 168, 7, 9}},
  };
  for (const Case &c : cases) {
    unsigned char out[8];
    const int n = qn_put_adapter(out, &c.address);
    ASSERT_EQ(n, static_cast<int>(c.wire.size()));
    EXPECT_EQ(Bytes(out, out + n), c.wire);
    // Zeroed first, because kind 3 has no port on the wire and the comparison below expects 0.
    NetAddress back{};
    EXPECT_EQ(qn_get_adapter(c.wire.data(), &back), n);
    EXPECT_EQ(back.kind, c.address.kind);
    EXPECT_EQ(back.ip, c.address.ip);
    EXPECT_EQ(back.port, c.address.port);
  }
}

// The two directions report an unknown kind differently: the encoder returns -1, the decoder 0.
// Callers cannot test both with the same comparison.
TEST(NetAddressCodec, AnUnknownKindIsRefusedWithItsMessage) {
  const NetAddress address{4, inet_addr("10.0.0.1"), 0};
  unsigned char out[8] = {};
  testing::internal::CaptureStdout();
  EXPECT_EQ(qn_put_adapter(out, &address), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "UNKNOWN address type in qn_put_adapter\n");

  NetAddress back{};
  testing::internal::CaptureStdout();
  EXPECT_EQ(qn_get_adapter(Bytes{4, 10, 0, 0, 1}.data(), &back), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "UNKNOWN address type in qn_get_adapter\n");
}

// A result of 0 does not mean that the output is untouched: the address and the odd port character
// are filled in before the refusal.
TEST(NetAddressCodec, AnUnknownPortCharacterIsStoredButGivesZero) {
  NetAddress back{};
  EXPECT_EQ(qn_get_adapter(Bytes{1, 10, 0, 0, 1, 'x'}.data(), &back), 0);
  EXPECT_EQ(back.port, 'x');
  EXPECT_EQ(back.ip, inet_addr("10.0.0.1"));
}

TEST(WireWriter, RefusesEveryFieldThatDoesNotFitAndStaysFailed) {
  unsigned char buffer[6] = {};
  WireWriter out(buffer, sizeof buffer);
  EXPECT_EQ(out.put_word(0x0102), 2);
  EXPECT_EQ(out.put_string("abcd"), -1);  // 6 bytes into the 4 left
  EXPECT_TRUE(out.failed());
  EXPECT_EQ(out.put_byte(1), -1);  // sticky, although one byte would fit
  EXPECT_EQ(out.length(), 2u);
  // The third byte is still 0, so the refused string left not even its length byte behind.
  EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{1, 2, 0}));
}

TEST(WireWriter, FillsItsBufferExactlyAndRefusesLongStringsAndUnknownKinds) {
  unsigned char buffer[QN_DATA_BUFF_SIZE];
  WireWriter full(buffer, sizeof buffer);
  // One byte is left free, so the next put_byte lands exactly on the end of the buffer and the one
  // after it is the first to fail.
  EXPECT_EQ(full.put_bytes(buffer, QN_DATA_BUFF_SIZE - 1), static_cast<int>(QN_DATA_BUFF_SIZE - 1));
  EXPECT_EQ(full.put_byte(7), 1);
  EXPECT_EQ(full.put_byte(7), -1);

  WireWriter strings(buffer, sizeof buffer);
  // The buffer is not the limit here: 256 characters are too many for the length byte, and that
  // too puts the writer in its failed state.
  EXPECT_EQ(strings.put_string(std::string(256, 'y').c_str()), -1);
  EXPECT_TRUE(strings.failed());

  WireWriter addresses(buffer, sizeof buffer);
  testing::internal::CaptureStdout();
  EXPECT_EQ(addresses.put_adapter({9, 0, 0}), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "UNKNOWN address type in qn_put_adapter\n");
  EXPECT_TRUE(addresses.failed());
}

TEST(WireWriter, PatchesACountWrittenEarlier) {
  unsigned char buffer[8] = {};
  WireWriter out(buffer, sizeof buffer);
  out.put_word(0);
  // The length is passed explicitly, so the zero byte inside the data is kept. This field takes 1
  // + 2 + 1 = 4 bytes and brings the writer's length to 6.
  out.put_data_string("\0x", 2);
  EXPECT_TRUE(out.patch_word(0, 0xBEEF));
  // A word at offset 5 would cover bytes 5 and 6, but only 0 to 5 are written. The limit is the
  // written length, not the buffer's 8 bytes.
  EXPECT_FALSE(out.patch_word(5, 1));  // beyond what was written
  EXPECT_EQ(Bytes(buffer, buffer + out.length()), (Bytes{0xBE, 0xEF, 2, 0, 'x', 0}));
}

TEST(WireReader, ReadsFieldsInOrder) {
  const Bytes data = wire::cat({wire::byte(7),
                                wire::word(0x0102),
                                wire::long32(0x03040506),
                                wire::str("hi"),
                                wire::data({0, 9}),
                                {2, 10, 0, 0, 1, 0x23, 0x8C}});
  WireReader in(data.data(), data.size());
  uint8_t b = 0;
  uint16_t w = 0;
  uint32_t l = 0;
  const char *text = nullptr;
  size_t length = 0;
  const unsigned char *bytes = nullptr;
  uint8_t n = 0;
  NetAddress address{};
  // The fields carry no type marks, so the calls must follow the order in which data was built; &&
  // stops at the first one that fails.
  ASSERT_TRUE(in.get_byte(b) && in.get_word(w) && in.get_ulong(l) && in.get_string(text, length) &&
              in.get_data_string(bytes, n));
  // Kind, address and port word make 1 + 4 + 2 = 7 bytes, which also uses up the input.
  EXPECT_EQ(in.get_adapter(address), 7);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(w, 0x0102);
  EXPECT_EQ(l, 0x03040506u);
  EXPECT_STREQ(text, "hi");
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(Bytes(bytes, bytes + n), (Bytes{0, 9}));
  EXPECT_EQ(address.port, 9100);
  EXPECT_EQ(in.remaining(), 0u);
  EXPECT_FALSE(in.failed());
}

// Every field cut short, and a string whose NUL is not where its length says.
TEST(WireReader, FailsCleanlyOnShortOrMalformedData) {
  struct Case {
    const char *what;
    Bytes data;
    bool (*read)(WireReader &);
  };
  // A string needs its length plus two bytes: length 5 asks for 7 where 4 exist. With length 2 the
  // NUL belongs at index 3, where 'c' stands. The lambdas capture nothing, which lets them convert
  // to the plain function pointer in Case.
  const Case cases[] = {
      {"word",
       {1},
       [](WireReader &r) {
         uint16_t v;
         return r.get_word(v);
       }},
      {"long",
       {1, 2, 3},
       [](WireReader &r) {
         uint32_t v;
         return r.get_ulong(v);
       }},
      {"address",
       {1, 2, 3},
       [](WireReader &r) {
         uint32_t v;
         return r.get_netl(v);
       }},
      {"empty string",
       {},
       [](WireReader &r) {
         const char *s;
         size_t n;
         return r.get_string(s, n);
       }},
      {"string length past the end",
       {5, 'a', 'b', 0},
       [](WireReader &r) {
         const char *s;
         size_t n;
         return r.get_string(s, n);
       }},
      {"string without NUL",
       {2, 'a', 'b', 'c'},
       [](WireReader &r) {
         const char *s;
         size_t n;
         return r.get_string(s, n);
       }},
      {"copied string without NUL",
       {1, 'a'},
       [](WireReader &r) {
         char *s = nullptr;
         return r.get_dup_string(s);
       }},
      {"data string past the end",
       {3, 1, 2},
       [](WireReader &r) {
         const unsigned char *b;
         uint8_t n;
         return r.get_data_string(b, n);
       }},
      {"skip", {1, 2}, [](WireReader &r) { return r.skip(3); }},
  };
  for (const Case &c : cases) {
    WireReader in(c.data.data(), c.data.size());
    EXPECT_FALSE(c.read(in)) << c.what;
    EXPECT_TRUE(in.failed()) << c.what;
    // A failed read leaves the offset at the start of its field, even when the length byte itself
    // could be read.
    EXPECT_EQ(in.offset(), 0u) << c.what;
    uint8_t b = 0;
    EXPECT_FALSE(in.get_byte(b)) << c.what << ": failure is sticky";
  }
}

TEST(WireReader, AnAddressCutShortGivesMinusOne) {
  // Kinds 1 and 2 lack their last byte, kind 3 breaks off inside the address, and the last input
  // has no kind at all. Being cut short gives -1, unlike the 0 that qn_get_adapter returns for an
  // unknown kind.
  const Bytes cut_kinds[] = {{1, 10, 0, 0, 1}, {2, 10, 0, 0, 1, 0x23}, {3, 10, 0}, {}};
  for (const Bytes &data : cut_kinds) {
    WireReader in(data.data(), data.size());
    NetAddress address{};
    EXPECT_EQ(in.get_adapter(address), -1) << wire::hex(data);
    EXPECT_TRUE(in.failed());
  }
}

}  // namespace
