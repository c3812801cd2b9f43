// UPDATE mode end to end: the netscout program against the simulated
// management server, in namespaces of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace netscout {
namespace {

using testsupport::SimQuorlind;
using testsupport::TempRoot;

// Runs the built netscout program as a process of its own and judges it by exit status, printed
// text and the commands that a simulated server recorded. A test scripts the simulator's answers
// in JSON where the built-in ones do not do, writes a database below the fixture's temporary root,
// runs the program and then compares. The simulator has to exist before the run, because its port
// is handed to the program through the environment. Whole lines of output are compared, so a
// changed message text shows up here.
constexpr const char *kServer = "127.0.0.50";

class Update : public ::testing::Test {
 protected:
  // Callers pass the arguments alone; the path of the built program is put in front of them. With
  // nullptr for the server no port variable is set, which suits the runs that have to end before
  // any server is reached.
  testsupport::RunResult netscout(std::vector<std::string> words, const SimQuorlind *server) {
    words.insert(words.begin(), testsupport::built_program("netscout/netscout"));
    std::vector<std::string> env;
    if (server) env.push_back("QUORLIN_TEST_QN_PORT=" + std::to_string(server->port()));
    return testsupport::run(words, {}, env);
  }
  std::string database(const std::string &text) { return root.write("/tmp/netscout.db", text); }
  // A final newline adds no empty element: "a\nb\n" gives two lines, so the sizes compared below
  // are counts of printed lines.
  static std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // Each comparison adds 0 or 1, so the sum is the number of recorded commands where both numbers
  // match. A request sent twice is noticed as well as one left out.
  static int count(const SimQuorlind &server, int cmd, int sub) {
    int n = 0;
    for (const auto &c : server.commands()) n += c.number("cmd") == cmd && c.number("sub") == sub;
    return n;
  }
  TempRoot root;
};

TEST_F(Update, EveryKindOfAnswerGetsItsLine) {
  // One scripted answer for each of the five printers. The newline inside "Disk\nfull" has to come
  // out as a space, or that answer would take two lines.
  SimQuorlind server(root.dir(), kServer, R"({"answers": {"1/3": [
      {"reply": "1/3", "add": true},
      {"reply": "1/3", "error": {"code": 7, "text": "exists"}},
      {"reply": "1/3", "error": {"code": 14, "text": "unknown"}},
      {"reply": "1/3", "error": {"code": 3, "text": "Disk\nfull"}},
      {"reply": "1/3", "error": {"code": 0, "text": "Transmit timeout"}}]}})");
  // Six lines but five printers, as the line starting with # is not an entry.
  std::string db = database(
      "# found by netscout\n"
      "127.0.0.1        1 public     secret     Pelrix               a     P1\n"
      "127.0.0.2        2 public     secret\n"
      "127.0.0.3        1 r3         w3\n"
      "127.0.0.4        1 r4         w4\n"
      "127.0.0.5        1 r5         w5\n");
  testsupport::RunResult r = netscout({"-a", "-I", "-S", kServer, db}, &server);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> out = lines(r.out);
  // The connection line, the line with the number of printers and five answers make seven.
  ASSERT_EQ(out.size(), 7u) << r.out;
  EXPECT_EQ(out[0],
            std::string("Connected to server ") + kServer + ": version: quorlind simulator 1.0");
  EXPECT_EQ(out[1], "Adding 5 printer(s) to the server.");
  // Answers are printed as the replies come in, so their order among the printers is not part of
  // the expectation.
  EXPECT_THAT(std::vector<std::string>(out.begin() + 2, out.end()),
              ::testing::UnorderedElementsAre(
                  "127.0.0.1: Added to server.", "127.0.0.2: Printer already exists on the server.",
                  "127.0.0.3: ERROR--Unknown print server or print server not responding.",
                  "127.0.0.4: ERROR--Disk full",
                  "127.0.0.5: ERROR--Timed out communicating with the server."));
  // One registration, one add request per printer and one unregistration.
  EXPECT_EQ(count(server, 6, 1), 1);
  EXPECT_EQ(count(server, 1, 3), 5);
  EXPECT_EQ(count(server, 6, 2), 1);
}

TEST_F(Update, TheServerReceivesTheAddressDescriptionAndBothCommunities) {
  SimQuorlind server(root.dir(), kServer);
  std::string db = database("127.0.0.9 2 reader writer\n");
  testsupport::RunResult r = netscout({"-a", "-I", "-S", kServer, db}, &server);
  EXPECT_EQ(r.status, 0) << r.err;
  for (const auto &c : server.commands()) {
    if (c.number("cmd") != 1 || c.number("sub") != 3) continue;
    // Kind 1, 127.0.0.9, port "2"; then each text as length, bytes, 0.
    EXPECT_EQ(c.fields.at("hex"),
              "017f00000932"
              "093132372e302e302e3900"
              "0672656164657200"
              "06777269746572"
              "00");
  }
  // The loop above passes when it finds no add request at all; this count makes sure that it
  // compared exactly one.
  EXPECT_EQ(count(server, 1, 3), 1);
}

TEST_F(Update, TheServersVersionIsShownWithoutItsControlBytes) {
  // The escape byte and the carriage return each become one space, while the "[2J" between them
  // stays as ordinary text.
  SimQuorlind server(
      root.dir(), kServer,
      R"({"answers": {"6/1": {"reply": "6/1", "fields": [["string_nul", "v2\u001b[2J\rx"]]}}})");
  testsupport::RunResult r = netscout({"-a", "-I", "-S", kServer, database("")}, &server);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("Connected to server ") + kServer +
                       ": version: v2 [2J x\nAdding 0 printer(s) to the server.\n");
}

TEST_F(Update, TheHostFilesFirstServerIsTheDefault) {
  SimQuorlind server(root.dir(), kServer);
  // The port line has another key and must be passed over, and the second host line must lose to
  // the first.
  root.write(
      "/usr/quorlin/etc/qn_server_hostname",
      std::string("qn_server_port=9\nqn_server_host=") + kServer + "\nqn_server_host=127.0.0.99\n");
  testsupport::RunResult r = netscout({"-a", "-I", database("")}, &server);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("Connected to server ") + kServer +
                       ": version: quorlind simulator 1.0\nAdding 0 printer(s) to the server.\n");
  EXPECT_EQ(count(server, 6, 1), 1);
  EXPECT_EQ(count(server, 6, 2), 1);
}

TEST_F(Update, FailuresEndWith255) {
  std::string db = database("127.0.0.9 1 r w\n");
  // Neither -S nor a host file names a server here. An exit value of -1 reaches the parent process
  // as 255.
  testsupport::RunResult r = netscout({"-a", "-I", db}, nullptr);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err,
            "No Quorlin Server was specified and there is no system default\nQuorlin server.\n\n"
            "Please use -S to specify a Quorlin Server.\n");

  // The top-level domain "invalid" is reserved and never resolves, so the run fails at the name
  // look-up.
  r = netscout({"-a", "-S", "no-such-host.invalid", db}, nullptr);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");

  r = netscout({"-a", "-S", kServer, root.path("/tmp/none.db")}, nullptr);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "Could not open " + root.path("/tmp/none.db") + "\n");

  // This server answers, but refuses the registration, so the run ends before any printer is
  // added.
  SimQuorlind refusing(
      root.dir(), kServer,
      R"({"answers": {"6/1": {"reply": "6/1", "error": {"code": 1, "text": "no"}}}})");
  r = netscout({"-a", "-S", kServer, db}, &refusing);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "Could not connect to server.");
}

}  // namespace
}  // namespace netscout
