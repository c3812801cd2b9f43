// The found-printer table, the database line and the database file reader.
// In namespaces of their own: reverse look-ups of 127.x addresses then fail
// at once instead of asking a name server.
#include "netscout/found_printers.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include "netscout/adapter_types.h"
#include "netscout/settings.h"
#include "tests/support/temp_root.h"

namespace netscout {
namespace {

using testsupport::TempRoot;

// The port is kept as its character, so '1' is stored as 0x31. inet_addr returns the address in
// network byte order.
NetAddress kind1(const char *address, char port) {
  return {QN_ADDRESS_PORT_CHARACTER, inet_addr(address), static_cast<std::uint16_t>(port)};
}

std::vector<std::string> lines(const FoundPrinterTable &table) {
  std::vector<std::string> out;
  for (int i = 0; i < table.num_of_printers(); ++i) out.push_back(printer_line(table[i]));
  return out;
}

class FoundPrinters : public ::testing::Test {
 protected:
  // The settings and found_printers() outlive a test, so both are reset here. With name resolution
  // off, the address serves as host name when a database is read.
  void SetUp() override {
    settings() = Settings{};
    settings().ignore_name_resolution = true;
    found_printers().clear();
  }
  TempRoot root;
};

TEST_F(FoundPrinters, AddressesOrderByTheirLastOctetFirst) {
  const struct {
    NetAddress a, b;
    int expected;
  } cases[] = {
      {kind1("10.0.1.1", '1'), kind1("10.0.0.2", '1'), -1},
      {kind1("10.0.0.2", '1'), kind1("10.0.0.2", '2'), -1},
      {kind1("10.0.0.2", '2'), kind1("10.0.0.2", '2'), 0},
      {kind1("9.9.9.9", '1'), {QN_ADDRESS_PORT_NUMBER, inet_addr("1.1.1.1"), 1}, -1},
      {{QN_ADDRESS_IP_ONLY, inet_addr("1.1.1.1"), 5},
       {QN_ADDRESS_IP_ONLY, inet_addr("1.1.1.1"), 9},
       0},
      {{QN_ADDRESS_PORT_NUMBER, inet_addr("1.1.1.1"), 0x200},
       {QN_ADDRESS_PORT_NUMBER, inet_addr("1.1.1.1"), 0x1ff},
       1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(cmp_net(c.a, c.b), c.expected);
    // Swapping the sides must flip the sign, or the sorted table could not be searched reliably.
    EXPECT_EQ(cmp_net(c.b, c.a), -c.expected);
  }
}

TEST_F(FoundPrinters, TheTableStaysSortedAndOneEntryPerAddressAndPort) {
  FoundPrinterTable table;
  // Starts at a value the look-up would not give, so the -1 for an empty table must have been
  // written by the call.
  int index = 7;
  EXPECT_EQ(table.find_printer_entry(kind1("10.0.0.2", '1'), index), 0);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(table.add_printer("10.0.0.2", 2, "r", "w", 5, "b", "second port"), 1);
  EXPECT_EQ(table.add_printer("10.0.0.2", 1, "r", "w", 5, "b", "first"), 1);
  EXPECT_EQ(table.add_printer("10.0.1.1", 1, "r", "w", 1, "a", "a"), 1);
  // A name in place of a dotted address is refused with 0, and the table stays as it was.
  EXPECT_EQ(table.add_printer("printer.example", 1, "r", "w", 1, "a", "a"), 0);
  // Same address and port as "first", so the entry is replaced in all its fields and the count
  // stays at 3.
  EXPECT_EQ(table.add_printer("10.0.0.2", 1, "r2", "w2", 13, "b", "replaced"), 1);
  ASSERT_EQ(table.num_of_printers(), 3);
  EXPECT_EQ(table[0].address_text, "10.0.1.1");
  EXPECT_EQ(table[1].description, "replaced");
  EXPECT_STREQ(table[1].adapter_type, "Xerox INA");
  EXPECT_EQ(table[1].read_community, "r2");
  EXPECT_EQ(table[2].address.port, '2');
  EXPECT_EQ(table.find_printer_entry(kind1("10.0.0.2", '2'), index), 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(table.find_printer_entry(kind1("10.0.0.3", '1'), index), 0);
  // On a miss in a filled table, index is the place where the entry would sort, here one past the
  // last.
  EXPECT_EQ(index, 3);
  ASSERT_NE(table.get_printer_entry("10.0.0.2", 2), nullptr);
  EXPECT_EQ(table.get_printer_entry("10.0.0.2", 2)->description, "second port");
  EXPECT_EQ(table.get_printer_entry("10.0.0.2", 3), nullptr);

  auto made = std::make_unique<FoundPrinter>();
  made->address = kind1("10.0.0.2", '2');
  made->description = "made";
  // The table takes over the entry. Its key is already present, so it replaces "second port" at
  // index 2.
  table.insert_printer_entry(std::move(made));
  EXPECT_EQ(table.num_of_printers(), 3);
  EXPECT_EQ(table[2].description, "made");
}

TEST_F(FoundPrinters, ManyEntriesStaySorted) {
  FoundPrinterTable table;
  // Last octets run downwards and third octets out of order, so entries keep arriving ahead of
  // those already stored. 250 times 3 gives 750.
  for (int i = 250; i >= 1; --i)
    for (int j : {3, 1, 2})
      table.add_printer("10.0." + std::to_string(j) + "." + std::to_string(i), 1, "r", "w", 0,
                        nullptr, "");
  ASSERT_EQ(table.num_of_printers(), 750);
  // Strictly below 0, so this rules out duplicates as well as wrong order.
  for (int i = 1; i < 750; ++i) EXPECT_LT(cmp_net(table[i - 1].address, table[i].address), 0);
}

TEST_F(FoundPrinters, DatabaseLinesKeepTheirWidthsAndWholeValues) {
  FoundPrinterTable table;
  table.add_printer("10.0.0.2", 1, "public", "secret", 1, "printer1", "P1");
  table.add_printer("10.0.0.3", 2, "a-very-long-community", "w", 20, std::string(40, 'n').c_str(),
                    "Tektronix Phaser 740");
  table.add_printer("10.0.0.4", 1, "r", "w", 0, nullptr, "none");
  // The widths are minimums: a longer community or host name is printed whole and pushes the rest
  // to the right. A null host name leaves its column blank.
  EXPECT_EQ(lines(table),
            (std::vector<std::string>{
                "10.0.0.2         1 public     secret     Pelrix               printer1"
                "                            P1\n",
                "10.0.0.3         2 a-very-long-community w          Pelrix WQ38Xx 3 Port " +
                    std::string(40, 'n') + " Tektronix Phaser 740\n",
                "10.0.0.4         1 r          w          UNKNOWN                 "
                "                                 none\n",
            }));
}

TEST_F(FoundPrinters, TextsFromTheNetworkCannotAddLines) {
  FoundPrinterTable table;
  table.add_printer("10.0.0.2", 1, "r", "w", 12, "evil\rname\x1b[2J",
                    "x\n10.9.9.9 1 public secret\x7f");
  // The cleaned name "evil name [2J" has 13 characters, so 22 spaces fill its column of 35 and one
  // more separates it from the description. The newline turned into a space keeps the second
  // address on the same line.
  EXPECT_EQ(printer_line(table[0]),
            "10.0.0.2         1 r          w          Tektronix INA        evil name [2J" +
                std::string(23, ' ') + "x 10.9.9.9 1 public secret \n");
}

TEST(Printable, ControlsBecomeSpacesAndTextStays) {
  // Bytes 0x80 to 0x9f are controls in single-byte text but can be part of a character in UTF-8,
  // so the whole text is judged first. In valid UTF-8 the pair c2 9b becomes one space, while the
  // 0x82 inside e2 82 ac stays. Text that is not valid UTF-8 is cleaned byte by byte.
  const struct {
    const char *name;
    std::string text, shown;
  } cases[] = {
      {"C0 controls and DEL", "a\tb\x1b[2J\x7f", "a b [2J "},
      {"a one-byte CSI in single-byte text",
       "x\x9b"
       "2Jy",
       "x 2Jy"},
      {"C1 bytes beside Latin-1 letters", "caf\xe9\x85\x9f\xa0\xff", "caf\xe9  \xa0\xff"},
      {"C1 code points in UTF-8",
       "caf\xc3\xa9 \xc2\x9b"
       "2J\xc2\x85!",
       "caf\xc3\xa9  2J !"},
      {"UTF-8 text beyond Latin-1", "\xe2\x82\xac \xf0\x9f\x96\xa8 \xc2\xa0",
       "\xe2\x82\xac \xf0\x9f\x96\xa8 \xc2\xa0"},
      {"an overlong form is not UTF-8", "\xc0\x9b\x9b", "\xc0  "},
      {"a cut sequence is not UTF-8", "\x9b\xc2", " \xc2"},
  };
  for (const auto &c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.name;
}

TEST_F(FoundPrinters, TheReaderTakesGoodLinesAndReportsBadOnes) {
  std::string text =
      "# discovered printers\n"
      "\n"
      "  \t \n"
      "127.0.0.5        1 public     private    Pelrix  name  description\n"
      "127.0.0.6\n"
      "127.0.0.7 12 public private\n"
      "127.0.0.8 1\n"
      "127.0.0.9 2 public\n"
      "printer.example 1 public private\n"
      "127.0.0.10 A public private\n"
      "127.0.0.11 0 public private\n" +
      std::string("127.0.0.12 3 public private ") + std::string(2000, 'z') +
      " 127.0.0.13 1 tail line\n" + "127.0.0.14\t2\tr\tw";
  std::string path = root.write("/tmp/netscout.db", text);
  ::testing::internal::CaptureStderr();
  // Bad lines are reported and passed over; they do not make the call fail.
  EXPECT_EQ(read_dbfile(path), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Missing the printer port on line 5\n"
            "\nInvalid port specified on line 6\n"
            "Missing the community name on line 7\n"
            "Missing the set community name on line 8\n"
            "\nInvalid port specified on line 10\n"
            "\nInvalid port specified on line 11\n");
  const FoundPrinterTable &t = found_printers();
  ASSERT_EQ(t.num_of_printers(), 3);
  EXPECT_EQ(t[0].address_text, "127.0.0.5");
  EXPECT_EQ(t[0].read_community, "public");
  EXPECT_EQ(t[0].write_community, "private");
  // The file's own type, name and description are not taken over: the address stands in for the
  // texts, and the type is UNKNOWN.
  EXPECT_EQ(t[0].description, "127.0.0.5");
  EXPECT_EQ(t[0].host_name, "127.0.0.5");
  EXPECT_STREQ(t[0].adapter_type, "UNKNOWN");
  EXPECT_EQ(t[1].address_text, "127.0.0.12");
  EXPECT_EQ(t[1].address.port, '3');
  EXPECT_EQ(t[2].address_text, "127.0.0.14");
}

TEST_F(FoundPrinters, ReadNamesComeFromTheResolverUnlessIgnored) {
  settings().ignore_name_resolution = false;
  std::string path = root.write("/tmp/netscout.db", "127.0.0.1 1 r w\n127.0.0.77 1 r w\n");
  ASSERT_EQ(read_dbfile(path), 0);
  ASSERT_EQ(found_printers().num_of_printers(), 2);
  EXPECT_EQ(found_printers()[0].host_name, "localhost");
  // No name is found for this address, so its text is used instead.
  EXPECT_EQ(found_printers()[1].description, "127.0.0.77");
}

TEST_F(FoundPrinters, AnUnreadableFileIsReported) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(read_dbfile(root.path("/tmp/missing.db")), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Could not open " + root.path("/tmp/missing.db") + "\n");
}

TEST_F(FoundPrinters, HostIpsComeFromDottedTextOrNames) {
  EXPECT_EQ(get_host_ip("127.0.0.9"), "127.0.0.9");
  EXPECT_EQ(get_host_ip("localhost"), "127.0.0.1");
  EXPECT_EQ(get_host_ip("no-such-host.invalid"), std::nullopt);
}

TEST_F(FoundPrinters, AddressesPrintWithTheirPort) {
  ::testing::internal::CaptureStdout();
  net_print(kind1("10.0.0.2", '1'));
  net_print({QN_ADDRESS_PORT_NUMBER, inet_addr("10.0.0.3"), 0x1234});
  net_print({QN_ADDRESS_IP_ONLY, inet_addr("10.0.0.4"), 0});
  // Ports print in hex, so the character '1' shows as 31. The IP-only kind prints no port, just
  // padding.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "10.0.0.2             (31)10.0.0.3             (1234)10.0.0.4                     ");
}

// These are the numbers that add_printer takes and that -x writes to the file, so a change in the
// table's order alters both. The match is case-sensitive, and an unknown or null name gives -1.
TEST(AdapterTypes, NamesAndNumbersAgree) {
  EXPECT_EQ(adapter_type_index("UNKNOWN"), 0);
  EXPECT_EQ(adapter_type_index("Pelrix WQ38Xx 3 Port"), 20);
  EXPECT_EQ(adapter_type_index("Zentrok JT710 Series"), 22);
  EXPECT_EQ(adapter_type_index("pelrix"), -1);
  EXPECT_EQ(adapter_type_index(nullptr), -1);
}

}  // namespace
}  // namespace netscout
