// Every path of a probe against real agents (snmpd) and the scripted one:
// what it reports, and that it ends exactly once.
#include "netscout/probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "netscout/discover.h"
#include "netscout/found_printers.h"
#include "netscout/mib.h"
#include "netscout/npa.h"
#include "netscout/select_loop.h"
#include "netscout/settings.h"
#include "netscout/snmp_get.h"
#include "tests/support/netscout_fake_agent.h"
#include "tests/support/netscout_mib_fixture.h"
#include "tests/support/netscout_npa_device.h"
#include "tests/support/netscout_snmpd.h"
#include "tests/support/temp_root.h"

namespace netscout {
namespace {

using testsupport::TempRoot;

// Lives at namespace scope because count_end takes no argument through which it could reach a
// fixture. run() sets it back to 0 before each probe.
int ends = 0;
void count_end() { ++ends; }

struct Outcome {
  int ends = 0;
  std::string out;  // standard output
  // Text the probe wrote to the database stream, read back from disk after the stream is closed.
  std::string database;
};

class Probe : public ::testing::Test {
 protected:
  // Settings are shared by the whole process, so they are rebuilt from defaults here; without
  // that, QNprint set by one test would still hold in the next. The MIB file is written first so
  // that it is in place when init_mib runs.
  void SetUp() override {
    ASSERT_TRUE(
        testsupport::write_cmib(root.path("/etc/quorlind.cmib"), testsupport::kNetscoutMibTree));
    init_mib();
    settings() = Settings{};
    settings().ignore_name_resolution = true;
    // One second and a single try let a silent agent run out after about one second, well inside
    // the five seconds run() waits.
    settings().snmp_conf_timeout = kMicrosPerSecond;
    settings().snmp_conf_retries = 1;
    set_probe_end_hook(count_end);
  }
  // Takes the hook away again and checks that the paths driven by the test, failed starts
  // included, left no SNMP session open.
  void TearDown() override {
    set_probe_end_hook(nullptr);
    EXPECT_EQ(snmp_open_sessions(), 0u);
  }

  // Starts one probe and drives the select loop until the end hook fires or five seconds pass. It
  // then pumps for another 200 ms, so an end reported twice shows up as ends == 2 instead of going
  // unnoticed.
  Outcome run(const std::string &host) {
    found_printers().clear();
    ends = 0;
    std::string path = root.path("/tmp/db");
    std::FILE *db = std::fopen(path.c_str(), "w");
    // The stream must stay open while the probe may write to it. It is unset before fclose, and
    // the file is read only after fclose has flushed it.
    set_database(db);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(probe(host), ProbeStart::kStarted);
    // A probe that never ends fails the test through ends == 0 instead of hanging it. The short
    // select slices let the deadline be checked between calls.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ends == 0 && std::chrono::steady_clock::now() < until) np_select(50000);
    // Time for a second, wrong end to show.
    until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) np_select(50000);
    Outcome o{ends, ::testing::internal::GetCapturedStdout(), ""};
    set_database(nullptr);
    std::fclose(db);
    o.database = TempRoot::read(path);
    return o;
  }
  std::string line(const char *address, const char *type, const std::string &description) {
    std::string text = std::string(address);
    text.resize(17, ' ');
    std::string t = type;
    t.resize(21, ' ');
    std::string name = address;
    name.resize(36, ' ');
    return text + "1 public     public     " + t + name + description + "\n";
  }
  // Starts a scripted agent and keeps it alive until the fixture goes. In the script the outer
  // list has one entry per request, and each entry lists the datagrams sent back for it, so [[]]
  // receives a request and stays silent.
  std::string agent(const std::string &address, const std::string &replies) {
    agents.push_back(std::make_unique<testsupport::FakeAgent>(root.dir(), address, replies));
    EXPECT_TRUE(agents.back()->ready());
    return address;
  }

  // Declared before agents so that it is destroyed after them: they are started with its
  // directory.
  TempRoot root;
  std::vector<std::unique_ptr<testsupport::FakeAgent>> agents;
};

TEST_F(Probe, TheMakersCardsReportTheirPrinterName) {
  // In each object the flag is true for an integer value and false for a string.
  testsupport::Snmpd snmpd(root.dir(), {.addresses = {"127.0.0.10"},
                                        .objects = {{testsupport::kOidNumPorts, true, "1"},
                                                    {testsupport::kOidCardEC, false, "740264C"},
                                                    {testsupport::kOidPrinterName, false, "P1"}}});
  ASSERT_TRUE(snmpd.ready());
  Outcome o = run("127.0.0.10");
  EXPECT_EQ(o.ends, 1);
  EXPECT_EQ(o.out, line("127.0.0.10", "Pelrix", "P1"));
  // The same line goes to standard output and to the database.
  EXPECT_EQ(o.database, o.out);
  ASSERT_EQ(found_printers().num_of_printers(), 1);
  EXPECT_STREQ(found_printers()[0].adapter_type, "Pelrix");

  // Two requests are scripted: the first answer carries port count and card, the second the
  // printer name. Here the card text PX_DORV_1 leads to another type than 740264C did above.
  agent("127.0.0.11",
        R"([[{"values": [["int", 2], ["str", "PX_DORV_1"]]}], [{"values": [["str", "Q2"]]}]])");
  o = run("127.0.0.11");
  EXPECT_EQ(o.ends, 1);
  EXPECT_EQ(o.out, line("127.0.0.11", "Pelrix Dorv", "Q2"));
}

TEST_F(Probe, SystemDescriptionsClassifyTheOthers) {
  // These agents serve no card object, so the first request fails and the probe turns to the
  // system description. IBM Network Printer is reported while IBM Network Station is not, and the
  // Tektronix text is cut at its comma: "Tektronix Phaser 740, rev 1" gives "Tektronix Phaser
  // 740".
  const struct {
    const char *sysdescr;
    const char *type;  // none: no report
    const char *description;
  } cases[] = {
      {"Xerox DocuPrint N32", "Xerox INA", "Xerox DocuPrint N32"},
      {"KYOCERA Print Server", "Kyocera INA", "KYOCERA Print Server"},
      {"IBM Network Printer 24", "IBM INA", "IBM Network Printer 24"},
      {"IBM Network Station", nullptr, ""},
      {"Tektronix Phaser 740, rev 1", "Tektronix INA", "Tektronix Phaser 740"},
      {"Linux printhost 6.1.0", nullptr, ""},
  };
  // Hides the fixture's member of the same name. The daemons run until the test ends, so each case
  // needs an address of its own.
  std::vector<std::unique_ptr<testsupport::Snmpd>> agents;
  int n = 20;
  for (const auto &c : cases) {
    std::string address = "127.0.0." + std::to_string(n++);
    agents.push_back(std::make_unique<testsupport::Snmpd>(
        root.dir(), testsupport::SnmpdConfig{.addresses = {address}, .sysdescr = c.sysdescr}));
    ASSERT_TRUE(agents.back()->ready());
    Outcome o = run(address);
    EXPECT_EQ(o.ends, 1) << c.sysdescr;
    EXPECT_EQ(o.out, c.type ? line(address.c_str(), c.type, c.description) : "") << c.sysdescr;
  }
}

TEST_F(Probe, JetDirectsAreAskedTheirModel) {
  // Three exchanges: status 2 for the card request, a system description containing JETDIRECT,
  // then the HP status text. The description is what stands between MODEL: and the next semicolon,
  // here HP LaserJet 4000.
  agent("127.0.0.30",
        R"([[{"error_status": 2}], [{"values": [["str", "HP ETHERNET,JETDIRECT,JD24"]]}],
                          [{"values": [["str", "ID:x;MODEL:HP LaserJet 4000;STATUS:ok"]]}]])");
  Outcome o = run("127.0.0.30");
  EXPECT_EQ(o.ends, 1);
  EXPECT_EQ(o.out, line("127.0.0.30", "JetDirect", "HP LaserJet 4000"));
  // A status text without a MODEL field still gives a report, with a fixed description in its
  // place.
  agent("127.0.0.31", R"([[{"error_status": 2}], [{"values": [["str", "JETDIRECT"]]}],
                          [{"values": [["str", "STATUS:ok"]]}]])");
  o = run("127.0.0.31");
  EXPECT_EQ(o.ends, 1);
  EXPECT_EQ(o.out, line("127.0.0.31", "JetDirect", "Unknown Printer"));
}

TEST_F(Probe, EveryOtherPathEndsOnceWithoutReport) {
  // Scripts with one entry stop the probe at the card request; longer ones let it go on and break
  // a later step. In "a silent follow-up" the empty second entry leaves the printer name request
  // unanswered, so that end comes from the time-out and not from a reply.
  const struct {
    const char *what;
    const char *replies;
  } cases[] = {
      {"silence", "[[]]"},
      {"an error status", R"([[{"error_status": 5}]])"},
      {"an empty card", R"([[{"values": [["int", 1], ["str", ""]]}]])"},
      {"a card of another type", R"([[{"values": [["int", 1], ["int", 7]]}]])"},
      {"a port count of another type", R"([[{"values": [["str", "1"], ["str", "740264C"]]}]])"},
      {"one variable only", R"([[{"values": [["int", 1]]}]])"},
      {"no printer name",
       R"([[{"values": [["int", 1], ["str", "740264C"]]}], [{"error_status": 2}]])"},
      {"a silent follow-up", R"([[{"values": [["int", 1], ["str", "740264C"]]}], []])"},
      {"a printer name of another type", R"([[{"values": [["int", 1], ["str", "740264C"]]}],
                                              [{"values": [["counter", 1]]}]])"},
      {"no system description", R"([[{"error_status": 2}], [{"error_status": 2}]])"},
      {"no HP status",
       R"([[{"error_status": 2}], [{"values": [["str", "JETDIRECT"]]}], [{"error_status": 2}]])"},
      {"another card (no NPA here)", R"([[{"values": [["int", 1], ["str", "OTHER"]]}]])"},
  };
  int n = 40;
  for (const auto &c : cases) {
    std::string address = agent("127.0.0." + std::to_string(n++), c.replies);
    Outcome o = run(address);
    EXPECT_EQ(o.ends, 1) << c.what;
    EXPECT_EQ(o.out, "") << c.what;
    // Checked as well as the output, since a printer could be recorded without being printed.
    EXPECT_EQ(found_printers().num_of_printers(), 0) << c.what;
  }
}

// Command A, B and C's rules for a simulated print server.
std::string npa_rules(const std::string &a, const std::string &b, const std::string &c) {
  // Callers pass the widest pattern, 00, last: the patterns 000615 and 00060c begin with it too.
  return "[" + a + ", " + b + ", " + c + "]";
}
// Makes one JSON rule: a request matching the pattern gets the given data back. The flags are
// written in decimal because JSON has no hexadecimal numbers, so the default 0x50 becomes 80.
std::string rule(const char *match, const std::string &data, int flags = 0x50) {
  return std::string(R"({"match": {"data": ")") + match + R"("}, "data": ")" + data +
         R"(", "flags": )" + std::to_string(flags) + R"(, "packet_id": "echo"})";
}

TEST_F(Probe, NpaAnswersThatEndTheProbeEndItOnce) {
  ASSERT_EQ(npa_init(), 0);
  // The three good answers. Each failing case replaces just one of them, so its result can be put
  // down to that step. The error cases also set 0x80 in the flags; 0xD4, for instance, is 0x50
  // with 0x84 added.
  const std::string model = rule("000615", "000615060083"),
                    types = rule("00060c", "00060c000100ff00ff00ff00ff00ff00ff00ff00"),
                    ports = rule("00", "00810002000000000453544f50");
  const struct {
    const char *what;
    std::string rules;
    const char *out;
  } cases[] = {
      {"a model error", npa_rules(rule("000615", "000615060083", 0xD0), types, ports), ""},
      {"a short model reply", npa_rules(rule("000615", "000615"), types, ports), ""},
      {"a port type 3",
       npa_rules(model, rule("00060c", "00060c000300ff00ff00ff00ff00ff00ff00ff00"), ports), ""},
      {"a short types reply", npa_rules(model, rule("00060c", "00060c0001"), ports), ""},
      {"a types error 0x84",
       npa_rules(model, rule("00060c", "00060c000100ff00ff00ff00ff00ff00ff00ff00", 0xD4), ports),
       ""},
      {"a listing error", npa_rules(model, types, rule("00", "0081000200", 0xD8)), ""},
      {"an unknown port id", npa_rules(model, types, rule("00", "00420002000000000453544f50")), ""},
      {"a good listing", npa_rules(model, types, ports), "STOP"},
  };
  int n = 70;
  std::vector<std::unique_ptr<testsupport::NpaDevice>> devices;
  for (const auto &c : cases) {
    // The SNMP side answers with a card name the probe does not report on directly, which sends it
    // on to the NPA device started below at the same address.
    std::string address = agent("127.0.0." + std::to_string(n++),
                                R"([[{"values": [["int", 1], ["str", "OTHER"]]}]])");
    devices.push_back(std::make_unique<testsupport::NpaDevice>(root.dir(), address, c.rules));
    ASSERT_TRUE(devices.back()->ready());
    Outcome o = run(address);
    EXPECT_EQ(o.ends, 1) << c.what;
    // An empty out means no report is expected; otherwise it is the description at the end of the
    // line.
    EXPECT_EQ(o.out, *c.out ? line(address.c_str(), "Pelrix WQ35Xx", c.out) : "") << c.what;
  }
}

TEST_F(Probe, APermanentSendErrorIsAFailedStart) {
  // probe is called directly because run() expects a successful start. Neither datagram can leave:
  // there is no route to the first address, and the second is a broadcast address, which a socket
  // may not send to unless it has asked for that.
  EXPECT_EQ(probe("10.0.0.1"), ProbeStart::kFailed);
  EXPECT_EQ(probe("127.255.255.255"), ProbeStart::kFailed);
}

TEST_F(Probe, AnswerModeKeepsTheAnswerAsItStands) {
  // Must be set after SetUp, which resets the settings, and before the probe starts.
  settings().QNprint = true;
  testsupport::Snmpd snmpd(root.dir(), {.addresses = {"127.0.0.10"},
                                        .objects = {{testsupport::kOidNumPorts, true, "1"},
                                                    {testsupport::kOidCardEC, false, "PX_DORV_1"},
                                                    {testsupport::kOidPrinterName, false, "P1"}}});
  ASSERT_TRUE(snmpd.ready());
  Outcome o = run("127.0.0.10");
  EXPECT_EQ(o.out, "");
  // The bare answer takes the place of the report line, and standard output stays empty.
  EXPECT_EQ(o.database, "2\n");
}

}  // namespace
}  // namespace netscout
