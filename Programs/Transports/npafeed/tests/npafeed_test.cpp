// npafeed as a process against the simulated printer and the simulated
// management server. Every case runs in network namespaces of its own, so
// 127.0.0.5 is this case's printer alone and 127.0.0.9 its server.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Programs/Transports/common/tests/printer_fixture.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::SimQuorlind;
using testsupport::wait_until;
using transport_test::Child;
using transport_test::job_bytes;
using transport_test::kPrinter;
using transport_test::NotifyWorld;
using transport_test::read_bytes;

// The invalid-option case in RefusedCommandLines expects this string in front of its message, so
// the path is part of the checked text as well as the program to run.
const std::string kNpafeed = testsupport::built_program("Programs/Transports/npafeed/npafeed");
const std::string kServer = "127.0.0.9";
// The server's address as the port header carries it.
const std::string kServerBytes("\x7f\x00\x00\x09", 4);
// 4660 is 0x1234: its two bytes differ, so an id sent with its bytes swapped cannot pass.
constexpr uint16_t kJobId = 4660;

// What npafeed reports of a printer the server does not know, and of a
// server it cannot register with.
const std::string kAddingReport =
    "Attempting to add printer\n\nReceived error from Quorlin server: Printer not found\n\n"
    "The Quorlin server is attempting to add this\nprinter to its list.\n";
// The address stands here as plain text, so it has to change together with kServer and
// kServerBytes.
const std::string kNoServerReport =
    "Unable to connect to Quorlin Server\nUnable to connect to Quorlin Server\n127.0.0.9\n\n"
    "Your file will be printed; but, you will not\nreceive End-of-job notification.\n";

// A printer the server knows as one reached through NPA.
const std::string kKnownPrinter =
    R"({"printers": [{"address": [1, "127.0.0.5", "1"], "name": "p1", "general": {"npa_revision": "1.0"}}]})";

// High byte first: 1021 gives 03 fd. The braces build the string from a list of two chars, so a
// zero byte stays in it; bits above the low 16 are dropped.
std::string be16(size_t n) {
  return {static_cast<char>((n >> 8) & 0xff), static_cast<char>(n & 0xff)};
}

// Lowercase, two digits a byte, to match the "hex" field of the commands the server recorded. The
// loop variable is unsigned because a byte such as 0xa5 in a signed char would give a negative
// index.
std::string hex(const std::string &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The length byte does not count the closing NUL: "bob" becomes 03 62 6f 62 00 and an empty text
// 00 00. One byte holds the length, so a text may have 255 characters at most.
std::string wire_string(const std::string &text) {
  return static_cast<char>(text.size()) + text + '\0';
}

// The NPA packets of a job as the print server expects them.
const std::string kStartJob("\xa5\x00\x06\x50\x05\x00\x00\x80\x00", 9);
// The length is passed because the literal contains zero bytes, at the first of which a plain C
// string would end. In these packets the two bytes after a5 count what follows them, here 2.
const std::string kEndOfData("\xa5\x00\x02\x00\x00", 5);
std::string name_job(uint16_t id, const std::string &text) {
  return "\xa5" + be16(text.size() + 6) + "\x50\xe0\x02" + be16(id) +
         static_cast<char>(text.size()) + text;
}
std::string end_job(uint16_t id) {
  return std::string("\xa5\x00\x06\x40\x05\x01\x00", 7) + be16(id);
}
// Cuts the job into packets of at most 1019 job bytes; the length field adds 2 for the bytes 20
// 00. A full packet therefore carries 03 fd (1021), a 3-byte job 00 05, and an empty job gives no
// packet at all.
std::string data_packets(const std::string &job) {
  std::string out;
  for (size_t at = 0; at < job.size(); at += 1019) {
    const std::string part = job.substr(at, 1019);
    out += "\xa5" + be16(part.size() + 2) + std::string("\x20\x00", 2) + part;
  }
  return out;
}

// Names go in as they are expected on the wire, so a test passes " " where npafeed fills in a
// blank.
std::string expected_header(char port, const std::string &host, const std::string &job,
                            const std::string &user, const std::string &printer) {
  std::string rest = std::string("\x00\x08", 2) + port + std::string("\x00\x11\x00", 3) + host +
                     '\0' + job + '\0' + user + '\0' + printer + '\0' + kServerBytes +
                     std::string("#\x8a\x00", 3);
  // The length leaves out itself and the two bytes after it. With client-7, Q3 report, bob and
  // lp1, rest has 40 bytes, the field says 38 (00 26) and the whole header is 42 bytes long.
  return be16(rest.size() - 2) + rest;
}

// A printer's address in the server's requests: kind 1, the address, the
// port character.
std::string printer_address(char port = '1') {
  // For port '1' the result is 01 7f 00 00 05 31 in hex: the port travels as a character, not as a
  // number.
  return std::string("\x01\x7f\x00\x00\x05", 5) + port;
}

// Joins the simulated printer of the base class with a simulated server that each test starts by
// its scenario. The server's port reaches npafeed only through run_env, and a process keeps the
// environment it was started with, so start_server has to come before npafeed is launched.
class Npafeed : public transport_test::PrinterFixture {
 protected:
  Npafeed() : PrinterFixture(kNpafeed) {}
  // A server of its own for each scenario.
  void start_server(const std::string &scenario) {
    // A new directory for each start, server-1, server-2 and so on, keeps the files of one
    // scenario out of the next when a test loops over cases.
    const std::string dir = world.root.path("/tmp/server-" + std::to_string(++servers_));
    fs::create_directories(dir);
    // The old server must be gone first: the assignment alone would build the new one while the
    // old still existed, both with the address kServer.
    server.reset();
    server = std::make_unique<SimQuorlind>(dir, kServer, scenario);
  }
  // The environment points npafeed at this case's server.
  std::vector<std::string> run_env() const override {
    std::vector<std::string> all = env;
    // Without a server no port is added, which lets a test put a port of its own in env.
    if (server) all.push_back("QUORLIN_TEST_QN_PORT=" + std::to_string(server->port()));
    return all;
  }
  // The commands the server received, as "C/S".
  std::vector<std::string> server_commands() const {
    std::vector<std::string> found;
    for (const auto &c : server->commands())
      found.push_back(std::to_string(c.number("cmd")) + "/" + std::to_string(c.number("sub")));
    return found;
  }
  // Gives the data of the first matching command, as hex. "(none)" is not hex, so a command that
  // was never received cannot equal an expected value, and the failure message shows it as absent.
  std::string command_data(int cmd, int sub) const {
    for (const auto &c : server->commands())
      if (c.number("cmd") == cmd && c.number("sub") == sub) return c.fields.at("hex");
    return "(none)";
  }

  // Null until start_server is called; server_commands and command_data use it without a check.
  std::unique_ptr<SimQuorlind> server;

 private:
  int servers_ = 0;
};

// Follows one job through both peers. The id the printer gives out with --job-id has to come back
// in Name Job and End Job and also in the server's command 7/1.
TEST_F(Npafeed, AJobInNpaPacketsWithItsNotification) {
  start_server(kKnownPrinter);
  start_printer({"--listen", "npa:9400", "--job-id", std::to_string(kJobId)});
  const std::string job = job_bytes(2500);
  auto child = start(
      {"-S", kServer, "-s", "client-7", "-j", "Q3 report", "-u", "bob", "-n", "lp1", kPrinter},
      job);
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  // npafeed may exit before the printer has read its last bytes, so the recorded header and
  // packets are compared only after the printer has seen the end of the connection.
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_EQ(printer->header(1), expected_header('1', "client-7", "Q3 report", "bob", "lp1"));
  EXPECT_EQ(printer->npa(1), kStartJob +
                                 name_job(kJobId, "HT:127.0.0.9;UR:bob;JN:Q3 report;QU:lp1;") +
                                 data_packets(job) + kEndOfData + end_job(kJobId));
  // 2500 bytes make two full packets and a rest: 1019 + 1019 + 462.
  EXPECT_EQ(printer_events("data 1019"), 2);
  EXPECT_EQ(printer_events("data 462"), 1);
  // The order matters: registration, the look-up of the printer, the job's data, and 6/2 to
  // finish. 7/1 carries the job id, so it can only follow the printer's Start Job reply.
  EXPECT_EQ(server_commands(), (std::vector<std::string>{"6/1", "1/2", "7/1", "6/2"}));
  EXPECT_EQ(command_data(1, 2), hex(printer_address()));
  EXPECT_EQ(command_data(7, 1), hex(printer_address() + be16(kJobId) + wire_string("bob") +
                                    wire_string("Q3 report") + wire_string("lp1")));
  EXPECT_EQ(child->err(), "");
}

// The end of a job: a printer that stopped reading after a few thousand
// bytes leaves the rest in the send queue, where no write fails, and the job
// is reported as not printed; one that took every byte and never closed has
// it.
TEST_F(Npafeed, AJobThePrinterDidNotTakeWholeIsReportedAndEndsWith255) {
  const struct {
    const char *name;
    std::vector<std::string> printer;
    size_t size;
    int status;
  } cases[] = {
      {"stopped reading", {"--listen", "npa:9400", "--stall-after", "5000"}, 2000000, 255},
      {"took every byte, never closed", {"--listen", "npa:9400", "--no-close"}, 300000, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    start_server(kKnownPrinter);
    start_printer(c.printer);
    auto child = start({"-r", "-S", kServer, "-u", "bob", kPrinter}, job_bytes(c.size));
    EXPECT_EQ(child->wait(60s), c.status) << child->err();
    // The message is looked for in both cases and tied to the status, so the test also fails if a
    // job that ended with 0 is reported as lost.
    const bool reported = child->err().find(
                              "Printer condition:             Connection to printer "
                              "was lost.\n") != std::string::npos;
    EXPECT_EQ(reported, c.status == 255) << child->err();
    // Both cases listen on port 9400, so the first printer has to be gone before the next one
    // starts.
    printer.reset();
  }
}

// No -s, -j or -n is given and the user is empty. The header has a blank for each of the four
// names, but Name Job and command 7/1 keep user and queue empty and use a blank only for the job
// name.
TEST_F(Npafeed, EmptyNamesAreBlanksInTheHeaderAndEmptyInNameJob) {
  start_server(kKnownPrinter);
  start_printer({"--listen", "npa:9400", "--job-id", "7"});
  auto child = start({"-S", kServer, "-u", "", kPrinter}, "x");
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_EQ(printer->header(1), expected_header('1', " ", " ", " ", " "));
  EXPECT_EQ(printer->npa(1), kStartJob + name_job(7, "HT:127.0.0.9;UR:;JN: ;QU:;") +
                                 data_packets("x") + kEndOfData + end_job(7));
  EXPECT_EQ(command_data(7, 1), hex(printer_address() + be16(7) + wire_string("") +
                                    wire_string(" ") + wire_string("")));
}

// 513 is 0x0201, with two different bytes that are not zero, so an id put together from only part
// of the reply would not match in Name Job or End Job.
TEST_F(Npafeed, StartJobReplyInTwoPieces) {
  start_server(kKnownPrinter);
  start_printer({"--listen", "npa:9400", "--job-id", "513", "--split-reply"});
  auto child = start({"-S", kServer, "-u", "bob", kPrinter}, "job");
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_NE(printer->wait_for("name id=513", 0), "");
  EXPECT_NE(printer->wait_for("end job id=513", 0), "");
  EXPECT_EQ(printer->job(1), "job");
}

TEST_F(Npafeed, AStartJobReplyThatNeverComesEndsTheJob) {
  start_server(kKnownPrinter);
  start_printer({"--listen", "npa:9400", "--no-reply"});
  // Taken before npafeed starts, so a slow start only lengthens the measured time and cannot make
  // the lower bound fail.
  const auto started = std::chrono::steady_clock::now();
  auto child = start({"-r", "-S", kServer, "-u", "bob", kPrinter}, "job");
  EXPECT_EQ(child->wait(20s), 255);
  // The reply is waited for 80 s, at 20 ms a second.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 1600ms);
  // regex_match has to cover the whole of stderr, so an extra line would fail; only the text in
  // the brackets is left open.
  EXPECT_TRUE(std::regex_match(child->err(),
                               std::regex("Message for queue \\[ .+ \\] \\.\\.\\.\n"
                                          "Not receiving response from network print server\n")))
      << child->err();
  // Job data may go out only after the reply, so the printer has received none.
  EXPECT_EQ(printer->job(1), "");
}

TEST_F(Npafeed, AnUnknownPrinterIsAddedWithTheDefaultCommunities) {
  // The scenario lists no printer: the look-up 1/2 is answered with an error, and npafeed goes on
  // to 1/3.
  start_server("{}");
  start_printer({"--listen", "npa:9400"});
  auto child = start({"-r", "-S", kServer, "-u", "bob", kPrinter}, "job");
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  EXPECT_EQ(child->err(), kAddingReport);
  // The printer is added under the name given on the command line, followed by the two
  // communities, which are both "public" when nothing else is set.
  EXPECT_EQ(command_data(1, 3), hex(printer_address() + wire_string(kPrinter) +
                                    wire_string("public") + wire_string("public")));
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_EQ(printer->job(1), "job");
}

// There is no -S on this command line, so the server's address can come only from the file. The
// two communities differ, which shows their order in 1/3: read first, then write.
TEST_F(Npafeed, TheServerHostFileNamesServerAndCommunities) {
  world.root.write(
      "/usr/quorlin/etc/qn_server_hostname",
      "qn_server_host=" + kServer + "\nread_net_host_comm=rc-1\nwrite_net_host_comm=wc-1\n");
  start_server("{}");
  start_printer({"--listen", "npa:9400"});
  auto child = start({"-u", "bob", kPrinter}, "job");
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  EXPECT_EQ(command_data(1, 3), hex(printer_address() + wire_string(kPrinter) +
                                    wire_string("rc-1") + wire_string("wc-1")));
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_EQ(printer->job(1), "job");
}

TEST_F(Npafeed, ServerAnswersThatEndTheJob) {
  struct Case {
    // In the first case the look-up fails as for an unknown printer and then 1/3 is refused, so
    // both reports are expected in a row. In the last case 1/2 fails with another error, which
    // must end the job without an attempt to add the printer.
    std::string name, scenario, err;
  } cases[] = {
      {"adding refused",
       R"({"answers": {"1/3": {"reply": "1/3", "error": {"code": 14, "text": "No print server"}}}})",
       kAddingReport +
           "Failure to add printer\n\nReceived error from Quorlin server: No print server\n\n"
           "The Quorlin server could not add this printer to its list.\n"},
      {"no NPA", R"({"printers": [{"address": [1, "127.0.0.5", "1"], "name": "p1"}]})",
       "Print ErrorPrinter is not using NPA protocol\n"},
      {"another error",
       R"({"answers": {"1/2": {"reply": "1/2", "error": {"code": 3, "text": "Database locked"}}}})",
       "Print Error\nReceived error from Quorlin server: Database locked"},
  };
  start_printer({"--listen", "npa:9400"});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    start_server(c.scenario);
    auto child = start({"-r", "-S", kServer, "-u", "bob", kPrinter}, "job");
    EXPECT_EQ(child->wait(20s), 255);
    EXPECT_EQ(child->err(), c.err);
  }
  // One printer serves all three cases, so this single count shows that none of them connected to
  // it: the server's answer comes before the printer connection.
  EXPECT_EQ(printer_events("accept npa"), 0);
}

// The job itself is unchanged by the refusal, and Name Job still names the server in HT.
TEST_F(Npafeed, ARefusedRegistrationLeavesTheJobWithoutNotification) {
  start_server(
      R"({"answers": {"6/1": {"reply": "6/3", "error": {"code": 3, "text": "Too many clients"}}}})");
  start_printer({"--listen", "npa:9400", "--job-id", "9"});
  auto child = start({"-r", "-S", kServer, "-u", "bob", kPrinter}, "job");
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  EXPECT_EQ(child->err(), kNoServerReport);
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_EQ(printer->npa(1), kStartJob + name_job(9, "HT:127.0.0.9;UR:bob;JN: ;QU:;") +
                                 data_packets("job") + kEndOfData + end_job(9));
  // After the refusal nothing more goes to the server: no look-up, no job data and no 6/2.
  EXPECT_EQ(server_commands(), std::vector<std::string>{"6/1"});
}

// Nothing answers the registration: the protocol gives up after its 180
// seconds (of 20 ms each here).
TEST_F(Npafeed, SilentServerStillGetsTheJobPrinted) {
  // start_server is not called, so this is the only port setting npafeed gets. The wait takes
  // about 180 x 20 ms = 3.6 s, well inside the 60 s allowed below.
  env.push_back("QUORLIN_TEST_QN_PORT=9199");
  start_printer({"--listen", "npa:9400"});
  auto child = start({"-r", "-S", kServer, "-u", "bob", kPrinter}, "late job");
  EXPECT_EQ(child->wait(60s), 0) << child->err();
  EXPECT_EQ(child->err(), kNoServerReport);
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_EQ(printer->job(1), "late job");
}

TEST_F(Npafeed, InterventionsAndResponses) {
  start_server(kKnownPrinter);
  // The response 6f6b0d0a is "ok" with CR and LF, the text expected on stdout further down.
  start_printer({"--listen", "npa:9400", "--listen", "ir:9200", "--ir-send", "042d0000",
                 "--ir-send", "030000", "--respond", "6f6b0d0a"});
  // The input stays open until close_input, which keeps the job running while the reports and the
  // response arrive.
  Child child(program({"-r", "-w", "ia", "-S", kServer, "-u", "bob", kPrinter}), "", run_env());
  // Each report comes back with its third byte set to ff: 04 2d 00 00 as 04 2d ff 00, and 03 00 00
  // as 03 00 ff.
  ASSERT_NE(printer->wait_for("echo ok 042dff00", 10), "");
  ASSERT_NE(printer->wait_for("echo ok 0300ff", 10), "");
  // Closing the input lets the job end, so the response must have reached stdout before that.
  ASSERT_TRUE(wait_until([&] { return !child.out().empty(); }, 5s));
  child.close_input();
  EXPECT_EQ(child.wait(20s), 0);
  EXPECT_EQ(child.out(), "ok\r\n");
  EXPECT_NE(
      child.err().find(
          "Printer intervention required: 127.0.0.5\nPrinter condition:             Cover Open\n"),
      std::string::npos)
      << child.err();
  EXPECT_EQ(child.err().find("Clear"), std::string::npos);
  // The administrator "" is the console.
  EXPECT_NE(read_bytes(world.console.master(), 1 << 16, 300ms).find("Cover Open"),
            std::string::npos);
}

// The data port stays 9400 for adapter port 2, but the intervention connection goes to 9202
// instead of 9200. The character '2' also has to appear in the header and in the address sent to
// the server.
TEST_F(Npafeed, AdapterPortTwo) {
  start_server(
      R"({"printers": [{"address": [1, "127.0.0.5", "2"], "general": {"npa_revision": "1.0"}}]})");
  start_printer({"--listen", "npa:9400", "--listen", "ir:9202"});
  auto child = start({"-p", "2", "-S", kServer, "-u", "bob", kPrinter}, "job");
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  EXPECT_NE(printer->wait_for("accept ir 9202", 1), "");
  EXPECT_NE(printer->wait_for("header conn=", 1).find("port=2 kind=11"), std::string::npos);
  EXPECT_EQ(command_data(1, 2), hex(printer_address('2')));
  EXPECT_EQ(printer->all_job_bytes(), "job");
}

// The host given with -c replaces the part after the @, so bob@client-7 becomes bob@mailhub, and
// the header, Name Job and command 7/1 must agree on it.
TEST_F(Npafeed, TheMailHostJoinsTheUser) {
  start_server(kKnownPrinter);
  start_printer({"--listen", "npa:9400", "--job-id", "3"});
  auto child = start({"-S", kServer, "-u", "bob@client-7", "-c", "mailhub", kPrinter}, "job");
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_EQ(printer->header(1), expected_header('1', " ", " ", "bob@mailhub", " "));
  EXPECT_NE(printer->wait_for("text=HT:127.0.0.9;UR:bob@mailhub;JN: ;QU:;", 0), "");
  EXPECT_EQ(command_data(7, 1), hex(printer_address() + be16(3) + wire_string("bob@mailhub") +
                                    wire_string(" ") + wire_string("")));
}

TEST_F(Npafeed, PrinterClosingMidJobGetsANewHeaderButNoNewStartJob) {
  start_server(kKnownPrinter);
  // 2038 is two packets of 1019 bytes, so the printer closes on a packet boundary and the job's
  // bytes can be checked without loss.
  start_printer(
      {"--listen", "npa:9400", "--job-id", std::to_string(kJobId), "--close-after", "2038"});
  const std::string job = job_bytes(20000);
  Child child(program({"-S", kServer, "-u", "bob", kPrinter}), "", run_env());
  ASSERT_EQ(write(child.input(), job.data(), 2038), 2038);
  // The rest is written only after the close; otherwise some of it could still go out on the first
  // connection.
  ASSERT_NE(printer->wait_for("closed conn=", 10), "");
  ASSERT_EQ(write(child.input(), job.data() + 2038, job.size() - 2038),
            static_cast<ssize_t>(job.size() - 2038));
  child.close_input();
  EXPECT_EQ(child.wait(20s), 0) << child.err();
  ASSERT_NE(printer->wait_for("eof conn=2", 2), "");
  EXPECT_EQ(printer->header(2), printer->header(1));
  // The rest comes in data packets as the pipe gave it; the job stays the one
  // started on the first connection.
  const std::string second = printer->npa(2);
  // Start Job would also begin with a5, so the count of " start" events below is what shows that
  // it was not repeated.
  EXPECT_TRUE(second.starts_with("\xa5")) << hex(second.substr(0, 8));
  EXPECT_TRUE(second.ends_with(kEndOfData + end_job(kJobId)));
  EXPECT_EQ(printer_events(" start"), 1);
  EXPECT_EQ(printer->job(1), job.substr(0, 2038));
  EXPECT_EQ(printer->all_job_bytes(), job);
}

// The printer stops reading and hangs up while npafeed's small socket buffers
// hold part of a block: the bytes it threw away are lost, but the next
// connection starts with a whole packet.
TEST_F(Npafeed, APacketCutShortGoesAgainWholeOnTheNextConnection) {
  // The three numbers are the minimum, default and maximum size. A socket takes its default when
  // it is created, so both files are written before the printer and npafeed start. The settings
  // belong to this case's network namespace.
  ASSERT_TRUE(std::ofstream("/proc/sys/net/ipv4/tcp_wmem") << "4096 8192 16384\n");
  ASSERT_TRUE(std::ofstream("/proc/sys/net/ipv4/tcp_rmem") << "4096 16384 16384\n");
  start_server(kKnownPrinter);
  start_printer({"--listen", "npa:9400", "--hangup-after", "100000"});
  // 2 MiB is far more than the small buffers hold, so npafeed is still sending when the printer
  // hangs up after 100000 bytes.
  const std::string job = job_bytes(2 << 20);
  auto child = start({"-S", kServer, "-u", "bob", kPrinter}, job);
  EXPECT_EQ(child->wait(60s), 0) << child->err();
  ASSERT_NE(printer->wait_for("hung up conn=1", 1), "");
  ASSERT_NE(printer->wait_for("eof conn=2", 2), "");
  const std::string second = printer->job(2);
  ASSERT_FALSE(second.empty());
  ASSERT_LT(second.size(), job.size());
  // The job is read in blocks of whole packets of 1019 bytes.
  const size_t from = job.size() - second.size();
  EXPECT_EQ(from % 1019, 0u) << from;
  // From that point on the job must arrive complete and in order; only bytes before it may be
  // missing.
  EXPECT_EQ(second, job.substr(from));
  EXPECT_EQ(printer_events("bad start byte"), 0);
  EXPECT_EQ(printer_events("cut short"), 0);
}

TEST_F(Npafeed, EndOfInputWhileThePrinterIsClosedSendsNothingMore) {
  start_server(kKnownPrinter);
  start_printer({"--listen", "npa:9400", "--close-after", "1019"});
  // The trace shows when npafeed has seen the printer's close, which must
  // come before the end of input.
  Child child(program({"-x", "-S", kServer, "-u", "bob", kPrinter}), "", run_env());
  // Exactly one packet, the amount after which the printer closes, so no job data is left to send
  // when the input ends.
  ASSERT_EQ(write(child.input(), std::string(1019, 'a').data(), 1019), 1019);
  ASSERT_NE(printer->wait_for("closed conn=1", 10), "");
  ASSERT_TRUE(wait_until(
      [&] { return child.err().find("Printer closed the connection") != std::string::npos; }, 10s))
      << child.err();
  child.close_input();
  EXPECT_EQ(child.wait(20s), 0) << child.err();
  // One accept means that npafeed did not connect again just to send the end of the job, yet it
  // still sends 6/2 to the server.
  EXPECT_EQ(printer_events("accept npa"), 1);
  EXPECT_EQ(printer_events("end of data"), 0);
  EXPECT_EQ(server_commands().back(), "6/2");
}

// A directory opens but cannot be read: the job is not ended as if printed.
TEST_F(Npafeed, AJobInputThatCannotBeReadEndsTheJobUnfinished) {
  start_server(kKnownPrinter);
  start_printer({"--listen", "npa:9400"});
  fs::create_directories(world.root.path("/tmp/a-directory"));
  // Opening the directory succeeds and the first read fails, so the error appears when the job is
  // already under way and is reported as a printer condition.
  auto child = start(
      {"-r", "-S", kServer, "-u", "bob", "-f", world.root.path("/tmp/a-directory"), kPrinter}, "");
  EXPECT_EQ(child->wait(20s), 255);
  EXPECT_TRUE(
      std::regex_match(child->err(), std::regex("Message from printer \\[ .+ \\] \\.\\.\\.\n"
                                                "Printer intervention required: 127\\.0\\.0\\.5\n"
                                                "Printer condition:             Is a directory\n")))
      << child->err();
  EXPECT_EQ(printer_events("end job"), 0);
}

TEST_F(Npafeed, ARefusingPrintServerGetsTheJobOnceItListens) {
  start_server(kKnownPrinter);
  // Until the printer listens, connections to 9400 are refused; npafeed has to try again and not
  // give the job up.
  start_printer({"--listen", "npa:9400@0.5"});
  auto child = start({"-S", kServer, "-u", "bob", kPrinter}, "late job");
  EXPECT_EQ(child->wait(30s), 0) << child->err();
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_EQ(printer->job(1), "late job");
}

TEST_F(Npafeed, NamesOfServerAndPrinter) {
  // These names exist for this case only, and both the server and the printer are given by name
  // below.
  private_names("127.0.0.9 quorlind-a\n127.0.0.5 printer-a\n");
  start_server(
      R"({"printers": [{"address": [1, "127.0.0.5", "1"], "general": {"npa_revision": "1.0"}}]})");
  start_printer({"--listen", "npa:9400", "--job-id", "2"});
  auto named = start({"-S", "quorlind-a", "-u", "bob", "printer-a"}, "by name");
  EXPECT_EQ(named->wait(20s), 0) << named->err();
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_NE(printer->wait_for("text=HT:127.0.0.9;", 0), "")
      << "Name Job names the server by its address";
  EXPECT_EQ(printer->job(1), "by name");

  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-S", "no-such-server", "printer-a"},
       "Unknown hostname\nUnable to find selected hostname\n"},
      {{"-S", "quorlind-a", "no-such-printer"},
       "Unable to find network print server\nCould not find network print server "
       "no-such-printer\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.err);
    // The user is given in every case, so the unknown name is the only thing that can end the run.
    std::vector<std::string> args = {"-r", "-u", "bob"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    start_server("{}");
    testsupport::RunResult r = testsupport::run(program(args), "", run_env());
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(Npafeed, UnreachablePrintServerEndsWithOne) {
  // Splits the rule at blanks and runs nft without a shell, so braces and semicolons need blanks
  // around them to become arguments of their own.
  auto rule = [](const std::string &words) {
    std::vector<std::string> argv = {"/usr/sbin/nft"};
    std::istringstream in(words);
    for (std::string w; in >> w;) argv.push_back(w);
    testsupport::RunResult r = testsupport::run(argv);
    ASSERT_EQ(r.status, 0) << words << ": " << r.err;
  };
  rule("add table ip t");
  rule("add chain ip t out { type filter hook output priority 0 ; }");
  // The two kinds of ICMP answer make connect fail with different errors, network or host
  // unreachable, and both must end npafeed with status 1.
  rule("add rule ip t out ip daddr 127.0.0.7 tcp dport 9400 reject with icmp type net-unreachable");
  rule(
      "add rule ip t out ip daddr 127.0.0.8 tcp dport 9400 reject with icmp type host-unreachable");
  struct Case {
    std::string host, err;
  } cases[] = {{"127.0.0.7", "127.0.0.7 is unreachable.\n"}, {"127.0.0.8", ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.host);
    start_server("{}");
    auto child = start({"-r", "-S", kServer, "-u", "bob", c.host}, "job");
    EXPECT_EQ(child->wait(20s), 1);
    EXPECT_TRUE(child->err().ends_with(c.err)) << child->err();
  }
}

TEST_F(Npafeed, RefusedCommandLines) {
  const std::string server_file = "/usr/quorlin/etc/qn_server_hostname";
  // The file that is refused has the key server_host, without the qn_ in front that npafeed
  // accepts in the test of the server host file. An empty err means that npafeed must print
  // nothing, since stderr is compared as a whole.
  struct Case {
    std::string file;  // the server host file, when there is one
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"", {kPrinter}, 255, "You must specify a user.\n"},
      {"", {"-u", "bob"}, 255, "You must specify the printer hostname or IP address\n"},
      {"",
       {"-u", "bob", "one", "two"},
       255,
       "You must specify the printer hostname or IP address\n"},
      {"", {"-u", "bob", "-Z", kPrinter}, 255, kNpafeed + ": invalid option -- 'Z'\n"},
      {"",
       {"-u", "bob", "-f", world.root.path("/tmp/missing"), kPrinter},
       1,
       world.root.path("/tmp/missing") + ": No such file or directory\n"},
      {"server_host=" + kServer + "\n",
       {"-r", "-u", "bob", kPrinter},
       255,
       "Incorrect File Format\n/usr/quorlin/etc/qn_server_hostname is formatted incorrectly.\n"},
      // A user must be named for deliveries to the user.
      {"", {"-S", kServer, "-u", "", "-w", "iu", kPrinter}, 255, "You must specify a user.\n"},
      {"", {"-S", kServer, "-u", "", "-m", "lu", kPrinter}, 255, "You must specify a user.\n"},
      {"", {"-S", kServer, "-u", "bob", "-w", "x", kPrinter}, 255, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Removes what an earlier case wrote, so that a case without a file really runs without one.
    fs::remove(world.root.path(server_file));
    if (!c.file.empty()) world.root.write(server_file, c.file);
    start_server(kKnownPrinter);
    testsupport::RunResult r = testsupport::run(program(c.args), "", run_env());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  // -M names the user as -u does.
  start_server(kKnownPrinter);
  // The printer starts only here: the refused command lines above end without needing one.
  start_printer({"--listen", "npa:9400"});
  auto child = start({"-S", kServer, "-M", "mary", kPrinter}, "job");
  EXPECT_EQ(child->wait(20s), 0) << child->err();
  ASSERT_NE(printer->wait_for("eof conn=1", 2), "");
  EXPECT_EQ(printer->header(1), expected_header('1', " ", " ", "mary", " "));
}

}  // namespace
