// DISCOVER mode end to end: the netscout program sweeping a zoo of real
// SNMP agents and simulated NPA print servers in one namespace.
#include <sys/resource.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "tests/support/netscout_mib_fixture.h"
#include "tests/support/netscout_npa_device.h"
#include "tests/support/netscout_snmpd.h"
#include "tests/support/temp_root.h"

namespace netscout {
namespace {

using testsupport::Snmpd;
using testsupport::SnmpdConfig;
using testsupport::TempRoot;

// Writes the low eight bits of each value as two digits: {0x81, 0} gives "8100".
std::string hex(std::initializer_list<int> bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int b : bytes) {
    out += digits[(b >> 4) & 15];
    out += digits[b & 15];
  }
  return out;
}

// The bytes of a text as hex digits: "P1" gives "5031".
std::string hex_text(const std::string &text) {
  std::string out;
  for (unsigned char c : text) out += hex({c});
  return out;
}

// Command A's answer: the model value v, or none (byte 3 is 4, 4 bytes).
std::string model(int v) { return v < 0 ? "00061504" : "00061506" + hex({v >> 8, v & 255}); }

// Command B's answer: up to eight port types.
std::string types(std::initializer_list<int> list) {
  // Four bytes of header, then eight slots of two bytes. types({1}) gives "00060c00", "0100" and
  // seven times "ff00" for the unused slots. The list is not cut, so more than eight types would
  // make the answer too long.
  std::string out = "00060c00";
  int n = 0;
  for (int t : list) {
    out += hex({t, 0});
    ++n;
  }
  for (; n < 8; ++n) out += "ff00";
  return out;
}

// One entry of command C's port listing.
std::string port(int id, int status, const std::string &text) {
  // Eight bytes of header, the last being the text length, then the text: port(0x81, 0, "P1")
  // gives "8100020000000002" and "5031". The length has one byte, so a text must stay below 256
  // characters.
  return hex({id, 0, 2, status, 0, 0, 0, static_cast<int>(text.size())}) + hex_text(text);
}

// Builds the script of a simulated device from the answers to commands A, B and C, given as hex.
// The bare "00" stands last because the other two patterns begin with 00 as well.
std::string rules(const std::string &a, const std::string &b, const std::string &c) {
  return R"([{"match": {"data": "000615"}, "data": ")" + a + R"(", "packet_id": "echo"},
             {"match": {"data": "00060c"}, "data": ")" +
         b + R"(", "packet_id": "echo"},
             {"match": {"data": "00"}, "data": ")" +
         c + R"(", "packet_id": "echo"}])";
}

// getline drops the newline, so it is put back to match what line() builds. Empty text gives no
// lines at all.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line + "\n");
  return out;
}

// Builds the database line expected for one port. The address also serves as the host name,
// because the runs compared with it use -I, and both communities are the default "public".
std::string line(const std::string &address, int port, const std::string &type,
                 const std::string &description) {
  auto padded = [](std::string s, std::size_t width) {
    // Pads but never cuts. "Zentrok 10/100 Ethernet" has 23 characters in a column of 20 and so
    // moves the rest of its line three places right.
    return s.size() < width ? s.append(width - s.size(), ' ') : s;
  };
  std::string a = padded(address, 16), t = padded(type, 20), name = padded(address, 35);
  return a + " " + std::to_string(port) + " public     public     " + t + " " + name + " " +
         description + "\n";
}

// Holds the agents and devices of one test. The helpers start them and wait for ready(), so the
// program is run after its targets can answer. An ASSERT inside a helper leaves that helper and
// not the test calling it.
class Discovery : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without this file discovery ends with status 2 before it finds anything.
    ASSERT_TRUE(
        testsupport::write_cmib(root.path("/etc/quorlind.cmib"), testsupport::kNetscoutMibTree));
  }
  void snmpd(SnmpdConfig config) {
    agents.push_back(std::make_unique<Snmpd>(root.dir(), config));
    ASSERT_TRUE(agents.back()->ready()) << config.sysdescr;
  }
  // An agent without port count or card objects, so its description, and the HP status if given,
  // must settle the type.
  void described(const std::string &address, const std::string &sysdescr,
                 const std::string &hp_status = "") {
    SnmpdConfig c{.addresses = {address}, .sysdescr = sysdescr};
    if (!hp_status.empty()) c.objects.push_back({testsupport::kOidHpStatus, false, hp_status});
    snmpd(c);
  }
  // An agent that does report a port count and a card text. One agent can answer on several
  // addresses.
  void card(std::vector<std::string> addresses, int ports, const std::string &card,
            const std::string &name = "") {
    SnmpdConfig c{.addresses = addresses, .sysdescr = "print server"};
    c.objects = {{testsupport::kOidNumPorts, true, std::to_string(ports)},
                 {testsupport::kOidCardEC, false, card}};
    if (!name.empty()) c.objects.push_back({testsupport::kOidPrinterName, false, name});
    snmpd(c);
  }
  void npa(const std::string &address, const std::string &rules_json) {
    devices.push_back(std::make_unique<testsupport::NpaDevice>(root.dir(), address, rules_json));
    ASSERT_TRUE(devices.back()->ready());
  }
  testsupport::RunResult netscout(std::vector<std::string> words) {
    words.insert(words.begin(), testsupport::built_program("netscout/netscout"));
    return testsupport::run(words);
  }
  std::string db() const { return root.path("/tmp/netscout.db"); }

  // Declared before the agents and devices, which were given its directory: members are destroyed
  // in reverse order, so the root goes last.
  TempRoot root;
  std::vector<std::unique_ptr<Snmpd>> agents;
  std::vector<std::unique_ptr<testsupport::NpaDevice>> devices;
};

TEST_F(Discovery, ASweepClassifiesTheWholeZoo) {
  card({"127.0.0.10"}, 1, "740264C", "P1");
  card({"127.0.0.11"}, 1, "PX_DORV_1", "Dorv printer");
  // The text between "MODEL:" and the semicolon becomes the description. The next agent's status
  // has no MODEL, which gives "Unknown Printer".
  described("127.0.0.12", "HP ETHERNET MULTI-ENVIRONMENT,JETDIRECT,JD24",
            "ID:1;MODEL:HP LaserJet 4000;");
  described("127.0.0.13", "JETDIRECT", "STATUS:READY");
  described("127.0.0.14", "Xerox DocuPrint N32");
  described("127.0.0.15", "KYOCERA Print Server");
  described("127.0.0.16", "Kyocera FS-1010");
  described("127.0.0.17", "IBM Network Printer 24");
  described("127.0.0.18", "IBM InfoPrint 40");
  // Not a printer, and neither is the Linux host below: both answer, yet neither has a line in
  // expected.
  described("127.0.0.19", "IBM Network Station");
  // The description ends at the comma: "Tektronix Phaser 740".
  described("127.0.0.20", "Tektronix Phaser 740, rev 1");
  described("127.0.0.21", "Linux printhost 6.1.0");
  // The sweep asks with "public", so this agent gives no line although its description names a
  // Kyocera.
  snmpd({.addresses = {"127.0.0.22"},
         .community = "private",
         .sysdescr = "Kyocera behind a community"});
  // "OTHER" does not settle the type: these agents all report it, and the types expected for their
  // addresses differ with the port count and the NPA answers below.
  card({"127.0.0.30", "127.0.0.32", "127.0.0.35", "127.0.0.36", "127.0.0.37", "127.0.0.38"}, 1,
       "OTHER");
  card({"127.0.0.31", "127.0.0.33"}, 3, "OTHER");
  card({"127.0.0.34"}, 2, "OTHER");
  npa("127.0.0.30", rules(model(-1), types({1}), "00" + port(0x81, 0, "LPT1")));
  npa("127.0.0.31",
      rules(model(-1), types({1, 1}), "00" + port(0x81, 0, "LPT1") + port(0x82, 0, "LPT2")));
  npa("127.0.0.32", rules(model(131), types({1}), "00" + port(0x81, 0, "WQ35")));
  // Codes 0x81 and 0x10 both come out as port 1, so the later "P1 too" replaces "P1" in the
  // database. The serial port 0x91 gives no line.
  npa("127.0.0.33",
      rules(model(130), types({0, 1, 2}),
            "00" + port(0x91, 0, "serial") + port(0x81, 0, "P1") + port(0x10, 0, "P1 too")));
  npa("127.0.0.34",
      rules(model(0), types({1, 1}), "00" + port(0x81, 0, "one") + port(0x82, 0, "two")));
  npa("127.0.0.35", rules(model(0), types({2}), "00" + port(0x10, 0, "Tolm")));
  // 256 is sent as the bytes 01 00. Apart from the port text, this model value is the sole
  // difference from the device before it.
  npa("127.0.0.36", rules(model(256), types({2}), "00" + port(0x10, 0, "Zentrok")));
  npa("127.0.0.37", "[]");  // says nothing
  npa("127.0.0.38", rules(model(131), types({1}), "00" + port(0x81, 1, "busy")));

  auto start = std::chrono::steady_clock::now();
  testsupport::RunResult r = netscout({"-I", "-t", "1,3", "-r", "127.0.0.10-127.0.0.45", db()});
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> expected = {
      line("127.0.0.10", 1, "Pelrix", "P1"),
      line("127.0.0.11", 1, "Pelrix Dorv", "Dorv printer"),
      line("127.0.0.12", 1, "JetDirect", "HP LaserJet 4000"),
      line("127.0.0.13", 1, "JetDirect", "Unknown Printer"),
      line("127.0.0.14", 1, "Xerox INA", "Xerox DocuPrint N32"),
      line("127.0.0.15", 1, "Kyocera INA", "KYOCERA Print Server"),
      line("127.0.0.16", 1, "Kyocera INA", "Kyocera FS-1010"),
      line("127.0.0.17", 1, "IBM INA", "IBM Network Printer 24"),
      line("127.0.0.18", 1, "IBM INA", "IBM InfoPrint 40"),
      line("127.0.0.20", 1, "Tektronix INA", "Tektronix Phaser 740"),
      line("127.0.0.30", 1, "Pelrix Hesk", "LPT1"),
      line("127.0.0.31", 1, "Pelrix Hesk/Tolm", "LPT1"),
      line("127.0.0.31", 2, "Pelrix Hesk/Tolm", "LPT2"),
      line("127.0.0.32", 1, "Pelrix WQ35Xx", "WQ35"),
      line("127.0.0.33", 1, "Pelrix WQ38Xx 3 Port", "P1 too"),
      line("127.0.0.34", 1, "Pelrix Gryn", "one"),
      line("127.0.0.34", 2, "Pelrix Gryn", "two"),
      line("127.0.0.35", 1, "Pelrix Tolm", "Tolm"),
      line("127.0.0.36", 1, "Zentrok 10/100 Ethernet", "Zentrok"),
  };
  // Comparing the whole file also proves that the unlisted hosts are absent and that the lines are
  // in order.
  EXPECT_EQ(lines(TempRoot::read(db())), expected);
  // Standard output has every report as it came, the replaced ones too.
  std::vector<std::string> out = lines(r.out);
  for (const std::string &l : expected) EXPECT_THAT(out, ::testing::Contains(l));
  EXPECT_THAT(out, ::testing::Contains(line("127.0.0.33", 1, "Pelrix WQ38Xx 3 Port", "P1")));
  // The one extra line is the "P1" report that was replaced later.
  EXPECT_EQ(out.size(), expected.size() + 1);
  // The silent NPA device holds its probe for the 20 s of its command.
  EXPECT_GT(seconds, 19);
  // Two such waits one after the other would already take 40 s.
  EXPECT_LT(seconds, 40);
}

// With -x the file holds just the adapter type number: 1 is Pelrix and 20 is "Pelrix WQ38Xx 3
// Port". A port with status 1 counts here, and a host that does not answer leaves the file empty.
TEST_F(Discovery, AnswerModeGivesTheTypeNumber) {
  card({"127.0.0.10"}, 1, "740264C", "P1");
  card({"127.0.0.33"}, 3, "OTHER");
  npa("127.0.0.33", rules(model(130), types({1}), "00" + port(0x81, 1, "busy but -x reports it")));
  const struct {
    const char *host;
    const char *answer;
  } cases[] = {{"127.0.0.10", "1\n"}, {"127.0.0.33", "20\n"}, {"127.0.0.40", ""}};
  for (const auto &c : cases) {
    testsupport::RunResult r = netscout({"-x", "-c", "public,w", "-t", "1,1", "-h", c.host, db()});
    EXPECT_EQ(r.status, 0) << c.host;
    EXPECT_EQ(r.out, "") << c.host;
    EXPECT_EQ(TempRoot::read(db()), c.answer) << c.host;
  }
}

TEST_F(Discovery, AddressesThatCannotBeReachedEndTheRunAtOnce) {
  // No -t is given, so the short time limit checks that a failed send ends the probe without
  // sitting out the default timeout and retries.
  for (const char *host : {"127.255.255.255", "10.0.0.1"}) {
    auto start = std::chrono::steady_clock::now();
    testsupport::RunResult r = netscout({"-I", "-h", host, db()});
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.status, 0) << host;
    EXPECT_LT(seconds, 5) << host;
    EXPECT_EQ(TempRoot::read(db()), "");
  }
}

TEST_F(Discovery, AHostWhoseSendsAFirewallRefusesEndsTheRunAtOnce) {
  const char *nft = "/usr/sbin/nft";
  if (access(nft, X_OK) != 0) GTEST_SKIP() << "no nft";
  // A drop in the output hook makes the sender's own call fail, unlike a packet lost on the way.
  // The table must exist before the chain, and the chain before the rule. The quotes keep the
  // shell from reading the braces and the semicolon.
  for (const char *command :
       {"add table ip netscout_test",
        "add chain ip netscout_test out { type filter hook output priority 0 ; }",
        "add rule ip netscout_test out ip daddr 127.0.0.77 udp dport 161 drop"})
    ASSERT_EQ(testsupport::run({"/bin/sh", "-c", std::string(nft) + " '" + command + "'"}).status,
              0)
        << command;
  auto start = std::chrono::steady_clock::now();
  testsupport::RunResult r = netscout({"-I", "-h", "127.0.0.77", db()});
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(seconds, 5);
}

TEST_F(Discovery, BudgetsAboveTheSelectLimitWork) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  // The soft limit can be raised no higher than the hard one, and 1100 connections need some
  // descriptors to spare.
  if (limit.rlim_max < 1200) GTEST_SKIP() << "descriptor limit " << limit.rlim_max;
  card({"127.5.6.200"}, 1, "740264C", "far up");
  std::string trace = root.path("/tmp/trace");
  // The range has 1534 addresses, more than the budget, and the printer is the 1480th, so finding
  // it takes slots that earlier addresses have given back.
  testsupport::RunResult r = netscout({"-I", "-o", "1104", "-d", "8", "-f", trace, "-t", "1,3",
                                       "-r", "127.5.1.1-127.5.6.254", db()});
  EXPECT_EQ(r.status, 0) << r.err;
  // 1104 was asked for and 1100 is used, which is still above the 1024 descriptors a select set
  // holds.
  EXPECT_NE(TempRoot::read(trace).find("Max_connections = 1100\n"), std::string::npos);
  EXPECT_EQ(lines(TempRoot::read(db())),
            (std::vector<std::string>{line("127.5.6.200", 1, "Pelrix", "far up")}));
}

}  // namespace
}  // namespace netscout
