// The graphic view's named callbacks and what the view and the menus start,
// in-process on a private X server: the callback table, the argument
// vectors of every program against a stand-in in the re-rooted bin
// directory (as root, and under setpriv as nobody), the children's failure
// reports, no zombie after many launches, the panel lock display, the
// head-tool button, and the web page with its browser prompt.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <Xm/BulletinB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/companions.h"
#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/ext_status.h"
#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/fullgui_callbacks.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/head_tool.h"
#include "Programs/quorlin/motif/menu_handles.h"
#include "Programs/quorlin/motif/panel_lock.h"
#include "Programs/quorlin/motif/panel_toggle.h"
#include "Programs/quorlin/motif/printer_actions.h"
#include "Programs/quorlin/motif/printer_selection.h"
#include "Programs/quorlin/motif/tests/fullview_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/web_browser.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "datamodel/host.h"
#include "datamodel/privilege.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"

namespace {

using namespace fullview;
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Words = std::vector<std::string>;

// The programs run in processes of their own, so their records are polled for. The limit of twenty
// seconds is spent in full only when a record fails to arrive.
constexpr milliseconds kLimit(20000);
// Set in the environment of the copy of this binary that runAs starts, so that the copy knows
// under which user it was started.
constexpr const char *kUserVariable = "VIEW_ACTIONS_USER";

const testsupport::TempRoot &root() { return xstart::environment().root(); }

// What a stand-in recorded of one start.
struct Record {
  unsigned uid = 0, euid = 0, gid = 0, egid = 0;
  std::set<int> descriptors;
  Words argv;
};

std::string recordDir() { return root().dir() + "/records"; }

// Reads the records whose file name begins with the name and a dot; the dot keeps a longer program
// name from matching. Names ending in ".part" are passed over. The first three lines hold the user
// ids, the group ids and the descriptors, and each later line is one argument.
std::vector<Record> records(const std::string &name) {
  std::vector<Record> found;
  std::error_code error;
  // The error code overload yields an empty range when the directory does not exist, so a missing
  // directory reads as no records instead of an exception.
  for (const fs::directory_entry &entry : fs::directory_iterator(recordDir(), error)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(name + ".", 0) != 0 || file.ends_with(".part")) continue;
    std::ifstream in(entry.path());
    Record record;
    std::string line;
    std::getline(in, line);
    std::sscanf(line.c_str(), "uid %u %u", &record.uid, &record.euid);
    std::getline(in, line);
    std::sscanf(line.c_str(), "gid %u %u", &record.gid, &record.egid);
    std::getline(in, line);
    // The first three characters are the line's label, and the numbers after it are read until the
    // stream ends.
    std::istringstream fds(line.substr(3));
    for (int fd = 0; fds >> fd;) record.descriptors.insert(fd);
    while (std::getline(in, line)) record.argv.push_back(line);
    found.push_back(record);
  }
  return found;
}

// The directory is made anew, so it comes back with default permissions. A test that needs wider
// ones has to set them after this call.
void clearRecords() {
  fs::remove_all(recordDir());
  fs::create_directories(recordDir());
}

// The stand-in installed as the program at path (re-rooted).
std::string installStandIn(const std::string &absolute) {
  const std::string path = root().path(absolute);
  fs::create_directories(fs::path(path).parent_path());
  // Tests share one root, and the same program may be installed by several of them, so an existing
  // copy is overwritten.
  fs::copy_file(ARGV_RECORDER, path, fs::copy_options::overwrite_existing);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  return path;
}

// The path as the programs know it, without the test root. installStandIn adds the root, and other
// callers go through root().path.
std::string binPath(const std::string &name) { return "/usr/quorlin/bin/" + name; }

// The one record of name, waited for.
Record onlyRecord(const std::string &name) {
  // The wait ends with the first record, so a second start that records later goes unnoticed here.
  // A test that must exclude one counts again after settle(), as the ztkprt() test does.
  EXPECT_TRUE(testsupport::wait_until([&] { return !records(name).empty(); }, kLimit)) << name;
  std::vector<Record> found = records(name);
  EXPECT_EQ(found.size(), 1u) << name;
  // After a failed wait the caller gets an empty record, so the test goes on to compare and
  // reports the label of its case.
  return found.empty() ? Record{} : found.front();
}

std::string display() { return getDisplayName() ? getDisplayName() : ""; }
std::string server() { return clientContext().server; }

class Actions : public ::testing::Test {
 protected:
  // The views are prepared once, while the callback table, the messages and the records are reset
  // for each test. The records have to be empty because onlyRecord expects exactly one.
  void SetUp() override {
    setUpOnce();
    setIsX(1);
    initCallbackArray();
    clearMessages();
    clearRecords();
  }
  // The printers made by a test are dropped here, so a later test may use the same numbers again.
  void TearDown() override { forgetPrinters(); }

 public:
  // A printer with a host name and its view open.
  PrinterHost *open(int number, uint16_t type, uint16_t features, const char *host = nullptr) {
    // Builds the printer and then its view, and lets the pending X events run, so callers can look
    // at the finished widgets at once.
    PrinterHost *printer = printerNamed(number, type, features, host);
    EXPECT_NE(buildFullGUI(printer), nullptr);
    settle();
    return printer;
  }
  PrinterHost *printerNamed(int number, uint16_t type, uint16_t features,
                            const char *host = nullptr) {
    // Without a host name the number makes one: printer 5 becomes "prn5.localhost".
    const std::string name = host ? host : "prn" + std::to_string(number) + ".localhost";
    PrinterHost *printer =
        makePrinter(number, type, features, "Office Laser Printer", name.c_str());
    // The host entry takes the address already in the printer's entry, so the name and the address
    // belong together even for a name that could not be resolved.
    printer->host = createHostEntry(name.c_str(), printer->entry->address.ip);
    return printer;
  }
};

// The named-callback table.

TEST_F(Actions, EveryNameFindsItsFunctionAndNothingElseFindsOne) {
  // The table is compared row by row, so the order of the names matters as well as their presence.
  // A null function here means that the row is checked for having some function, not for a
  // particular one.
  const std::pair<const char *, XtCallbackProc> kNames[] = {
      {"lock_oppanel()", lockOpCallback},
      {"unlock_oppanel()", unlockOpCallback},
      {"detailed_settings()", detailedSettingsCallback},
      {"quick_setup()", quickSetupCallback},
      {"resource_manager()", resourceManagerCallback},
      {"ztkprt()", ztkprtCallback},
      {"exit()", nullptr},  // its own row; checked below
      {"display_button_bar_one()", showButtonBarOneCallback},
      {"display_button_bar_two()", showButtonBarTwoCallback},
      {"display_button_bar_three()", showButtonBarThreeCallback},
      {"display_button_bar_four()", showButtonBarFourCallback},
      {"reset_adapter()", resetAdapterCallback},
      {"reset_printer()", resetPrinterCallback},
      {"create_ext_status()", nullptr},  // its own row, as exit()
  };
  const CallbackEntry *table = getCallbacksArray();
  for (size_t i = 0; i < std::size(kNames); ++i) {
    ASSERT_NE(table[i].name, nullptr) << i;
    EXPECT_STREQ(table[i].name, kNames[i].first) << i;
    // The lookup by name and the table row must agree, which also shows that no earlier row
    // catches the name.
    EXPECT_EQ(findCallback(kNames[i].first), table[i].function) << kNames[i].first;
    if (kNames[i].second) {
      EXPECT_EQ(table[i].function, kNames[i].second) << kNames[i].first;
    }
    EXPECT_NE(table[i].function, nullptr) << kNames[i].first;
  }
  // Rows after the last name must be empty in both fields up to kCallbackRows, so a half-filled
  // row is caught too.
  for (int i = static_cast<int>(std::size(kNames)); i < kCallbackRows; ++i) {
    EXPECT_EQ(table[i].name, nullptr) << i;
    EXPECT_EQ(table[i].function, nullptr) << i;
  }
  // Names are matched whole, with their parentheses and in their case: "exit" and "EXIT()" find
  // nothing. Empty and null names must not match the empty rows at the end of the table.
  for (const char *name : {"reset()", "", "exit", "EXIT()", static_cast<const char *>(nullptr)})
    EXPECT_EQ(findCallback(name), nullptr) << (name ? name : "null");
}

TEST_F(Actions, TheExitActionClosesThePrintServerViewAndItsLockEntry) {
  PrinterHost *printer = open(2, kServer, kServerBidi);
  ASSERT_NE(findLockPanelEntry(2), nullptr);
  // The callback gets a null widget and no call data, so it has to find the view from the printer
  // passed as client data.
  findCallback("exit()")(nullptr, printer, nullptr);
  settle();
  EXPECT_EQ(viewBoard(printer), nullptr);
  EXPECT_EQ(findLockPanelEntry(2), nullptr);
  EXPECT_EQ(Pressed_Exit_Button, 0);
}

// Argument vectors, as built.

TEST(ProgramArguments, EveryMenuProgramAndEveryViewAction) {
  // A fixed context takes the place of the live one, so the expected words do not depend on the
  // display this test runs on.
  const CompanionContext c = {"mgr.localhost", ":7"};
  // An empty program name yields the bin directory alone, which is then put before each expected
  // name.
  const std::string bin = programPath("");
  struct Case {
    const char *label;
    Words got;
    Words want;
  };
  // The rows fix the order of the words as well as the words themselves: the settings programs
  // take -display before -S, the others after it. An empty server drops "-S" together with its
  // value. Id 49 gives no words here, because it starts a program through a chosen printer. A port
  // is passed as a character, so '9' becomes the word "9".
  const Case kCases[] = {
      {"10",
       menuProgramArguments(10, c),
       {bin + "chztkprt", "-S", "mgr.localhost", "-D", "-p", "-display", ":7", "-W"}},
      {"11",
       menuProgramArguments(11, c),
       {bin + "chztkprt", "-S", "mgr.localhost", "-D", "-a", "-display", ":7", "-W"}},
      {"20",
       menuProgramArguments(20, c),
       {bin + "lsztkprt", "-S", "mgr.localhost", "-D", "-p", "-display", ":7", "-W"}},
      {"19",
       menuProgramArguments(19, c),
       {bin + "lsztkprt", "-S", "mgr.localhost", "-D", "-a", "-display", ":7", "-W"}},
      {"48",
       menuProgramArguments(48, c),
       {bin + "ztkprt", "-S", "mgr.localhost", "-display", ":7", "-W"}},
      {"50",
       menuProgramArguments(50, c),
       {bin + "qn_res", "-S", "mgr.localhost", "-display", ":7"}},
      {"52", menuProgramArguments(52, c), {bin + "qn_qs", "-S", "mgr.localhost", "-display", ":7"}},
      {"55", menuProgramArguments(55, c), {bin + "qn_action", "-display", ":7"}},
      {"56", menuProgramArguments(56, c), {bin + "qn_pnp", "-display", ":7"}},
      {"67",
       menuProgramArguments(67, c),
       {bin + "qn_nps", "-S", "mgr.localhost", "-display", ":7"}},
      {"no program", menuProgramArguments(49, c), {}},
      {"no server",
       menuProgramArguments(10, {"", ":7"}),
       {bin + "chztkprt", "-D", "-p", "-display", ":7", "-W"}},
      {"settings, privileged, printer",
       settingsArguments(true, false, c, "p.localhost:2"),
       {bin + "chztkprt", "-display", ":7", "-S", "mgr.localhost", "-D", "-p", "-h",
        "p.localhost:2", "-W"}},
      {"settings, not privileged, print server",
       settingsArguments(false, true, c, "p:1"),
       {bin + "lsztkprt", "-display", ":7", "-S", "mgr.localhost", "-D", "-a", "-h", "p:1", "-W"}},
      {"quick setup",
       quickSetupArguments(c, "p.localhost", '9'),
       {bin + "qn_qs", "-S", "mgr.localhost", "-display", ":7", "-h", "p.localhost", "-p", "9"}},
      {"resources",
       resourceArguments(c, "p.localhost", '1'),
       {bin + "qn_res", "-S", "mgr.localhost", "-display", ":7", "-h", "p.localhost", "-p", "1"}},
      {"head tool",
       headToolArguments(c, "p.localhost", '1', "ink13"),
       {root().path("/usr/quorlin/bin/qn_ht.X"), "-display", ":7", "-h", "p.localhost", "-p", "1",
        "-t", "ink13"}},
  };
  for (const Case &one : kCases) EXPECT_EQ(one.got, one.want) << one.label;
}

// Argument vectors, as started: the stand-in records what arrived.

TEST_F(Actions, EveryMenuIdStartsItsProgramWithOnlyTheStandardDescriptors) {
  // The program names are written out here and not taken from the code under test, so an id that
  // starts the wrong program is caught by the missing record.
  const std::map<int, std::string> kPrograms = {
      {10, "chztkprt"}, {11, "chztkprt"}, {19, "lsztkprt"},  {20, "lsztkprt"}, {48, "ztkprt"},
      {50, "qn_res"},   {52, "qn_qs"},    {55, "qn_action"}, {56, "qn_pnp"},   {67, "qn_nps"}};
  for (const auto &[id, name] : kPrograms) installStandIn(binPath(name));
  for (const auto &[id, name] : kPrograms) {
    clearRecords();
    // The menu id travels as the pointer value of the client data. It is widened through intptr_t
    // so that the cast to a pointer has the right size.
    menuCallback(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(id)), nullptr);
    const Record record = onlyRecord(name);
    // The words that arrived are compared with those the builder gives for the live context, which
    // ties the start to the vectors checked in ProgramArguments.
    EXPECT_EQ(record.argv, menuProgramArguments(id, clientContext())) << id;
    EXPECT_EQ(record.argv.front(), root().path(binPath(name))) << id;
    // The client holds other descriptors, its X connection among them. A started program must see
    // 0, 1 and 2 and nothing else.
    EXPECT_EQ(record.descriptors, (std::set<int>{0, 1, 2})) << id;
  }
}

// chztkprt for a privileged user, lsztkprt otherwise: this binary runs
// the case as root and again under setpriv as nobody.
void checkViewPrograms(PrinterHost *printer, PrinterHost *odd) {
  const std::string settings = isPrivilidged() ? "chztkprt" : "lsztkprt";
  for (const char *name : {"chztkprt", "lsztkprt", "qn_qs", "qn_res"})
    installStandIn(binPath(name));
  const std::string host = getHostName(printer);
  struct Case {
    const char *label;
    std::function<void()> act;
    std::string program;
    Words want;
  };
  // Several rows reach the same program by two ways, through the named callback with a printer
  // pointer and through a menu id with the printer's number. Both must give the same words. Ids 21
  // and 22 differ in one word, -a for the print server and -p for the printer.
  const Case kCases[] = {
      {"view button: the printer",
       [&] {
         XmPushButtonCallbackStruct click = {XmCR_ACTIVATE, nullptr, 1};
         findCallback("detailed_settings()")(nullptr, printer, &click);
       },
       settings, settingsArguments(isPrivilidged(), false, clientContext(), host + ":1")},
      {"menu id 21: the print server", [&] { workWithAPrinter(21, printer->number); }, settings,
       settingsArguments(isPrivilidged(), true, clientContext(), host + ":1")},
      {"menu id 22: the printer", [&] { workWithAPrinter(22, printer->number); }, settings,
       settingsArguments(isPrivilidged(), false, clientContext(), host + ":1")},
      {"quick setup", [&] { findCallback("quick_setup()")(nullptr, printer, nullptr); }, "qn_qs",
       quickSetupArguments(clientContext(), host, '1')},
      {"menu id 51", [&] { workWithAPrinter(51, printer->number); }, "qn_qs",
       quickSetupArguments(clientContext(), host, '1')},
      {"resources", [&] { findCallback("resource_manager()")(nullptr, printer, nullptr); },
       "qn_res", resourceArguments(clientContext(), host, '1')},
      {"menu id 49", [&] { workWithAPrinter(49, printer->number); }, "qn_res",
       resourceArguments(clientContext(), host, '1')},
      {"a host name with a semicolon and blanks is one word",
       [&] { findCallback("quick_setup()")(nullptr, odd, nullptr); }, "qn_qs",
       quickSetupArguments(clientContext(), "odd; touch x y", '1')},
  };
  for (const Case &one : kCases) {
    clearRecords();
    one.act();
    const Record record = onlyRecord(one.program);
    EXPECT_EQ(record.argv, one.want) << one.label;
    // The program runs under the user of this process, which is 0 in the root case and 65534 in
    // the copy started as nobody.
    EXPECT_EQ(record.uid, getuid()) << one.label;
    EXPECT_EQ(record.descriptors, (std::set<int>{0, 1, 2})) << one.label;
  }
  // A shell given "odd; touch x y" would end its command at the semicolon and run touch, which
  // would leave a file x in the current directory.
  EXPECT_FALSE(fs::exists(fs::current_path() / "x")) << "no shell read the host name";
}

// Runs the check as the given user. The copy started below comes through here again, and the
// variable leads it straight to the check. Without that first test it would reach the skip for
// lack of root, since it is no longer user 0.
void runAs(const char *user, const std::function<void()> &check) {
  const char *asked = getenv(kUserVariable);
  if (asked && std::string(asked) == user) {
    check();
    return;
  }
  if (std::string(user) == "root") {
    // The skip returns from runAs and not from the test, so runAs has to be the last statement of
    // its test.
    if (getuid() != 0) GTEST_SKIP() << "needs root";
    check();
    return;
  }
  if (getuid() != 0) GTEST_SKIP() << "needs root to become nobody";
  const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
  // The filter names the running test in full, so the copy runs this one test and no other.
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // setpriv changes the user and the group and drops the supplementary groups before it starts
  // this same binary, so nothing of root's group rights remains.
  const testsupport::RunResult result = testsupport::run(
      {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", self, filter},
      "", {std::string(kUserVariable) + "=" + user});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // Status 0 alone would not do, because a run whose test was skipped also ends with 0. The line
  // "1 test." under PASSED shows that the check really ran and held.
  EXPECT_NE(result.out.find("[  PASSED  ] 1 test."), std::string::npos) << result.out;
}

TEST_F(Actions, ViewActionsStartTheirProgramsAsRoot) {
  // Printer 4 has a host name with a semicolon and blanks, which serves as the odd printer of the
  // last case.
  runAs("root", [this] {
    checkViewPrograms(printerNamed(3, kLaser, kPrinterBidi),
                      printerNamed(4, kLaser, kPrinterBidi, "odd; touch x y"));
  });
}

TEST_F(Actions, ViewActionsStartTheirProgramsAsNobody) {
  // In the first process this starts the copy. The printers are made in the copy, after its own
  // SetUp, and not handed over.
  runAs("nobody", [this] {
    checkViewPrograms(printerNamed(3, kLaser, kPrinterBidi),
                      printerNamed(4, kLaser, kPrinterBidi, "odd; touch x y"));
  });
}

TEST_F(Actions, ASetUserIdClientStartsItsProgramsAsTheRealUser) {
  if (getuid() != 0) GTEST_SKIP() << "needs root";
  installStandIn(binPath("qn_pnp"));
  // The stand-in and its records must be reachable for nobody.
  // Only inside the test's own root: the folders above it (the system's
  // /tmp among them) are not the test's to change.
  const fs::path top = root().dir();
  // The walk begins at the program file, which is no directory and is left as it is, and goes up
  // to just below the root of the test. The root itself follows on its own.
  for (fs::path dir = root().path(binPath("qn_pnp")); dir != top && dir != "/";
       dir = dir.parent_path())
    if (fs::is_directory(dir)) chmod(dir.c_str(), 0755);
  chmod(top.c_str(), 0755);
  chmod(recordDir().c_str(), 0777);
  // The ids are changed in a forked child, because the test process has to stay root for the tests
  // that follow.
  const pid_t client = fork();
  if (client == 0) {
    // Real user nobody, effective root: as a set-user-id program runs.
    if (setresgid(65534, 0, 0) != 0 || setresuid(65534, 0, 0) != 0) _exit(2);
    // Called with real id 65534 and effective id 0, so whatever turns the program into the real
    // user has to happen inside this call or in the process it starts.
    executeProgram(kProgramPlugAndPrint);
    // _exit leaves without running exit handlers or flushing stdio buffers, which this child only
    // holds as copies of its parent's.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(client, &status, 0), client);
  // Status 0 rules out the exit with 2, so the ids were really set before the start and the record
  // below means what it says.
  ASSERT_EQ(status, 0);
  const Record record = onlyRecord("qn_pnp");
  EXPECT_EQ(record.uid, 65534u);
  // The effective id has to be dropped along with the real one, or the program would still act as
  // root.
  EXPECT_EQ(record.euid, 65534u);
  EXPECT_EQ(record.gid, 65534u);
  EXPECT_EQ(record.egid, 65534u);
}

// A program that cannot be started: the child's report and status, seen
// by a helper that adopts the grandchild as its subreaper.
struct ChildEnd {
  std::string out, err;
  // Stays -1 when the helper did not end through an exit of its own, for example after a signal.
  int status = -1;
};

// Runs the start in a forked helper and returns what was written and the exit status of the
// process that failed. The helper's two streams go to files, which the processes it starts
// inherit.
ChildEnd endOf(const std::function<void()> &start) {
  const std::string out = root().dir() + "/child.out";
  const std::string err = root().dir() + "/child.err";
  const pid_t helper = fork();
  if (helper == 0) {
    // Without this an orphaned grandchild would be adopted by another process, and its exit status
    // could not be collected by the wait below.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    start();
    int grandchild = 0;
    int status = 0;
    // Waits until no child is left, so the output files are complete when the helper ends. A child
    // that ends with 0 does not overwrite the failure status found before it.
    for (pid_t ended; (ended = wait(&status)) > 0;)
      if (WIFEXITED(status) && WEXITSTATUS(status) != 0) grandchild = WEXITSTATUS(status);
    _exit(grandchild);
  }
  int status = 0;
  waitpid(helper, &status, 0);
  return {testsupport::TempRoot::read(out), testsupport::TempRoot::read(err),
          WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST_F(Actions, AProgramThatCannotStartReportsInItsChildAndTheClientGoesOn) {
  PrinterHost *printer = printerNamed(5, kInkjet, kPrinterBidi);
  const std::string host = getHostName(printer);
  const std::string d = display();
  const std::string s = server();
  const std::string qs = root().path(binPath("qn_qs"));
  const std::string res = root().path(binPath("qn_res"));
  const std::string head = root().path("/usr/quorlin/bin/qn_ht.X");
  const std::string browser = root().dir() + "/no-browser";
  // The configured browser is a path where no file exists, so the browser case gets past the
  // search for a browser and fails at the start itself.
  root().write("/root/.quorlin/.browser", browser + "\n");
  for (const std::string &path : {qs, res, head}) fs::remove(path);
  struct Case {
    const char *label;
    std::function<void()> start;
    std::string out, err;
    int status;
  };
  // The reports differ from program to program. Quick setup names the server in its text, while
  // the resources and the head tool leave it out. The head tool and the browser report on standard
  // error, the others on standard output. The menu program ends with 1 and the rest with 255.
  const Case kCases[] = {
      {"menu program", [] { executeProgram(kProgramQuickSetup); },
       "execl failed for program " + qs + ".\n", "", 1},
      {"quick setup", [&] { startQuickSetup(printer); },
       qs + " -S " + s + " -display " + d + " -h " + host + " -p 1 was unable to execl.\n", "",
       255},
      {"resources", [&] { startResourceManager(printer); },
       res + " -display " + d + " -h " + host + " -p 1 was unable to execl.\n", "", 255},
      {"head tool", [&] { startHeadTool(printer, "ink13"); }, "",
       head + " -display " + d + " -h " + host + " -p 1 was unable to execl.\n", 255},
      {"browser", [] { OpenPrinterBrowser("127.0.0.5"); }, "Launching Web browser, please wait.\n",
       browser + " was unable to execl.\n", 255},
  };
  for (const Case &one : kCases) {
    // The browser file lies in root's home directory, so another user would not find it and would
    // get the prompt instead of the failure.
    if (getuid() != 0 && std::string(one.label) == "browser") continue;
    const ChildEnd end = endOf(one.start);
    EXPECT_EQ(end.out, one.out) << one.label;
    EXPECT_EQ(end.err, one.err) << one.label;
    EXPECT_EQ(end.status, one.status) << one.label;
  }
  // Removed so that later tests begin without a configured browser.
  fs::remove(root().path("/root/.quorlin/.browser"));
}

// Collects the process ids of children of this process that have ended but were not waited for.
std::vector<pid_t> zombieChildren() {
  std::vector<pid_t> zombies;
  for (const fs::directory_entry &entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    // Entries of /proc that are not processes have no readable stat file and are passed over, as
    // are processes that ended in the meantime.
    if (!std::getline(in, stat)) continue;
    // The command name stands in parentheses and may itself contain blanks or a closing
    // parenthesis, so the fields are counted from the last one. In "12 (a b) Z 7" the state is
    // then Z and the parent 7.
    const size_t end = stat.rfind(')');
    if (end == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &parent) == 2 && state == 'Z' &&
        parent == getpid())
      zombies.push_back(std::atoi(entry.path().filename().c_str()));
  }
  return zombies;
}

TEST_F(Actions, FiftyLaunchesLeaveNoZombie) {
  installStandIn(binPath("qn_action"));
  for (int i = 0; i < 50; ++i) executeProgram(kProgramQuorlinAction);
  // Every launch has to have recorded before the children are looked at, so that a launch still
  // under way cannot hide a process that is left behind later.
  EXPECT_TRUE(testsupport::wait_until([] { return records("qn_action").size() == 50; }, kLimit))
      << records("qn_action").size();
  EXPECT_EQ(zombieChildren(), std::vector<pid_t>{});
}

TEST_F(Actions, ZtkprtStartsTheZtkprtEntryOnceUnderTheWatchCursor) {
  installStandIn(binPath("ztkprt"));
  PrinterHost *printer = open(6, kLaser, kPrinterBidi);
  findCallback("ztkprt()")(nullptr, printer, nullptr);
  EXPECT_EQ(onlyRecord("ztkprt").argv, menuProgramArguments(kProgramZtkprt, clientContext()));
  // onlyRecord returned with the first record. The events that are still pending run now, and the
  // count after them shows that they start nothing more.
  settle();
  EXPECT_EQ(records("ztkprt").size(), 1u);
}

TEST_F(Actions, ButtonBarsSwitchAndTheChoiceIsKept) {
  PrinterHost *printer = open(7, kColour, 0);
  PrinterFullGUI *record = findFullGUI(printer);
  Widget board = viewBoard(printer);
  std::vector<Widget> bars = named(board, "BUTTON_BAR");
  ASSERT_EQ(bars.size(), 1u);
  // A second bar as the view makes one, not yet shown.
  createFGButtonBar(printer, FullGuiGetButtonBars(kColour, 0), 1, 0);
  settle();
  bars = named(board, "BUTTON_BAR");
  ASSERT_EQ(bars.size(), 2u);
  // A window whose ancestor is unmapped counts as mapped here, since it is unviewable and not
  // unmapped. What is tested is the bar's own state.
  auto mapped = [](Widget w) {
    XWindowAttributes attributes = {};
    XGetWindowAttributes(XtDisplay(w), XtWindow(w), &attributes);
    return attributes.map_state != IsUnmapped;
  };
  EXPECT_TRUE(mapped(bars[0]));
  EXPECT_FALSE(mapped(bars[1]));
  // The callback is called with a button of the bar that is shown, as a real press would do.
  const Widget button = childrenOf(bars[0]).front();
  showButtonBarTwoCallback(button, printer, nullptr);
  settle();
  EXPECT_FALSE(mapped(bars[0]));
  EXPECT_TRUE(mapped(bars[1]));
  // The index counts from 0, so the second bar is 1.
  EXPECT_EQ(record->buttonBarIndex, 1);
  // No third bar: nothing changes.
  showButtonBarThreeCallback(childrenOf(bars[1]).front(), printer, nullptr);
  settle();
  EXPECT_TRUE(mapped(bars[1]));
  EXPECT_EQ(record->buttonBarIndex, 1);
}

// The panel lock display.

Pixmap lockPicture(Widget card, const char *name) {
  // The checks compare pixmap ids and not pictures. They hold because loading the same picture
  // again for the card yields the id that the label already has.
  int height = 0;
  int width = 0;
  return LoadXpmPixmap(card, createPixmapPath(20), name, &height, &width);
}

// Finds the lock display by its widget name among the children of the entry's card. A printer
// without an entry, or an entry without a card, gives an empty list.
std::vector<Widget> indicators(PrinterHost *printer) {
  LockPanelEntry *entry = findLockPanelEntry(printer->number);
  if (!entry || !entry->card) return {};
  std::vector<Widget> found;
  for (Widget w : childrenOf(entry->card))
    if (std::string(XtName(w)) == "TonerHead") found.push_back(w);
  return found;
}

// Sends a made-up crossing event straight to the widget's handlers, so no pointer has to move. Xt
// finds the widget by its display and window, so the widget must be realized.
void enter(Widget w, int type) {
  XEvent event = {};
  event.xcrossing.type = type;
  event.xcrossing.display = XtDisplay(w);
  event.xcrossing.window = XtWindow(w);
  event.xcrossing.mode = NotifyNormal;
  event.xcrossing.detail = NotifyAncestor;
  XtDispatchEvent(&event);
}

// The bubble's text is read from the name of its first child. The leave event at the end closes
// the bubble again, so the next check starts without one.
std::string bubbleOf(Widget w) {
  enter(w, EnterNotify);
  std::string text;
  if (BHelp && !childrenOf(BHelp).empty()) text = XtName(childrenOf(BHelp).front());
  enter(w, LeaveNotify);
  return text;
}

// A free function, since both the root and the nobody test run it. It takes the fixture for its
// open(), which is public for that reason.
void checkPanelLock(Actions &test) {
  PrinterHost *server = test.open(8, kServer, kServerBidi);
  LockPanelEntry *entry = findLockPanelEntry(8);
  ASSERT_NE(entry, nullptr);
  if (!isPrivilidged()) {
    // State 3 reports the panel unlocked and 4 locked. For a user without privilege neither may
    // create a display.
    for (int state : {3, 4}) xPanelLock(state, server);
    EXPECT_TRUE(indicators(server).empty()) << "not privileged";
    return;
  }
  ASSERT_NE(entry->lock, nullptr);
  ASSERT_NE(entry->unlock, nullptr);

  // The lock button's bubble, open when the reply arrives, goes.
  enter(entry->lock, EnterNotify);
  ASSERT_NE(BHelp, nullptr);
  xPanelLock(4, server);
  settle();
  EXPECT_EQ(BHelp, nullptr);
  std::vector<Widget> shown = indicators(server);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(boxOf(shown[0]), (Box{398, 30, 25, 25}));
  Pixmap picture = 0;
  XtVaGetValues(shown[0], XmNlabelPixmap, &picture, nullptr);
  EXPECT_EQ(picture, lockPicture(entry->card, "lock_oppanel"));
  // The button for the state already reached is insensitive: once locked, the panel can only be
  // unlocked.
  EXPECT_FALSE(XtIsSensitive(entry->lock));
  EXPECT_TRUE(XtIsSensitive(entry->unlock));
  EXPECT_EQ(bubbleOf(shown[0]), "Op Panel is locked");

  xPanelLock(3, server);
  settle();
  // The list must hold the same widget as before, so the second reply changes the picture of the
  // existing label and adds none.
  ASSERT_EQ(indicators(server), shown) << "changed in place";
  XtVaGetValues(shown[0], XmNlabelPixmap, &picture, nullptr);
  EXPECT_EQ(picture, lockPicture(entry->card, "unlock_oppanel"));
  EXPECT_TRUE(XtIsSensitive(entry->lock));
  EXPECT_FALSE(XtIsSensitive(entry->unlock));
  EXPECT_EQ(bubbleOf(shown[0]), "Op Panel is Unlocked");

  // The states alternate between 3 and 4 and end with 4, because the last i is 999. A display made
  // anew for each reply would leave many children behind, not one.
  for (int i = 0; i < 1000; ++i) xPanelLock(3 + i % 2, server);
  settle();
  EXPECT_EQ(indicators(server).size(), 1u);

  // Other states change nothing.
  xPanelLock(0, server);
  xPanelLock(4, server);
  xPanelLock(5, server);
  // State 4 made the lock button insensitive. It would be sensitive again if the 5 after it had
  // been taken for an unlock.
  EXPECT_FALSE(XtIsSensitive(entry->lock));

  // A printer (type 5) has no lock display at all.
  PrinterHost *printer = test.open(9, kPlain, kPrinterBidi);
  xPanelLock(4, printer);
  EXPECT_EQ(findLockPanelEntry(9), nullptr);

  // Once the server's panel window was toggled, its display stays; another
  // print server's does not.
  PrinterHost *other = test.open(10, kServer, kServerBidi);
  // The state is set by hand here. That toggling the panel window sets it is checked in
  // APanelToggleKeepsOnlyItsOwnPrintersLockDisplay.
  entry->state = kLockDisplayKept;
  xPanelLock(3, server);
  xPanelLock(3, other);
  // The last state shown for this server was locked, so an insensitive lock button proves that the
  // 3 was ignored, while the other server got its display from the same call.
  EXPECT_FALSE(XtIsSensitive(entry->lock));
  EXPECT_EQ(indicators(other).size(), 1u);
}

TEST_F(Actions, PanelLockAsRoot) {
  runAs("root", [this] { checkPanelLock(*this); });
}
TEST_F(Actions, PanelLockAsNobody) {
  runAs("nobody", [this] { checkPanelLock(*this); });
}

TEST_F(Actions, APanelToggleKeepsOnlyItsOwnPrintersLockDisplay) {
  PrinterHost *server = open(11, kServer, kServerBidi);
  open(12, kServer, kServerBidi);
  XmPushButtonCallbackStruct click = {XmCR_ACTIVATE, nullptr, 1};
  // The button is created but not managed. It only gives popup a widget on the server's board to
  // work from.
  Widget toggle = XtVaCreateWidget("toggle", xmPushButtonWidgetClass, viewBoard(server), nullptr);
  popup(toggle, server, &click);
  EXPECT_EQ(findLockPanelEntry(11)->state, kLockDisplayKept);
  // The second server's entry keeps state 0, so the mark belongs to one printer and is not shared.
  EXPECT_EQ(findLockPanelEntry(12)->state, 0);
  CBdestroyOpPanel(nullptr, server);
  XtDestroyWidget(toggle);
  settle();
}

// The head tool.

TEST_F(Actions, OnlyTypesThirteenAndFourteenHaveTheHeadToolButton) {
  installStandIn("/usr/quorlin/bin/qn_ht.X");
  PrinterHost *inkjet = open(13, kInkjet, kPrinterBidi);
  std::vector<Widget> buttons = named(viewBoard(inkjet), "TonerHead");
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(boxOf(buttons[0]), (Box{312, 420, 55, 55}));
  EXPECT_EQ(bubbleOf(buttons[0]), "Zentrok Cartridge Utility");
  // The callbacks get null call data, so the head tool must start without an event to look at.
  XtCallCallbacks(buttons[0], XmNactivateCallback, nullptr);
  EXPECT_EQ(onlyRecord("qn_ht.X").argv,
            headToolArguments(clientContext(), getHostName(inkjet), '1', "ink13"));

  for (uint16_t type : {kPlain, kPhoto, kServer}) {
    // A type above 1000 gets the features of a print server, the others those of a printer.
    PrinterHost *other = open(20 + type % 50, type, type > 1000 ? kServerBidi : kPrinterBidi);
    EXPECT_TRUE(named(viewBoard(other), "TonerHead").empty()) << type;
  }
  // Type 14 has no shipped definition: the button on a board of its own.
  PrinterHost *fourteen = printerNamed(14, 14, kPrinterBidi);
  Widget board = XtVaCreateWidget("board", xmBulletinBoardWidgetClass, viewBoard(inkjet), nullptr);
  Toner_head_Button(board, 14, fourteen);
  // Type 15 must add nothing, so the board holds the single button that type 14 made.
  Toner_head_Button(board, 15, fourteen);
  ASSERT_EQ(named(board, "TonerHead").size(), 1u);
  clearRecords();
  XtCallCallbacks(named(board, "TonerHead")[0], XmNactivateCallback, nullptr);
  // The last word follows the type: "ink14" here, "ink13" for the printer above.
  EXPECT_EQ(onlyRecord("qn_ht.X").argv.back(), "ink14");
  XtDestroyWidget(board);
}

// The web page.

std::string browserFile() { return browserPathFile(); }

TEST_F(Actions, TheBrowserFileNamesTheBrowserByItsFirstWordAlone) {
  if (getuid() != 0) GTEST_SKIP() << "the home directory is root's";
  const std::string browser = installStandIn("/opt/web/browser");
  EXPECT_EQ(browserFile(), root().path("/root/.quorlin/.browser"));
  // The first line carries an extra word and a second line follows. Neither may reach the browser,
  // whose arguments are its own path and the address.
  root().write("/root/.quorlin/.browser", browser + " --flag\nsecond line\n");
  OpenPrinterBrowser("127.0.0.5");
  EXPECT_EQ(onlyRecord("browser").argv, (Words{browser, "http://127.0.0.5/"}));

  // Through the dialog: a dotted host name is used as it stands, and a
  // loopback name is looked up.
  struct Case {
    const char *host;
    const char *url;
  };
  for (const Case &one :
       {Case{"127.0.0.9", "http://127.0.0.9/"}, Case{"localhost", "http://127.0.0.1/"}}) {
    clearRecords();
    PrinterHost *printer = printerNamed(30, kServer, kServerBidi, one.host);
    printer->entry->adapter_type = 7;
    // The choice is put straight into the selection, in place of a click in the dialog's list,
    // before its OK callback is called.
    selectionOf(kMenuPrinterWebPage).chosen = {30};
    OkCallback_For_Browser();
    EXPECT_EQ(onlyRecord("browser").argv, (Words{browser, one.url})) << one.host;
    // OK uses the choice up, so a later press without a new choice cannot open this printer again.
    EXPECT_TRUE(selectionOf(kMenuPrinterWebPage).chosen.empty());
    // The next case uses number 30 again with another host name, so the printer has to go first.
    dropPrinter(printer);
  }
  fs::remove(root().path("/root/.quorlin/.browser"));
}

TEST(HostAddress, DottedAddressesStandAndNamesAreLookedUp) {
  EXPECT_STREQ(Get_host_ip("127.0.0.5"), "127.0.0.5");
  EXPECT_STREQ(Get_host_ip("localhost"), "127.0.0.1");
  EXPECT_EQ(Get_host_ip(""), nullptr);
  EXPECT_EQ(Get_host_ip(nullptr), nullptr);
  // Names under .invalid are reserved and do not resolve, so the lookup fails without depending on
  // the network's own names.
  EXPECT_EQ(Get_host_ip("no-such-host.invalid"), nullptr);
}

TEST_F(Actions, OnlyAPrintServerWithAWebServerCanBeChosen) {
  // The adapter type decides: 6 stands for a print server without a web server, 7 for one that has
  // it.
  PrinterHost *old = printerNamed(31, kServer, kServerBidi);
  old->entry->adapter_type = 6;
  PrinterHost *web = printerNamed(32, kServer, kServerBidi);
  web->entry->adapter_type = 7;
  // The active printer is the one without a web server, so the dialog opens with a choice that
  // must be refused: OK is insensitive and the reason is in the messages.
  setActivePrinterNumber(31);
  // "Printer's Web Page" in the menu.
  menuCallback(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(kMenuPrinterWebPage)),
               nullptr);
  settle();
  Widget dialog = getHandle(kMenuPrinterWebPage);
  ASSERT_NE(dialog, nullptr);
  Widget ok = XmSelectionBoxGetChild(dialog, XmDIALOG_OK_BUTTON);
  EXPECT_FALSE(XtIsSensitive(ok));
  EXPECT_NE(messages().find("There is no HTTP server running on this printer."), std::string::npos)
      << messages();
  Widget list = XmSelectionBoxGetChild(dialog, XmDIALOG_LIST);
  // Entry i of positions is the number of the printer in row i of the list.
  const std::vector<int> &positions = selectionOf(kMenuPrinterWebPage).positions;
  const auto at = std::find(positions.begin(), positions.end(), 32);
  ASSERT_NE(at, positions.end());
  // Motif counts list positions from 1, hence the 1 added to the index. The last argument makes
  // the list call its selection callbacks, which is what updates the OK button.
  XmListSelectPos(list, static_cast<int>(at - positions.begin()) + 1, True);
  EXPECT_TRUE(XtIsSensitive(ok));
  // The row chosen before is cleared, so that the next selection stands alone.
  XmListDeselectAllItems(list);
  XmListSelectPos(
      list,
      static_cast<int>(std::find(positions.begin(), positions.end(), 31) - positions.begin()) + 1,
      True);
  EXPECT_FALSE(XtIsSensitive(ok));
  // Chosen again, the open dialog is raised, not made anew.
  LaunchPrinterSpecificBrowser(kMenuPrinterWebPage);
  EXPECT_EQ(getHandle(kMenuPrinterWebPage), dialog);
  // The dialog's shell is destroyed with it, and the active printer is set back to 0, so the later
  // tests find no open dialog and no preselection.
  XtDestroyWidget(XtParent(dialog));
  settle();
  setActivePrinterNumber(0);

  // With nothing chosen, OK reports it and starts nothing. The number 999 below belongs to no
  // printer and stands for one that went away while the dialog was open.
  selectionOf(kMenuPrinterWebPage).chosen.clear();
  clearMessages();
  OkCallback_For_Browser();
  EXPECT_NE(messages().find("No Printer Select for Browser"), std::string::npos) << messages();
  selectionOf(kMenuPrinterWebPage).chosen = {999};
  OkCallback_For_Browser();
  EXPECT_NE(messages().find("no longer registered"), std::string::npos) << messages();
}

// The browser prompt, driven from a timer inside its own event loop.

Widget promptPart(const char *name, WidgetClass type) {
  // The widget class is checked along with the name, because another kind of widget in the tree
  // may bear the same name.
  for (Widget w : named(topLevel, name))
    if (XtIsSubclass(w, type)) return w;
  return nullptr;
}

// The error dialog now open over the prompt, or null; its managed buttons.
Widget errorDialog() {
  Widget form = promptPart("Form", xmFormWidgetClass);
  Widget dialog = form ? XtNameToWidget(form, "*msg") : nullptr;
  // Xt may put off the final destruction of a widget, so a destroyed dialog can still be found by
  // name for a while. The flag tells it from a live one, and reading it is why the private header
  // IntrinsicP.h is included.
  return dialog && !dialog->core.being_destroyed && XtIsManaged(dialog) ? dialog : nullptr;
}
int managedButtons(Widget dialog) {
  int count = 0;
  // Buttons a dialog does not use are unmanaged but still exist, so they are counted by being
  // managed.
  for (unsigned char child : {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON})
    if (XtIsManaged(XmMessageBoxGetChild(dialog, child))) ++count;
  return count;
}
std::string errorText(Widget dialog) {
  XmString text = nullptr;
  // The string returned is a copy that has to be freed, and so does the plain text made from it.
  XtVaGetValues(dialog, XmNmessageString, &text, nullptr);
  char *plain = static_cast<char *>(
      XmStringUnparse(text, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  // Each line of the text, with the line count in front.
  std::string kept = std::to_string(XmStringLineCount(text)) + " lines: " + (plain ? plain : "");
  XtFree(plain);
  XmStringFree(text);
  return kept;
}

struct PromptStep {
  std::function<void()> act;
};
// The queue is global because a timer callback has no access to the test's local variables. The
// acts capture these by reference, so they must run before the test returns.
std::vector<PromptStep> steps;

// Xt timers fire once, so each step sets the timer for the next. That is done after the act has
// returned, which lets the event loop run between two steps. The step is taken out of the queue
// before it runs.
void nextStep(XtPointer, XtIntervalId *) {
  if (steps.empty()) return;
  PromptStep step = steps.front();
  steps.erase(steps.begin());
  step.act();
  if (!steps.empty()) XtAppAddTimeOut(app_context, 1, nextStep, nullptr);
}

// Does what a user would do in the prompt: fill in the path and press OK. An ASSERT that fails
// here leaves this helper, not the test that queued the step.
void typeAndOk(const std::string &path) {
  Widget field = promptPart("path", xmTextWidgetClass);
  ASSERT_NE(field, nullptr);
  XmTextSetString(field, const_cast<char *>(path.c_str()));
  XtCallCallbacks(promptPart("OK", xmPushButtonWidgetClass), XmNactivateCallback, nullptr);
}

TEST_F(Actions, ThePromptRefusesWhatIsNoFileAndWritesTheBrowserFile) {
  if (getuid() != 0) GTEST_SKIP() << "the home directory is root's";
  // The directory is removed, so that saving the path has to create it, and its mode can be
  // checked at the end.
  fs::remove_all(root().path("/root/.quorlin"));
  fs::create_directories(root().path("/root"));
  const std::string directory = root().dir() + "/a-directory";
  fs::create_directories(directory);
  const std::string missing = root().dir() + "/missing";
  const std::string browser = installStandIn("/opt/web/browser");
  const std::string longPath = "/" + std::string(2000, 'b');
  std::vector<std::string> seen;
  // The steps run inside the prompt's event loop, so each one notes what it saw as text, and the
  // notes are compared once the loop has ended.
  auto check = [&](const std::string &label) {
    Widget dialog = errorDialog();
    if (!dialog) {
      seen.push_back(label + ": no dialog");
      return;
    }
    seen.push_back(label + ": " + std::to_string(managedButtons(dialog)) + " " + errorText(dialog) +
                   " saved " + std::to_string(Path_Saved));
    // The dialog is closed before the next path is typed. Left open, it could be mistaken for the
    // answer to that path.
    XtDestroyWidget(XtParent(dialog));
  };
  Box prompt = {};
  // Each bad path is followed by a step that looks at the dialog it caused. The last path is a
  // regular file, which ends the prompt, so no look follows it.
  steps = {
      {[&] {
        prompt = boxOf(topLevel);
        typeAndOk(directory);
      }},
      {[&] { check("directory"); }},
      {[&] { typeAndOk(missing); }},
      {[&] { check("missing"); }},
      {[&] { typeAndOk(longPath); }},
      {[&] { check("long"); }},
      {[&] { typeAndOk(browser); }},
  };
  // The timer has to be set before the call below, which does not return until the prompt is
  // finished.
  XtAppAddTimeOut(app_context, 1, nextStep, nullptr);
  Get_Browser_Path();
  // A directory gets a dialog with three buttons and a missing file one with a single button. The
  // path of 2001 characters must come back uncut, and nothing is saved after any of the three.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "directory: 3 2 lines: Sorry! The file:  " + directory +
                          " is not a regular file. saved 0",
                      "missing: 1 2 lines: Sorry! File:  " + missing + " does not exist. saved 0",
                      "long: 1 2 lines: Sorry! File:  " + longPath + " does not exist. saved 0",
                  }));
  EXPECT_EQ(prompt.width, 400);
  EXPECT_EQ(prompt.height, 100);
  EXPECT_EQ(Path_Saved, 1);
  EXPECT_EQ(testsupport::TempRoot::read(browserFile()), browser + "\n");
  struct stat made = {};
  ASSERT_EQ(stat(root().path("/root/.quorlin").c_str(), &made), 0);
  // The mask keeps the set-id and sticky bits as well as the permissions, so the directory must be
  // open to its owner and have no other bit set.
  EXPECT_EQ(made.st_mode & 07777, 0700u);
  EXPECT_EQ(configuredBrowser(), browser);
  fs::remove_all(root().path("/root/.quorlin"));
}

TEST_F(Actions, IgnoringThePromptOpensNothing) {
  fs::remove_all(root().path("/root/.quorlin"));
  // The single step presses Ignore, which ends the prompt without a path. No further timer is set,
  // because the queue is empty after it.
  steps = {{[] {
    XtCallCallbacks(promptPart("Ignore", xmPushButtonWidgetClass), XmNactivateCallback, nullptr);
  }}};
  XtAppAddTimeOut(app_context, 1, nextStep, nullptr);
  OpenPrinterBrowser("127.0.0.5");
  // Ignoring the prompt must not leave a file behind, or the next call would take the browser as
  // configured.
  EXPECT_FALSE(fs::exists(browserFile()));
  EXPECT_NE(messages().find("No Browser Found"), std::string::npos) << messages();
  // An empty file counts as none.
  if (getuid() == 0) {
    root().write("/root/.quorlin/.browser", "\n");
    // A line without a word names no browser, so the result is the same as for a file that does
    // not exist.
    EXPECT_EQ(configuredBrowser(), std::nullopt);
    fs::remove_all(root().path("/root/.quorlin"));
  }
}

}  // namespace
