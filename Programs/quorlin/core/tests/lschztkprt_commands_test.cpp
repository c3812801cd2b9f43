// lsztkprt and chztkprt run from their command lines as processes of the
// built quorlin_char in a re-rooted installation, against the simulated
// management server on a loopback address of the test's own: the listings
// on standard output against their whole text, the settings the server is
// asked for and sent, and the refusals with their status.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::SimQuorlind;
using testsupport::TempRoot;
using Argv = std::vector<std::string>;

// A POSIX parent sees only the low eight bits of an exit status, so exit(-1) also arrives as 255.
constexpr int kFailed = 255;

// A printer of the scenario: host 10.7.0.n named hn, its print-server
// type, and whether it reports a status (a ready one).
std::string printer(int n, int adapterType, bool status = true, int features = 0x80) {
  const std::string number = std::to_string(n);
  std::string text = R"({"address": [1, "10.7.0.)" + number + R"(", "1"], "name": "h)" + number +
                     R"(", "description": "Laser", "printer_type": 5, "adapter_type": )" +
                     std::to_string(adapterType) + R"(, "features": )" + std::to_string(features);
  // Without a status the key is left out altogether, not sent as an empty list.
  if (status) text += R"(, "statuses": [{"type": 1, "state": 0, "code": 0}])";
  return text + "}";
}

std::string scenario(const std::vector<std::string> &printers, const std::string &extra = "") {
  // The extra text lands behind the closing bracket of the printer array, inside the outer object,
  // so when not empty it must begin with a comma, as kSettings does.
  std::string text = R"({"printers": [)";
  for (size_t i = 0; i < printers.size(); ++i) text += (i ? "," : "") + printers[i];
  return text + "]" + extra + "}";
}

// The settings of a print server: a contact name of 2 to 10 characters, a
// job time-out that takes effect after a reset, and a choice; the server
// knows an address tag that it never reports.
constexpr const char *kSettings = R"(,
  "tags": [["adpt_contact_name", 3, 2, "Contact name", [2, 10]],
           ["adpt_job_timeout", 6, 3, "Job time-out", [0, 600]],
           ["adpt_tcpip_active", 11, 2, "TCP/IP", [[0, "Off"], [1, "On"]]],
           ["adpt_LAA", 3, 2, "Address", [0, 12]]],
  "tag_values": {"5/240": [[0, "nobody"], [1, 30], [2, 1]]})";

// Each test calls start() first, which fills the temporary root and brings up the server, then
// run() for the tools; commands(), areasAsked() and settingsOrder() read back what the server
// logged. Before start() there is no server, and these calls would follow a null pointer.
class LsChZtkprtCommands : public ::testing::Test {
 protected:
  void start(const std::string &scenarioText) {
    server_ = std::make_unique<SimQuorlind>(root_.dir(), address_, scenarioText);
    // copy_file does not create missing parent directories, so this has to come before it.
    fs::create_directories(root_.path("/usr/quorlin/etc"));
    fs::copy_file(FORM_TREE, root_.path("/usr/quorlin/etc/ldd.b"),
                  fs::copy_options::overwrite_existing);
    // The tools get the server's address from this file, while its port goes through the
    // environment in run().
    root_.write("/usr/quorlin/etc/qn_server_hostname", "qn_server_host=" + address_ + "\n");
    root_.write("/usr/quorlin/etc/pixmap/printers.def", "{\n  \"5 plain\"\n}\n");
    root_.write("/usr/quorlin/etc/pixmap/status.def",
                "{\n  \"R0 1 900 0 0\" \"Ready\" \"The printer is ready.\"\n  \"LAST\"\n}\n");
    std::string hosts;
    for (int n = 1; n <= 9; ++n)
      hosts += "10.7.0." + std::to_string(n) + " h" + std::to_string(n) + "\n";
    root_.write("/hosts", hosts);
  }

  RunResult run(const std::string &tool, const Argv &args, const std::string &input = "",
                const std::vector<std::string> &extra = {}) const {
    // The one binary is started through a link bearing the tool's name, so its argv[0] ends in
    // lsztkprt or chztkprt.
    const std::string link = root_.path("/run/" + tool);
    // A test may run the same tool several times, and create_symlink throws when the link is
    // already there.
    if (!fs::exists(link)) {
      fs::create_directories(root_.path("/run"));
      fs::create_symlink(QUORLIN_CHAR, link);
    }
    Argv argv = {link};
    argv.insert(argv.end(), args.begin(), args.end());
    // The port is read from the running server, so start() must have come before. LANG=C keeps the
    // locale fixed, as the tests compare output literally.
    std::vector<std::string> env = {"QUORLIN_TEST_HOSTS=" + root_.path("/hosts"),
                                    "QUORLIN_TEST_QN_PORT=" + std::to_string(server_->port()),
                                    "LANG=C"};
    env.insert(env.end(), extra.begin(), extra.end());
    return testsupport::run(argv, input, env);
  }

  // The complete commands of cmd/sub the server received, as their data.
  std::vector<std::string> commands(int cmd, int sub) const {
    std::vector<std::string> found;
    // The order of arrival is kept, so back() on the result is the latest such command; no match
    // gives an empty vector.
    for (const auto &event : server_->commands())
      if (event.number("cmd") == cmd && event.number("sub") == sub)
        found.push_back(event.fields.at("hex"));
    return found;
  }
  // The areas of the settings requests, in order (the byte after a
  // six-byte address).
  std::vector<std::string> areasAsked() const {
    std::vector<std::string> areas;
    // Each byte is two hex digits, so offset 12 skips six bytes. A shorter command would make
    // substr throw and fail the test.
    for (const std::string &hex : commands(5, 240)) areas.push_back(hex.substr(12, 2));
    return areas;
  }
  // The settings commands in the order the server received them: "get",
  // "set" or "reset" and the print server's last address byte.
  std::vector<std::string> settingsOrder() const {
    std::vector<std::string> order;
    for (const auto &event : server_->commands()) {
      // Commands of other kinds, which a run may also send, would otherwise disturb the comparison
      // of the order.
      if (event.number("cmd") != 5) continue;
      const long sub = event.number("sub");
      // An unexpected sub-command stays in the list as "?", so that it breaks the comparison
      // instead of vanishing.
      const std::string what = sub == 240 ? "get" : sub == 241 ? "set" : sub == 1 ? "reset" : "?";
      order.push_back(what + " " + event.fields.at("hex").substr(8, 2));
    }
    return order;
  }

  // Members are destroyed in reverse order, so the server goes before the root directory it was
  // given.
  TempRoot root_;
  std::string address_ = SimQuorlind::loopback_for("lschztkprt_commands_test");
  std::unique_ptr<SimQuorlind> server_;
};

::testing::AssertionResult ran(const RunResult &result, int status) {
  // On a mismatch both output streams go into the message, since the status alone seldom tells why
  // a process failed.
  if (result.status == status) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status " << result.status << "\nout:\n"
                                       << result.out << "\nerr:\n"
                                       << result.err;
}

bool holds(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

TEST_F(LsChZtkprtCommands, WithoutHostsNothingIsListedOrChanged) {
  // A printer is there to be found, so the refusals come from the missing -h and not from an empty
  // server.
  start(scenario({printer(1, 5)}));
  const std::string needsHosts = "A list of hosts needs to be specified with the -h flag.\n";
  const RunResult listed = run("lsztkprt", {});
  EXPECT_TRUE(ran(listed, kFailed));
  EXPECT_EQ(listed.out, needsHosts);
  const RunResult changed = run("chztkprt", {"-c", "lobby"});
  EXPECT_TRUE(ran(changed, kFailed));
  EXPECT_EQ(changed.out, needsHosts);
  EXPECT_TRUE(commands(5, 241).empty());
}

TEST_F(LsChZtkprtCommands, LongShortAddressAndPrinterListings) {
  // h3 alone has features 0. The long listing gives an error line in its place and the short one
  // drops it, yet the address and printer listings still show it, and the status stays 0
  // throughout.
  start(scenario({printer(1, 5), printer(2, 1), printer(3, 7, true, 0)}));
  const Argv hosts = {"-h", "h1", "h2", "h3"};
  // The flags go before -h because the host names follow it: with({"-q", "-l"}) gives -q -l -h h1
  // h2 h3.
  const auto with = [&](Argv flags) {
    flags.insert(flags.end(), hosts.begin(), hosts.end());
    return flags;
  };
  struct Case {
    const char *label;
    Argv args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"long, the default", hosts,
       "Printer           IP Address       Port Card            Status                    \n"
       "----------------  ---------------  ---- --------------  --------------------------\n"
       "h1                10.7.0.1          1   HP JETDIRECT    Ready                     \n"
       "h2                10.7.0.2          1   Pelrix          Ready                     \n"
       "Unable to register with server for status!\n"},
      {"long, colon-separated", with({"-q", "-l"}),
       "h1:10.7.0.1:1:HP JETDIRECT:Ready\n"
       "h2:10.7.0.2:1:Pelrix:Ready\n"
       "Unable to register with server for status!\n"},
      {"short", with({"-s"}),
       "Printer           Port  Status                                                  \n"
       "----------------  ----  -------------------------------------------------------\n"
       "h1                  1   Ready\n"
       "h2                  1   Ready\n"},
      {"short, colon-separated", with({"-q", "-s"}), "h1:1:Ready\nh2:1:Ready\n"},
      {"addresses", with({"-d"}),
       "Printer                                 IP Address     \n"
       "-----------------------------------     ---------------\n"
       "h1                                      10.7.0.1\n"
       "h2                                      10.7.0.2\n"
       "h3                                      10.7.0.3\n"},
      {"addresses, colon-separated", with({"-q", "-d"}), "h1:10.7.0.1\nh2:10.7.0.2\nh3:10.7.0.3\n"},
      {"printers, with both communities", with({"-L"}),
       "10.7.0.1:1:public:private:h1\n10.7.0.2:1:public:private:h2\n"
       "10.7.0.3:1:public:private:h3\n"},
  };
  // All cases share one server and one root, so a listing must not depend on those run before it.
  for (const Case &c : cases) {
    const RunResult result = run("lsztkprt", c.args);
    EXPECT_TRUE(ran(result, 0)) << c.label;
    EXPECT_EQ(result.out, c.out) << c.label;
  }
}

TEST_F(LsChZtkprtCommands, TheFileListingNamesOnlyTheTypesItKnows) {
  // Types 5, 2 and 12 have names and are listed; 0 and 21 do not. The unknown ones are reported on
  // standard error only, and the run still ends with status 0.
  start(scenario({printer(1, 5), printer(2, 0), printer(3, 21), printer(4, 2), printer(5, 12)}));
  const RunResult result = run("lsztkprt", {"-f", "-h", "h1", "h2", "h3", "h4", "h5"});
  EXPECT_TRUE(ran(result, 0));
  EXPECT_EQ(result.out,
            ":h1:10.7.0.1:1:HP JETDIRECT:\n"
            ":h4:10.7.0.4:1:Zentrok Pelrix Dorv:\n"
            ":h5:10.7.0.5:1:Tektronix Print Server:\n");
  for (const char *host : {"h2", "h3"})
    EXPECT_TRUE(holds(result.err, std::string("ERROR: ") + host +
                                      " is an invalid print server. Type is: Unknown print "
                                      "server\n"))
        << result.err;
}

TEST_F(LsChZtkprtCommands, AStatusStillBeingRetrievedIsShownOffline) {
  // h1 never reports a status; the engine's clock runs fast, so that the
  // wait for it ends within the test's time.
  start(scenario({printer(1, 5, false), printer(2, 5)}));
  const std::vector<std::string> fast = {"QUORLIN_TEST_SECOND_MS=10"};
  // h2 is ready, which shows that one printer without a status does not hold back the row of
  // another.
  const RunResult colon = run("lsztkprt", {"-q", "-h", "h1", "h2"}, "", fast);
  EXPECT_TRUE(ran(colon, 0));
  EXPECT_EQ(colon.out, "h1:10.7.0.1:1:HP JETDIRECT:offline\nh2:10.7.0.2:1:HP JETDIRECT:Ready\n");
  const RunResult shortList = run("lsztkprt", {"-q", "-s", "-h", "h1", "h2"}, "", fast);
  EXPECT_EQ(shortList.out, "h1:1:offline\nh2:1:Ready\n");
  // The verbose listing writes the word with a capital, unlike the two colon-separated ones.
  const RunResult verbose = run("lsztkprt", {"-v", "-h", "h1", "h2"}, "", fast);
  EXPECT_TRUE(holds(verbose.out, "Status                                       Offline\n"))
      << verbose.out;
}

TEST_F(LsChZtkprtCommands, TheVerboseListingAsksTheAreasOfThePrintServerType) {
  start(scenario({printer(1, 11)}, kSettings));
  const RunResult first = run("lsztkprt", {"-v", "-h", "h1"});
  EXPECT_TRUE(ran(first, 0));
  const std::string rule(79, '=');
  // The values come from kSettings: 30 is printed as it is, and the choice 1 as its label On.
  // adpt_LAA has no entry in tag_values and so gets no line.
  const std::string settings =
      "Contact name                                 nobody\n"
      "Job time-out                                 30\n"
      "TCP/IP                                       On\n"
      "\n";
  EXPECT_EQ(first.out, rule +
                           "\n"
                           "Printer                                      h1\n"
                           "Port                                         1\n"
                           "Status                                       Ready\n"
                           "\n" +
                           settings + rule + "\n\n");
  // This line goes to standard error, which is why the exact comparison of standard output above
  // does not contain it.
  EXPECT_TRUE(holds(first.err, "ADAPTER is 11\n")) << first.err;
  // Type 11 needs a single request, for area 00, unlike the type 1 server in the next test.
  EXPECT_EQ(areasAsked(), (std::vector<std::string>{"00"}));
}

TEST_F(LsChZtkprtCommands, TheVerboseListingOfAPelrixAsksSixAreasInTurn) {
  start(scenario({printer(2, 1)}, kSettings));
  const RunResult all = run("lsztkprt", {"-v", "-h", "h2"});
  EXPECT_TRUE(ran(all, 0));
  // The vectors are compared in order, so area 02 must come last and no area may be asked twice.
  EXPECT_EQ(areasAsked(), (std::vector<std::string>{"00", "04", "05", "06", "07", "02"}));
}

TEST_F(LsChZtkprtCommands, RefusedCommandLines) {
  start(scenario({printer(1, 5)}));
  // Two listing styles exclude each other, and the refusal names -l as the unknown flag although
  // -l alone is accepted.
  const RunResult both = run("lsztkprt", {"-l", "-s", "-h", "h1"});
  EXPECT_TRUE(ran(both, kFailed));
  EXPECT_TRUE(holds(both.err, "ERROR: lsztkprt: the following flags are not known:\n\t-l\n"))
      << both.err;
  EXPECT_EQ(both.out, "");
  // Hosts without any setting to change are refused as well.
  const RunResult nothing = run("chztkprt", {"-h", "h1"});
  EXPECT_TRUE(ran(nothing, kFailed));
  EXPECT_EQ(nothing.out,
            "No arguments given.\nPlease see the MANPAGE for the valid commandline arguments.\n");
  // Covers both runs: each was refused before any settings request went out.
  EXPECT_TRUE(commands(5, 240).empty());
}

TEST_F(LsChZtkprtCommands, InteractiveListingWaitsForReturn) {
  start(scenario({printer(1, 5)}));
  // The newline given as standard input answers the prompt, which is printed after the listing on
  // the same stream.
  const RunResult result = run("lsztkprt", {"-i", "-q", "-d", "-h", "h1"}, "\n");
  EXPECT_TRUE(ran(result, 0));
  EXPECT_EQ(result.out, "h1:10.7.0.1\nPress Return to Continue.\n");
}

TEST_F(LsChZtkprtCommands, ChangesGoToEveryPrintServerAndAnyFailureFailsTheRun) {
  // The first print server refuses the set, the second takes it.
  start(scenario({printer(1, 1), printer(2, 1)},
                 std::string(kSettings) +
                     R"(, "answers": {"5/241": [{"reply": "5/241", "error": {"code": 9,
                        "text": "refused"}}, {"reply": "5/241"}]})"));
  // The answers are used up in the order of the set commands, so error 9 falls to h1 only because
  // h1 is handled first.
  const RunResult contact = run("chztkprt", {"-c", "lobby", "-h", "h1", "h2"});
  EXPECT_TRUE(ran(contact, kFailed));
  EXPECT_TRUE(holds(contact.err, "ERROR(9) occurred for host h1 port 1: refused\n")) << contact.err;
  // The refusal for h1 does not stop the run: h2 still gets its own request and set, and the
  // failure shows only in the final status.
  EXPECT_EQ(settingsOrder(), (std::vector<std::string>{"get 01", "set 01", "get 02", "set 02"}));
  // The value goes out as a list of the one setting.
  EXPECT_EQ(commands(5, 241).back().substr(12), "01000001000005" + std::string("6c6f62627900"));
}

TEST_F(LsChZtkprtCommands, TheResetFlagAloneResetsEveryPrintServer) {
  start(scenario({printer(1, 1), printer(2, 1)}, kSettings));
  const RunResult reset = run("chztkprt", {"-R", "-h", "h1", "h2"});
  EXPECT_TRUE(ran(reset, 0));
  EXPECT_TRUE(holds(reset.err,
                    "h1 Print server successfully reset.\nh2 Print server successfully reset.\n"))
      << reset.err;
  // No "get" or "set" may appear: a reset by itself neither reads nor writes settings.
  EXPECT_EQ(settingsOrder(), (std::vector<std::string>{"reset 01", "reset 02"}));
}

TEST_F(LsChZtkprtCommands, ASettingThatNeedsAResetIsFollowedByOne) {
  start(scenario({printer(1, 1), printer(2, 1)}, kSettings));
  // Here -t sets adpt_job_timeout, the one that needs the reset, and -P sets adpt_tcpip_active.
  const RunResult timeout = run("chztkprt", {"-t", "45", "-P", "Off", "-h", "h1", "h2"});
  EXPECT_TRUE(ran(timeout, 0));
  // Each setting has its own get and set, but the reset comes once per print server, after both
  // sets and before the next host: five commands for h1, then five for h2.
  EXPECT_EQ(settingsOrder(),
            (std::vector<std::string>{"get 01", "set 01", "get 01", "set 01", "reset 01", "get 02",
                                      "set 02", "get 02", "set 02", "reset 02"}));
}

TEST_F(LsChZtkprtCommands, AValueThatFailsItsCheckIsNotSent) {
  start(scenario({printer(1, 1)}, kSettings));
  struct Case {
    const char *label;
    Argv args;
    std::string out;
  };
  // The limits are those of kSettings: far_too_long has 12 characters where 10 are allowed. 0800
  // would fit adpt_LAA, so it is the missing value that refuses it, while adpt_ipx_active is not
  // among the tags at all.
  const std::vector<Case> cases = {
      {"too long",
       {"-c", "far_too_long"},
       "The string far_too_long is larger than the maximum size\nallowed for tag "
       "adpt_contact_name on print server h1.\n"},
      {"not a number",
       {"-t", "abc"},
       "The value abc is not a valid choice for tag adpt_job_timeout\non print server h1.\n"},
      {"not a choice",
       {"-P", "Maybe"},
       "The value Maybe is not a valid choice for tag adpt_tcpip_active\non print server h1.\n"},
      {"not in the server's reply",
       {"-u", "0800"},
       "The tag adpt_LAA is not setable on print server h1.\n"},
      {"unknown to the server",
       {"-N", "On"},
       "The tag adpt_ipx_active is not setable on print server h1.\n"},
  };
  for (const Case &c : cases) {
    Argv args = c.args;
    args.insert(args.end(), {"-h", "h1"});
    const RunResult result = run("chztkprt", args);
    EXPECT_TRUE(ran(result, kFailed)) << c.label;
    EXPECT_EQ(result.out, c.out) << c.label;
  }
  // Checked once after all the cases, so a set or reset sent by any of them fails the test.
  EXPECT_TRUE(commands(5, 241).empty());
  EXPECT_TRUE(commands(5, 1).empty());
}

TEST_F(LsChZtkprtCommands, ARequestTheServerNeverAnswersEndsWithTheProtocolsTimeOut) {
  // The engine's clock runs fast, so that its time-out comes within the
  // test's time.
  start(scenario({printer(1, 1)},
                 std::string(kSettings) + R"(, "answers": {"5/240": {"none": true}})"));
  const RunResult result =
      run("chztkprt", {"-c", "lobby", "-h", "h1"}, "", {"QUORLIN_TEST_SECOND_MS=10"});
  EXPECT_TRUE(ran(result, kFailed));
  // Exactly one request: the tool does not ask again after the time-out, and without a reply it
  // sends no set.
  EXPECT_EQ(commands(5, 240).size(), 1u);
  EXPECT_TRUE(commands(5, 241).empty());
}

}  // namespace
