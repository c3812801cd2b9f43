// The printer actions of the row popup against the simulated server: the
// questions and their texts, Cancel and OK, the removal with the printer's
// windows, and a question answered after its printer went.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <Xm/Form.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/panel_toggle.h"
#include "Programs/quorlin/motif/printer_actions.h"
#include "Programs/quorlin/motif/tests/oppanel_fixture.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "tests/support/x_client.h"

namespace oppanel {
namespace {

class PrinterActions : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    startServer("{\"updates\": {\"2/4\": [" + panelUpdate(false) + "]}}");
    CanRemove = 1;
  }
  void TearDown() override {
    CanRemove = 0;
    PanelTest::TearDown();
  }

  // Opens the question of the action and returns it (null when none
  // opened).
  Widget ask(int id, PrinterHost *printer) {
    const size_t before = questions().size();
    workWithAPrinter(id, printer->number);
    const std::vector<Widget> open = questions();
    return open.size() == before + 1 ? open.back() : nullptr;
  }

  static void answer(Widget question, const char *callback) {
    XtCallCallbacks(question, callback, nullptr);
    testsupport::pump_pending(app_context, XtDisplay(topLevel));
  }

  int count(const std::string &command) const {
    int n = 0;
    for (const std::string &seen : commands()) n += seen == command;
    return n;
  }
};

std::string questionText(Widget question) {
  Widget message = XmMessageBoxGetChild(question, XmDIALOG_MESSAGE_LABEL);
  return screenText(message);
}

TEST_F(PrinterActions, QuestionsNameThePrinterAndItsPort) {
  PrinterHost *printer = addPrinter("lab1", '9', kLaser);
  const struct {
    int id;
    const char *text;
  } cases[] = {
      {kActionRemove, "Remove printer?\n\n lab1\n\nPort 9 ?\n"},
      {kActionResetPrintServer, "Reset print server?\n\nlab1\n"},
      {kActionResetPrinter, "Reset printer?\n\n lab1\n\nPort 9\n"},
      {kActionLockPanel, "Lock the Operator panel on\n\n lab1\n\nPort 9 ?\n"},
      {kActionUnlockPanel, "Unlock the Operator panel on\n\n lab1\n\nPort 9 ?\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    Widget question = ask(c.id, printer);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(questionText(question), c.text);
    answer(question, XmNcancelCallback);
    EXPECT_TRUE(questions().empty()) << "Cancel closes the question";
  }
  flushToServer();
  EXPECT_EQ(commands(), std::vector<std::string>{"8/9"}) << "Cancel sends nothing";
}

TEST_F(PrinterActions, OkSendsTheRequestOnce) {
  const struct {
    int id;
    const char *request;
  } cases[] = {
      {kActionResetPrintServer, "5/1"},
      {kActionResetPrinter, "4/4"},
      {kActionLockPanel, "2/2"},
      {kActionUnlockPanel, "2/3"},
  };
  PrinterHost *printer = addPrinter("lab2", '1', kLaser);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.request);
    Widget question = ask(c.id, printer);
    ASSERT_NE(question, nullptr);
    answer(question, XmNokCallback);
    EXPECT_TRUE(questions().empty());
    flushToServer();
    EXPECT_EQ(count(c.request), 1);
  }
}

// The panel window closes without unregistering; the removal then ends
// the registration once and removes the printer.
TEST_F(PrinterActions, RemovalClosesThePanelWindowBeforeTheRemoveRequest) {
  PrinterHost *printer = addPrinter("lab3", '1', kLaser);
  const int number = printer->number;
  clickToggle(printer);
  PrinterOpPanel *panel = findPanel(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  ASSERT_TRUE(awaitCommand("2/4"));
  Widget question = ask(kActionRemove, printer);
  ASSERT_NE(question, nullptr);
  answer(question, XmNokCallback);
  EXPECT_EQ(findPrinter(number, clientAllPrinters()), nullptr);
  ASSERT_TRUE(awaitCommand("1/4"));
  std::vector<std::string> removal;
  for (const std::string &seen : commands())
    if (seen == "2/5" || seen == "1/4") removal.push_back(seen);
  EXPECT_EQ(removal, (std::vector<std::string>{"2/5", "1/4"}));
}

// With the status rows drawn: the row's picture opens the window, and the
// removal takes the window and the row.
TEST_F(PrinterActions, RemovalTakesThePanelWindowAndTheStatusRow) {
  installPanelPicture("laser");
  PrinterHost *printer = addPrinter("lab8", '1', kLaser);
  const int number = printer->number;
  NodePtr *statusNode = createPrinterStatus(printer);
  ASSERT_NE(statusNode, nullptr);
  auto *status = static_cast<PrinterStatus *>(statusNode->record);
  status->changed = 1;
  xPrinterStatusLines(clientViewedPrinters());
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
  ASSERT_NE(status->statusRow, nullptr);
  workWithAPrinter(kActionOperatorPanel, number);
  PrinterOpPanel *panel = findPanel(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  ASSERT_TRUE(awaitCommand("2/4"));

  // The printer may be freed as soon as the server answers: its widgets
  // tell when they go.
  bool rowGone = false;
  bool windowGone = false;
  auto flag = [](Widget, XtPointer gone, XtPointer) { *static_cast<bool *>(gone) = true; };
  XtAddCallback(static_cast<Widget>(status->statusRow), XmNdestroyCallback, flag, &rowGone);
  XtAddCallback(XtParent(static_cast<Widget>(panel->panelWindow)), XmNdestroyCallback, flag,
                &windowGone);
  Widget question = ask(kActionRemove, printer);
  ASSERT_NE(question, nullptr);
  answer(question, XmNokCallback);
  EXPECT_TRUE(rowGone);
  EXPECT_TRUE(windowGone);
  ASSERT_TRUE(awaitCommand("1/4"));
  EXPECT_EQ(count("2/5"), 1);
  EXPECT_EQ(findPrinter(number, clientAllPrinters()), nullptr);
}

TEST_F(PrinterActions, NothingIsRemovedBeforeTheFirstRowsAreBuilt) {
  CanRemove = 0;
  PrinterHost *printer = addPrinter("lab4", '1', kLaser);
  clickToggle(printer);
  Widget question = ask(kActionRemove, printer);
  ASSERT_NE(question, nullptr);
  answer(question, XmNokCallback);
  EXPECT_EQ(findPrinter(printer->number, clientAllPrinters()), printer);
  EXPECT_NE(findPanel(printer)->panelWindow, nullptr);
  flushToServer();
  EXPECT_EQ(count("2/5") + count("1/4"), 0);
}

// The printer goes while its panel blinks and a question about it is open:
// the timer stops with the window and OK finds the printer gone.
TEST_F(PrinterActions, AQuestionAnsweredAfterItsPrinterWentSendsNothing) {
  PrinterHost *printer = addPrinter("lab5", '1', kLaser);
  const int number = printer->number;
  clickToggle(printer);
  ASSERT_TRUE(findPanel(printer) && findPanel(printer)->panelWindow);
  showContents(printer, true);
  Widget question = ask(kActionResetPrinter, printer);
  ASSERT_NE(question, nullptr);
  removeThePrinter(number);
  ASSERT_TRUE(pumpUntil([&] { return !findPrinter(number, getRemoveFromServer()); }))
      << "the server's answer ends the removal";
  pumpUntil([] { return false; }, 600);  // a blink timer would have run by now
  answer(question, XmNokCallback);
  EXPECT_NE(messageWindowText().find("no longer registered"), std::string::npos)
      << messageWindowText();
  flushToServer();
  EXPECT_EQ(count("4/4"), 0);
}

TEST_F(PrinterActions, TheOperatorPanelItemOpensOrRaisesThroughTheRow) {
  PrinterHost *printer = addPrinter("lab6", '1', kLaser);
  workWithAPrinter(kActionOperatorPanel, printer->number);  // no status row yet
  EXPECT_EQ(findPanel(printer), nullptr);

  // A row as the status rows make it: the panel icon is the first child of
  // its first child.
  NodePtr *status = createPrinterStatus(printer);
  ASSERT_NE(status, nullptr);
  Widget row = widgetkit::board();
  Widget picture = XtVaCreateManagedWidget("workArea", xmFormWidgetClass, row, nullptr);
  Widget icon = XtVaCreateManagedWidget("workArea", xmPushButtonWidgetClass, picture, nullptr);
  static_cast<PrinterStatus *>(status->record)->statusRow = row;
  workWithAPrinter(kActionOperatorPanel, printer->number);
  PrinterOpPanel *panel = findPanel(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  EXPECT_EQ(printer->panelToggle, icon);
  workWithAPrinter(kActionOperatorPanel, printer->number);
  EXPECT_NE(panel->panelWindow, nullptr) << "an open window is raised, not closed";
  CBdestroyOpPanel(nullptr, printer);
  static_cast<PrinterStatus *>(status->record)->statusRow = nullptr;
  XtDestroyWidget(XtParent(row));
}

// The row popup's items reach the active printer through the dispatcher.
TEST_F(PrinterActions, TheDispatcherHandsRowItemsToTheActivePrinter) {
  PrinterHost *printer = addPrinter("lab7", '1', kLaser);
  setActivePrinterNumber(printer->number);
  menuCallback(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(kActionResetPrinter)),
               nullptr);
  const std::vector<Widget> open = questions();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(questionText(open[0]), "Reset printer?\n\n lab7\n\nPort 1\n");
  setActivePrinterNumber(0);
}

TEST_F(PrinterActions, AGonePrinterIsReported) {
  workWithAPrinter(kActionRefresh, 99999);
  EXPECT_NE(messageWindowText().find("no longer registered"), std::string::npos);
}

}  // namespace
}  // namespace oppanel
