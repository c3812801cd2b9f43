// The notification library in-process, in a private world of ptys, login
// records and a fake sendmail.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmpx.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <regex>
#include <string>

#include "Programs/Transports/common/delivery.h"
#include "Programs/Transports/common/delivery_options.h"
#include "Programs/Transports/common/host_name.h"
#include "Programs/Transports/common/identity.h"
#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/interventions.h"
#include "Programs/Transports/common/login_records.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/report_text.h"
#include "Programs/Transports/common/tests/notify_world.h"
#include "Programs/Transports/common/transport_signals.h"

namespace {

using namespace std::chrono_literals;
using transport_test::LoginRecord;
using transport_test::NotifyWorld;
using transport_test::Pty;
using transport_test::read_bytes;

static_assert(sizeof(utmpx) == 384, "the fixture writer assumes glibc's x86-64 layout");

// What a pty shows of everything written to it so far.
std::string drain(const Pty &pty) { return read_bytes(pty.master(), 1 << 20, 200ms); }

// The settings are shared by the whole process, so they are reset before and after each test. The
// world is a member and therefore new for each test.
class Notify : public ::testing::Test {
 protected:
  void SetUp() override {
    notify_settings() = {};
    init_uids();
  }
  void TearDown() override { notify_settings() = {}; }

  // Records the user as logged in on the pty's line, which is how write_message finds the terminal
  // to write to.
  void log_in(const std::string &user, const Pty &pty) const {
    world.write_logins({{"user", user, NotifyWorld::line_of(pty)}});
  }

  NotifyWorld world;
};

// Each pairing of i or l with u or a has its own bit: iu is 1, ia 2, lu 4 and la 8. The order of
// the letters does not matter, so "lia" gives 2 + 8 = 10.
TEST_F(Notify, DeliveryBitsOfTheOptionSyntax) {
  const std::pair<const char *, int> table[] = {{"ilua", 15}, {"iu", 1},      {"lia", 2 | 8},
                                                {"la", 8},    {"ilu", 1 | 4}, {"iau", 1 | 2},
                                                {"lu", 4}};
  for (auto [value, bits] : table) {
    int got = 0;
    set_delivery_bits(value, got);
    EXPECT_EQ(got, bits) << value;
  }
  int both = 0;
  set_delivery_bits("iu", both);
  // A second call adds to the bits already set: 1 becomes 1 + 8 = 9.
  set_delivery_bits("la", both);
  EXPECT_EQ(both, 1 | 8);
}

TEST_F(Notify, InterventionCodeTexts) {
  // Several codes share one text. Codes outside the groups, such as 48, 63, 200 and -1, must give
  // "Unknown Problem" and not the text of a neighbour.
  const std::pair<int, const char *> table[] = {{0, "Clear"},
                                                {1, "Service Printer"},
                                                {14, "Service Printer"},
                                                {24, "Service Printer"},
                                                {32, "Service Printer"},
                                                {15, "Job Error"},
                                                {19, "Job Error"},
                                                {20, "Job Error"},
                                                {22, "Job Error"},
                                                {23, "Job Error"},
                                                {26, "Job Error"},
                                                {29, "Job Error"},
                                                {31, "Job Error"},
                                                {37, "Job Error"},
                                                {16, "Paper Jam"},
                                                {39, "Paper Jam"},
                                                {42, "Paper Jam"},
                                                {17, "Change Paper"},
                                                {18, "Output Full"},
                                                {21, "Printer Error"},
                                                {25, "Printer Error"},
                                                {30, "Printer Error"},
                                                {38, "Printer Error"},
                                                {64, "Printer Error"},
                                                {65, "Printer Error"},
                                                {33, "Disk Failure"},
                                                {36, "Disk Failure"},
                                                {43, "Load Paper"},
                                                {44, "Toner Low"},
                                                {45, "Cover Open"},
                                                {46, "Cover Open"},
                                                {47, "Off line"},
                                                {112, "Busy"},
                                                {127, "Port Timeout"},
                                                {48, "Unknown Problem"},
                                                {200, "Unknown Problem"},
                                                {-1, "Unknown Problem"},
                                                {63, "Unknown Problem"}};
  for (auto [code, text] : table) EXPECT_STREQ(ir_error(code), text) << code;
}

TEST_F(Notify, ResponsesAreShownWithoutTerminalControls) {
  // A control byte is shown as ^ and the character 0x40 away from it: \r is 0x0d and becomes ^M
  // (0x4d), 0x7f becomes ^? (0x3f). Bytes 0x80 to 0x9f get M- in front, so 0x9b becomes M-^[.
  // Newlines and bytes from 0xa0 up pass unchanged. The second entry gives its length because it
  // starts with a zero byte.
  const std::pair<std::string, std::string> table[] = {
      {"ab\r\n", "ab^M\n"},
      {std::string("\0\x1b[2J", 5), "^@^[[2J"},
      {"\x7f", "^?"},
      {"\x9b"
       "31m",
       "M-^[31m"},
      {"\x8a\x80\x9f", "M-^JM-^@M-^_"},
      {"\xa0\xe9\xff ok\n\n", "\xa0\xe9\xff ok\n\n"},
  };
  for (const auto &[bytes, shown] : table)
    EXPECT_EQ(format_response(bytes.data(), bytes.size()), shown);
}

TEST_F(Notify, HostNamesHaveALetter) {
  EXPECT_EQ(is_hostname("printer-a"), 1);
  EXPECT_EQ(is_hostname("127.0.0.2"), 0);
  EXPECT_EQ(is_hostname(""), 0);
}

TEST_F(Notify, UsersLineFromTheLoginRecords) {
  // Without login records the result is nullopt; records that hold no usable line for the user
  // give an empty string instead.
  EXPECT_EQ(find_users_line("bob"), std::nullopt) << "no login records at all";
  const std::string dev = world.root.path("/dev/");
  // A console record does not settle the search: console, pts/5, :0 gives :0, whereas console,
  // console, :0 stays with the console. A line found before any console record is kept. Lines that
  // start with a slash or contain ".." give no line at all, since the result must stay below /dev.
  struct Case {
    const char *name;
    std::vector<LoginRecord> records;
    std::string line;
  } cases[] = {
      {"first login wins", {{"user", "bob", "pts/3"}, {"user", "bob", "pts/4"}}, dev + "pts/3"},
      {"only logins count",
       {{"dead", "bob", "pts/1"}, {"login", "bob", "tty1"}, {"user", "bob", "pts/2"}},
       dev + "pts/2"},
      {"exact user", {{"user", "bobby", "pts/1"}, {"user", "alice", "pts/2"}}, ""},
      {"not logged in", {}, ""},
      {"console gives way to a line before it",
       {{"user", "bob", "console"}, {"user", "bob", "pts/5"}, {"user", "bob", ":0"}},
       dev + ":0"},
      {"a second console ends the search",
       {{"user", "bob", "console"}, {"user", "bob", "console"}, {"user", "bob", ":0"}},
       dev + "console"},
      {"a line taken first stays",
       {{"user", "bob", "pts/1"}, {"user", "bob", "console"}},
       dev + "pts/1"},
      {"a line leading out of /dev", {{"user", "bob", "../etc/passwd"}}, ""},
      {"an absolute line", {{"user", "bob", "/etc/passwd"}}, ""},
      {"a line with a way up inside", {{"user", "bob", "pts/../../etc"}}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    world.write_logins(c.records);
    EXPECT_EQ(find_users_line("bob"), c.line);
  }
}

// An address without a host, or with this machine's name, goes to the user's terminal if the user
// is logged in, and otherwise to mail. Another host means mail even for bob, who is logged in
// here. The empty address means the console.
TEST_F(Notify, MessagesFindTheirWay) {
  Pty terminal;
  // In raw mode the pty adds no carriage returns, so the terminal's text has plain \n where the
  // console's has \r\n.
  terminal.make_raw();
  log_in("bob", terminal);
  MessageLines lines;
  lines.add("line one\n").add("line two\n");
  const std::string on_terminal = "\a\nline one\nline two\n\n<EOT>\n";
  const std::string here = NotifyWorld::nodename();
  struct Case {
    std::string address;
    std::string terminal;
    std::string console;
    std::vector<std::string> mailed_to;
  } cases[] = {
      {"bob@" + here, on_terminal, "", {}},
      {"bob", on_terminal, "", {}},
      {"bob@elsewhere", "", "", {"bob@elsewhere"}},
      {"carol", "", "", {"carol"}},
      {"carol@" + here, "", "", {"carol@" + here}},
      {"", "", "\r\n\aline one\r\nline two\r\n\r\n", {}},
  };
  // mails() returns every mail of this test so far, so each case looks only at those past this
  // count.
  size_t mails_before = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.address);
    write_message(c.address, lines.get());
    // Both ptys are read in each case, even where nothing is expected; that also empties them for
    // the next case.
    EXPECT_EQ(drain(terminal), c.terminal);
    EXPECT_EQ(drain(world.console), c.console);
    std::vector<transport_test::MailCall> mails = world.mails();
    // Must stop the test on a mismatch, because the loop below indexes mails by this count.
    ASSERT_EQ(mails.size(), mails_before + c.mailed_to.size());
    for (size_t i = 0; i < c.mailed_to.size(); ++i)
      EXPECT_EQ(mails[mails_before + i].args, std::vector<std::string>{c.mailed_to[i]});
    mails_before = mails.size();
  }
}

TEST_F(Notify, ConsoleModesAreRestoredAfterTheMessage) {
  MessageLines lines;
  lines.add("x\n");
  write_console(lines.get());
  EXPECT_EQ(drain(world.console), "\r\n\ax\r\n\r\n");
  termios after{};
  tcgetattr(world.console.slave(), &after);
  // Output processing must be off once the message is out, although the message itself was shown
  // with \r\n line ends.
  EXPECT_EQ(after.c_oflag & OPOST, 0u);
}

TEST_F(Notify, MailForm) {
  notify_settings().printer_name = "lp1";
  MessageLines lines;
  // The first line serves as the subject too. Entries are not lines: the next three join into one
  // line, because only the last brings a newline.
  lines.add("Message from queue: lp1 [ now ] ...\n")
      .add("Printer intervention required: ")
      .add("pr-a")
      .add("\n");
  // A line holding a single dot would end the mail early for sendmail, so it goes out as two dots;
  // a line that already has two stays as it is. The last entry holds two lines, and its closing
  // dot lacks a newline, yet it is doubled and ended as well. The final single dot is the real end
  // of the mail.
  lines.add(".\n").add("..\n").add("tail\n.");
  mail_message("bob@elsewhere", lines.get());
  std::vector<transport_test::MailCall> mails = world.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].args, std::vector<std::string>{"bob@elsewhere"});
  EXPECT_EQ(mails[0].message,
            "subject: Message from queue: lp1 [ now ] ...\n"
            "from: lp1\n"
            "\n"
            "Message from queue: lp1 [ now ] ...\n"
            "Printer intervention required: pr-a\n"
            "..\n"
            "..\n"
            "tail\n"
            "..\n"
            ".\n");
}

// sendmail would read a leading dash as an option, and white space has no place in a single
// address. Such addresses start no mail at all.
TEST_F(Notify, AddressesThatAreNoAddressesAreNotMailed) {
  MessageLines lines;
  lines.add("x\n");
  for (const char *address : {"-oQ/tmp/x", "bob smith", "bob\n", "a\tb", "-"})
    mail_message(address, lines.get());
  EXPECT_TRUE(world.mails().empty());
}

TEST_F(Notify, ErrorMailThroughAGivenProgram) {
  // Unlike mail_message, the result has no "from:" line. The body is followed by an empty line and
  // the ending dot.
  error_mail(world.root.path("/usr/lib/sendmail").c_str(), "root", "Job failed", "details\n");
  std::vector<transport_test::MailCall> mails = world.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].args, std::vector<std::string>{"root"});
  EXPECT_EQ(mails[0].message, "subject: Job failed\n\ndetails\n\n.\n");
}

// Plays the printer over a socket pair: the test writes packets and reads answers on pair[0],
// while handle_intervention works on pair[1].
class Interventions : public Notify {
 protected:
  void SetUp() override {
    // Must come first, because it resets the settings that are filled in below.
    Notify::SetUp();
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    notify_settings().host = "printer-a";
    notify_settings().write_opts = IR_TO_ADMIN;  // the administrator "" is the console
  }
  void TearDown() override {
    close(pair[0]);
    close(pair[1]);
    Notify::TearDown();
  }
  void send(const std::string &bytes) {
    ASSERT_EQ(write(printer(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int printer() const { return pair[0]; }
  int transport() const { return pair[1]; }

  int pair[2] = {-1, -1};
};

TEST_F(Interventions, AcknowledgedAndReported) {
  // The first byte is the packet's length, itself included, and the second is the code: 0x2d is
  // 45, "Cover Open". The answer is the same packet with its third byte set to 0xff.
  send(std::string("\x04\x2d\x00\x00", 4));
  EXPECT_EQ(handle_intervention(transport()), 1);
  EXPECT_EQ(read_bytes(printer(), 4, 1s), std::string("\x04\x2d\xff\x00", 4));
  const std::string shown = drain(world.console);
  EXPECT_TRUE(
      std::regex_match(shown, std::regex("\r\n\aMessage from printer \\[ .+ \\] \\.\\.\\.\r\n"
                                         "Printer intervention required: printer-a\r\n"
                                         "Printer condition:             Cover Open\r\n\r\n")))
      << shown;
}

TEST_F(Interventions, ClearIsOnlyAcknowledged) {
  // Code 0 means "Clear". It is answered like other codes, but the console stays empty although
  // reports to the administrator are switched on.
  send(std::string("\x03\x00\x00", 3));
  EXPECT_EQ(handle_intervention(transport()), 1);
  EXPECT_EQ(read_bytes(printer(), 3, 1s), std::string("\x03\x00\xff", 3));
  EXPECT_EQ(drain(world.console), "");
}

TEST_F(Interventions, NegativeCodeIsAnUnknownProblem) {
  // The byte 0xff is -1 as a signed char, which has no text of its own; the packet is still
  // answered.
  send(std::string("\x03\xff\x00", 3));
  EXPECT_EQ(handle_intervention(transport()), 1);
  EXPECT_EQ(read_bytes(printer(), 3, 1s), std::string("\x03\xff\xff", 3));
  EXPECT_NE(drain(world.console).find("Printer condition:             Unknown Problem"),
            std::string::npos);
}

TEST_F(Interventions, PacketsTooShortAreDroppedUnanswered) {
  notify_settings().write_opts = 0;
  // Seven bytes hold four packets, of lengths 0, 2, 1 and 3. The first three have no third byte to
  // set, so each is consumed without an answer. Had one taken too few or too many bytes, the last
  // packet, with code 0x2f, would not be found.
  send(
      std::string("\x00"
                  "\x02\x09"
                  "\x01"
                  "\x03\x2f\x00",
                  7));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(handle_intervention(transport()), 1);
  EXPECT_EQ(read_bytes(printer(), 10, 300ms), std::string("\x03\x2f\xff", 3));
}

// Runs as a signal handler, so it keeps to write and _exit, which may be called there.
void hung(int) {
  static const char text[] = "handle_intervention is stuck on an acknowledgement\n";
  (void)!write(2, text, sizeof text - 1);
  _exit(1);
}

// A printer that sends intervention packets and never reads what comes
// back: the acknowledgements that do not fit are dropped, and the job goes
// on instead of hanging on a full connection.
TEST_F(Interventions, AcknowledgementsThePrinterDoesNotReadNeverHoldTheJob) {
  notify_settings().write_opts = 0;
  constexpr int kPackets = 3000;
  std::string packets;
  for (int i = 0; i < kPackets; ++i) packets += std::string("\x03\x00\x00", 3);
  // All 9000 bytes go in before anything reads them, so they must fit into the socket's buffer in
  // one write.
  send(packets);
  signal(SIGALRM, hung);
  // Turns a hang into a failure: if the loop blocks for 60 seconds, hung ends the process.
  alarm(60);
  // Nothing reads the printer's end during this loop, so the answers pile up until no more fit.
  for (int i = 0; i < kPackets; ++i) ASSERT_EQ(handle_intervention(transport()), 1) << i;
  alarm(0);
  signal(SIGALRM, SIG_DFL);
  const std::string acks = read_bytes(printer(), 3 * kPackets, 300ms);
  // If all 9000 bytes had arrived, the connection was never full and the test has shown nothing.
  EXPECT_LT(acks.size(), 3u * kPackets) << "some did not fit";
  // An answer cut in the middle would shift all that follow, so each must be sent whole or not at
  // all.
  ASSERT_EQ(acks.size() % 3, 0u) << "only whole acknowledgements";
  for (size_t at = 0; at < acks.size(); at += 3)
    ASSERT_EQ(acks.substr(at, 3), std::string("\x03\x00\xff", 3)) << at;
}

TEST_F(Interventions, EndOfTheConnection) {
  // Announces five bytes but sends two before the end of the stream. The call must return 0
  // instead of waiting for the rest, and the next call finds the stream at its end.
  send(std::string("\x05\x2d", 2));
  shutdown(printer(), SHUT_WR);
  EXPECT_EQ(handle_intervention(transport()), 0) << "packet cut short";
  EXPECT_EQ(handle_intervention(transport()), 0) << "closed";
  EXPECT_EQ(drain(world.console), "");
}

TEST_F(Notify, PrinterResponsesAreCollectedForTheEndOfTheJob) {
  Pty terminal;
  terminal.make_raw();
  log_in("bob", terminal);
  notify_settings().user = "bob@" + NotifyWorld::nodename();
  // Only the user is to get the responses; the raw terminal lets the text be compared without
  // added carriage returns.
  notify_settings().write_opts = RESP_TO_USER;
  open_info();
  report_printer_response("ab\r\n", 4);
  EXPECT_EQ(drain(terminal), "") << "nothing before the end of the job";
  // The collected text is delivered here, in one report under a single heading.
  close_info();
  const std::string shown = drain(terminal);
  EXPECT_TRUE(std::regex_match(shown, std::regex("\a\nMessage from printer \\[ .+ \\] \\.\\.\\.\n"
                                                 "Printer responses:\nab\\^M\n\n<EOT>\n")))
      << shown;
}

TEST_F(Notify, NoResponseNoReport) {
  notify_settings().admin = "carol";
  // Both ways of delivery are switched on, so the silence can only come from there being no
  // response.
  notify_settings().write_opts = RESP_TO_ADMIN;
  notify_settings().mail_opts = RESP_TO_ADMIN;
  open_info();
  close_info();
  EXPECT_EQ(drain(world.console), "");
  EXPECT_TRUE(world.mails().empty());
}

TEST_F(Notify, LogHoldsTheJobAndItsReports) {
  // The head of the log takes job details from environment variables. With "title" unset, the
  // expected text has only the printer's line.
  setenv("printer", "lp1", 1);
  unsetenv("title");
  notify_settings().logfile = world.root.path("/tmp/job.log");
  notify_settings().debug = 1;
  open_info();
  transport_trace("traced %d\n", 7);
  MessageLines lines;
  lines.add("one\n");
  write_info(INFO_INTERVENTION, lines.get());
  close_info();
  // The environment outlives the test, so the variable is removed again for those that follow.
  unsetenv("printer");
  // Read after close_info, since the text must include the closing time line.
  const std::string log = testsupport::TempRoot::read(notify_settings().logfile);
  EXPECT_TRUE(std::regex_match(log, std::regex("--- .+ ---\nprinter    :lp1\ntraced 7\n"
                                               "Printer responses:\none\n\n--- .+ ---\n")))
      << log;
}

// The test runs as root; the transport's real user becomes nobody.
TEST_F(Notify, LogIsOpenedWithTheRealUsersRights) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take another real identity";
  namespace fs = std::filesystem;
  // The other user must be able to pass through these directories, or the allowed log could not be
  // reached either.
  chmod(world.root.dir().c_str(), 0755);
  chmod(world.root.path("/tmp").c_str(), 0755);
  fs::create_directories(world.root.path("/tmp/open"));
  chmod(world.root.path("/tmp/open").c_str(), 0777);
  fs::create_directories(world.root.path("/tmp/closed"));
  // Only the owner, root, may create files here, so opening the log succeeds only if root's rights
  // are used.
  chmod(world.root.path("/tmp/closed").c_str(), 0755);
  const std::string refused = world.root.path("/tmp/closed/job.log");
  const std::string allowed = world.root.path("/tmp/open/job.log");
  // The change of identity is made in a child, so the test process keeps its own for later tests.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    constexpr uid_t nobody = 65534;
    // Only the real ids become nobody; the effective and saved ids stay 0, as in a set-user-ID
    // root program. Root's rights are thus still at hand, and open_info must do without them for
    // the log.
    if (setresgid(nobody, 0, 0) != 0 || setresuid(nobody, 0, 0) != 0) _exit(10);
    // SetUp called this under the old identity, so it is repeated after the change.
    init_uids();
    notify_settings().logfile = refused;
    open_info();
    // When the log file cannot be opened, debug_log() must give standard error.
    bool refused_ok = debug_log() == stderr;
    close_info();
    notify_settings().logfile = allowed;
    open_info();
    bool allowed_ok = debug_log() != stderr;
    close_info();
    // _exit keeps the child out of the remaining tests and leaves output buffers copied by the
    // fork unflushed. Status 11 means a wrong log, 10 a failed change of identity.
    _exit(refused_ok && allowed_ok ? 0 : 11);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(refused));
  struct stat st {};
  ASSERT_EQ(stat(allowed.c_str(), &st), 0);
  // The owner shows whose rights created the file: root's would have left 0 here.
  EXPECT_EQ(st.st_uid, 65534u) << "made by the real user";
}

TEST_F(Notify, LostConnectionCheckPassesResultsAndOtherErrors) {
  // A result that is not negative gives 0 whatever the error number says; -1 with an error that is
  // no lost connection gives 1. Neither reports anything.
  EXPECT_EQ(printer_timeout(0, ECONNRESET), 0);
  EXPECT_EQ(printer_timeout(12, 0), 0);
  EXPECT_EQ(printer_timeout(-1, EPIPE), 1);
  EXPECT_EQ(printer_timeout(-1, EAGAIN), 1);
  EXPECT_EQ(drain(world.console), "");
}

// The modes are read back from the pty's slave side after each call. VMIN 1 lets a read return as
// soon as one byte is there, and the second tty_ndelay call must clear the flag that the first one
// set.
TEST_F(Notify, TerminalHelpers) {
  Pty pty;
  tty_raw(pty.slave());
  termios t{};
  tcgetattr(pty.slave(), &t);
  EXPECT_EQ(t.c_iflag & (ICRNL | IXON | INPCK | ISTRIP), 0u);
  EXPECT_EQ(t.c_oflag & (OPOST | ONLCR), 0u);
  EXPECT_EQ(t.c_lflag & (ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL), 0u);
  EXPECT_EQ(t.c_cc[VMIN], 1);
  tty_ndelay(pty.slave(), 1);
  EXPECT_NE(fcntl(pty.slave(), F_GETFL) & O_NDELAY, 0);
  tty_ndelay(pty.slave(), 0);
  EXPECT_EQ(fcntl(pty.slave(), F_GETFL) & O_NDELAY, 0);
}

}  // namespace
