// Devices, queues and BOOTP entries made, listed, changed and removed
// through the installation's forms from the ztkprt menu, over the spool
// tree and the stand-in LP service: the files and LP commands, the messages,
// where the forms go afterwards, stored files that do not replay, a failing
// lpadmin, a signal during a change, and the LP status screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/devque_ops.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/sighand.h"
#include "Programs/quorlin/core/tests/devque_test_fixture.h"
#include "Programs/quorlin/core/tests/recording_front_end.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"
#include "tests/support/in_child.h"

namespace {

using devquetest::message;
using devquetest::takeErrors;
using testsupport::TempRoot;
using Argv = std::vector<std::string>;
using Lines = std::vector<std::vector<std::string>>;
namespace fs = std::filesystem;

// Reads a listing menu as rows of label, tag and value. A child of another type becomes a "not
// static" row with its name, so a failed comparison shows which node was wrong.
Lines linesOf(const MenuNode *menu) {
  Lines lines;
  for (int i = 0; i < menu->count; ++i) {
    const auto *line = static_cast<const StaticNode *>(menu->children[i].record);
    // The cast above reads nothing by itself. The record's fields are touched only after this test
    // has passed.
    if (menu->children[i].type != NODE_STATIC) {
      lines.push_back({"not static", menu->children[i].name});
      continue;
    }
    lines.push_back({line->label, line->tag, line->value});
  }
  return lines;
}

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

class DevQueForms : public devquetest::DevQueTest {
 protected:
  // A device is a plain file, while a queue is a directory holding a dot file of the same name: q1
  // is stored in vir_queues/q1/.q1.
  std::string deviceFile(const char *name) const { return spool("vir_devices/") + name; }
  std::string queueFile(const char *name) const {
    return spool("vir_queues/") + name + "/." + name;
  }
};

TEST_F(DevQueForms, ADeviceMadeThroughTheFormsIsWrittenAndTheFormsStartAgain) {
  choose("Make a virtual device");
  EXPECT_EQ(getCurrentlyExecuting(), TOOL_MKZTKDEV);
  enter("device_name", "d1");
  ASSERT_STREQ(top()->name, "transport_type");
  choose("Serial");
  ASSERT_STREQ(top()->name, "serial_options");
  // A null result means that the value could not be set, so the test stops here rather than accept
  // a form with the old rate.
  ASSERT_NE(setNodeValue(top(), "baud_rate", "19200"), nullptr);
  testsupport::takeCalls();
  // Accepting the last form installs the device. The stack then falls back to the menu and the
  // executing code to TOOL_ZTKPRT, ready for another operation.
  acceptNode();
  EXPECT_EQ(takeErrors(), std::vector<std::string>{message(513, "d1")});
  EXPECT_EQ(place(), 0);
  EXPECT_STREQ(top()->name, "ztkprtTopNode");
  EXPECT_EQ(getCurrentlyExecuting(), TOOL_ZTKPRT);
  // The settings follow the order of the forms. Fields left alone are written too, with their
  // defaults or, like other_serial_device, with nothing after the equals sign.
  EXPECT_EQ(TempRoot::read(deviceFile("d1")),
            "device_name=d1\ntransport_type=serial\nserial_device=/dev/ttya\n"
            "other_serial_device=\nbaud_rate=19200\ndata_bits=8\nparity=none\n"
            "serial_protocol=xon_xoff\n");
  // A device is just a stored description; the LP service hears nothing until a queue uses it.
  EXPECT_TRUE(lp_.calls().empty());
}

TEST_F(DevQueForms, AQueueMadeThroughTheFormsIsInstalledInTheLpService) {
  // The queue forms choose from existing devices, so without this there would be no d1 to pick.
  makeDevice("d1");
  takeErrors();
  choose("Make a virtual queue");
  ASSERT_STREQ(top()->name, "mkztkprtTopNode");
  enter("queue_name", "q1");
  ASSERT_STREQ(top()->name, "device_name");
  choose("d1");
  ASSERT_STREQ(top()->name, "pdd");
  choose("Laser printer, PostScript and PCL");
  ASSERT_STREQ(top()->name, "ds_list");
  choose("Automatic");
  const std::vector<std::string> errors = takeErrors();
  ASSERT_FALSE(errors.empty());
  // Just the last message is pinned, since others may come before the report of success.
  EXPECT_EQ(errors.back(), message(515, "q1"));
  EXPECT_STREQ(top()->name, "ztkprtTopNode");
  EXPECT_EQ(TempRoot::read(queueFile("q1")),
            "queue_name=q1\ndevice_name=d1\npdd=laser_ps_pcl.b\nds_list=automatic\n");
  using paths::LpCommand;
  // The order matters to LP: lpadmin has to create the destination before accept can let it take
  // requests and enable can start it printing.
  const std::vector<Argv> expected = {
      {paths::lp_command(LpCommand::lpadmin), "-p", "q1", "-v", "/dev/null", "-I",
       "PS,simple,ascii,postscript", "-m", "pelrix_model", "-o", "nobanner"},
      {paths::lp_command(LpCommand::accept), "q1"},
      {paths::lp_command(LpCommand::enable), "q1"},
  };
  // The queue's state is asked for first.
  std::vector<Argv> calls = lp_.argvs();
  // Guards the end() - 3 below, which would point before the first call if fewer than three were
  // recorded.
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(std::vector<Argv>(calls.end() - 3, calls.end()), expected);
  // The three user ids must be 0, so the LP commands run fully as root and not just with an
  // effective id of 0.
  for (const testsupport::LpStandIn::Call &call : lp_.calls())
    EXPECT_TRUE(call.real == 0 && call.effective == 0 && call.saved == 0);
}

TEST_F(DevQueForms, AFailingLpadminShowsItsLinesAndLeavesNoQueue) {
  makeDevice("d1");
  // Set before the forms are run, because the last choice is what starts lpadmin.
  lp_.fail("lpadmin", 1, "UX:lpadmin: ERROR: LP scheduler not running");
  takeErrors();
  makeQueueUntilItsDataStream();
  choose("Automatic");
  const std::vector<std::string> shown = devquetest::shown();
  const std::vector<std::string> errors = takeErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), message(516, "q1"));
  // The queue's whole directory must be gone, not just its dot file, or the name would still be
  // found in the spool tree.
  EXPECT_FALSE(fs::exists(spool("vir_queues/q1")));
  // The last form stays open after the failure, so the user can try again without filling in the
  // earlier ones.
  EXPECT_STREQ(top()->name, "ds_list");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "lines:srun error"), shown.end());
}

TEST_F(DevQueForms, AQueueIsListedByStaticLinesOfItsStoredSettings) {
  makeDevice("d1");
  makeQueue("q1", "d1");
  takeErrors();
  choose("List a virtual queue");
  choose("q1");
  ASSERT_EQ(top()->type, NODE_MENU);
  EXPECT_EQ(std::string(topMenu()->title), message(528, "q1"));
  EXPECT_STREQ(topMenu()->help, "Queue_Info_Help");
  // The stored file holds pdd=laser_ps_pcl.b and ds_list=automatic. The lines show the labels of
  // those choices instead, which is why the stored settings are replayed through the forms.
  const Lines expected = {
      {"Queue name", "queue_name", "q1"},
      {message(527), "device_name", "d1"},
      {message(316), "pdd", "Laser printer, PostScript and PCL"},
      {"Data stream", "ds_list", "Automatic"},
  };
  EXPECT_EQ(linesOf(topMenu()), expected);
  // -1 means that the extra stack is empty: the replayed forms are dropped once their lines have
  // been copied into the menu.
  EXPECT_EQ(getExtraPlace(), -1);
  EXPECT_TRUE(contains(testsupport::takeCalls(), "charHideAccept"));
  EXPECT_TRUE(takeErrors().empty());
}

TEST_F(DevQueForms, ADeviceIsListedFromItsFirstForm) {
  makeDevice("d1");
  takeErrors();
  choose("List a virtual device");
  choose("d1");
  ASSERT_EQ(top()->type, NODE_MENU);
  EXPECT_EQ(std::string(topMenu()->title), message(522, "d1"));
  const Lines lines = linesOf(topMenu());
  // Guards the four rows read by index below. Rows past the fourth are left unchecked.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], (std::vector<std::string>{"Device name", "device_name", "d1"}));
  EXPECT_EQ(lines[1], (std::vector<std::string>{"Transport type", "transport_type", "Serial"}));
  EXPECT_EQ(lines[2], (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(lines[3][0], "Serial device");
  EXPECT_EQ(getExtraPlace(), -1);
}

TEST_F(DevQueForms, ACorruptStoredDeviceIsReportedAndItsListShownAgain) {
  makeDevice("d1");
  // The transport is one that the form does not offer, so the replay gets past the name and fails
  // on the second setting.
  root_.write("/usr/spool/quorlin/vir_devices/d1",
              "device_name=d1\ntransport_type=carrier_pigeon\n");
  takeErrors();
  choose("List a virtual device");
  choose("d1");
  const std::vector<std::string> errors = takeErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), message(498, "d1"));
  EXPECT_STREQ(top()->name, "device_name");
  EXPECT_EQ(top()->type, NODE_EXISTING_LIST);
  // The forms replayed before the bad setting must be dropped too, or the next replay would start
  // on top of them.
  EXPECT_EQ(getExtraPlace(), -1);
}

TEST_F(DevQueForms, AChangedQueueIsRewrittenAndItsChangeMenuClosed) {
  makeDevice("d1");
  makeDevice("d2");
  makeQueue("q1", "d1");
  takeErrors();
  choose("Change a virtual queue");
  choose("q1");
  ASSERT_STREQ(top()->name, "CHQD");
  EXPECT_EQ(std::string(topMenu()->title), message(496, "q1"));
  EXPECT_STREQ(topMenu()->next, "change_dev_or_que()");
  // Needed before children[2] is read. The menu starts with device_name, so the queue's own name
  // is not among the things that can be changed.
  ASSERT_EQ(topMenu()->count, 3);
  EXPECT_STREQ(topMenu()->children[0].name, "device_name");
  EXPECT_EQ(static_cast<StaticNode *>(topMenu()->children[2].record)->label, message(540));
  // The flag is up while the change menu is open, before anything has been accepted.
  EXPECT_EQ(getInChange(), 1);
  ASSERT_NE(setNodeValue(top(), "device_name", "d2"), nullptr);
  acceptNode();
  EXPECT_EQ(takeErrors(), std::vector<std::string>{message(493, "q1")});
  // Compared with the file makeQueue wrote, just the device_name line differs; the settings that
  // were not touched must be written back unchanged.
  EXPECT_EQ(TempRoot::read(queueFile("q1")),
            "queue_name=q1\ndevice_name=d2\npdd=laser_ps_pcl.b\nds_list=automatic\n");
  EXPECT_STREQ(top()->name, "queue_name");
  EXPECT_EQ(getExtraPlace(), -1);
}

TEST_F(DevQueForms, AChangedDeviceKeepsItsNameAndTakesItsNewOptions) {
  makeDevice("d1");
  takeErrors();
  choose("Change a virtual device");
  choose("d1");
  ASSERT_STREQ(top()->name, "CHQD");
  // For a device the menu offers the serial options alone. Name and transport are not up for
  // change, so the rewrite has to carry them over from the stored file.
  ASSERT_EQ(topMenu()->count, 1);
  EXPECT_STREQ(topMenu()->children[0].name, "serial_options");
  ASSERT_NE(setNodeValue(top(), "parity", "even"), nullptr);
  acceptNode();
  EXPECT_EQ(takeErrors(), std::vector<std::string>{message(490, "d1")});
  // The newlines on both sides pin a whole line. The next check has none in front, because
  // device_name is the first line of the file.
  EXPECT_TRUE(contains(TempRoot::read(deviceFile("d1")), "\nparity=even\n"));
  EXPECT_TRUE(contains(TempRoot::read(deviceFile("d1")), "device_name=d1\n"));
}

TEST_F(DevQueForms, RemovingAsksThenShowsTheListWithoutTheRemovedName) {
  makeDevice("d1");
  makeQueue("q1", "d1");
  // A second queue, so that the list is shown again after the first removal, and the second
  // removal then reaches the case with nothing left.
  makeQueue("q2", "d1");
  takeErrors();
  choose("Remove a virtual queue");
  choose("q1");
  ASSERT_EQ(top()->type, NODE_ERROR);
  EXPECT_EQ(std::string(static_cast<ErrorNode *>(top()->record)->text), message(554, "q1"));
  acceptNode();  // yes
  // The question counts as a message as well, so each removal leaves two: 554 asking and 556
  // reporting.
  EXPECT_EQ(takeErrors(), (std::vector<std::string>{message(554, "q1"), message(556, "q1")}));
  ASSERT_EQ(top()->type, NODE_EXISTING_LIST);
  ASSERT_EQ(topList()->count, 1);
  EXPECT_STREQ(topList()->items[0].value, "q2");
  EXPECT_FALSE(fs::exists(spool("vir_queues/q1")));
  choose("q2");
  acceptNode();
  EXPECT_EQ(takeErrors(), (std::vector<std::string>{message(554, "q2"), message(556, "q2")}));
  // With q2 gone there is nothing to list, and the static text takes the list's place directly
  // above the menu.
  ASSERT_EQ(top()->type, NODE_STATIC);
  EXPECT_EQ(std::string(static_cast<StaticNode *>(top()->record)->label), message(541));
  EXPECT_EQ(place(), 1);
}

TEST_F(DevQueForms, ADeviceInUseIsNotRemoved) {
  makeDevice("d1");
  makeQueue("q1", "d1");
  takeErrors();
  choose("Remove a virtual device");
  choose("d1");
  EXPECT_EQ(std::string(static_cast<ErrorNode *>(top()->record)->text), message(504, "d1"));
  // The question is put even for a device in use. The refusal, message 505, comes after the
  // answer, and both the file and the device list remain.
  acceptNode();
  const std::vector<std::string> errors = takeErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), message(505, "d1"));
  EXPECT_TRUE(fs::exists(deviceFile("d1")));
  EXPECT_STREQ(top()->name, "device_name");
}

TEST_F(DevQueForms, ABootpEntryIsAppendedAndTheFormsStartAgain) {
  // An existing line, to show that the entry is appended after it, with a blank line between, and
  // that the table is not rewritten.
  root_.write("/etc/bootptab", "# BOOTP table\n");
  choose("Make a BOOTP entry");
  ASSERT_STREQ(top()->name, "mkbootp()");
  for (auto [tag, value] : {std::pair{"network_host", "localhost"},
                            {"bootp_hwaddr", "08005a123456"},
                            {"bootp_gateway", "127.0.0.1"},
                            {"bootp_subnet", "255.0.0.0"}})
    ASSERT_NE(setNodeValue(top(), tag, value), nullptr) << tag;
  acceptNode();
  EXPECT_EQ(TempRoot::read(root_.path("/etc/bootptab")),
            "# BOOTP table\n\nlocalhost:ht=ethernet:ha=08005a123456:ip=127.0.0.1:sm=255.0.0.0:"
            "gw=127.0.0.1:\n");
  EXPECT_EQ(place(), 0);
}

TEST_F(DevQueForms, TheLpStatusScreenShowsLpstatLineByLine) {
  struct Case {
    const char *label;
    int status;
    const char *output;  // null: lpstat as it is, with no queue
    Lines lines;
    std::vector<std::string> errors;
  };
  // The command as the case's own root places it.
  auto failed = [](const TempRoot &root) {
    return message(533, (root.path("/usr/bin/lpstat") + " -p").c_str());
  };
  // In the first row the leading tab becomes six spaces. Status 0 with output gives a menu, a
  // failing status gives a message, and no output gives the static text.
  const Case cases[] = {
      {"a tab-led line is indented",
       0,
       "printer q is idle.\n\tForm mounted:",
       {{"printer q is idle.", "", ""}, {"      Form mounted:", "", ""}},
       {}},
      {"a failing command", 1, "UX:lpstat: ERROR: no scheduler", {}, {"failed"}},
      {"no queue", 0, nullptr, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // Each case gets its own root and LP service, so a failure set for one lpstat does not reach
    // the next case.
    TempRoot root;
    testsupport::LpStandIn lp(root);
    if (c.output) lp.fail("lpstat", c.status, c.output);
    takeErrors();
    choose("Print spooler status");
    std::vector<std::string> errors = c.errors;
    if (!errors.empty()) errors[0] = failed(root);
    EXPECT_EQ(takeErrors(), errors);
    if (!c.errors.empty()) {
      EXPECT_EQ(place(), 0);
      // A failed command pushes no node, so the pop at the end of the loop must be skipped.
      continue;
    }
    if (c.lines.empty()) {
      ASSERT_EQ(top()->type, NODE_STATIC);
      EXPECT_EQ(std::string(static_cast<StaticNode *>(top()->record)->label), message(541));
    } else {
      ASSERT_EQ(top()->type, NODE_MENU);
      EXPECT_EQ(std::string(topMenu()->title), message(534));
      EXPECT_STREQ(topMenu()->help, "Queue_Status_Help");
      EXPECT_EQ(linesOf(topMenu()), c.lines);
    }
    popCurrentNode();
  }
}

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0. The steady clock keeps the limit right if the system time is changed.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST_F(DevQueForms, ATerminationDuringAnInstallationIsHandledAfterIt) {
  makeDevice("d1");
  // Keeps lpadmin running long enough for the parent to see the call and send the signal while the
  // installation is still under way.
  lp_.delay("lpadmin", 2);
  testsupport::Child child([this] {
    // Without the handler SIGTERM would end the child at once, in the middle of the installation.
    SetSigHand();
    setToDisplayMode(DISPLAY_COMMAND);
    setTempDisplay(DISPLAY_COMMAND);
    makeQueueUntilItsDataStream();
    choose("Automatic");
    const bool installed = fs::exists(queueFile("q1"));
    // The held signal is acted on here and ends the child. The return below is reached only if
    // none arrived, and gives 0 or 1, neither of which is the expected status.
    handlePendingSignal();
    return installed ? 0 : 1;
  });
  // Waits for lpadmin, whose arguments are path, "-p", "q1". accept and enable have just two, so
  // the size test rules them out and keeps argv[2] within range.
  ASSERT_TRUE(waitUntil(
      [this] {
        for (const Argv &argv : lp_.argvs())
          if (argv.size() > 2 && argv[2] == "q1") return true;
        return false;
      },
      20000));
  ASSERT_EQ(kill(child.pid(), SIGTERM), 0);
  testsupport::ChildResult result = child.finish(30000);
  EXPECT_EQ(result.status, SIGTERM) << result.err;
  EXPECT_TRUE(contains(result.err, "has exited due to a signal 15")) << result.err;
  EXPECT_TRUE(fs::exists(queueFile("q1")));
  // enable is the last of the three commands, so this shows that the installation ran to its end
  // after the signal had come in.
  EXPECT_EQ(lp_.queue("q1")["enabled"], "1");
}

}  // namespace

namespace {

class SinglePurposeTool : public devquetest::DevQueTest {
 protected:
  // Makes the process look as if it had been started under the tool's name. The name is copied
  // into a writable buffer because argv holds plain char pointers, and a null ends the array as in
  // main.
  static void runAs(const char *tool) {
    initProgramNames();
    char program[32];
    snprintf(program, sizeof program, "%s", tool);
    char *argv[] = {program, nullptr};
    setRealName(argv);
    setOkToRewind(0);
  }
};

// Started as mkztkdev, the report goes to standard error and the end of the
// form run ends the program.
TEST_F(SinglePurposeTool, AnInstallationEndsTheRunWithItsReportOnStandardError) {
  testsupport::ChildResult result = testsupport::in_child([] {
    runAs("mkztkdev");
    while (!atStartOfCurrentNode()) popCurrentNode();
    popCurrentNode();
    mkvirdev();
    enter("device_name", "d1");
    choose("Serial");
    acceptNode();
    // Reached only if accepting the form came back. The expected 0 therefore shows that the
    // program ended by itself.
    return 1;
  });
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, message(513, "d1"));
  EXPECT_TRUE(fs::exists(spool("vir_devices/d1")));
}

TEST_F(SinglePurposeTool, AnAnsweredMessageRewindsEveryToolButThePrinterTools) {
  struct Case {
    const char *tool;
    int place;
  };
  // The pushed form is at place 1. ztkprt rewinds to its menu at 0 when the message is answered,
  // while the two printer tools stay where they were.
  for (const Case &c : {Case{"lsztkprt", 1}, Case{"chztkprt", 1}, Case{"ztkprt", 0}}) {
    SCOPED_TRACE(c.tool);
    runAs(c.tool);
    // Has to follow runAs, which sets this to 0.
    setOkToRewind(1);
    ASSERT_EQ(pushMainTreeNode("mkbootp()"), 0);
    popErrorNodeStack();
    EXPECT_EQ(place(), c.place);
    while (place() > 0) popCurrentNode();
  }
}

}  // namespace
