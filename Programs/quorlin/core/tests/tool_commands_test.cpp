// The device, queue and BOOTP tools run from their command lines alone, as
// processes of the built quorlin_char with "-NS" in a re-rooted installation
// with the stand-in LP service: what each complete command line makes,
// lists and removes, and the refusals and failed operations that end with
// status 255 and their messages on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/lp_standin.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::TempRoot;
using Argv = std::vector<std::string>;

// An exit status keeps eight bits, so an exit with -1 also arrives here as 255.
constexpr int kFailed = 255;

class ToolCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string etc = root_.path("/usr/quorlin/etc");
    // create_directories makes the parents too, so etc itself exists before ldd.b is copied into
    // it; copy_file makes no directories.
    for (const char *dir : {"/ddd/bin", "/pdd/bin"}) fs::create_directories(etc + dir);
    // run() puts its links here and would throw without the directory.
    fs::create_directories(root_.path("/usr/quorlin/bin"));
    fs::create_directories(root_.path("/usr/spool"));
    // A missing source file throws here, which ends SetUp with a failure before a tool is started.
    const auto copy = [](const std::string &from, const std::string &to) {
      fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    };
    copy(FORM_TREE, etc + "/ldd.b");
    copy(DEVICE_DATABASE, etc + "/ddd/bin/solaris_2.b");
    // laser_ps_pcl.b is the description that the command lines name with -p, so a queue cannot be
    // made without it.
    for (const char *name : {"laser_ps_pcl.b", "dotmatrix_escp.b", "desc.file"})
      copy(std::string(PRINTER_DESCRIPTIONS) + "/" + name, etc + "/pdd/bin/" + name);
    root_.write("/usr/quorlin/etc/pixmap/printers.def", "{\n}\n");
    root_.write("/usr/quorlin/etc/pixmap/status.def", "{\n}\n");
  }

  // Runs the tool (a link in the installation's bin) with "-NS" first,
  // after the words of prefix (which start it as another user).
  RunResult run(const std::string &name, const Argv &args, Argv prefix = {}) const {
    // The tools are one binary started through links, so the link's name is what tells a run which
    // tool it is.
    const std::string link = root_.path("/usr/quorlin/bin/" + name);
    // is_symlink looks at the link itself, so a second run of the same tool keeps the first link;
    // making it again would throw. The target is fixed at that first run, so client_ has to be set
    // before it.
    if (!fs::is_symlink(link)) fs::create_symlink(client_, link);
    // prefix is a copy and grows into the whole command line. For run("rmztkdev", {"-d", "d1"}) it
    // becomes the link, -NS, -d, d1; with the words of asUser() those come first and setpriv
    // starts the link.
    prefix.push_back(link);
    prefix.push_back("-NS");
    prefix.insert(prefix.end(), args.begin(), args.end());
    // A set-user-id process may not be traced, so the leak check cannot run.
    return testsupport::run(prefix, "",
                            {"QUORLIN_TEST_QN_PORT=9", "LANG=C", "ASAN_OPTIONS=detect_leaks=0"});
  }

  std::string spool(const std::string &relative) const {
    return root_.path("/usr/spool/quorlin/" + relative);
  }

  // A failed ASSERT returns from this helper alone: the test is marked as failed, but its next
  // lines still run.
  void makeDevice(const std::string &name) const {
    const RunResult made = run("mkztkdev", {"-c", "-d", name, "-ser", "-p", "/dev/ttya"});
    ASSERT_EQ(made.status, 0) << made.err;
  }
  // The device must have been made first, since mkztkque refuses a queue when there is no device
  // to choose.
  void makeQueue(const std::string &name, const std::string &device) const {
    const RunResult made =
        run("mkztkque", {"-c", "-q", name, "-d", device, "-p", "laser_ps_pcl.b", "-s", "ps"});
    ASSERT_EQ(made.status, 0) << made.err;
  }

  // Must stay above lp_, whose constructor takes it: members are built in the order of declaration
  // and destroyed in reverse.
  TempRoot root_;
  testsupport::LpStandIn lp_{root_};
  // Not const, because RaisedToolRights puts its own copy of the client here.
  std::string client_ = QUORLIN_CHAR;
};

::testing::AssertionResult endsWith(const RunResult &result, int status, const std::string &err) {
  // The length is compared first, since with a shorter err the subtraction would wrap round and
  // compare() would throw. Only the end is matched, so other output may come before the message.
  const bool ends = result.err.size() >= err.size() &&
                    result.err.compare(result.err.size() - err.size(), err.size(), err) == 0;
  if (result.status == status && ends) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status " << result.status << ", standard error:\n"
                                       << result.err;
}

// The steps build on each other: the queue needs the device, the listings need both, and the queue
// has to go before the device, which cannot be removed while a queue uses it.
TEST_F(ToolCommands, CompleteCommandLinesMakeListAndRemoveADeviceAndAQueue) {
  const RunResult device = run("mkztkdev", {"-c", "-d", "d1", "-ser", "-p", "/dev/ttya"});
  EXPECT_TRUE(endsWith(device, 0, "Device d1 was installed successfully.\n"));
  const std::string stored = TempRoot::read(spool("vir_devices/d1"));
  // The line ends on both sides make this match a whole line, so a longer value or a longer tag
  // does not pass.
  EXPECT_NE(stored.find("\nserial_device=/dev/ttya\n"), std::string::npos) << stored;

  // The words after -o may include one without a value: unused_tag is accepted here and the run
  // still ends with 0.
  const RunResult queue = run("mkztkque", {"-c", "-q", "q1", "-d", "d1", "-p", "laser_ps_pcl.b",
                                           "-s", "ps", "-o", "ps_copies=3", "unused_tag"});
  EXPECT_TRUE(endsWith(queue, 0, "Queue q1 was installed successfully.\n"));
  const std::string queueFile = TempRoot::read(spool("vir_queues/q1/.q1"));
  EXPECT_NE(queueFile.find("\nps_copies=3\n"), std::string::npos) << queueFile;
  EXPECT_EQ(lp_.queue("q1")["accepting"], "1");

  const RunResult listed = run("lsztkdev", {"-d", "d1", "-c"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  // The line mode's screen, with its line ends.
  EXPECT_EQ(listed.out,
            "\n---------------------------\n\n\r\n"
            "----------------------- [ Information for device d1 ] ------------------------\r\n"
            "\r\n"
            "Device name          d1\r\n"
            "Transport type       Serial\r\n"
            "                   \r\n"
            "Serial device      \r\n"
            "Serial device        /dev/ttya\r\n"
            "Other serial device\r\n"
            "Speed                9600\r\n"
            "Character size       8\r\n"
            "Parity               None\r\n"
            "Flow control         XON/XOFF\r\n"
            "\r\n"
            "------------------------------------------------------------------------------\r\n"
            "[r] Redraw Screen, [?] Help, [e] Exit \r\n"
            "Choice: \n");
  const RunResult queueListed = run("lsztkque", {"-q", "q1", "-c"});
  EXPECT_EQ(queueListed.status, 0) << queueListed.err;
  // The queue was made with the file name laser_ps_pcl.b, but the screen shows the printer's
  // descriptive name.
  EXPECT_NE(queueListed.out.find(
                "\nCurrent Printer                 Laser printer, PostScript and PCL\r\n"),
            std::string::npos)
      << queueListed.out;
  // The 3 given as ps_copies=3 comes back through the stored queue file.
  EXPECT_NE(queueListed.out.find("\nCopies                          3\r\n"), std::string::npos)
      << queueListed.out;

  EXPECT_TRUE(endsWith(run("rmztkque", {"-q", "q1"}), 0, "Queue q1 was removed successfully.\n"));
  EXPECT_FALSE(fs::exists(spool("vir_queues/q1")));
  // The removal has to reach the LP service as well as the spool directory.
  EXPECT_TRUE(lp_.queue("q1").empty());
  EXPECT_TRUE(endsWith(run("rmztkdev", {"-d", "d1"}), 0, "Device d1 was removed successfully.\n"));
  EXPECT_FALSE(fs::exists(spool("vir_devices/d1")));
}

TEST_F(ToolCommands, RefusedCommandLinesEndWith255AndTheirMessage) {
  // With d1 in place, the cases that name it are refused for their own fault and not for a missing
  // device.
  makeDevice("d1");
  // In the case "-q -d d1" the word after -q begins with a dash, so it counts as the next flag and
  // -q is left without a value. A -d at the very end of lsztkdev's line gives the same message as
  // an unknown device.
  struct Case {
    const char *label;
    const char *tool;
    Argv args;
    const char *err;  // the end of standard error
  } cases[] = {
      {"no -d",
       "mkztkque",
       {"-c", "-q", "x"},
       "ERROR: mkztkque: flag -d not present.\nUnable to complete operation.\n"},
      {"no transport",
       "mkztkdev",
       {"-c", "-d", "d2"},
       "ERROR: mkztkdev: not enough flags present.\nUnable to complete operation.\n"},
      {"unknown arguments",
       "mkztkque",
       {"-c", "-q", "x", "-d", "d1", "-p", "laser_ps_pcl.b", "-s", "ps", "-z", "word"},
       "ERROR: mkztkque: the following flags are not known:\n\t-z\n\tword\n"},
      {"a value beginning with -",
       "mkztkque",
       {"-c", "-q", "-d", "d1"},
       "ERROR: mkztkque: flag -q requires an argument.\n"},
      {"a choice not offered",
       "mkztkdev",
       {"-c", "-d", "d2", "-ser", "-p", "/dev/ttyS0"},
       "The item /dev/ttyS0 is not a valid choice for tag serial_device.\n"},
      {"no such queue", "rmztkque", {"-q", "nosuch"}, "ERROR: Invalid queue selection.\n"},
      {"no such device", "rmztkdev", {"-d", "nosuch"}, "ERROR: Invalid device selection.\n"},
      {"no value", "lsztkdev", {"-d"}, "ERROR: Invalid device selection.\n"},
      {"no -t",
       "mkbootp",
       {"-c", "-a", "08005a123456", "-g", "127.0.0.1", "-m", "255.0.0.0", "-h", "localhost"},
       "ERROR: mkbootp: flag -t not present.\nUnable to complete operation.\n"},
  };
  for (const Case &c : cases) {
    // Names the case in a failure's output, as the checks share one line.
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(endsWith(run(c.tool, c.args), kFailed, c.err));
  }
  // A refused maker must leave nothing behind, not even a partly written device or queue.
  EXPECT_FALSE(fs::exists(spool("vir_devices/d2")));
  EXPECT_FALSE(fs::exists(spool("vir_queues/x")));
}

TEST_F(ToolCommands, FormsLeftUnfilledGive330) {
  // No device to choose: the queue's forms stop at the empty list.
  const RunResult made =
      run("mkztkque", {"-c", "-q", "q1", "-d", "d1", "-p", "laser_ps_pcl.b", "-s", "ps"});
  // This command line is the one makeQueue() uses with success; the missing device d1 makes the
  // difference.
  EXPECT_TRUE(endsWith(made, kFailed,
                       "ERROR: mkztkque: not enough flags or tag=value pairs present,\n or the "
                       "device is down. Unable to complete operation.\n"));
  EXPECT_FALSE(fs::exists(spool("vir_queues/q1")));
}

TEST_F(ToolCommands, FailedOperationsEndWith255) {
  makeDevice("d1");
  // Ties q1 to d1, which is what makes the removal of d1 fail below.
  makeQueue("q1", "d1");
  // A device a queue uses stays; a queue with requests stays.
  EXPECT_TRUE(
      endsWith(run("rmztkdev", {"-d", "d1"}), kFailed, "Removing device d1 was unsuccessful.\n"));
  EXPECT_TRUE(fs::exists(spool("vir_devices/d1")));
  // With a request waiting, q1 can no longer be removed, and its file must survive the attempt.
  lp_.addRequest("q1");
  EXPECT_TRUE(
      endsWith(run("rmztkque", {"-q", "q1"}), kFailed, "Queue q1 was not removed successfully.\n"));
  EXPECT_TRUE(fs::exists(spool("vir_queues/q1/.q1")));

  // A name taken, an LP service that refuses the queue.
  EXPECT_TRUE(endsWith(run("mkztkdev", {"-c", "-d", "d1", "-ser", "-p", "/dev/ttya"}), kFailed,
                       "ERROR: Device d1 already exists.\n"));
  // Set after makeQueue(), because making a queue needs a working lpadmin.
  lp_.fail("lpadmin", 1, "UX:lpadmin: ERROR: refused.");
  EXPECT_TRUE(
      endsWith(run("mkztkque", {"-c", "-q", "q2", "-d", "d1", "-p", "laser_ps_pcl.b", "-s", "ps"}),
               kFailed, "Queue q2 was not installed successfully.\n"));
  // The failure comes from the LP service, yet the spool must hold no trace of q2 afterwards.
  EXPECT_FALSE(fs::exists(spool("vir_queues/q2")));

  // Corrupt files are not listed.
  root_.write("/usr/spool/quorlin/vir_devices/d1", "device_name=d1\ntransport_type=carrier\n");
  EXPECT_TRUE(endsWith(run("lsztkdev", {"-d", "d1", "-c"}), kFailed, "Device d1 is corrupt.\n"));
  // none.b is not among the printer descriptions that SetUp copies, so the queue names a
  // description that cannot be found.
  root_.write("/usr/spool/quorlin/vir_queues/q1/.q1", "queue_name=q1\npdd=none.b\n");
  EXPECT_TRUE(endsWith(run("lsztkque", {"-q", "q1", "-c"}), kFailed, "Queue q1 is corrupt.\n"));
}

TEST_F(ToolCommands, ACompleteBootpCommandLineWritesTheEntry) {
  // The existing line shows that the tool adds to the table and keeps what is there.
  root_.write("/etc/bootptab", "# BOOTP table\n");
  const Argv args = {"-c",        "-a", "08005a123456", "-g", "127.0.0.1", "-m",
                     "255.0.0.0", "-h", "localhost",    "-t", "ethernet"};
  const RunResult made = run("mkbootp", args);
  EXPECT_EQ(made.status, 0) << made.err;
  // The whole file is compared: -h gives the name, -t ht, -a ha, -m sm and -g gw, while ip has no
  // flag of its own in args.
  EXPECT_EQ(TempRoot::read(root_.path("/etc/bootptab")),
            "# BOOTP table\n\nlocalhost:ht=ethernet:ha=08005a123456:ip=127.0.0.1:sm=255.0.0.0:"
            "gw=127.0.0.1:\n");
  // The same host again is refused by the table.
  EXPECT_TRUE(endsWith(run("mkbootp", args), kFailed,
                       "ERROR: Hostname localhost is already in bootptab\n"));
}

// Raised rights as an installation gives them: the client set-user-id root
// and owned by the tools' group. Needs root; skipped otherwise.
class RaisedToolRights : public ToolCommands {
 protected:
  // Text, because it goes into setpriv's arguments; the number 4321 passed to expectCallsAs() must
  // stay equal to it.
  static constexpr const char *kUser = "4321";
  // Different from the user's own group 4321, so membership comes from the supplementary groups
  // alone.
  static constexpr gid_t kToolGroup = 4322;

  void SetUp() override {
    // GTEST_SKIP returns from SetUp, and the test body is then not run.
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    ToolCommands::SetUp();
    // Lets the other user pass through the root directory to reach the tools.
    chmod(root_.dir().c_str(), 0755);
    // The links that run() makes now lead to this copy, so owner and mode are changed on it and
    // not on the built binary.
    client_ = root_.path("/usr/quorlin/bin/quorlin_char");
    fs::copy_file(QUORLIN_CHAR, client_);
    // The owner is set before the mode, because chown can clear the set-user-id bit.
    ASSERT_EQ(chown(client_.c_str(), 0, kToolGroup), 0);
    ASSERT_EQ(chmod(client_.c_str(), 04755), 0);
  }

  // Every LP command called since the first `from` calls ran with real,
  // effective and saved user id uid.
  void expectCallsAs(std::size_t from, uid_t uid) const {
    const std::vector<testsupport::LpStandIn::Call> calls = lp_.calls();
    // Without this check, a run that called no LP command would pass with an empty loop. With from
    // = 4 and six calls logged, calls 4 and 5 are checked.
    ASSERT_GT(calls.size(), from);
    for (std::size_t i = from; i < calls.size(); ++i) {
      const testsupport::LpStandIn::Call &call = calls[i];
      EXPECT_TRUE(call.real == uid && call.effective == uid && call.saved == uid)
          << call.argv[0] << ": " << call.real << " " << call.effective << " " << call.saved;
    }
  }

  // setpriv changes the user and then starts the tool, whose set-user-id bit gives it effective
  // root while the real user stays 4321. --clear-groups drops the groups inherited from the test's
  // own process.
  Argv asUser(bool member) const {
    return {"/usr/bin/setpriv", std::string("--reuid=") + kUser, std::string("--regid=") + kUser,
            member ? "--groups=" + std::to_string(kToolGroup) : "--clear-groups"};
  }
};

TEST_F(RaisedToolRights, AMemberOfTheToolsGroupRunsTheLpCommandsAsRoot) {
  makeDevice("d1");
  // Counted after makeDevice(), so that the check covers just the calls of the mkztkque run.
  const std::size_t before = lp_.calls().size();
  const RunResult made = run(
      "mkztkque", {"-c", "-q", "q1", "-d", "d1", "-p", "laser_ps_pcl.b", "-s", "ps"}, asUser(true));
  EXPECT_TRUE(endsWith(made, 0, "Queue q1 was installed successfully.\n"));
  // The real user id must be 0 too, which the set-user-id bit alone does not give.
  expectCallsAs(before, 0);
}

TEST_F(RaisedToolRights, AnotherUserIsRefusedTheMakersButLists) {
  // Both are made as root, without a prefix, so that the removers below have something they could
  // remove.
  makeDevice("d1");
  makeQueue("q1", "d1");
  const struct {
    const char *tool;
    Argv args;
  } refused[] = {
      {"mkztkque", {"-c", "-q", "q2", "-d", "d1", "-p", "laser_ps_pcl.b", "-s", "ps"}},
      {"mkztkdev", {"-c", "-d", "d2", "-ser", "-p", "/dev/ttya"}},
      {"rmztkque", {"-q", "q1"}},
      {"rmztkdev", {"-d", "d1"}},
      {"chztkque", {"-q", "q1"}},
      {"mkbootp",
       {"-c", "-a", "08005a123456", "-g", "127.0.0.1", "-m", "255.0.0.0", "-h", "localhost", "-t",
        "ethernet"}},
  };
  for (const auto &r : refused) {
    SCOPED_TRACE(r.tool);
    // The tool's name is put into the message, as in "the same group as rmztkdev".
    EXPECT_TRUE(endsWith(run(r.tool, r.args, asUser(false)), kFailed,
                         std::string("You must be either root or a member of the same group as ") +
                             r.tool + "\nto use this program.\n"));
  }
  EXPECT_TRUE(fs::exists(spool("vir_queues/q1/.q1")));
  EXPECT_FALSE(fs::exists(spool("vir_devices/d2")));

  // The stand-in keeps its state and log for any user that runs it.
  const std::string state = root_.path("/var/lp-standin");
  fs::permissions(state, fs::perms::all);
  // The files become 0776: any user may read and write them.
  for (const auto &entry : fs::directory_iterator(state))
    fs::permissions(entry.path(), fs::perms::all & ~fs::perms::others_exec);
  // lpstat runs as the user, who may not reach the interpreter the build
  // found (one under root's home): the system's serves then.
  const std::string lpstat = root_.path("/usr/bin/lpstat");
  std::string wrapper = TempRoot::read(lpstat);
  // The first quoted word of the wrapper is the interpreter's path, and only the text between the
  // quotes is replaced. With quotes at 0 and 6, that is five characters from position 1.
  const std::size_t quote = wrapper.find('\'');
  const std::size_t end = wrapper.find('\'', quote + 1);
  // Covers a missing first quote as well: npos + 1 is 0, so the second search also finds nothing.
  ASSERT_NE(end, std::string::npos) << wrapper;
  if (access("/usr/bin/python3", X_OK) == 0) {
    wrapper.replace(quote + 1, end - quote - 1, "/usr/bin/python3");
    root_.write("/usr/bin/lpstat", wrapper);
  }
  const std::size_t before = lp_.calls().size();
  const RunResult listed = run("lsztkque", {"-q", "q1", "-c"}, asUser(false));
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("[ Information for queue q1 ]"), std::string::npos) << listed.out;
  // The lister must have given up root in the saved id too, so the commands it starts cannot take
  // it back.
  expectCallsAs(before, 4321);
}

}  // namespace
