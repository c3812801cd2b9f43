#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

#include "qn_codec.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes encode_string(const char *text) {
  Bytes out(300);
  const int n = qn_put_string(out.data(), text);
  out.resize(n < 0 ? 0 : n);
  return out;
}

TEST(WireString, EncodesLengthCharactersAndNul) {
  EXPECT_EQ(encode_string("abc"), (Bytes{0x03, 'a', 'b', 'c', 0x00}));
  EXPECT_EQ(encode_string(""), (Bytes{0x00, 0x00}));
  EXPECT_EQ(encode_string(std::string(255, 'x').c_str()).size(), 257u);
}

TEST(WireString, RefusesWhatTheLengthByteCannotHold) {
  unsigned char out[300] = {0x55};
  EXPECT_EQ(qn_put_string(out, std::string(256, 'x').c_str()), -1);
  EXPECT_EQ(out[0], 0x55);  // nothing written
}

TEST(NetAddressCodec, KindTwoCarriesThePortAsAWord) {
  NetAddress address{QN_ADDRESS_PORT_NUMBER, inet_addr("10.1.2.3"), 9100};
  unsigned char out[8];
  ASSERT_EQ(qn_put_adapter(out, &address), 7);
  EXPECT_EQ(Bytes(out, out + 7), (Bytes{2, 10, 1, 2, 3, 0x23, 0x8C}));
  NetAddress back{};
  EXPECT_EQ(qn_get_adapter(out, &back), 7);
  EXPECT_EQ(back.port, 9100);
  EXPECT_EQ(back.ip, address.ip);
}

}  // namespace
