// The search list: conversions, order and overlaps, network expansion and
// the walk over every address.
#include "netscout/search_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace netscout {
namespace {

// The address starts zeroed, so a text that fails to convert is reported as a failure without an
// indeterminate value being returned.
IpAddress ip(const char *text) {
  IpAddress a{};
  EXPECT_EQ(str2ip(text, a), 0) << text;
  return a;
}

// A host is held as a span whose start and end are the same address.
SearchEntry host(const char *a) { return {kSearchHost, ip(a), ip(a)}; }
SearchEntry span(SearchKind kind, const char *a, const char *b) { return {kind, ip(a), ip(b)}; }

// Takes addresses until the list reports its end or the limit is reached. The limit keeps a walk
// that fails to stop from running forever, and it is tested first, so no address is taken from the
// list and then lost. The list's own position moves along.
std::vector<std::string> walk(SearchList &list, std::size_t limit = 1000) {
  std::vector<std::string> out;
  std::string text;
  while (out.size() < limit && list.get_next_host(text) == 0) out.push_back(text);
  return out;
}

TEST(SearchList, DottedAddressesAreWhatInetAddrAccepts) {
  IpAddress a;
  // With fewer than four parts the last one fills the remaining bytes, so the 1 in 10.1 ends up in
  // the fourth octet.
  EXPECT_EQ(str2ip("10.1", a), 0);
  EXPECT_EQ(a, (IpAddress{10, 0, 0, 1}));
  EXPECT_EQ(str2ip("127.0.0.7", a), 0);
  EXPECT_EQ(a, (IpAddress{127, 0, 0, 7}));
  // Well formed, yet refused: inet_addr returns the same value for this address as for an error.
  EXPECT_EQ(str2ip("255.255.255.255", a), -1);
  EXPECT_EQ(str2ip("printer", a), -1);
  EXPECT_EQ(str2ip("1.2.3.4.5", a), -1);
  // str2host also takes names, where str2ip refuses them.
  EXPECT_EQ(str2host("localhost", a), 0);
  EXPECT_EQ(a, (IpAddress{127, 0, 0, 1}));

  IpAddress low, high;
  EXPECT_EQ(str2range("10.0.0.1-10.0.0.9", low, high), 0);
  EXPECT_EQ(low, (IpAddress{10, 0, 0, 1}));
  EXPECT_EQ(high, (IpAddress{10, 0, 0, 9}));
  // Both sides of the dash must be present and convert; a single address is not taken as a range
  // of one.
  EXPECT_EQ(str2range("10.0.0.1", low, high), -1);
  EXPECT_EQ(str2range("10.0.0.1-x", low, high), -1);
  EXPECT_EQ(str2range("-10.0.0.1", low, high), -1);
}

TEST(SearchList, EntriesCompareByTheTable) {
  const struct {
    SearchEntry n, e;
    int expected;
  } cases[] = {
      {host("10.0.0.2"), host("10.0.0.5"), -1},
      {host("10.0.0.5"), host("10.0.0.5"), 0},
      {host("10.0.1.0"), host("10.0.0.200"), 1},  // octet by octet, not by text
      {host("10.0.0.1"), span(kSearchRange, "10.0.0.5", "10.0.0.9"), -1},
      {host("10.0.0.5"), span(kSearchRange, "10.0.0.5", "10.0.0.9"), 0},
      {host("10.0.0.9"), span(kSearchNetwork, "10.0.0.5", "10.0.0.9"), 0},
      {host("10.0.0.10"), span(kSearchRange, "10.0.0.5", "10.0.0.9"), 1},
      {span(kSearchRange, "10.0.0.5", "10.0.0.9"), host("10.0.0.1"), 1},
      {span(kSearchNetwork, "10.0.0.5", "10.0.0.9"), host("10.0.0.7"), 0},
      {span(kSearchRange, "10.0.0.1", "10.0.0.4"), span(kSearchRange, "10.0.0.5", "10.0.0.9"), -1},
      {span(kSearchRange, "10.0.0.1", "10.0.0.5"), span(kSearchRange, "10.0.0.5", "10.0.0.9"), 0},
      {span(kSearchRange, "10.0.0.10", "10.0.0.12"), span(kSearchNetwork, "10.0.0.5", "10.0.0.9"),
       1},
      {span(kSearchRange, "10.0.0.1", "10.0.0.20"), span(kSearchRange, "10.0.0.5", "10.0.0.9"), 0},
  };
  for (const auto &c : cases) EXPECT_EQ(cmp_search(c.n, c.e), c.expected);
}

TEST(SearchList, NetworksExpandFromTheirTrailingZeros) {
  const struct {
    const char *address, *start, *end;
  } cases[] = {
      {"10.1.0.0", "10.1.1.1", "10.1.254.254"},
      {"10.1.2.0", "10.1.2.1", "10.1.2.254"},
      {"10.1.2.3", "10.1.2.3", "10.1.2.3"},
      {"0.0.0.0", "1.1.1.1", "254.254.254.254"},
  };
  for (const auto &c : cases) {
    SearchEntry e = network_entry(ip(c.address));
    EXPECT_EQ(e.start, ip(c.start)) << c.address;
    EXPECT_EQ(e.end, ip(c.end)) << c.address;
  }
}

TEST(SearchList, EntriesKeepAscendingOrderAndRefuseOverlaps) {
  SearchList list;
  EXPECT_EQ(list.add_host(ip("10.0.0.5")), 0);
  // Added after .5 but walked before it: the list sorts on insertion.
  EXPECT_EQ(list.add_host(ip("10.0.0.2")), 0);
  EXPECT_EQ(list.add_host(ip("10.0.0.2")), -1);
  EXPECT_EQ(list.add_network(ip("10.1.0.0")), 0);
  // Falls inside the network just added, which begins at 10.1.1.1.
  EXPECT_EQ(list.add_host(ip("10.1.1.7")), -1);
  // Neither bound is in the list, but the range encloses the host 10.0.0.5.
  EXPECT_EQ(list.add_range(ip("10.0.0.4"), ip("10.0.0.6")), -1);
  EXPECT_EQ(list.add_range(ip("9.0.0.1"), ip("9.0.0.2")), 0);
  // Refused entries leave no trace in the walk. The limit of 5 stops it at the network's first
  // address.
  EXPECT_EQ(walk(list, 5),
            (std::vector<std::string>{"9.0.0.1", "9.0.0.2", "10.0.0.2", "10.0.0.5", "10.1.1.1"}));
}

TEST(SearchList, TheWalkCarriesFrom254AndFrom255) {
  const struct {
    const char *low, *high;
    std::vector<std::string> addresses;
  } cases[] = {
      {"10.0.0.250",
       "10.0.1.2",
       {"10.0.0.250", "10.0.0.251", "10.0.0.252", "10.0.0.253", "10.0.0.254", "10.0.1.1",
        "10.0.1.2"}},
      {"10.0.0.255", "10.0.1.3", {"10.0.0.255", "10.0.1.1", "10.0.1.2", "10.0.1.3"}},
      {"10.0.0.255", "10.0.0.255", {"10.0.0.255"}},
      {"10.0.254.254", "10.1.1.2", {"10.0.254.254", "10.1.1.1", "10.1.1.2"}},
      {"254.254.254.253", "254.254.254.254", {"254.254.254.253", "254.254.254.254"}},
  };
  for (const auto &c : cases) {
    SearchList list;
    ASSERT_EQ(list.add_range(ip(c.low), ip(c.high)), 0);
    EXPECT_EQ(walk(list), c.addresses) << c.low;
  }
}

TEST(SearchList, ANetworkWalksEveryAddressOfItsSpan) {
  SearchList list;
  ASSERT_EQ(list.add_network(ip("10.1.0.0")), 0);
  // The default limit of 1000 would cut this walk short; it has 254 * 254 = 64516 addresses.
  std::vector<std::string> all = walk(list, 100000);
  ASSERT_EQ(all.size(), 254u * 254u);
  EXPECT_EQ(all.front(), "10.1.1.1");
  // Indexes 0 to 253 hold the last octets 1 to 254 under 10.1.1, so index 254 is the first address
  // after the carry.
  EXPECT_EQ(all[254], "10.1.2.1");
  EXPECT_EQ(all.back(), "10.1.254.254");
}

TEST(SearchList, UngetTakesBackOneAddressAndTheEndStays) {
  SearchList list;
  std::string text;
  EXPECT_EQ(list.get_next_host(text), -1);  // empty
  ASSERT_EQ(list.add_host(ip("10.0.0.1")), 0);
  ASSERT_EQ(list.add_host(ip("10.0.0.3")), 0);
  ASSERT_EQ(list.get_next_host(text), 0);
  ASSERT_EQ(list.get_next_host(text), 0);
  EXPECT_EQ(text, "10.0.0.3");
  list.unget_next_host();
  list.unget_next_host();
  ASSERT_EQ(list.get_next_host(text), 0);
  EXPECT_EQ(text, "10.0.0.3");
  // Still true though the last address has been handed out. Only the get that fails turns it
  // false, and later gets keep failing.
  EXPECT_TRUE(list.more_addresses());
  EXPECT_EQ(list.get_next_host(text), -1);
  EXPECT_FALSE(list.more_addresses());
  EXPECT_EQ(list.get_next_host(text), -1);
}

TEST(SearchList, PrintsOneLinePerEntry) {
  SearchList list;
  list.add_host(ip("10.0.0.1"));
  list.add_network(ip("10.2.0.0"));
  list.add_range(ip("10.3.0.1"), ip("10.3.0.9"));
  char buffer[512] = {};
  // The stream writes into buffer, which is compared only after fclose has flushed it.
  FILE *out = fmemopen(buffer, sizeof buffer, "w");
  list.print(out);
  std::fclose(out);
  EXPECT_STREQ(buffer,
               "Search List:\n"
               "host    : 10.0.0.1\n"
               "network : 10.2.1.1 - 10.2.254.254\n"
               "range   : 10.3.0.1 - 10.3.0.9\n");
}

}  // namespace
}  // namespace netscout
