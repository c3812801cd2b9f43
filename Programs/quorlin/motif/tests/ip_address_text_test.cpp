// The check of the four address parts of the Find Printer dialog, without a
// display.
#include "Programs/quorlin/motif/ip_address_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// One row of the table. The joined text is expected for refused parts too, so "300", "x", "0", "1"
// still gives "300.x.0.1".
struct AddressCase {
  const char *label;
  std::array<std::string, 4> parts;
  IpAddressCheck check;
  std::string joined;
};

TEST(IpAddressText, Table) {
  using enum IpAddressCheck;
  // 256 is tried in each of the four positions, so a check that passes over one part shows up.
  // 4294967297 is 2^32 + 1: in 32-bit unsigned arithmetic it would wrap to 1 and pass as a valid
  // byte.
  const AddressCase cases[] = {
      {"an address", {"10", "0", "0", "1"}, Valid, "10.0.0.1"},
      {"the largest parts", {"255", "255", "255", "255"}, Valid, "255.255.255.255"},
      {"leading zeros are digits", {"010", "00", "0", "001"}, Valid, "010.00.0.001"},
      {"256 first", {"256", "0", "0", "1"}, AboveByte, "256.0.0.1"},
      {"256 second", {"10", "256", "0", "1"}, AboveByte, "10.256.0.1"},
      {"256 third", {"10", "0", "256", "1"}, AboveByte, "10.0.256.1"},
      {"256 last", {"10", "0", "0", "256"}, AboveByte, "10.0.0.256"},
      {"999", {"999", "0", "0", "1"}, AboveByte, "999.0.0.1"},
      {"a long run of digits does not wrap",
       {"4294967297", "0", "0", "1"},
       AboveByte,
       "4294967297.0.0.1"},
      {"an empty part", {"10", "", "0", "1"}, NotDigits, "10..0.1"},
      {"every part empty", {"", "", "", ""}, NotDigits, "..."},
      {"1a", {"10", "0", "1a", "1"}, NotDigits, "10.0.1a.1"},
      {"a blank", {"10", "0", " 1", "1"}, NotDigits, "10.0. 1.1"},
      {"a sign", {"-1", "0", "0", "1"}, NotDigits, "-1.0.0.1"},
      {"a bad part outweighs a large one", {"300", "x", "0", "1"}, NotDigits, "300.x.0.1"},
  };
  for (const AddressCase &c : cases) {
    // Adds the row's label to a failure, since the rows share the same two expectations.
    SCOPED_TRACE(c.label);
    const IpAddressText result = checkIpAddressParts(c.parts);
    EXPECT_EQ(result.check, c.check);
    EXPECT_EQ(result.joined, c.joined);
  }
}

}  // namespace
