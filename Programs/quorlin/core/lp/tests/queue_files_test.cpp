// Virtual devices and queues in a private spool tree, with the stand-in LP
// service: creation (owners, modes, taken names, the order device first),
// the LP installation and its failures, removal with the in-use check and
// the queue's requests, and the names and values that must never reach a
// path, a command or a line of a queue file.
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "Programs/quorlin/core/lp/lp_directory.h"
#include "Programs/quorlin/core/lp/queue_files.h"
#include "Programs/quorlin/core/lp/tests/lp_fixture.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/atomic_file.h"
#include "datamodel/program_options.h"
#include "tests/support/planted_fifo.h"

namespace {

using lptest::Entry;
using lptest::fileState;
using lptest::message;
using lptest::raisedTexts;
using lptest::Tree;
using paths::LpCommand;
using testsupport::TempRoot;
using Argv = std::vector<std::string>;

// Drives the create, change, remove and show calls for devices and queues in a temporary spool
// tree, then checks the files left on disk, the messages raised and the LP commands run. A device
// is made before a queue, because making the device also makes the spool directory that a queue
// needs. Tests that loop over a Case struct give each case its own TempRoot and LpStandIn, so
// their paths come from that local root and not from spool() or device(). The write and
// user-lookup seams run code in the middle of a call and are reset to nullptr afterwards.
class QueueFiles : public lptest::LpTest {
 protected:
  std::string spool() const { return root_.path("/usr/spool/quorlin"); }
  std::string device(const std::string &name) const { return spool() + "/vir_devices/" + name; }
  std::string queueDir(const std::string &name) const { return spool() + "/vir_queues/" + name; }
  std::string queueFile(const std::string &name) const { return queueDir(name) + "/." + name; }
  // A failing ASSERT leaves only this helper, not the test that called it, so the test body goes
  // on after a failed setup.
  void makeDevice(const char *name) {
    Tree tree{{"device_name", name}, {"transport_type", "network"}};
    ASSERT_EQ(Create_device(tree.get()), 0) << name;
  }
  // The device name is stored as given and need not exist: the in-use scan test makes a queue on
  // d2 without ever making that device.
  void makeQueue(const char *name, const char *deviceName) {
    Tree tree{{"queue_name", name}, {"device_name", deviceName}, {"pdd", "laser.b"}};
    ASSERT_EQ(Create_queue(tree.get()), 0) << name;
  }
  // getpwnam gives null where there is no user lp, and the result is used unchecked, so a caller
  // must pass REQUIRE_LP_OWNER first.
  static void expectOwnedByLp(const std::string &path) {
    struct passwd *lp = getpwnam("lp");
    lptest::FileState state = fileState(path);
    EXPECT_TRUE(state.directory) << path;
    EXPECT_EQ(state.mode, 0755u) << path;
    EXPECT_EQ(state.uid, lp->pw_uid) << path;
    EXPECT_EQ(state.gid, lp->pw_gid) << path;
  }
  // Compared element by element, so a change to an option of the install command, or to the order
  // of its options, has to be made here too.
  Argv lpadminMakes(const std::string &queue) const {
    return {paths::lp_command(LpCommand::lpadmin), "-p", queue,          "-v", "/dev/null", "-I",
            "PS,simple,ascii,postscript",          "-m", "pelrix_model", "-o", "nobanner"};
  }
  static Argv run(LpCommand command, const std::string &argument) {
    return {paths::lp_command(command), argument};
  }
  // Puts a link to target in place of the spool's entry, as lp could.
  static void linkInPlace(const TempRoot &root, const std::string &entry,
                          const std::string &target) {
    const std::string path = root.path("/usr/spool/quorlin/" + entry);
    // The rename comes first because create_symlink fails on a name that exists. The real entry
    // stays reachable under its name plus ".old".
    std::filesystem::rename(path, path + ".old");
    std::filesystem::create_symlink(target, path);
  }
  // The reason is one argument, spaces included, joined to -r: for q1 it is "-rprinter q1 is being
  // removed.", and the queue name follows as an argument of its own.
  static Argv removing(LpCommand command, const std::string &queue) {
    return {paths::lp_command(command), "-rprinter " + queue + " is being removed.", queue};
  }
};

TEST_F(QueueFiles, TheFirstDeviceMakesTheSpoolTreeForLp) {
  REQUIRE_LP_OWNER();
  freshSystem();
  Tree tree{
      {"device_name", "d1"}, {"read_net_host_comm", "public"}, {"write_net_host_comm", "public"}};
  ASSERT_EQ(Create_device(tree.get()), 0);
  expectOwnedByLp(spool());
  expectOwnedByLp(spool() + "/vir_devices");
  EXPECT_EQ(fileState(device("d1")).mode, 0644u);
  // Only the directories are handed to lp; the device file stays with the effective user who made
  // it.
  EXPECT_EQ(fileState(device("d1")).uid, geteuid());
  EXPECT_EQ(TempRoot::read(device("d1")),
            "device_name=d1\nread_net_host_comm=public\nwrite_net_host_comm=public\n");
  EXPECT_TRUE(raisedTexts().empty());
  // A device is just a file in the spool, so no LP command runs until a queue is made.
  EXPECT_TRUE(lp_.calls().empty());
}

TEST_F(QueueFiles, ASpoolDirectoryBehindALinkIsUsedAsItIs) {
  REQUIRE_LP_OWNER();
  freshSystem();
  std::filesystem::create_directories(root_.path("/var/spool/quorlin"));
  std::filesystem::create_directory_symlink(root_.path("/var/spool/quorlin"), spool());
  makeDevice("d1");
  // A link at the spool directory itself is followed, unlike links at the folders inside it, which
  // the later tests expect to be refused.
  EXPECT_TRUE(fileState(root_.path("/var/spool/quorlin/vir_devices/d1")).exists);
  EXPECT_TRUE(raisedTexts().empty());
}

TEST_F(QueueFiles, ATakenDeviceNameIsRefusedAndItsFileLeftAlone) {
  REQUIRE_LP_OWNER();
  makeDevice("d1");
  std::string before = TempRoot::read(device("d1"));
  testsupport::clearMessages();
  // The transport type differs from that of the first d1, so an overwrite would show in the
  // comparison of the contents.
  Tree again{{"device_name", "d1"}, {"transport_type", "serial"}};
  EXPECT_EQ(Create_device(again.get()), -1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(546, device("d1").c_str())});
  EXPECT_EQ(TempRoot::read(device("d1")), before);
}

TEST_F(QueueFiles, AQueueBeforeAnyDeviceIsRefused) {
  freshSystem();
  Tree tree{{"queue_name", "q1"}, {"device_name", "d1"}};
  EXPECT_EQ(Create_queue(tree.get()), -1);
  // Create_queue does not make the spool directory as Create_device does; its absence is the
  // error, and message 545 names it.
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(545, spool().c_str())});
  EXPECT_FALSE(fileState(spool()).exists);
  EXPECT_TRUE(lp_.calls().empty());
}

TEST_F(QueueFiles, AQueueGetsItsDirectoryFileAndLpQueue) {
  REQUIRE_LP_OWNER();
  makeDevice("d1");
  testsupport::clearMessages();
  makeQueue("q1", "d1");
  expectOwnedByLp(spool() + "/vir_queues");
  expectOwnedByLp(queueDir("q1"));
  EXPECT_EQ(fileState(queueFile("q1")).mode, 0644u);
  EXPECT_EQ(TempRoot::read(queueFile("q1")), "queue_name=q1\ndevice_name=d1\npdd=laser.b\n");
  // Success is not silent here: with the device's messages cleared, making the queue raises
  // exactly this one.
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(568, " ")});
  // The whole record is compared, which fixes the order as well: lpadmin has to make the queue
  // before accept and enable can name it. No further command may run.
  EXPECT_EQ(lp_.argvs(), (std::vector<Argv>{lpadminMakes("q1"), run(LpCommand::accept, "q1"),
                                            run(LpCommand::enable, "q1")}));
  std::map<std::string, std::string> queue = lp_.queue("q1");
  EXPECT_EQ(queue["accepting"], "1");
  EXPECT_EQ(queue["enabled"], "1");
  EXPECT_EQ(queue["model"], "pelrix_model");
  // The command runs with the caller's ids unchanged: the real id and the effective id are each
  // compared with the test's own.
  EXPECT_TRUE(lp_.calls()[0].real == getuid() && lp_.calls()[0].effective == geteuid());
}

// lpadmin's failure leaves neither the queue's directory nor its file, and
// its output is what the user sees.
TEST_F(QueueFiles, AQueueTheLpServiceRefusesLeavesNothing) {
  REQUIRE_LP_OWNER();
  struct Case {
    const char *label;
    bool knob;  // else the model is missing
    const char *line;
  };
  for (const Case &c : {Case{"lpadmin fails", true, "UX:lpadmin: ERROR: LP scheduler not running"},
                        Case{"no interface model", false,
                             "UX:lpadmin: ERROR: The model \"pelrix_model\" does not exist."}}) {
    TempRoot root;
    testsupport::LpStandIn lp(root);
    // The two cases make lpadmin fail in different ways: by a forced exit status of 1, or by
    // taking away the model file that the command names.
    if (c.knob)
      lp.fail("lpadmin", 1, c.line);
    else
      std::filesystem::remove(root.path("/usr/lib/lp/model/pelrix_model"));
    makeDevice("d1");
    // The shown nodes belong to the fixture and not to the root of one case, so the count is taken
    // before the call and must grow by exactly one.
    size_t before = shown().size();
    Tree tree{{"queue_name", "q1"}, {"device_name", "d1"}};
    EXPECT_EQ(Create_queue(tree.get()), -1) << c.label;
    std::string dir = root.path("/usr/spool/quorlin/vir_queues/q1");
    EXPECT_FALSE(fileState(dir).exists) << c.label;
    ASSERT_EQ(shown().size(), before + 1) << c.label;
    EXPECT_EQ(shown().back().type, NODE_COMMAND_ERRORS);
    EXPECT_EQ(shown().back().name, "srun error");
    EXPECT_EQ(shown().back().lines, std::vector<std::string>{std::string(c.line) + "\n"})
        << c.label;
    // Only lpadmin ran: once it fails, accept and enable are not tried.
    EXPECT_EQ(lp.argvs().size(), 1u) << c.label;
    EXPECT_TRUE(lp.queue("q1").empty()) << c.label;
  }
}

TEST_F(QueueFiles, AFailingAcceptOrEnableKeepsTheQueue) {
  REQUIRE_LP_OWNER();
  struct Case {
    const char *command;
    const char *accepting;
    const char *enabled;
  };
  for (const Case &c : {Case{"accept", "0", "1"}, Case{"enable", "1", "0"}}) {
    TempRoot root;
    testsupport::LpStandIn lp(root);
    std::string line = std::string("UX:") + c.command + ": ERROR: cannot talk to the scheduler";
    lp.fail(c.command, 1, line);
    makeDevice("d1");
    makeQueue("q1", "d1");
    EXPECT_TRUE(fileState(root.path("/usr/spool/quorlin/vir_queues/q1/.q1")).exists) << c.command;
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().back().lines, std::vector<std::string>{line + "\n"}) << c.command;
    // All three commands run whichever one fails. With accept failing, enable is still tried, so
    // the queue ends with accepting 0 and enabled 1; with enable failing it is the other way
    // round. Create_queue returns 0 in both cases, as makeQueue asserts.
    EXPECT_EQ(lp.argvs().size(), 3u) << c.command;
    EXPECT_EQ(lp.queue("q1")["accepting"], c.accepting) << c.command;
    EXPECT_EQ(lp.queue("q1")["enabled"], c.enabled) << c.command;
  }
}

TEST_F(QueueFiles, ADeviceInUseStaysUntilNoQueueNamesIt) {
  REQUIRE_LP_OWNER();
  makeDevice("d1");
  makeDevice("d2");
  makeQueue("q1", "d1");
  makeQueue("q2", "d1");
  makeQueue("q3", "d2");
  testsupport::clearMessages();
  EXPECT_EQ(Remove_device("d1"), -1);
  // The scan does not stop at the first user of the device: there is one message 501 for each
  // queue that names d1, then a single 505 for the refusal. The queue q3 names d2 and is not
  // listed.
  EXPECT_EQ(raisedTexts(),
            (std::vector<std::string>{message(501, "d1", "q1"), message(501, "d1", "q2"),
                                      message(505, "d1")}));
  EXPECT_TRUE(fileState(device("d1")).exists);

  ASSERT_EQ(Remove_queue("q1"), 0);
  ASSERT_EQ(Remove_queue("q2"), 0);
  testsupport::clearMessages();
  // q3 still exists at this point, so the removal depends on the queues that name d1 and not on
  // whether the spool holds queues at all.
  EXPECT_EQ(Remove_device("d1"), 0);
  EXPECT_FALSE(fileState(device("d1")).exists);
  EXPECT_TRUE(raisedTexts().empty());
}

TEST_F(QueueFiles, TheInUseScanReportsWhatItCannotRead) {
  REQUIRE_LP_OWNER();
  makeDevice("d1");
  makeQueue("q1", "d2");
  // Drops the device_name line from q1, which gives message 569. The next write puts a plain file
  // where a queue's folder is expected, which gives message 243.
  root_.write("/usr/spool/quorlin/vir_queues/q1/.q1", "queue_name=q1\n");
  root_.write("/usr/spool/quorlin/vir_queues/stray", "device_name=d1\n");
  testsupport::clearMessages();
  // Message 569 alone does not hold a device back, as the fifo test below shows. What keeps d1
  // here is the stray entry that cannot be opened as a queue folder.
  EXPECT_EQ(Remove_device("d1"), -1);
  EXPECT_EQ(raisedTexts(), (std::vector<std::string>{message(569, "device_name"),
                                                     message(243, queueDir("stray").c_str()),
                                                     message(505, "d1")}));
}

// A spool where no queue was ever made has nothing that could use a device.
TEST_F(QueueFiles, ADeviceGoesWhereNoQueueWasEverMade) {
  REQUIRE_LP_OWNER();
  makeDevice("d1");
  // Guards the setup: making a device must not make vir_queues, or the removal would scan an empty
  // folder instead of meeting a missing one.
  ASSERT_FALSE(fileState(spool() + "/vir_queues").exists);
  EXPECT_EQ(Remove_device("d1"), 0);
  EXPECT_FALSE(fileState(device("d1")).exists);
  EXPECT_TRUE(raisedTexts().empty());
}

TEST_F(QueueFiles, AQueueWithRequestsStaysRejectedAndDisabled) {
  REQUIRE_LP_OWNER();
  makeDevice("d1");
  makeQueue("q1", "d1");
  lp_.addRequest("q1");
  // The record already holds the commands that made q1, so only the entries from this index on
  // belong to Remove_queue.
  size_t made = lp_.argvs().size();
  testsupport::clearMessages();
  EXPECT_EQ(Remove_queue("q1"), -1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(553, "q1")});
  EXPECT_TRUE(fileState(queueFile("q1")).exists);
  std::vector<Argv> argvs = lp_.argvs();
  // reject and disable come before lpstat, so that no new request can slip in between the look for
  // waiting requests and the deletion. Since one is waiting, lpadmin -x is not run at all.
  EXPECT_EQ(std::vector<Argv>(argvs.begin() + static_cast<long>(made), argvs.end()),
            (std::vector<Argv>{removing(LpCommand::reject, "q1"),
                               removing(LpCommand::disable, "q1"), run(LpCommand::lpstat, "q1")}));
  // A refused removal is not rolled back: the queue remains, but it takes no requests and prints
  // none until somebody runs accept and enable again.
  EXPECT_EQ(lp_.queue("q1")["accepting"], "0");
  EXPECT_EQ(lp_.queue("q1")["enabled"], "0");
}

TEST_F(QueueFiles, AnEmptyQueueIsDeletedWithItsFiles) {
  REQUIRE_LP_OWNER();
  struct Case {
    const char *label;
    const char *warning;  // lpstat's first line, or null
  };
  for (const Case &c : {Case{"silent lpstat", nullptr},
                        Case{"warning first", "UX:lpstat: Warning: scheduler is busy"}}) {
    TempRoot root;
    testsupport::LpStandIn lp(root);
    // A warning line in front of lpstat's output must not be taken for a waiting request, which
    // would keep the empty queue alive.
    if (c.warning) lp.warning(c.warning);
    makeDevice("d1");
    makeQueue("q1", "d1");
    EXPECT_EQ(Remove_queue("q1"), 0) << c.label;
    EXPECT_FALSE(fileState(root.path("/usr/spool/quorlin/vir_queues/q1")).exists) << c.label;
    EXPECT_EQ(lp.argvs().back(), (Argv{paths::lp_command(LpCommand::lpadmin), "-xq1"})) << c.label;
    EXPECT_TRUE(lp.queue("q1").empty()) << c.label;
  }
}

TEST_F(QueueFiles, AFailingLpstatKeepsTheQueue) {
  REQUIRE_LP_OWNER();
  makeDevice("d1");
  makeQueue("q1", "d1");
  // A failed lpstat says nothing about waiting requests, so the removal has to stop there and
  // leave both the queue's file and the LP queue in place.
  lp_.fail("lpstat", 1, "UX:lpstat: ERROR: LP scheduler not running");
  EXPECT_EQ(Remove_queue("q1"), -1);
  EXPECT_TRUE(fileState(queueFile("q1")).exists);
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().back().lines,
            std::vector<std::string>{"UX:lpstat: ERROR: LP scheduler not running\n"});
  EXPECT_FALSE(lp_.queue("q1").empty());
}

// A link planted where a queue's directory belongs leads the removal
// nowhere: what it points at keeps its files.
TEST_F(QueueFiles, AQueueDirectoryThatIsALinkIsNotEmptied) {
  REQUIRE_LP_OWNER();
  makeDevice("d1");
  // q0 is there only so that vir_queues exists and can hold the link planted as q1.
  makeQueue("q0", "d1");
  std::string elsewhere = root_.write("/etc/keep/passwd", "root:x:0:0\n");
  std::filesystem::create_directory_symlink(root_.path("/etc/keep"), queueDir("q1"));
  // The LP service has to know q1. For an unknown queue the removal would fail at the LP commands
  // and never come to the linked directory.
  lp_.addQueue("q1");
  testsupport::clearMessages();
  EXPECT_EQ(Remove_queue("q1"), -1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(243, queueDir("q1").c_str())});
  EXPECT_EQ(TempRoot::read(elsewhere), "root:x:0:0\n");
}

// The spool belongs to lp: a link lp plants in place of "vir_devices" or
// "vir_queues" must not lead a removal to files outside the spool.
TEST_F(QueueFiles, RemovalsNeverFollowALinkedSpoolFolder) {
  REQUIRE_LP_OWNER();
  struct Case {
    const char *folder;
    const char *name;  // of the device or queue removed: a file or folder under /etc
    int (*remove)(const char *name);
  };
  for (const Case &c :
       {Case{"vir_devices", "passwd", Remove_device}, Case{"vir_queues", "ssh", Remove_queue}}) {
    TempRoot root;
    testsupport::LpStandIn lp(root);
    makeDevice("d1");
    makeQueue("q0", "d1");
    std::string passwd = root.write("/etc/keep/passwd", "root:x:0:0\n");
    std::string inside = root.write("/etc/keep/ssh/sshd_config", "PermitRootLogin no\n");
    linkInPlace(root, c.folder, root.path("/etc/keep"));
    // Lets the queue case get through the LP commands, so that the linked folder, and not an
    // unknown queue, is what makes it return -1.
    lp.addQueue(c.name);
    EXPECT_EQ(c.remove(c.name), -1) << c.folder;
    EXPECT_EQ(TempRoot::read(passwd), "root:x:0:0\n") << c.folder;
    EXPECT_EQ(TempRoot::read(inside), "PermitRootLogin no\n") << c.folder;
  }
}

// Nor may such a link lead a creation or a change to write outside it.
TEST_F(QueueFiles, WritesNeverGoThroughALinkedSpoolFolder) {
  REQUIRE_LP_OWNER();
  struct Case {
    const char *label;
    const char *linked;  // the spool folder that is a link to /etc/keep
    int (*write)(NodePtr *tree);
    Entry name;
  };
  for (const Case &c : {
           Case{"new device", "vir_devices", Create_device, {"device_name", "hosts"}},
           Case{"changed device", "vir_devices", Change_device, {"device_name", "passwd"}},
           Case{"new queue", "vir_queues", Create_queue, {"queue_name", "sudoers.d"}},
           Case{"changed queue", "vir_queues", Change_queue, {"queue_name", "ssh"}},
           Case{"changed queue's folder", "vir_queues/q1", Change_queue, {"queue_name", "q1"}},
       }) {
    TempRoot root;
    testsupport::LpStandIn lp(root);
    makeDevice("d1");
    makeQueue("q1", "d1");
    std::string passwd = root.write("/etc/keep/passwd", "root:x:0:0\n");
    // These two files lie where a followed link would write. With vir_queues linked, the file of
    // queue ssh would be ssh/.ssh; with vir_queues/q1 linked, the file of q1 would be .q1 directly
    // under the target.
    root.write("/etc/keep/ssh/.ssh", "kept\n");
    root.write("/etc/keep/.q1", "kept\n");
    linkInPlace(root, c.linked, root.path("/etc/keep"));
    Tree tree{c.name, {"transport_type", "network"}};
    EXPECT_EQ(c.write(tree.get()), -1) << c.label;
    EXPECT_EQ(TempRoot::read(passwd), "root:x:0:0\n") << c.label;
    EXPECT_EQ(TempRoot::read(root.path("/etc/keep/ssh/.ssh")), "kept\n") << c.label;
    EXPECT_EQ(TempRoot::read(root.path("/etc/keep/.q1")), "kept\n") << c.label;
    // The two creating cases use names that /etc/keep does not hold, so a write through the link
    // would show up as a new entry.
    EXPECT_FALSE(std::filesystem::exists(root.path("/etc/keep/hosts"))) << c.label;
    EXPECT_FALSE(std::filesystem::exists(root.path("/etc/keep/sudoers.d"))) << c.label;
  }
}

// lp can swap a folder for a link at any moment, also after every check of
// it: the write still lands in the folder that was checked.
std::string swappedFolder;  // under the spool
// The seam calls its function without arguments, so the folder and the link's target are passed in
// these two strings, which the test sets anew for each case.
std::string swapTarget;
// Runs in the middle of an atomic write. It clears the seam first so that the swap happens once; a
// second run would rename the link it has just planted.
void swapTheFolder() {
  setAtomicWriteSeam(nullptr);
  const std::string folder = paths::spool_dir() + "/" + swappedFolder;
  std::filesystem::rename(folder, folder + ".old");
  std::filesystem::create_symlink(swapTarget, folder);
}

TEST_F(QueueFiles, AFolderSwappedAfterItsChecksStillTakesTheWrite) {
  REQUIRE_LP_OWNER();
  struct Case {
    const char *label;
    const char *swapped;  // the spool folder swapped for a link to /etc/keep
    int (*write)(NodePtr *tree);
    Entry name;
    // The swap renames the checked folder, so the file is found under the ".old" name: a new
    // device hosts lands in vir_devices.old/hosts, because the write holds on to the folder and
    // not to its path.
    const char *landed;  // under the spool, where the file must be written
  };
  for (const Case &c : {
           Case{"new device",
                "vir_devices",
                Create_device,
                {"device_name", "hosts"},
                "vir_devices.old/hosts"},
           Case{"changed device",
                "vir_devices",
                Change_device,
                {"device_name", "passwd"},
                "vir_devices.old/passwd"},
           Case{"new queue",
                "vir_queues",
                Create_queue,
                {"queue_name", "ssh"},
                "vir_queues.old/ssh/.ssh"},
           Case{"changed queue",
                "vir_queues",
                Change_queue,
                {"queue_name", "q1"},
                "vir_queues.old/q1/.q1"},
           Case{"changed queue's folder",
                "vir_queues/q1",
                Change_queue,
                {"queue_name", "q1"},
                "vir_queues/q1.old/.q1"},
       }) {
    TempRoot root;
    testsupport::LpStandIn lp(root);
    makeDevice("d1");
    // The changed-device case needs a device that exists already and shares its name with a file
    // in /etc/keep.
    makeDevice("passwd");
    makeQueue("q1", "d1");
    std::string passwd = root.write("/etc/keep/passwd", "root:x:0:0\n");
    // Each of these is a file that one of the queue cases would hit by following the link:
    // ssh/.ssh for the new queue, q1/.q1 for the changed queue and .q1 for the changed queue's own
    // folder.
    std::string ssh = root.write("/etc/keep/ssh/.ssh", "kept\n");
    std::string q1 = root.write("/etc/keep/q1/.q1", "kept\n");
    std::string dotQ1 = root.write("/etc/keep/.q1", "kept\n");
    swappedFolder = c.swapped;
    swapTarget = root.path("/etc/keep");
    setAtomicWriteSeam(swapTheFolder);
    Tree tree{c.name, {"transport_type", "network"}};
    // The call succeeds here, while the test before expects -1: there the link was in place before
    // the checks, here they have already passed on the real folder.
    EXPECT_EQ(c.write(tree.get()), 0) << c.label;
    // Disarms the seam even if the write never reached it, so that the swap cannot go off during
    // the setup of the next case.
    setAtomicWriteSeam(nullptr);
    EXPECT_EQ(TempRoot::read(passwd), "root:x:0:0\n") << c.label;
    for (const std::string &kept : {ssh, q1, dotQ1}) EXPECT_EQ(TempRoot::read(kept), "kept\n");
    EXPECT_FALSE(std::filesystem::exists(root.path("/etc/keep/hosts"))) << c.label;
    const std::string landed = TempRoot::read(root.path("/usr/spool/quorlin/") + c.landed);
    EXPECT_NE(landed.find(std::string(c.name.tag) + "=" + c.name.value + "\n"), std::string::npos)
        << c.label;
  }
}

// lp can plant a fifo in place of a queue file: neither the in-use scan of a
// removal nor the showing waits on it; it counts as a file that cannot be
// read.
TEST_F(QueueFiles, AFifoInPlaceOfAQueueFileHoldsNothing) {
  REQUIRE_LP_OWNER();
  makeDevice("d1");
  makeQueue("q1", "d1");
  // The name has to be free before the fifo can be made under it.
  std::filesystem::remove(queueFile("q1"));
  const testsupport::PlantedFifo fifo(queueFile("q1"));
  testsupport::clearMessages();
  // The removal succeeds although q1 was made on d1: its file can no longer be read, so nothing
  // names the device. The scan reports the file with 243 and the missing device_name with 569, and
  // goes on.
  EXPECT_EQ(Remove_device("d1"), 0);
  EXPECT_EQ(raisedTexts(), (std::vector<std::string>{message(243, queueFile("q1").c_str()),
                                                     message(569, "device_name")}));
  testsupport::clearMessages();
  EXPECT_EQ(Show_queue_info("q1"), -1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(243, queueFile("q1").c_str())});
}

// Names come from forms, command lines and stored files; none that could
// leave its directory, pass for an option or break a line gets anywhere.
TEST_F(QueueFiles, NamesThatAreNoSpoolNamesAreRefused) {
  REQUIRE_LP_OWNER();
  makeDevice("d0");
  size_t calls = lp_.argvs().size();
  for (const char *name : {"", ".", "..", "../escape", "a/b", "-x", "-rall", "new\nline"}) {
    testsupport::clearMessages();
    Tree device{{"device_name", name}};
    EXPECT_EQ(Create_device(device.get()), -1) << name;
    // Checked right after the first call, because the calls that follow may add messages of their
    // own to the same list.
    EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(503)}) << name;
    // The device d0 exists, so the queue's own name is the only ground for the refusal.
    Tree queue{{"queue_name", name}, {"device_name", "d0"}};
    EXPECT_EQ(Create_queue(queue.get()), -1) << name;
    EXPECT_EQ(Change_device(device.get()), -1) << name;
    EXPECT_EQ(Change_queue(queue.get()), -1) << name;
    EXPECT_EQ(Remove_device(name), -1) << name;
    EXPECT_EQ(Remove_queue(name), -1) << name;
    EXPECT_EQ(Show_device_info(name), -1) << name;
    EXPECT_EQ(Show_queue_info(name), -1) << name;
  }
  EXPECT_EQ(lp_.argvs().size(), calls);
  EXPECT_FALSE(fileState(root_.path("/usr/spool/escape")).exists);
  std::vector<std::string> left;
  // Lists the folder instead of probing for each name, so a leftover under an unexpected name,
  // such as a temporary file, would be noticed as well.
  for (const auto &entry : std::filesystem::directory_iterator(spool() + "/vir_devices"))
    left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"d0"});
}

// A value with a line end would add lines that the print path reads as the
// queue's own: the write fails and leaves no file.
TEST_F(QueueFiles, AValueThatWouldForgeALineLeavesNoFile) {
  REQUIRE_LP_OWNER();
  // Written out as it stands, this value would give the line network_host=pr1 and then a second
  // line, transport_type=serial, which a reader could not tell from a real entry.
  Tree device{{"device_name", "d1"}, {"network_host", "pr1\ntransport_type=serial"}};
  EXPECT_EQ(Create_device(device.get()), -1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{
                               message(216, '\n', "pr1\ntransport_type=serial", "network_host")});
  // The local tree named device hides the helper of the same name, hence the this->.
  EXPECT_FALSE(fileState(this->device("d1")).exists);

  makeDevice("d2");
  // A carriage return counts as a line end too, even as the last character of a value.
  Tree queue{{"queue_name", "q1"}, {"device_name", "d2"}, {"banner", "b\r"}};
  EXPECT_EQ(Create_queue(queue.get()), -1);
  EXPECT_FALSE(fileState(queueDir("q1")).exists);
  // The bad value is found before lpadmin runs, so there is no LP queue to take back.
  EXPECT_TRUE(lp_.calls().empty());
}

TEST_F(QueueFiles, ChangesRewriteTheFileAndShowReadsItBack) {
  REQUIRE_LP_OWNER();
  makeDevice("d1");
  makeQueue("q1", "d1");
  size_t calls = lp_.argvs().size();
  // Differs from the 0644 of a new file, so the check below can tell a kept mode from a fresh one.
  chmod(queueFile("q1").c_str(), 0640);
  Tree queue{{"queue_name", "q1"}, {"device_name", "d1"}, {"banner", "a=b"}};
  ASSERT_EQ(Change_queue(queue.get()), 0);
  // A change replaces the whole file and does not merge: the pdd line from makeQueue is gone
  // because the new tree has no such entry. The banner keeps the equals sign inside its value.
  EXPECT_EQ(TempRoot::read(queueFile("q1")), "queue_name=q1\ndevice_name=d1\nbanner=a=b\n");
  EXPECT_EQ(fileState(queueFile("q1")).mode, 0640u);
  // A change concerns the file alone; the LP service is not told.
  EXPECT_EQ(lp_.argvs().size(), calls);

  Tree device{{"device_name", "d1"}, {"transport_type", "parallel"}};
  ASSERT_EQ(Change_device(device.get()), 0);
  ASSERT_EQ(Show_device_info("d1"), 0);
  EXPECT_STREQ(option_value("transport_type"), "parallel");
  ASSERT_EQ(Show_queue_info("q1"), 0);
  EXPECT_STREQ(option_value("banner"), "a=b");
  // The device shown before had set this option. Finding it empty proves that showing a queue
  // starts from a cleared list instead of adding to the old one.
  EXPECT_STREQ(option_value("transport_type"), "");
  // The option list outlives the test, and this fixture does not clear it at the end, so the test
  // does it here.
  clear_options();
}

// Nor may such a link show a file of the system that lp points it at.
TEST_F(QueueFiles, ShowingNeverReadsThroughALink) {
  REQUIRE_LP_OWNER();
  struct Case {
    const char *linked;  // under the spool, a link to /etc/keep/secret or to /etc/keep
    int (*show)(const char *name);
    const char *name;
  };
  for (const Case &c : {Case{"vir_devices/d1", Show_device_info, "d1"},
                        Case{"vir_queues/q1/.q1", Show_queue_info, "q1"},
                        Case{"vir_devices", Show_device_info, "secret"},
                        Case{"vir_queues/q1", Show_queue_info, "q1"}}) {
    TempRoot root;
    testsupport::LpStandIn lp(root);
    makeDevice("d1");
    makeQueue("q1", "d1");
    std::string secret = root.write("/etc/keep/secret", "root=$6$hash\n");
    root.write("/etc/keep/.q1", "root=$6$hash\n");
    // Asked before the link replaces the entry. Two cases link a folder and need /etc/keep as the
    // target; the other two link a file and need the secret file itself.
    const bool folder = std::filesystem::is_directory(root.path("/usr/spool/quorlin/") + c.linked);
    linkInPlace(root, c.linked, folder ? root.path("/etc/keep") : secret);
    EXPECT_EQ(c.show(c.name), -1) << c.linked;
    // Reading through the link would have stored an option named root; an empty value means that
    // none was.
    EXPECT_STREQ(option_value("root"), "") << c.linked;
    clear_options();
  }
}

TEST_F(QueueFiles, ShowingAMissingFileReportsIt) {
  EXPECT_EQ(Show_device_info("absent"), -1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(243, device("absent").c_str())});
}

// Plays a system without the user lp by finding nobody, whatever name is asked for.
std::optional<UserIds> noSuchUser(const char *) { return std::nullopt; }

TEST_F(QueueFiles, WithoutAUserLpTheDirectoryIsTakenBack) {
  freshSystem();
  setUserLookupSeam(noSuchUser);
  Tree tree{{"device_name", "d1"}};
  EXPECT_EQ(Create_device(tree.get()), -1);
  setUserLookupSeam(nullptr);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(544, "lp")});
  // The directory is made before the lookup fails, so it has to be removed again; otherwise it
  // would stay behind without having been handed to lp.
  EXPECT_FALSE(fileState(spool()).exists);
}

// lp owns the spool: between the making of a folder in it and its handing
// over, lp can put a link in its place. The handing over never follows it.
std::string swappedTarget;
// The lookup falls between the making of the folder and its handing over, which is the moment
// wanted for the swap. The ids it returns are made up, so a change of owner that followed the link
// would leave 4321 on the target.
std::optional<UserIds> lpAfterASwap(const char *) {
  const std::string folder = paths::spool_dir() + "/vir_devices";
  std::filesystem::rename(folder, folder + ".old");
  std::filesystem::create_symlink(swappedTarget, folder);
  return UserIds{4321, 4321};
}

TEST_F(QueueFiles, AFolderSwappedForALinkIsNotHandedOver) {
  REQUIRE_LP_OWNER();
  makeDevice("d0");
  // The spool directory stays and only this folder has to be made again. Were the spool missing
  // too, the lookup for it would come first, and the swap would find no vir_devices to rename.
  std::filesystem::remove_all(spool() + "/vir_devices");
  swappedTarget = root_.write("/etc/shadow", "root:*:1:0\n");
  // Differs from the 0755 of the spool's folders, so a change of mode through the link would show
  // as well as a change of owner.
  chmod(swappedTarget.c_str(), 0600);
  setUserLookupSeam(lpAfterASwap);
  Tree tree{{"device_name", "d1"}};
  EXPECT_EQ(Create_device(tree.get()), -1);
  setUserLookupSeam(nullptr);
  EXPECT_EQ(raisedTexts(),
            std::vector<std::string>{message(543, (spool() + "/vir_devices").c_str())});
  lptest::FileState shadow = fileState(swappedTarget);
  EXPECT_EQ(shadow.uid, geteuid());
  EXPECT_EQ(shadow.mode, 0600u);
}

TEST_F(QueueFiles, ADirectoryThatCannotBeMadeIsReported) {
  // Only the spool directory itself is made on demand, not its parents, so without /usr/spool the
  // creation fails even for root.
  std::filesystem::remove_all(root_.path("/usr/spool"));
  Tree tree{{"device_name", "d1"}};
  EXPECT_EQ(Create_device(tree.get()), -1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(243, spool().c_str())});
}

}  // namespace
