// The status rows in-process on the main window of the client under its own
// name: which passes make, redraw or leave rows, their order, the throttle,
// the count line's calls, colours, selection, the row popup's greying and
// removal.
#include <gtest/gtest.h>

#include <Xm/ScrollBar.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/motif/count_line.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/menu_builders.h"
#include "Programs/quorlin/motif/menu_tables.h"
#include "Programs/quorlin/motif/row_window.h"
#include "Programs/quorlin/motif/server_poll.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/tests/status_rows_fixture.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "protocol/qn_clock.h"
#include "protocol/qn_engine.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/x_client.h"

namespace statusrows_test {
namespace {

// Moved on by the throttle test alone; time stands still between its steps.
time_t fakeNow = 1000000;
time_t fakeClock() { return fakeNow; }
const QnClockSeam kFakeClock = {fakeClock, nullptr};

// The arguments of the count line's calls, in order, while recordCount is installed.
std::vector<std::pair<int, int>> countCalls;
void recordCount(int k, int mode) { countCalls.emplace_back(k, mode); }

// The steps build on one another: rows made by one are still there in the next. Alpha and foxtrot
// start without a new status and so have no row after the first pass.
TEST_F(StatusRows, PassesMakeRowsForNewStatusesAndAddedPrinters) {
  PrinterHost *late = nullptr;
  for (auto [name, changed] : {std::pair{"echo", true},
                               {"alpha", false},
                               {"delta", true},
                               {"bravo", true},
                               {"foxtrot", false}}) {
    PrinterHost *printer = add({name, true, changed});
    if (std::string(name) == "foxtrot") late = printer;
  }
  struct Step {
    const char *label;
    // A plain function pointer, so the lambdas capture nothing and the one printer a step needs
    // comes in as the argument.
    void (*before)(PrinterHost *late);
    std::vector<std::string> rows;
  };
  const Step steps[] = {
      {"the first pass: the three new statuses", [](PrinterHost *) {}, {"bravo", "delta", "echo"}},
      {"a later status of a printer without a row makes none",
       [](PrinterHost *printer) { findStatus(printer)->changed = 1; },
       {"bravo", "delta", "echo"}},
      {"an added printer's row at its sorted place",
       [](PrinterHost *) {
         // This printer has no new status; the add flag and its number are what get it a row.
         PrinterHost *added = add({"charlie", true, false});
         printers::addFlag = 1;
         printers::addPrinterNumber = added->number;
       },
       {"bravo", "charlie", "delta", "echo"}},
  };
  for (const Step &step : steps) {
    step.before(late);
    pass();
    EXPECT_EQ(rowNames(), step.rows) << step.label;
  }
  // The pass takes the flag back itself, so a later pass does not treat the printer as added
  // again.
  EXPECT_EQ(printers::addFlag, 0);
  // The order procedure has to give each row its sorted place: bravo 0, charlie 1, delta 2, echo
  // 3. Printers without a row take up no place.
  for (size_t i = 0; i < steps[2].rows.size(); ++i) {
    NodeArray *viewed = clientViewedPrinters();
    for (int j = 0; j <= viewed->last; ++j) {
      auto *printer = static_cast<PrinterHost *>(viewed->items[j]->record);
      if (getPrinterName(printer) == steps[2].rows[i])
        EXPECT_EQ(statusOrderProc(rowOf(printer)), i) << steps[2].rows[i];
    }
  }
  EXPECT_EQ(CanRemove, 1);
}

TEST_F(StatusRows, ThePrintersWithoutStatusTextGetNoRow) {
  PrinterHost *none = add({"nostatus", false});
  PrinterHost *some = add({"status"});
  pass();
  EXPECT_EQ(rowOf(none), nullptr);
  EXPECT_NE(rowOf(some), nullptr);
  // The printer must be missing from the line nodes too, not just lack a widget.
  EXPECT_EQ(findStatusLineNode(none->number), nullptr);
}

// The clock is replaced before the first pass, because that pass sets the time the later ones are
// measured against.
TEST_F(StatusRows, ManyPrintersAreRedrawnAtMostEveryThirtySeconds) {
  qn_set_clock_seam(&kFakeClock);
  addMany(3001, {0, 3000});
  pass();
  ASSERT_EQ(rowNames(), (std::vector<std::string>{"p0000", "p3000"}));
  auto *printer = static_cast<PrinterHost *>(clientViewedPrinters()->items[0]->record);
  struct Case {
    const char *label;
    int seconds;
    bool addPending;
    bool redrawn;
  };
  // The seconds add up from case to case, which puts these passes 10, 10, 39 and 70 s after the
  // first one. The pass at 39 s still redraws nothing, as the interval counts from a later pass
  // than the first.
  const Case cases[] = {
      {"10 s after the last pass", 10, false, false},
      {"an add is pending", 0, true, true},
      {"29 s later", 29, false, false},
      {"31 s after the last pass", 31, false, true},
  };
  for (const Case &c : cases) {
    fakeNow += c.seconds;
    // Marked anew for each case: a pass that redraws the row clears the mark, one that is held
    // back leaves it.
    findStatus(printer)->changed = 1;
    printers::addFlag = c.addPending ? 1 : 0;
    printers::addPrinterNumber = 0;
    pass();
    EXPECT_EQ(findStatus(printer)->changed == 0, c.redrawn) << c.label;
  }
  printers::addFlag = 0;
  // The clock is shared by the process, so later tests would run on a standing one if it were not
  // given back.
  qn_set_clock_seam(nullptr);
}

TEST_F(StatusRows, TheFirstPassCountsOneByOneUpTo175PrintersThenInBlocks) {
  struct Case {
    const char *label;
    int n;
    std::vector<std::pair<int, int>> calls;
  };
  // Each printer is counted with mode 0, between an opening call of mode 2 and a closing one of
  // mode 3.
  std::vector<std::pair<int, int>> five = {{0, 2}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 3}};
  // Blocks of 51 give 51, 102 and 153; the next, 204, would exceed the 200 printers, and the rest
  // brings no call of its own.
  std::vector<std::pair<int, int>> twoHundred = {{0, 2}, {51, 1}, {102, 1}, {153, 1}, {0, 3}};
  std::vector<std::pair<int, int>> many = {{0, 5}, {0, 2}, {0, 1}};
  // Ends at 51 * 49 = 2499, so 49 block calls are expected although there are 3001 printers.
  for (int block = 1; 51 * block <= 2499; ++block) many.emplace_back(51 * block, 1);
  many.emplace_back(0, 3);
  const Case cases[] = {
      {"5 printers", 5, five}, {"200 printers", 200, twoHundred}, {"3001 printers", 3001, many}};
  for (const Case &c : cases) {
    // Only a first pass counts in this way, so rows and printers are reset for each case and not
    // just once per test.
    resetStatusRows();
    resetPrinterState();
    setDoNotSort(0);
    addMany(c.n, {});
    countCalls.clear();
    // Installed after the printers are added, so that only the calls of the pass are compared.
    setCountLineRecorder(recordCount);
    pass();
    setCountLineRecorder(nullptr);
    EXPECT_EQ(countCalls, c.calls) << c.label;
  }
}

// Both printers are down and differ only in the alert text: without one the status text takes the
// error colour, with one it keeps the normal colours.
TEST_F(StatusRows, ColoursFollowTheErrorStateExceptForADownPrinterWithAnAlert) {
  PrinterHost *down = add({"down", true, true, kLaser, kOpPanel, false});
  PrinterHost *alerted = add({"alerted", true, true, kLaser, kOpPanel, false});
  alerted->alertText = strdup("Paper jam\nopen tray 2");
  pass();
  EXPECT_EQ(foreground(statusButton(down)), getErrorColor());
  EXPECT_EQ(foreground(statusButton(alerted)), getFgColor());
  EXPECT_EQ(background(statusButton(alerted)), getBgColor());
  // And so it stays when a new status redraws the row.
  findStatus(alerted)->changed = 1;
  pass();
  EXPECT_EQ(foreground(statusButton(alerted)), getFgColor());
}

// A selected row swaps foreground and background. The first press goes to the status text and the
// second to the row itself, and both have to select.
TEST_F(StatusRows, APressSelectsTheRowAndButtonThreePostsItsPopup) {
  PrinterHost *first = add({"first"});
  first->alertText = strdup("Offline");
  PrinterHost *second = add({"second"});
  second->alertText = strdup("Offline");
  pass();
  press(statusButton(first), Button1);
  EXPECT_EQ(getActivePrinterNumber(), first->number);
  EXPECT_EQ(background(rowOf(first)), getFgColor());
  EXPECT_EQ(background(statusButton(first)), getFgColor());
  EXPECT_EQ(foreground(statusButton(first)), getBgColor());

  press(rowOf(second), Button3);
  EXPECT_EQ(getActivePrinterNumber(), second->number);
  EXPECT_EQ(background(statusButton(first)), getBgColor()) << "the previous one is restored";
  EXPECT_EQ(background(statusButton(second)), getFgColor());
  // The press above has already made this popup, so popupOf returns it still posted, which the
  // check below relies on.
  Widget popup = popupOf(second);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(XtIsManaged(popup));
  // Left posted, the menu would take the presses of later tests.
  XtUnmanageChild(popup);
  pump();
}

// The active printer number still names the removed printer when the next row is pressed, so that
// press has no earlier row to restore.
TEST_F(StatusRows, SelectionAfterThePreviouslySelectedPrinterWasRemoved) {
  PrinterHost *gone = add({"gone"});
  PrinterHost *kept = add({"kept"});
  pass();
  press(statusButton(gone), Button1);
  // The row goes while its printer still exists, since the removal works from the printer's status
  // record.
  removeStatusLine(gone);
  pump();
  // The printer itself goes too, as a removal from the server does.
  NodeArray *all = clientAllPrinters();
  NodeArray *viewed = clientViewedPrinters();
  // Both lists hold the same node, so the viewed list drops it first and it is freed only when the
  // list of all printers has dropped it too.
  for (NodeArray *list : {viewed, all}) {
    for (int i = 0; i <= list->last; ++i) {
      if (list->items[i]->record != gone) continue;
      NodePtr *node = list->items[i];
      // Closes the gap. last is the index of the last item, not a count: with two printers it goes
      // from 1 to 0.
      for (int j = i; j < list->last; ++j) list->items[j] = list->items[j + 1];
      --list->last;
      if (list == all) freeNodePtr(node, 0);
      break;
    }
  }
  press(statusButton(kept), Button1);
  EXPECT_EQ(getActivePrinterNumber(), kept->number);
  EXPECT_EQ(rowNames(), std::vector<std::string>{"kept"});
}

TEST_F(StatusRows, TheRowPopupGreysWhatDoesNotApply) {
  // Flags 0x20 and 0x1000 make a printer of a known type bidirectional.
  constexpr uint16_t kBidi = 0x20 | 0x1000;
  // The flags of the single menu groups on top: without 0x4 item 34 is greyed, without 0x8 item
  // 32, without 0x100 items 36 and 38.
  constexpr uint16_t kEverything = kBidi | 0x4 | 0x8 | 0x100;
  // The order matters: results are compared by index with those of the fully equipped printer.
  const std::vector<int> ids = {27, 29, 34, 32, 36, 38, 49, 51, 22, 21, 25};
  // What the privilege rule leaves for this user: the greying adds to it.
  auto sensitivity = [&ids](Widget popup) {
    std::vector<bool> sensitive;
    for (int id : ids) {
      Widget item = findMenuItem(popup, id);
      EXPECT_NE(item, nullptr) << "id " << id;
      // A missing item is entered as not sensitive, so that the following results keep their
      // index.
      sensitive.push_back(item && XtIsSensitive(item));
    }
    return sensitive;
  };
  PrinterHost *full = add({"full", true, true, kLaser, kEverything});
  pass();
  ASSERT_NE(isBidi(full), 0);
  // The baseline: what is insensitive even for a printer with every flag is due to the user's
  // privileges. Each case below must match it except for the items it greys.
  const std::vector<bool> offered = sensitivity(popupOf(full));
  ASSERT_TRUE(offered[0]) << "the graphic view is offered to anyone";

  struct Case {
    const char *label;
    FakePrinter fake;
    std::vector<int> greyed;
  };
  const Case cases[] = {
      {"not bidirectional", {"unidi", true, true, kUnknownType, 0x4 | 0x8 | 0x100}, {27, 29}},
      {"no printer reset", {"noreset", true, true, kLaser, kBidi | 0x8 | 0x100}, {34}},
      {"no print-server reset", {"noserver", true, true, kLaser, kBidi | 0x4 | 0x100}, {32}},
      {"no panel lock", {"nolock", true, true, kLaser, kBidi | 0x4 | 0x8}, {36, 38}},
      {"no status record",
       {"bare", false, false, kLaser, kEverything},
       {27, 29, 49, 51, 22, 21, 25}},
  };
  for (const Case &c : cases) {
    PrinterHost *printer = add(c.fake);
    // A printer without status gets no row: its menu is built for it here.
    Widget popup =
        c.fake.withStatus ? nullptr : buildPopupMenu(getWorkAreaHandle(), printerPopupMenu);
    if (popup) {
      // This popup was not made by a press on a row, so the greying is called directly.
      turnOffInvalidItems(popup, printer);
    } else {
      // After the first pass only an added printer gets a row.
      printers::addFlag = 1;
      printers::addPrinterNumber = printer->number;
      pass();
      popup = popupOf(printer);
    }
    ASSERT_NE(popup, nullptr) << c.label;
    const std::vector<bool> sensitive = sensitivity(popup);
    for (size_t i = 0; i < ids.size(); ++i) {
      const bool greyed = std::find(c.greyed.begin(), c.greyed.end(), ids[i]) != c.greyed.end();
      // For the printer without a reset, item 34 must be insensitive whatever the baseline says,
      // and the other ten must equal it.
      EXPECT_EQ(sensitive[i], offered[i] && !greyed) << c.label << ", id " << ids[i];
    }
    // The popup built here hangs from the work area and not from a row, so it is destroyed here
    // together with its menu shell.
    if (!c.fake.withStatus) XtDestroyWidget(XtParent(popup));
  }
}

TEST_F(StatusRows, ARefreshBatchTicksOffItsPrinters) {
  refreshPrinterList = {4, 7};
  refreshListFlag = 1;
  // The number runs one ahead of the printers outstanding: two in the list make 3, and 1 means
  // that none is left.
  refreshNumber = keepRefreshNumber = 3;
  struct Case {
    const char *label;
    int number;
    int answer;
    int left;
    int listFlag;
  };
  // The state carries over: 7 takes the number from 3 to 2, its repeat changes nothing, and 4
  // brings it to 1 and clears the list flag.
  const Case cases[] = {
      {"not in the batch", 5, 0, 3, 1}, {"the first", 7, 1, 2, 1},
      {"the same again", 7, 0, 2, 1},   {"the last ends the batch", 4, 1, 1, 0},
      {"after the end", 4, 0, 1, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(printerIsRefresh(c.number), c.answer) << c.label;
    EXPECT_EQ(refreshNumber, c.left) << c.label;
    EXPECT_EQ(refreshListFlag, c.listFlag) << c.label;
  }
  // The end of the batch also zeroes the kept number, which is what the dialog's refresh waits
  // for.
  EXPECT_EQ(keepRefreshNumber, 0);
}

TEST_F(StatusRows, ARefreshBatchRedrawsOnlyItsPrinters) {
  addMany(4, {0, 1, 2, 3});
  pass();
  auto printerAt = [](int i) {
    return static_cast<PrinterHost *>(clientViewedPrinters()->items[i]->record);
  };
  for (int i = 0; i < 4; ++i) findStatus(printerAt(i))->changed = 1;
  refreshPrinterList = {printerAt(2)->number};
  refreshListFlag = 1;
  // One printer in the batch, hence 1 + 1.
  refreshNumber = keepRefreshNumber = 2;
  pass();
  EXPECT_EQ(findStatus(printerAt(2))->changed, 0);
  // Redrawing the only printer of the batch also ends it within the same pass.
  EXPECT_EQ(refreshListFlag, 0);
  EXPECT_EQ(keepRefreshNumber, 0);
}

TEST_F(StatusRows, RemovingARowUnregistersItsStatusOnce) {
  testsupport::SimQuorlind sim(xstart::environment().root().dir(),
                               testsupport::SimQuorlind::loopback_for("statusrows-remove"));
  // Unregistering sends a command, so this test needs a connected engine, unlike those that only
  // work on the lists.
  sim.connectEngine();
  setToDisplayMode(0);
  resetPolling();
  setupQuor();
  PrinterHost *bare = add({"bare", false});
  PrinterHost *shown = add({"shown"});
  pass();
  ASSERT_EQ(rowNames(), std::vector<std::string>{"shown"});
  removeStatusLine(bare);
  EXPECT_EQ(rowNames(), std::vector<std::string>{"shown"}) << "no status record: nothing";

  // Printers made by add were never registered with the server, so the mark is set by hand for the
  // removal to have something to undo.
  findStatus(shown)->registered = 1;
  removeStatusLine(shown);
  pump();
  EXPECT_TRUE(rowNames().empty());
  // The status record outlives its row: only the row pointer and the registered mark are cleared.
  EXPECT_EQ(findStatus(shown)->statusRow, nullptr);
  EXPECT_EQ(findStatus(shown)->registered, 0);
  auto unregistrations = [&sim] {
    int count = 0;
    for (const auto &command : sim.commands())
      count += command.number("cmd") == 3 && command.number("sub") == 6;
    return count;
  };
  auto answered = [&sim] {
    for (const auto &event : sim.log())
      if (event.kind == "out" && event.number("cmd") == 3 && event.number("sub") == 6) return true;
    return false;
  };
  // Waiting for the answer to go out makes sure that the server has received the command before
  // the commands are counted.
  EXPECT_TRUE(testsupport::pump(app_context, answered, 20000));
  EXPECT_EQ(unregistrations(), 1);
  // The connection is shared by the process, so it is closed and marked as gone for the tests that
  // follow.
  close(qn_cli_sd);
  qn_cli_sd = -1;
}

}  // namespace
}  // namespace statusrows_test

namespace statusrows_test {
namespace {

TEST_F(StatusRows, TheColumnTitleStandsAboveTheStatusTexts) {
  char *title = getPrinterLineTitle();
  EXPECT_STREQ(title, "Printer name             Port  Printer description    Status");
  // The title is handed over to the caller, who frees it.
  Free(title);
  add({"front"});
  pass();
  Widget label = getTitleBarHandle();
  EXPECT_EQ(labelText(label), "Printer name             Port  Printer description    Status");
  Position titleY = 0, areaY = 0;
  Dimension titleHeight = 0;
  XtVaGetValues(label, XmNy, &titleY, XmNheight, &titleHeight, nullptr);
  XtVaGetValues(getScrolledWindowHandle(), XmNy, &areaY, nullptr);
  EXPECT_GT(titleHeight, 5);
  // The rows' window must begin at or below the lower edge of the title.
  EXPECT_GE(areaY, titleY + titleHeight);
}

}  // namespace
}  // namespace statusrows_test

namespace statusrows_test {
namespace {

// Every row exists, only those in view are managed: 3000 rows, far more
// than one row-column can place within 16-bit coordinates.
TEST_F(StatusRows, EveryOneOfThreeThousandRowsCanBeScrolledTo) {
  // Every index is marked as changed, because the first pass makes rows only for new statuses.
  std::vector<int> all(3000);
  for (int i = 0; i < 3000; ++i) all[static_cast<size_t>(i)] = i;
  addMany(3000, all);
  pass();
  auto printerAt = [](int i) {
    return static_cast<PrinterHost *>(clientViewedPrinters()->items[i]->record);
  };
  // The clip window's height is the visible part, against which the rows' lower edges are checked.
  Widget clip = nullptr;
  XtVaGetValues(getScrolledWindowHandle(), XmNclipWindow, &clip, nullptr);
  ASSERT_NE(clip, nullptr);
  Dimension clipHeight = 0;
  XtVaGetValues(clip, XmNheight, &clipHeight, nullptr);

  // A status that changes while its row is out of view.
  PrinterHost *late = printerAt(2500);
  late->alertText = strdup("Toner low");
  findStatus(late)->changed = 1;
  // The redraw happens while row 2500 is out of view; its text is checked once it has been
  // scrolled to.
  pass();

  // A page at a time: each row is in view on one of them.
  int shown = 0;
  // The scroll bar counts in rows, so its slider size is the number of rows on a page.
  XtVaGetValues(rowScrollBar(), XmNsliderSize, &shown, nullptr);
  ASSERT_GT(shown, 0);
  for (int first = 0; first < 3000; first += shown) {
    scrollRowsTo(first);
    pump();
    // The last page may start higher than asked for so as to stay full. With 32 rows to a page the
    // last step asks for row 2976, but a full page starts at 2968, so the check begins at the
    // lower of the two.
    for (int i = std::min(rowWindowTop(), first); i < std::min(first + shown, 3000); ++i) {
      Widget row = rowOf(printerAt(i));
      ASSERT_TRUE(XtIsManaged(row)) << "row " << i;
      Position y = 0;
      Dimension height = 0;
      XtVaGetValues(row, XmNy, &y, XmNheight, &height, nullptr);
      ASSERT_LE(y + height, clipHeight) << "row " << i << " in view";
    }
  }
  // Through the scroll bar as a user drags it.
  XmScrollBarSetValues(rowScrollBar(), 2500, 1, 1, 1, True);
  pump();
  // The bar was moved with notification on, so its own callback has to bring the window to row
  // 2500, without a call to scrollRowsTo.
  EXPECT_EQ(rowWindowTop(), 2500);
  EXPECT_TRUE(XtIsManaged(rowOf(late)));
  const std::string text = labelText(statusButton(late));
  EXPECT_NE(text.find("Toner low"), std::string::npos) << text;

  std::vector<Position> places;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(getWorkAreaHandle(), XmNchildren, &children, XmNnumChildren, &count, nullptr);
  // All rows exist as children even though only some are managed.
  ASSERT_EQ(count, 3000u);
  for (Cardinal i = 0; i < count; ++i) {
    if (!XtIsManaged(children[i])) continue;
    Position y = 0;
    XtVaGetValues(children[i], XmNy, &y, nullptr);
    places.push_back(y);
  }
  // Without a managed row the check for shared places would pass on an empty list.
  EXPECT_FALSE(places.empty());
  // Sorting brings equal positions next to each other, where adjacent_find can see them.
  std::sort(places.begin(), places.end());
  EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end())
      << "no two managed rows share a place";
}

}  // namespace
}  // namespace statusrows_test

namespace statusrows_test {
namespace {

// With "-nocache" the first row made prints the parts of the title's offset.
TEST_F(StatusRows, TheTitleOffsetIsTracedWithNoCache) {
  // A process-wide switch, turned off again once the output is captured, so that later tests print
  // no trace.
  setNoCache(1);
  widgetkit::StandardOutputCapture capture;
  add({"front"});
  pass();
  const std::string trace = capture.finish();
  setNoCache(0);
  // In the order in which the lines are printed: each key is compared with the next line, so a
  // missing or moved line fails here.
  const char *keys[] = {
      "Offset",           "Form Width",          "Border Width",
      "Margin Width",     "Margin Left",         "Margin Right",
      "Shadow Thickness", "Highlight Thickness", "Default Button Shadow Thickness",
      "Printer Offset",   "Left Offset",         "Bidi Width"};
  std::istringstream lines(trace);
  std::map<std::string, int> values;
  for (const char *key : keys) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << trace;
    const size_t equals = line.find('=');
    ASSERT_EQ(line.substr(0, equals), key) << trace;
    values[key] = std::stoi(line.substr(equals + 1));
  }
  EXPECT_EQ(values["Printer Offset"], 5);
  EXPECT_EQ(values["Left Offset"], 2);
  // The 7 is the printer offset of 5 plus the left offset of 2. The two shadow thicknesses are
  // printed but do not enter the sum.
  EXPECT_EQ(values["Offset"], values["Form Width"] + values["Border Width"] +
                                  values["Margin Width"] + values["Margin Left"] +
                                  values["Margin Right"] + values["Highlight Thickness"] +
                                  values["Bidi Width"] + 7);
  int offset = 0;
  XtVaGetValues(getTitleBarHandle(), XmNleftOffset, &offset, nullptr);
  // The printed offset must also be the one the title label really has.
  EXPECT_EQ(offset, values["Offset"]);
}

}  // namespace
}  // namespace statusrows_test
