// mkztkque in its Motif window on a private X server, walked from outside as
// a person does (the mouse on its buttons and fields, the keyboard through
// xdotool), in a re-rooted installation with the stand-in LP service: a
// queue made through the name form, the device, printer and data-stream
// lists and the PostScript options; Cancel, Return To Main Screen and Help
// on the way; the error dialog of an unreadable printer description; a failing
// lpadmin that leaves no queue. The widgets are found by their names through
// the toolkit's resource-editor protocol; the forms' texts are in the
// screenshots (build/check/screenshots), for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/tests/window_walk.h"
#include "common_libraries/paths/paths.h"
#include "tests/support/in_child.h"
#include "tests/support/lp_standin.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_server.h"
#include "tests/support/x_widgets.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempRoot;
using testsupport::WidgetRecord;
using Argv = std::vector<std::string>;
using walk::Widgets;

class MkztkqueWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    walk::installWindowTree(
        root_, {FORM_TREE, CATALOGUE, DEVICE_DATABASE, PRINTER_DESCRIPTIONS, PIXMAP_DIR});
    fs::copy_file(HELP_FILE, root_.path("/usr/quorlin/etc/catalogs/C/quorlin.help"));
    // The device the queue prints to, made by the character client's tool.
    const std::string mkztkdev = root_.path("/usr/quorlin/bin/mkztkdev");
    fs::create_symlink(QUORLIN_CHAR, mkztkdev);
    const auto made =
        testsupport::run({mkztkdev, "-NS", "-c", "-d", "d1", "-ser", "-p", "/dev/ttya"}, "", env());
    ASSERT_EQ(made.status, 0) << made.err;
  }

  Argv env() const {
    return {"QUORLIN_TEST_ROOT=" + root_.dir(), "LANG=C", "QUORLIN_TEST_QN_PORT=9",
            "ASAN_OPTIONS=detect_leaks=0", server_.display_env()};
  }

  void start() {
    const std::string tool = root_.path("/usr/quorlin/bin/mkztkque");
    fs::create_symlink(QUORLIN, tool);
    const Argv argv = {tool, "-NS"};
    const Argv environment = env();
    child_ = std::make_unique<testsupport::Child>(
        [&]() -> int { testsupport::exec_child(argv, environment); });
    ASSERT_NO_FATAL_FAILURE(walk_.waitForMainWindow());
  }

  void shot(const std::string &name) {
    testsupport::screenshot(server_.display(), "mkztkque_walk_" + name);
  }

  // From the name form to the PostScript options: the name typed, the
  // device, the laser printer, the PostScript data stream.
  void walkToTheOptions() {
    const auto name = walk_.waitForForm("XmText", 1);
    ASSERT_EQ(name.size(), 1u);
    shot("name_form");
    ASSERT_NO_FATAL_FAILURE(walk_.typeInto(name[0].window, "q1"));
    ASSERT_NO_FATAL_FAILURE(walk_.press("Accept"));
    auto devices = walk_.waitForList(1);
    ASSERT_EQ(devices.size(), 1u);
    ASSERT_TRUE(testsupport::click(server_.display(), devices[0].window));
    const auto printers = walk_.waitForList(2);
    ASSERT_EQ(printers.size(), 2u);
    shot("printer_list");
    ASSERT_TRUE(testsupport::click(server_.display(), printers[1].window));
    const auto streams = walk_.waitForList(4);
    ASSERT_EQ(streams.size(), 4u);
    ASSERT_TRUE(testsupport::click(server_.display(), streams[0].window));
    EXPECT_TRUE(walk_.waitForWorkAreaWidget("optionMenu"));
  }

  std::string spool(const std::string &relative) const {
    return root_.path("/usr/spool/quorlin/" + relative);
  }

  TempRoot root_;
  testsupport::LpStandIn lp_{root_};
  testsupport::XServer server_;
  walk::WindowWalk walk_{server_.display()};
  std::unique_ptr<testsupport::Child> child_;
};

TEST_F(MkztkqueWalk, AQueueIsMadeThroughTheFormsAndItsListsAndTheLpServiceSetUp) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(walkToTheOptions());
  shot("postscript_options");
  // The number of copies, the first field of the form, from 1 to 2.
  const auto fields = walk_.inForm(walk_.tree(), "XmText");
  ASSERT_FALSE(fields.empty());
  ASSERT_NO_FATAL_FAILURE(walk_.typeInto(fields[0].window, "2"));
  ASSERT_NO_FATAL_FAILURE(walk_.press("Accept"));

  const testsupport::ChildResult ended = child_->finish(60000);
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_NE(ended.err.find("Queue q1 was installed successfully."), std::string::npos) << ended.err;
  const std::string queueFile = TempRoot::read(spool("vir_queues/q1/.q1"));
  EXPECT_NE(queueFile.find("\nps_copies=2\n"), std::string::npos) << queueFile;
  EXPECT_NE(queueFile.find("device_name=d1\n"), std::string::npos) << queueFile;

  using paths::LpCommand;
  const std::vector<Argv> expected = {
      {paths::lp_command(LpCommand::lpstat), "-pq1"},
      {paths::lp_command(LpCommand::lpadmin), "-p", "q1", "-v", "/dev/null", "-I",
       "PS,simple,ascii,postscript", "-m", "pelrix_model", "-o", "nobanner"},
      {paths::lp_command(LpCommand::accept), "q1"},
      {paths::lp_command(LpCommand::enable), "q1"},
  };
  EXPECT_EQ(lp_.argvs(), expected);
  const auto queue = lp_.queue("q1");
  EXPECT_EQ(queue.at("accepting"), "1");
  EXPECT_EQ(queue.at("enabled"), "1");
}

TEST_F(MkztkqueWalk, CancelGoesBackAFormReturnToMainScreenToTheFirstAndHelpShowsItsTopic) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(walkToTheOptions());
  // Cancel: the data-stream list again.
  ASSERT_NO_FATAL_FAILURE(walk_.press("Cancel"));
  ASSERT_EQ(walk_.waitForList(4).size(), 4u);
  shot("data_stream_list");
  // The File menu's Return To Main Screen, from the keyboard: the name form.
  walk_.fileMenu("r");
  ASSERT_EQ(walk_.waitForForm("XmText", 1).size(), 1u);
  // The Help menu's Help (from File, Left wraps round to it): the name
  // form's topic in the help window, until its OK.
  testsupport::keys(server_.display(), {"F10", "Left", "Return", "h"});
  unsigned long help = 0;
  ASSERT_NO_FATAL_FAILURE(walk_.waitForShell("Quorlin_Help", help));
  shot("help_window");
  std::optional<unsigned long> ok;
  for (const WidgetRecord &widget : walk_.tree())
    if (widget.under("Quorlin_Help") && widget.name() == "OK") ok = widget.window;
  ASSERT_TRUE(ok);
  ASSERT_TRUE(testsupport::click(server_.display(), *ok));
  EXPECT_TRUE(testsupport::wait_until(
      [&] { return !testsupport::viewable(server_.display(), help); }, walk::kFormLimit));
  // Exit, from the File menu, ends the tool without a queue.
  walk_.fileMenu("x");
  const testsupport::ChildResult ended = child_->finish(60000);
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_FALSE(fs::exists(spool("vir_queues/q1")));
  for (const Argv &call : lp_.argvs())
    EXPECT_EQ(call[0], paths::lp_command(paths::LpCommand::lpstat)) << call[0];
}

TEST_F(MkztkqueWalk, AnUnreadablePrinterDescriptionShowsTheErrorDialog) {
  root_.write("/usr/quorlin/etc/pdd/bin/laser_ps_pcl.b", "not a description\n");
  ASSERT_NO_FATAL_FAILURE(start());
  const auto name = walk_.waitForForm("XmText", 1);
  ASSERT_EQ(name.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(walk_.typeInto(name[0].window, "q1"));
  ASSERT_NO_FATAL_FAILURE(walk_.press("Accept"));
  const auto devices = walk_.waitForList(1);
  ASSERT_EQ(devices.size(), 1u);
  ASSERT_TRUE(testsupport::click(server_.display(), devices[0].window));
  const auto printers = walk_.waitForList(2);
  ASSERT_EQ(printers.size(), 2u);
  ASSERT_TRUE(testsupport::click(server_.display(), printers[1].window));

  unsigned long dialog = 0;
  ASSERT_NO_FATAL_FAILURE(walk_.waitForShell("ErrorD_popup", dialog));
  shot("error_dialog");
  // Return presses the dialog's default button, OK, and the printer list
  // stays for another choice.
  ASSERT_TRUE(testsupport::click(server_.display(), dialog));
  testsupport::keys(server_.display(), {"Return"});
  EXPECT_TRUE(testsupport::wait_until(
      [&] { return !testsupport::viewable(server_.display(), dialog); }, walk::kFormLimit));
  EXPECT_EQ(walk_.waitForList(2).size(), 2u);
  walk_.fileMenu("x");
  const testsupport::ChildResult ended = child_->finish(60000);
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_FALSE(fs::exists(spool("vir_queues/q1")));
}

TEST_F(MkztkqueWalk, AFailingLpadminLeavesNoQueueAndTheOptionsForAMend) {
  lp_.fail("lpadmin", 1, "UX:lpadmin: ERROR: The printer cannot be added.");
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(walkToTheOptions());
  ASSERT_NO_FATAL_FAILURE(walk_.press("Accept"));
  const std::string lpadmin = paths::lp_command(paths::LpCommand::lpadmin);
  ASSERT_TRUE(testsupport::wait_until(
      [&] {
        const auto calls = lp_.argvs();
        return !calls.empty() && calls.back()[0] == lpadmin;
      },
      walk::kFormLimit));
  // The client answers for its widgets once it is back in its event loop,
  // the failure handled: the options are still shown.
  const Widgets widgets = walk_.tree();
  EXPECT_TRUE(std::any_of(widgets.begin(), widgets.end(), [](const WidgetRecord &widget) {
    return widget.under("workArea") && widget.name() == "optionMenu";
  }));
  shot("lpadmin_failed");
  EXPECT_FALSE(fs::exists(spool("vir_queues/q1/.q1")));
  EXPECT_TRUE(lp_.queue("q1").empty());
  EXPECT_EQ(lp_.argvs().back()[0], lpadmin);
  // Cancel leaves them for the data-stream list.
  ASSERT_NO_FATAL_FAILURE(walk_.press("Cancel"));
  EXPECT_EQ(walk_.waitForList(4).size(), 4u);
  walk_.fileMenu("x");
  EXPECT_EQ(child_->finish(60000).status, 0);
}

}  // namespace
