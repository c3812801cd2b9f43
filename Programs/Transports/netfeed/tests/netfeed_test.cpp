// netfeed as a process against the simulated printer. Every case runs in a
// network namespace of its own, so 127.0.0.5 is this case's printer alone and
// nftables rules can make the errors loopback never gives.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "Programs/Transports/common/tests/printer_fixture.h"
#include "tests/support/unique_fd.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::UniqueFd;
using testsupport::wait_until;
using transport_test::Child;
using transport_test::job_bytes;
using transport_test::kPrinter;
using transport_test::NotifyWorld;
using transport_test::Pty;
using transport_test::read_bytes;

// Also compared with the program name in the invalid-option message and with the exe link in
// /proc, so it must be the binary's real path.
const std::string kNetfeed = testsupport::built_program("Programs/Transports/netfeed/netfeed");

// The port header as the print server expects it for a raw job.
std::string expected_header(char port, const std::string &host, const std::string &job,
                            const std::string &user, const std::string &printer) {
  // The explicit lengths keep the zero bytes, at which a string made from the bare literal would
  // end. The port goes in as a digit character, '1' and not the value 1.
  std::string rest = std::string("\x00\x08", 2) + port + std::string("\x00\x01\x00", 3) + host +
                     '\0' + job + '\0' + user + '\0' + printer + '\0' + std::string(6, '\xff') +
                     '\0';
  // The length field counts what follows the header's first four bytes, two of which are the field
  // itself. With four one-blank names rest has 21 bytes, so the field holds 21 + 2 - 4 = 19, high
  // byte first.
  const size_t after_four = rest.size() + 2 - 4;
  return std::string{static_cast<char>(after_four >> 8), static_cast<char>(after_four & 0xff)} +
         rest;
}

// A failed assertion here leaves only this function; the calling test runs on with the failure
// recorded.
void run_command(const std::vector<std::string> &argv) {
  testsupport::RunResult r = testsupport::run(argv);
  ASSERT_EQ(r.status, 0) << argv[0] << ": " << r.err;
}

// Runs the built netfeed against the simulated printer, and can add packet rules for network
// errors that loopback does not give by itself.
class Netfeed : public transport_test::PrinterFixture {
 protected:
  Netfeed() : PrinterFixture(kNetfeed) {}
  // An nftables rule on this namespace's output.
  void output_rule(const std::string &rule) {
    // The table and its chain must exist before a rule can go in, and are made once, so a test may
    // add several rules.
    if (!rules_) {
      run_command({"/usr/sbin/nft", "add", "table", "ip", "t"});
      run_command({"/usr/sbin/nft", "add", "chain", "ip", "t", "out",
                   "{ type filter hook output priority 0 ; }"});
      rules_ = true;
    }
    std::vector<std::string> argv = {"/usr/sbin/nft", "add", "rule", "ip", "t", "out"};
    // The rule is split at white space alone, without quoting, so no single argument in it can
    // contain a blank.
    std::istringstream words(rule);
    for (std::string w; words >> w;) argv.push_back(w);
    run_command(argv);
  }

 private:
  bool rules_ = false;
};

// Nothing listens on 9400, so the probe is refused and connect_once falls through to the raw port.
// The printer must see the bare job, with no header in front of it.
TEST_F(Netfeed, RawOn9100WhenThePrintServerRefuses9400) {
  start_printer({"--listen", "raw:9100"});
  const std::string job = job_bytes(300000);
  auto child = start({kPrinter}, job);
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  EXPECT_NE(printer->wait_for("eof", 1), "");
  EXPECT_EQ(printer->all_job_bytes(), job);
  for (const std::string &e : printer->events()) EXPECT_EQ(e.find("9400"), std::string::npos) << e;
}

// No -p is given: the successful probe itself sets adapter port 1, which the header shows as the
// character '1'.
TEST_F(Netfeed, HeaderOn9400NamesAdapterPortOne) {
  start_printer({"--listen", "harrok:9400"});
  const std::string job = job_bytes(100000);
  auto child = start(
      {"-s", "client-7", "-j", "Q3 report", "-u", "bob@client-7", "-n", "lp1", kPrinter}, job);
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  ASSERT_NE(printer->wait_for("eof", 1), "");
  EXPECT_EQ(printer->header(1),
            expected_header('1', "client-7", "Q3 report", "bob@client-7", "lp1"));
  EXPECT_EQ(printer->job(1), job);
}

TEST_F(Netfeed, EmptyUserAndQueueAreBlanksInTheHeader) {
  start_printer({"--listen", "harrok:9400"});
  auto child = start({kPrinter}, "x");
  EXPECT_EQ(child->wait(20s), 0);
  ASSERT_NE(printer->wait_for("eof", 1), "");
  // Names left out of the command line become one blank each, not empty strings, so the four
  // fields keep their places and their closing zero bytes.
  EXPECT_EQ(printer->header(1), expected_header('1', " ", " ", " ", " "));
}

TEST_F(Netfeed, AdapterPortTwo) {
  start_printer({"--listen", "harrok:9400", "--listen", "ir:9202"});
  const std::string job = job_bytes(5000);
  // -p 2 skips the probe, goes to 9400 at once with adapter port 2, and moves interventions to
  // 9200 + 2 = 9202, which is why the printer listens there.
  auto child = start({"-p", "2", kPrinter}, job);
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  EXPECT_NE(printer->wait_for("accept ir 9202", 1), "");
  EXPECT_NE(printer->wait_for("header conn=", 1).find("port=2 kind=01"), std::string::npos);
  EXPECT_EQ(printer->all_job_bytes(), job);
}

// The printer keeps its side open, so only the close wait can end the run. Status 0 shows that a
// job acknowledged to its last byte counts as delivered even without a close.
TEST_F(Netfeed, WaitsForThePrinterToCloseAtMostTheAlarm) {
  start_printer({"--listen", "raw:9100", "--no-close"});
  const auto started = std::chrono::steady_clock::now();
  auto child = start({"-r", kPrinter}, job_bytes(300000));
  EXPECT_EQ(child->wait(20s), 0);
  EXPECT_EQ(child->err(), "") << "it took every byte: nothing was lost";
  // 120 s at 20 ms a second.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 2400ms);
  EXPECT_NE(printer->wait_for("eof conn=", 1), "") << "the sending side was shut down first";
}

// A printer that stopped reading leaves the rest of the job in the send
// queue, where no write fails: the close wait ends with the job reported as
// not printed, to the administrator whatever the options say.
TEST_F(Netfeed, APrinterThatStoppedTakingTheJobEndsItAsLost) {
  start_printer({"--listen", "raw:9100", "--stall-after", "5000"});
  auto child = start({"-r", kPrinter}, job_bytes(2000000));
  // All input has been read by then, so the failure can come only from finish_job, where the drain
  // finds the connection stalled. The status must not be the 0 of a job that was taken.
  EXPECT_EQ(child->wait(30s), 255);
  EXPECT_NE(printer->wait_for("stalled conn=1", 1), "");
  EXPECT_NE(child->err().find("Printer condition:             Connection to printer was lost.\n"),
            std::string::npos)
      << child->err();
  EXPECT_NE(
      read_bytes(world.console.master(), 1 << 16, 300ms).find("Connection to printer was lost"),
      std::string::npos);
}

TEST_F(Netfeed, PrinterClosingMidJobGetsANewHeaderAndEveryByte) {
  start_printer({"--listen", "harrok:9400", "--close-after", "1000"});
  const std::string job = job_bytes(20000);
  Child child(program({"-j", "j", kPrinter}), "", env);
  // The first write is just the 1000 bytes after which the printer closes. The rest is held back
  // until that close is reported, so the job splits at a known byte between two connections.
  ASSERT_EQ(write(child.input(), job.data(), 1000), 1000);
  ASSERT_NE(printer->wait_for("closed conn=", 10), "");
  ASSERT_EQ(write(child.input(), job.data() + 1000, job.size() - 1000),
            static_cast<ssize_t>(job.size() - 1000));
  child.close_input();
  EXPECT_EQ(child.wait(20s), 0) << child.err();
  EXPECT_EQ(printer->all_job_bytes(), job);
  int headers = 0;
  for (const std::string &e : printer->events())
    headers += e.starts_with("header conn=") && e.find(" ok ") != std::string::npos;
  // One header for each connection: the hook that reopens the printer goes through open_printer
  // again, which sends the header anew on 9400.
  EXPECT_EQ(headers, 2);
}

TEST_F(Netfeed, RefusingPrinterGetsTheJobOnceItListens) {
  // The first tries are refused on both ports. At 20 ms a second the 15 s between refused tries
  // last 300 ms here, so the case stays short.
  start_printer({"--listen", "raw:9100@0.5"});
  const std::string job = job_bytes(3000);
  auto child = start({kPrinter}, job);
  EXPECT_EQ(child->wait(30s), 0) << child->err();
  EXPECT_EQ(printer->all_job_bytes(), job);
}

// One case keeps the real 15 s between tries.
TEST_F(Netfeed, RefusedRetryWaitsFifteenSeconds) {
  // The fixture's environment shortens the waits; without it they run at full length.
  env.clear();
  start_printer({"--listen", "raw:9100@1"});
  const auto started = std::chrono::steady_clock::now();
  auto child = start({kPrinter}, "late job");
  EXPECT_EQ(child->wait(60s), 0) << child->err();
  // The lower bound is the refused_wait of 15 set in main: the listener is there long before, but
  // the job goes out only with the next try.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 15s);
  EXPECT_EQ(printer->all_job_bytes(), "late job");
}

TEST_F(Netfeed, InterventionsAreAcknowledgedAndReported) {
  // Without -p the interventions come on port 9200.
  start_printer({"--listen", "raw:9100", "--listen", "ir:9200", "--ir-send", "042d0000",
                 "--ir-send", "030000"});
  Child child(program({"-r", "-w", "ia", kPrinter}), "", env);
  // The acknowledgement is the message with its third byte set to ff: 042d0000 comes back as
  // 042dff00, and 030000 as 0300ff.
  ASSERT_NE(printer->wait_for("echo ok 042dff00", 10), "");
  ASSERT_NE(printer->wait_for("echo ok 0300ff", 10), "");
  child.close_input();
  EXPECT_EQ(child.wait(20s), 0);
  EXPECT_NE(child.err().find("Printer condition:             Cover Open\n"), std::string::npos)
      << child.err();
  // Both messages were echoed and the program has ended, so a missing word here cannot be a matter
  // of timing.
  EXPECT_EQ(child.err().find("Clear"), std::string::npos);
  // The administrator "" is the console.
  EXPECT_NE(read_bytes(world.console.master(), 1 << 16, 300ms).find("Cover Open"),
            std::string::npos);
}

TEST_F(Netfeed, ResponsesAreEchoedAndCollectedForTheUser) {
  Pty terminal;
  terminal.make_raw();
  // The login entry ties bob to this pseudo-terminal, where the collected responses are then
  // expected. It is raw so that the test reads the bytes as netfeed wrote them.
  world.write_logins({{"user", "bob", NotifyWorld::line_of(terminal)}});
  start_printer({"--listen", "raw:9100", "--respond", "6f6b0d0a"});
  Child child(program({"-r", "-w", "lu", "-u", "bob@" + NotifyWorld::nodename(), kPrinter}), "",
              env);
  ASSERT_NE(printer->wait_for("accept raw", 10), "");
  // The input is still open and empty, so the response must be read while the loop waits for the
  // job, not only after its end.
  ASSERT_TRUE(wait_until([&] { return !child.out().empty(); }, 5s));
  child.close_input();
  EXPECT_EQ(child.wait(20s), 0);
  // The same response has two forms: -r passes 6f6b0d0a on unchanged as "ok\r\n", while the user's
  // message shows the carriage return as ^M.
  EXPECT_EQ(child.out(), "ok\r\n");
  const std::string shown = read_bytes(terminal.master(), 1 << 16, 500ms);
  EXPECT_TRUE(std::regex_search(shown, std::regex("Printer responses:\nok\\^M\n\n<EOT>\n$")))
      << shown;
}

TEST_F(Netfeed, UnreachablePrinterEndsTheJobAsNotPrinted) {
  // Two addresses, one for each kind of ICMP error, so that host and network unreachable are both
  // covered.
  output_rule("ip daddr 127.0.0.7 reject with icmp type host-unreachable");
  output_rule("ip daddr 127.0.0.8 reject with icmp type net-unreachable");
  for (const char *host : {"127.0.0.7", "127.0.0.8"}) {
    SCOPED_TRACE(host);
    auto child = start({"-r", host}, "job");
    EXPECT_EQ(child->wait(20s), 1);
    // The whole error output is compared: the message must appear once, with no retry and no
    // second report from the raw port.
    EXPECT_EQ(child->err(), std::string(host) + " is unreachable.\n");
  }
}

TEST_F(Netfeed, PrintServerThatNeverAnswers9400GetsTheJobRaw) {
  // Fewer repeated SYNs make the connection attempt time out within seconds, well inside the 60 s
  // allowed below.
  ASSERT_TRUE(std::ofstream("/proc/sys/net/ipv4/tcp_syn_retries") << "1\n");
  // Dropping gives no answer at all, unlike a refusal, so the probe has to run into its timeout
  // before 9100 is tried.
  output_rule("ip daddr 127.0.0.5 tcp dport 9400 drop");
  start_printer({"--listen", "raw:9100"});
  auto child = start({kPrinter}, "patient job");
  EXPECT_EQ(child->wait(60s), 0) << child->err();
  EXPECT_EQ(printer->all_job_bytes(), "patient job");
}

TEST_F(Netfeed, PrinterNames) {
  private_names("127.0.0.5 printer-a\n");
  start_printer({"--listen", "raw:9100"});
  auto named = start({"printer-a"}, "by name");
  EXPECT_EQ(named->wait(20s), 0) << named->err();
  EXPECT_EQ(printer->all_job_bytes(), "by name");
  auto unknown = start({"-r", "no-such-printer"}, "lost");
  EXPECT_EQ(unknown->wait(20s), 1);
  // The pattern must match the complete output; only the part in brackets may vary from run to
  // run.
  EXPECT_TRUE(std::regex_match(
      unknown->err(),
      std::regex("Message from printer \\[ .+ \\] \\.\\.\\.\n"
                 "Printer intervention required: no-such-printer\n"
                 "Printer condition:             Could not resolve no-such-printer"
                 "\\.\nFlushing print data\\.  Please correct the problem and submit "
                 "the job again\\.\n")))
      << unknown->err();
}

TEST_F(Netfeed, RefusedCommandLines) {
  // This file stands where -d lp1 would put its device. It is read back at the end, since a
  // refused command must leave it as it was.
  const std::string existing = world.root.write("/dev/lp1", "someone's file");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"-d", "lp0", "-r", kPrinter}, 255, "-r and -d can not be used at the same time.\n"},
      {{"-d", "lp1", kPrinter},
       255,
       "Could not create " + existing +
           ".\nThis file already exists.  Please remove it or specify another device name.\n"},
      {{"-d", "../lp0", kPrinter},
       255,
       "Could not create " + world.root.path("/dev/../lp0") + ".\n"},
      {{"-d", "", kPrinter}, 255, "Could not create " + world.root.path("/dev/") + ".\n"},
      {{}, 255, "You must specify the printer hostname or IP address\n"},
      {{"one", "two"}, 255, "You must specify the printer hostname or IP address\n"},
      {{"-w", "iu", kPrinter}, 255, "You must specify a user.\n"},
      {{"-m", "lu", kPrinter}, 255, "You must specify a user.\n"},
      {{"-f", world.root.path("/tmp/missing"), kPrinter},
       1,
       world.root.path("/tmp/missing") + ": No such file or directory\n"},
      {{"-Z", kPrinter}, 255, kNetfeed + ": invalid option -- 'Z'\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    testsupport::RunResult r = testsupport::run(program(c.args), "", env);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(testsupport::TempRoot::read(existing), "someone's file");
}

TEST_F(Netfeed, ServerAndMailHostOptionsAreAcceptedAndIgnored) {
  start_printer({"--listen", "raw:9100"});
  // Both options take a value. If the option string did not say so, server-1 and mailhost would be
  // left as extra operands, and more than one operand is refused.
  auto child = start({"-S", "server-1", "-c", "mailhost", kPrinter}, "job");
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  EXPECT_EQ(printer->all_job_bytes(), "job");
}

// Adds the device link to the fixture: netfeed makes it at start, and the tests print through it.
class DeviceMode : public Netfeed {
 protected:
  std::string link() const { return world.root.path("/dev/lp0"); }
  // Waits for the device link and opens it as a program printing to it would.
  UniqueFd open_device() const {
    // The result of the wait is not looked at: if the link never appears, the open fails and the
    // caller's check of the descriptor reports it.
    wait_until([this] { return fs::is_symlink(link()); }, 10s);
    // O_NOCTTY keeps the device, a terminal, from becoming the test's controlling terminal.
    return UniqueFd(open(link().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  }
};

TEST_F(DeviceMode, TheDeviceReachesThePrinterAndHearsItsResponses) {
  start_printer({"--listen", "raw:9100", "--respond", "6f6b0d0a"});
  Child child(program({"-x", "-d", "lp0", kPrinter}), "/dev/null", env);
  UniqueFd device = open_device();
  ASSERT_GE(device.get(), 0) << child.err();
  // Control characters, bare and paired line ends and a byte above 127: a terminal that still
  // processed its input would swallow or change some of them.
  const std::string data = "line one\nline two\r\n\x03\x04\x1a binary \xff";
  ASSERT_EQ(write(device.get(), data.data(), data.size()), static_cast<ssize_t>(data.size()));
  EXPECT_EQ(read_bytes(device.get(), 4, 10s), "ok\r\n");
  // Waits for at least the full length; the comparison below then catches both changed and surplus
  // bytes.
  wait_until([&] { return printer->all_job_bytes().size() >= data.size(); }, 5s);
  EXPECT_EQ(printer->all_job_bytes(), data);
  device.reset();
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.wait(10s), 0);
  // symlink_status does not follow the link, so a link left dangling after the terminal is gone
  // would still count as existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(link())));
}

TEST_F(DeviceMode, ResponseOptionsAreDroppedWithAWarning) {
  start_printer({"--listen", "raw:9100"});
  Child child(program({"-x", "-d", "lp0", "-w", "lu", "-u", "bob", kPrinter}), "/dev/null", env);
  // main prints and flushes the warning before it starts device mode, so once the link can be
  // opened the text has been written.
  ASSERT_GE(open_device().get(), 0);
  EXPECT_EQ(child.out(),
            "WARNING: The printer response will be ignored.\nYou cannot use this option in the "
            "device mode.\n");
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.wait(10s), 0);
}

// Without the trace netfeed becomes a daemon, which the test, PID 1 of its
// namespace, finds in its own /proc.
TEST_F(DeviceMode, TheDaemonKeepsTheDeviceUntilTerminated) {
  start_printer({"--listen", "raw:9100"});
  Child starter(program({"-d", "lp0", kPrinter}), "/dev/null", env);
  // The started process ends with 0 while the daemon lives on, so the link is opened only
  // afterwards.
  EXPECT_EQ(starter.wait(10s), 0);
  UniqueFd device = open_device();
  ASSERT_GE(device.get(), 0);
  ASSERT_EQ(write(device.get(), "daemon job", 10), 10);
  EXPECT_NE(printer->wait_for("accept raw", 10), "");
  wait_until([&] { return printer->all_job_bytes().size() >= 10; }, 5s);
  EXPECT_EQ(printer->all_job_bytes(), "daemon job");
  device.reset();
  pid_t daemon = -1;
  for (const auto &entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    // Only the all-digit names in /proc are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    // With the error code given, a process that has gone or has no readable exe yields an empty
    // path instead of an exception.
    if (fs::read_symlink(entry.path() / "exe", error) == fs::path(kNetfeed))
      daemon = std::stoi(name);
  }
  // Must stop the test when no daemon was found: kill with -1 would signal every process the test
  // may reach.
  ASSERT_GT(daemon, 0);
  kill(daemon, SIGTERM);
  // The daemon is not held as a Child, so its end is seen by the link going away and not by an
  // exit status.
  wait_until([this] { return !fs::exists(fs::symlink_status(link())); }, 5s);
  EXPECT_FALSE(fs::exists(fs::symlink_status(link())));
}

}  // namespace
