// The operator-panel window in-process, against the simulated management
// server: opening and closing from the row toggle with the server's panel
// registration, the contents the server sends, blinking, the LEDs and keys,
// a type change, and a removal while the panel blinks.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

#include <set>
#include <string>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/panel_toggle.h"
#include "Programs/quorlin/motif/tests/oppanel_fixture.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztoppanel.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_client.h"

namespace oppanel {
namespace {

// Both rows are padded to 16 characters. The tests compare the label's whole text, so a row
// without its trailing blanks would not match.
const std::string kRow1 = "READY           ";
const std::string kRow2 = "Tray 1 LETTER   ";
const std::string kFullText = kRow1 + "\n" + kRow2;
// The other phase of a blink: row 1 becomes sixteen spaces and row 2 stays, so the text keeps its
// length and its line break.
const std::string kBlinkOffText = std::string(16, ' ') + "\n" + kRow2;

class PanelWindow : public PanelTest {
 protected:
  // The base fixture is set up first, then the server is started with its answer to 2/4, the
  // command an opening window sends. That answer carries contents that do not blink, which is what
  // openLaser waits for.
  void SetUp() override {
    PanelTest::SetUp();
    startServer("{\"updates\": {\"2/4\": [" + panelUpdate(false) + "]}}");
  }

  // Opens the laser printer's window and waits for the server's contents.
  PrinterOpPanel *openLaser(PrinterHost *printer) {
    // The checks in here are EXPECTs because ASSERT cannot be used in a function that returns a
    // value. A caller therefore has to assert the panel and its window again before it uses them.
    clickToggle(printer);
    PrinterOpPanel *panel = findPanel(printer);
    EXPECT_TRUE(panel && panel->panelWindow);
    if (!panel || !panel->panelWindow) return panel;
    // The contents arrive through the event loop some time after the click, so the label is polled
    // while events are pumped. On failure the message shows the text that was there last.
    EXPECT_TRUE(pumpUntil([&] { return screenText(screenLabel(panel, 0)) == kFullText; }))
        << screenText(screenLabel(panel, 0));
    return panel;
  }

  // Counts exact matches of the command string; each comparison adds 0 or 1. Call flushToServer
  // first, or a command still on its way is not counted.
  int count(const std::string &command) const {
    int n = 0;
    for (const std::string &seen : commands()) n += seen == command;
    return n;
  }
};

TEST_F(PanelWindow, TheToggleOpensAndClosesTheWindowWithTheRegistration) {
  PrinterHost *printer = addPrinter("lab1", '9', kLaser);
  PrinterOpPanel *panel = openLaser(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  EXPECT_EQ(windowTitle(panel), "lab1-9");
  EXPECT_EQ(childCount(static_cast<Widget>(panel->panelWindow)), kLaserChildren);
  EXPECT_TRUE(panel->registered);
  EXPECT_EQ(printer->panelToggle, toggle());

  clickToggle(printer, kOpenRequestClicks);  // a request to open: the window stays
  EXPECT_NE(panel->panelWindow, nullptr);
  // A plain click on a toggle whose window is open closes it, unlike the open request above. Both
  // window pointers must then be null and the registration ended.
  clickToggle(printer);
  EXPECT_EQ(panel->panelWindow, nullptr);
  EXPECT_EQ(panel->panelHandle, nullptr);
  EXPECT_FALSE(panel->registered);
  flushToServer();
  // One opening and one closing make exactly one 2/4 and one 2/5; the open request in between must
  // not register a second time.
  EXPECT_EQ(count("2/4"), 1);
  EXPECT_EQ(count("2/5"), 1);
}

TEST_F(PanelWindow, APrinterWithoutServerPanelOpensNothing) {
  PrinterHost *printer = addPrinter("lab2", '1', kLaser, 0);
  clickToggle(printer);
  // Not even a panel record is made here, in contrast to a type that lacks only its panel
  // definition, where the record exists without a window.
  EXPECT_EQ(findPanel(printer), nullptr);
  flushToServer();
  EXPECT_EQ(count("2/4"), 0);
}

TEST_F(PanelWindow, AnAddressWithoutPortCharacterEndsTheTitleAtTheDash) {
  PrinterHost *printer = addPrinter("lab1", 0, kLaser);
  PrinterOpPanel *panel = openLaser(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  EXPECT_EQ(windowTitle(panel), "lab1-");
}

// The window manager's close destroys the shell: the registration ends once,
// and the row toggle is raised; while the graphic view shows the panel, the
// registration stays.
TEST_F(PanelWindow, ClosingKeepsTheRegistrationWhileTheGraphicViewHoldsThePanel) {
  PrinterHost *printer = addPrinter("lab3", '1', kLaser);
  PrinterOpPanel *panel = openLaser(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  // An empty board serves as the view's panel. It has to be set before the shell is destroyed,
  // because the close looks at it to decide whether the registration may end.
  Widget view = widgetkit::board();
  panel->viewPanel = view;
  // Outside event dispatch XtDestroyWidget finishes before it returns, so the effects of the
  // destroy callback can be checked on the next line without pumping events.
  XtDestroyWidget(XtParent(static_cast<Widget>(panel->panelWindow)));
  EXPECT_EQ(panel->panelWindow, nullptr);
  EXPECT_TRUE(panel->registered);
  // The pointer is cleared before its widget goes, so the record does not keep a dead widget.
  // Clearing it by hand sends nothing, hence the count of 0 below.
  panel->viewPanel = nullptr;
  XtDestroyWidget(XtParent(view));
  flushToServer();
  EXPECT_EQ(count("2/5"), 0);

  // Called directly, with no widget: window and view are both gone now, so this call sends the
  // single 2/5.
  CBdestroyOpPanel(nullptr, printer);  // the last holder gone
  flushToServer();
  EXPECT_EQ(count("2/5"), 1);
  EXPECT_FALSE(panel->registered);
}

TEST_F(PanelWindow, BlinkingCharactersAlternateUntilContentsStopBlinking) {
  PrinterHost *printer = addPrinter("lab4", '1', kLaser);
  PrinterOpPanel *panel = openLaser(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  showContents(printer, true);
  // The predicate returns false on purpose, so pumping lasts for the full time and the set gathers
  // each text that was seen. Comparing the set demands both phases and rejects a third text.
  std::set<std::string> seen;
  pumpUntil(
      [&] {
        seen.insert(screenText(screenLabel(panel, 0)));
        return false;
      },
      1000);
  EXPECT_EQ(seen, (std::set<std::string>{kFullText, kBlinkOffText}));

  showContents(printer, false);
  // Stopping the blink leaves the SCREEN_TIMEOUT node in the printer's parts and clears only its
  // record. A null record, not a missing node, means that no timer runs.
  NodePtr *timer = findNodePtr(printer->parts, "SCREEN_TIMEOUT");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->record, nullptr) << "the blink timer is removed";
  // Texts from the blinking phase are dropped first; otherwise the blanked text would still be in
  // the set and hide whether blinking has ended.
  seen.clear();
  pumpUntil(
      [&] {
        seen.insert(screenText(screenLabel(panel, 0)));
        return false;
      },
      500);
  EXPECT_EQ(seen, std::set<std::string>{kFullText});
}

TEST_F(PanelWindow, LedsShowTheirAttributesAndIgnoreClicks) {
  PrinterHost *printer = addPrinter("lab5", '1', kLaser);
  PrinterOpPanel *panel = openLaser(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  showContents(printer, true);
  Widget blinking = ledToggle(panel, 0);
  Widget steady = ledToggle(panel, 1);
  ASSERT_TRUE(blinking && steady);
  EXPECT_TRUE(XmToggleButtonGadgetGetState(steady));
  Pixel colour = 0;
  XtVaGetValues(steady, XmNselectColor, &colour, nullptr);
  EXPECT_EQ(colour, widgetkit::rgb(0xff, 0xff, 0)) << "red and green";
  EXPECT_EQ(findLedLight(printer, 0)->state, 1) << "the first LED blinks";
  EXPECT_EQ(findLedLight(printer, 1)->state, 0);

  // A click changes the state and calls back, which puts it back.
  XmToggleButtonGadgetSetState(steady, False, False);
  XmToggleButtonCallbackStruct change = {};
  change.reason = XmCR_VALUE_CHANGED;
  change.set = False;
  XtCallCallbacks(steady, XmNvalueChangedCallback, &change);
  EXPECT_TRUE(XmToggleButtonGadgetGetState(steady));
  EXPECT_FALSE(XtIsSensitive(steady));
}

TEST_F(PanelWindow, KeysSendTheirCodesAndAStarKeyShowsNoLabel) {
  PrinterHost *printer = addPrinter("lab6", '1', kLaser);
  PrinterOpPanel *panel = openLaser(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  Widget board = static_cast<Widget>(panel->panelWindow);
  EXPECT_EQ(widgetkit::labelText(key(board, 0)), "On Line");
  // The label is a single blank and not a star, yet the key still works and sends its code.
  EXPECT_EQ(widgetkit::labelText(key(board, 1)), " ");
  XtCallCallbacks(key(board, 1), XmNactivateCallback, nullptr);
  ASSERT_TRUE(awaitCommand("2/6"));
  const std::string data = lastCommandData("2/6");
  // Guards the next line: with fewer than four characters the unsigned subtraction would wrap and
  // substr would throw.
  ASSERT_GE(data.size(), 4u);
  EXPECT_EQ(data.substr(data.size() - 4), "0012") << "the key code " << kStarCode;
}

TEST_F(PanelWindow, ATypeChangeRebuildsTheBoardFromTheNewDefinition) {
  PrinterHost *printer = addPrinter("lab7", '1', kLaser);
  PrinterOpPanel *panel = openLaser(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  // The shell is remembered to show that a type change replaces the board inside it and does not
  // open a second window.
  Widget shell = XtParent(static_cast<Widget>(panel->panelWindow));
  printer->entry->printer_type = kInkjet;
  xChangeOpPanel(printer);
  ASSERT_NE(panel->panelWindow, nullptr);
  EXPECT_EQ(XtParent(static_cast<Widget>(panel->panelWindow)), shell);
  EXPECT_EQ(childCount(static_cast<Widget>(panel->panelWindow)), kInkjetChildren);
  // Contents received for the old type do not fit the new definition, so they are dropped and the
  // label falls back to the waiting notice, padded to 16 characters.
  EXPECT_EQ(panel->screen, nullptr);
  EXPECT_EQ(screenText(screenLabel(panel, 0)), "Please Wait...  ");
}

TEST_F(PanelWindow, ATypeWithoutPanelDefinitionOpensNoWindow) {
  PrinterHost *printer = addPrinter("lab9", '1', kWithoutPanel);
  // The search below starts at the length of this text, so an equal message from earlier cannot
  // satisfy it.
  const std::string before = messageWindowText();
  clickToggle(printer);
  PrinterOpPanel *panel = findPanel(printer);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->panelWindow, nullptr);
  EXPECT_EQ(panel->panelHandle, nullptr);
  EXPECT_NE(
      messageWindowText().find("Error occurred while building the operator panel.", before.size()),
      std::string::npos);
  flushToServer();
  EXPECT_EQ(count("2/4"), 0);
}

// Every board built tells once per sound that sounds are not played.
TEST_F(PanelWindow, EachBoardReportsItsSoundOnce) {
  PrinterHost *printer = addPrinter("lab10", '1', kLaser);
  auto soundNotices = [] {
    const std::string text = messageWindowText();
    int n = 0;
    // Each search resumes one character after the last hit, which counts every notice and ends at
    // npos.
    for (size_t at = text.find("does not support sound"); at != std::string::npos;
         at = text.find("does not support sound", at + 1))
      ++n;
    return n;
  };
  // Taken before the window opens, because other tests may have left notices in the same message
  // window; only the difference counts.
  const int before = soundNotices();
  PrinterOpPanel *panel = openLaser(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  EXPECT_EQ(soundNotices(), before + 1);
  printer->entry->printer_type = kInkjet;  // no sound
  xChangeOpPanel(printer);
  EXPECT_EQ(soundNotices(), before + 1);
}

// The graphic view's board: the type's panel picture as background and
// size, centred in the view's panel area, LEDs named "LED", keys without
// labels at their pixel positions.
TEST_F(PanelWindow, ThePictureFormSitsOnThePanelPicture) {
  // The picture has to be installed before xBuildOpPanel runs, since the board takes its size and
  // background from it.
  installPanelPicture("laser");
  PrinterHost *printer = addPrinter("lab11", '1', kLaser);
  PrinterOpPanel *panel = openLaser(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  Widget area = widgetkit::board(kPanelAreaWidth, kPanelAreaHeight);
  Widget board = xBuildOpPanel(area, printer, 0, 0, 0);
  ASSERT_NE(board, nullptr);
  Dimension width = 0, height = 0;
  Position x = 0, y = 0;
  Pixmap background = 0;
  XtVaGetValues(board, XmNwidth, &width, XmNheight, &height, XmNx, &x, XmNy, &y,
                XmNbackgroundPixmap, &background, nullptr);
  EXPECT_GT(width, 1);
  EXPECT_EQ(x, (kPanelAreaWidth - width) / 2);
  EXPECT_EQ(y, (kPanelAreaHeight - height) / 2);
  EXPECT_NE(background, XmUNSPECIFIED_PIXMAP);
  ASSERT_NE(XtNameToWidget(board, "LED"), nullptr);
  Widget onLine = key(board, 0);
  Position keyX = 0;
  XtVaGetValues(onLine, XmNx, &keyX, nullptr);
  EXPECT_EQ(keyX, 20);
  EXPECT_EQ(widgetkit::labelText(onLine), " ");

  // The latest contents go to both boards.
  panel->viewPanel = board;
  showContents(printer, false);
  Widget viewScreen = xFindChild(board, OPgetScreen(kLaser, 0));
  EXPECT_EQ(screenText(viewScreen), kFullText);
  // The area's shell is not on the display until it is popped up. Waiting for the board to be
  // realized and then handling pending events lets it be drawn before the screenshot.
  XtPopup(XtParent(area), XtGrabNone);
  pumpUntil([&] { return XtIsRealized(board); });
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
  testsupport::screenshot(xstart::environment().server().display(), "oppanel_picture_form");
  panel->viewPanel = nullptr;
  XtDestroyWidget(XtParent(area));
}

TEST_F(PanelWindow, ScreenshotOfTheTextForm) {
  PrinterHost *printer = addPrinter("lab8", '1', kLaser);
  PrinterOpPanel *panel = openLaser(printer);
  ASSERT_TRUE(panel && panel->panelWindow);
  showContents(printer, false);
  // The screenshot needs a realized window and its pending events handled, or it could show a
  // window not yet drawn.
  pumpUntil([&] { return XtIsRealized(static_cast<Widget>(panel->panelWindow)); });
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
  testsupport::screenshot(xstart::environment().server().display(), "oppanel_text_form");
}

}  // namespace
}  // namespace oppanel
