// The graphic view on a private X server, in-process, with the shipped
// printer types and pictures: the supplies decision, the cards, the button
// bar as root and (through setpriv) as an ordinary user, the lock list of
// print-server views, the picture areas, opening from a row, closing and the
// window commands, and the panel registration against the simulated server.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/extensions/shape.h>
#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/motif/IconLabel.h"
#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/panel_lock.h"
#include "Programs/quorlin/motif/picture_composition.h"
#include "Programs/quorlin/motif/selection_cards.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/supplies.h"
#include "Programs/quorlin/motif/tests/fullview_fixture.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/nodes.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_timeout.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_client.h"

namespace {

using namespace fullview;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

const testsupport::TempRoot &root() { return xstart::environment().root(); }
const std::string &display() { return xstart::environment().server().display(); }

// Gives each test the shared main window with an empty message window. TearDown also runs after a
// failed assertion, so views and printers do not leak into the next test.
class View : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpOnce();
    clearMessages();
  }
  void TearDown() override { forgetPrinters(); }
  // The view of a new printer, built and shown.
  PrinterHost *open(int number, uint16_t type, uint16_t features) {
    // The number must not belong to another printer still in the list, since rows, cards and the
    // list itself are looked up by it.
    PrinterHost *printer = makePrinter(number, type, features);
    EXPECT_NE(buildFullGUI(printer), nullptr);
    settle();
    return printer;
  }
};

void installZtkprt(bool installed) {
  const std::string path = root().path("/usr/quorlin/bin/ztkprt");
  if (installed) {
    root().write("/usr/quorlin/bin/ztkprt", "");
  } else {
    // Removing a file that is not there is no error for fs::remove, so the cases may run in any
    // order.
    fs::remove(path);
  }
}

// The bubble text w shows on pointer entry; "" for none.
std::string bubbleOn(Widget w) {
  // The help window is read between the enter and the leave event. The leave is sent even when
  // there was no bubble, so the next call starts without one.
  testsupport::send_crossing(w, EnterNotify);
  std::string text;
  if (BHelp) {
    const std::vector<Widget> labels = childrenOf(BHelp);
    // The bubble's text is taken from the name of its first child widget, not from a label
    // resource.
    if (!labels.empty()) text = XtName(labels.front());
  }
  testsupport::send_crossing(w, LeaveNotify);
  return text;
}

// Reads the widget's own flag. XtIsSensitive would also take the ancestors into account and report
// a button of an insensitive view as off.
bool sensitive(Widget w) {
  Boolean on = False;
  XtVaGetValues(w, XmNsensitive, &on, nullptr);
  return on;
}

// "1" per sensitive button of the view's bar, in the definition's order.
std::string sensitivities(PrinterHost *printer) {
  std::string out;
  // The search returns widgets in creation order, so digit i of the result belongs to button i of
  // the bar.
  for (Widget button : named(viewBoard(printer), "ButtonBar")) out += sensitive(button) ? '1' : '0';
  return out;
}

// The popup shells of the top level named name that are not being destroyed.
int shellsNamed(const std::string &name) {
  // Popup shells are kept in a list of their own and not among the children, so childrenOf cannot
  // find them. The list is reached through the private core part of the widget.
  int count = 0;
  for (Cardinal i = 0; i < topLevel->core.num_popups; ++i) {
    Widget shell = topLevel->core.popup_list[i];
    count += !shell->core.being_destroyed && name == XtName(shell);
  }
  return count;
}

// Resets a printer's whole table row and then sets the given totals. Slots count from 1, as in the
// cases: the pair 1, "5" goes to index 0, field 0. The table is global and outlives a test, so a
// row must be refilled before it is relied on.
void fillSupplies(int number, const std::vector<std::pair<int, const char *>> &totals) {
  for (int slot = 0; slot < kSupplySlots; ++slot) {
    for (int field = 0; field < kSupplyFields; ++field) {
      strcpy(TonerStatusArray[number][slot][field], "Not Available");
    }
  }
  for (const auto &[slot, total] : totals) strcpy(TonerStatusArray[number][slot - 1][0], total);
}

// Supplies.

TEST_F(View, SuppliesCardFollowsTheReportedLevels) {
  // The result is 4 when a supply that counts for the type reports a level above 0, and also for
  // types without supplies; otherwise it is 3.
  struct Case {
    const char *label;
    uint16_t type;
    std::vector<std::pair<int, const char *>> totals;
    int expected;
  };
  // The cases differ in how many entries a type reads: one for laser, wide and tower, four for
  // colour. Each limit is probed by a level just past it, such as entry 5 of the colour type,
  // which must not count.
  const Case cases[] = {
      {"mono, not available", kLaser, {}, 3},
      {"mono, level 0", kLaser, {{1, "0"}}, 3},
      {"mono, level 5", kLaser, {{1, "5"}}, 4},
      {"wide reads entry 1 only", kWide, {{2, "9"}}, 3},
      {"tower, entry 1", kTower, {{1, "3"}}, 4},
      {"four toners, none reported", kColour, {}, 3},
      {"four toners, the fourth above 0", kColour, {{4, "2"}}, 4},
      {"four toners, a fifth does not count", kColour, {{5, "2"}}, 3},
      {"four toners, negative", kColour, {{1, "-1"}}, 3},
      {"inks, the seventh", kInkjet, {{7, "1000"}}, 4},
      {"photo inks, an eighth does not count", kPhoto, {{8, "1"}}, 3},
      {"a type without supplies", kPlain, {}, 4},
      {"a print server", kServer, {}, 4},
  };
  for (const Case &c : cases) {
    fillSupplies(3, c.totals);
    PrinterHost *printer = makePrinter(3, c.type, 0);
    EXPECT_EQ(Toner_Status_Avail(printer), c.expected) << c.label;
    // The next case uses number 3 again, so this printer has to leave the list first.
    dropPrinter(printer);
  }
}

TEST_F(View, SupplyFieldsOutsideTheTableReadNotAvailable) {
  // Row 899 and slot 10 are the last valid ones here: 900, -1 and slot 11 give the same text as a
  // supply that was not reported.
  fillSupplies(899, {{1, "7"}});
  EXPECT_STREQ(supplyField(899, 1, kTotalLevels), "7");
  EXPECT_STREQ(supplyField(900, 1, kTotalLevels), "Not Available");
  EXPECT_STREQ(supplyField(-1, 1, kTotalLevels), "Not Available");
  EXPECT_STREQ(supplyField(899, 11, kTotalLevels), "Not Available");
  // Printer 950 has no row in the table, so a laser printer with that number counts as having
  // nothing reported.
  PrinterHost *printer = makePrinter(950, kLaser, 0);
  EXPECT_EQ(Toner_Status_Avail(printer), 3);
}

// The number of cards is not simply the value of Toner_Status_Avail. For the plain type and the
// print server that value is 4, yet their views have three cards.
TEST_F(View, TheCardCountFollowsTheTypeAndTheSupplies) {
  fillSupplies(21, {{1, "5"}});
  fillSupplies(22, {{1, "5"}});
  struct Case {
    const char *label;
    int number;
    uint16_t type;
    int cards;
  };
  const Case cases[] = {
      {"toner reported", 21, kLaser, 4},     {"ink reported", 22, kInkjet, 4},
      {"toner not reported", 23, kLaser, 3}, {"a type without supplies card", 24, kPlain, 3},
      {"a print server", 25, kServer, 3},
  };
  for (const Case &c : cases) {
    // Row 23 may hold levels from elsewhere, and the case needs it to report none.
    fillSupplies(23, {});
    PrinterHost *printer = open(c.number, c.type, 0);
    EXPECT_EQ(CardsArray[c.number].count, c.cards) << c.label;
    // The record's count is checked against the widgets: the board holds one widget named pic for
    // each card.
    EXPECT_EQ(static_cast<int>(named(viewBoard(printer), "pic").size()), c.cards) << c.label;
  }
}

// Cards.

TEST_F(View, CardsAreDrawnWithTheirNotchesAndOnlyTheFirstShows) {
  // The plain type has no supplies card, so there are three cards and the last has index 2.
  PrinterHost *printer = open(31, kPlain, 0);
  const CardRecord &cards = CardsArray.at(31);
  ASSERT_EQ(cards.count, 3);
  EXPECT_EQ(cards.open, kCardsOpen);
  for (int i = 0; i < 3; ++i) {
    // Tabs are 63 wide but 62 apart, so neighbours share one pixel column. They reach from 5 above
    // the cards' origin to 45 below it, which puts their lower 10 pixels over the form that starts
    // at 35.
    EXPECT_EQ(boxOf(cards.tabs[i]), (Box{kCardsX + 10 + 62 * i, kCardsY - 5, 63, 50})) << i;
    EXPECT_EQ(XtParent(cards.forms[i]), viewBoard(printer));
    const Box form = boxOf(cards.forms[i]);
    EXPECT_EQ(form.x, kCardsX);
    EXPECT_EQ(form.y, kCardsY + 35);
    EXPECT_EQ(XtIsManaged(cards.forms[i]), i == 0) << i;
  }
  // The card's frame lines, without the contents the card holds.
  std::vector<Widget> lines = childrenOf(cards.forms[2]);
  std::erase_if(lines, [](Widget w) { return std::string(XtName(w)) != "Form"; });
  // In creation order: the top line left of the tab, the top line right of it, then the right,
  // bottom and left edges.
  ASSERT_EQ(lines.size(), 5u);
  const Box left = boxOf(lines[0]);
  const Box right = boxOf(lines[1]);
  EXPECT_EQ(left.x, 1);
  // The third tab starts at 10 + 62 * 2 = 134 within the card, which is where the top line breaks
  // off. The line takes up again at 194, so the open tab seems joined to its card.
  EXPECT_EQ(left.x + left.width - 1, 134) << "the top line runs from 1 to 134";
  EXPECT_EQ(right.x, 194) << "and again from 194";
  EXPECT_EQ(right.x + right.width - 1, kCardsWidth) << "to the right edge";
  EXPECT_EQ(boxOf(lines[2]).x, kCardsWidth - 1);
  EXPECT_EQ(boxOf(lines[2]).height, kCardsHeight);
  EXPECT_EQ(boxOf(lines[3]).y, kCardsHeight - 1);
  EXPECT_EQ(boxOf(lines[3]).width, kCardsWidth);
  EXPECT_EQ(boxOf(lines[4]).x, 1);
  EXPECT_EQ(bubbleOn(cards.tabs[2]), "Printer Status");
}

TEST_F(View, ATabPressShowsItsCard) {
  // Presses the third tab and then the second. Each press must hide the card shown before as well
  // as show the new one, and record the new index.
  open(32, kPlain, 0);
  const CardRecord &cards = CardsArray.at(32);
  testsupport::send_press(cards.tabs[2], Button1);
  settle();
  EXPECT_EQ(cards.shown, 2);
  EXPECT_FALSE(XtIsManaged(cards.forms[0]));
  EXPECT_TRUE(XtIsManaged(cards.forms[2]));
  Pixel foreground = 0;
  XtVaGetValues(cards.tabs[2], XmNforeground, &foreground, nullptr);
  XColor blue = {};
  XColor exact = {};
  // The view's colour is compared by pixel value, which works because the same colour name is
  // looked up in the same default colormap.
  XAllocNamedColor(XtDisplay(topLevel), DefaultColormapOfScreen(XtScreen(topLevel)), "blue", &blue,
                   &exact);
  EXPECT_EQ(foreground, blue.pixel);
  testsupport::send_press(cards.tabs[1], Button1);
  EXPECT_EQ(cards.shown, 1);
  EXPECT_FALSE(XtIsManaged(cards.forms[2]));
  EXPECT_TRUE(XtIsManaged(cards.forms[1]));
}

// Numbers 5 and 261 agree in their low 8 bits: each view keeps cards of its
// own, and closing one leaves the other's tabs working (ASan would see a
// tab reach a destroyed form).
TEST_F(View, TwoViewsWhoseNumbersShareTheLowByteKeepTheirOwnCards) {
  PrinterHost *five = open(5, kPlain, 0);
  PrinterHost *other = open(261, kPlain, 0);
  ASSERT_NE(CardsArray.at(5).forms[1], CardsArray.at(261).forms[1]);
  EXPECT_EQ(XtParent(CardsArray.at(261).forms[1]), viewBoard(other));
  // Closing the first view removes just its own row of CardsArray, so the reference taken below to
  // the row of 261 stays good.
  exitCallback(nullptr, five);
  settle();
  EXPECT_EQ(CardsArray.count(5), 0u) << "the closed view's row goes";
  const CardRecord &cards = CardsArray.at(261);
  // The first card is shown at the start, so it is pressed last; pressed first it would change
  // nothing and prove nothing.
  for (int tab : {1, 2, 0}) {
    testsupport::send_press(cards.tabs[tab], Button1);
    settle();
    EXPECT_EQ(cards.shown, tab);
    EXPECT_TRUE(XtIsManaged(cards.forms[tab]));
  }
}

// The button bar.

// The shipped print server's bar: lock, unlock, reset print server, reset
// printer, settings, resources, ztkprt, exit; the first four and ztkprt are
// for privileged users.
constexpr const char *kServerBubbles[] = {
    "Lock panel",    "Unlock panel",        "Reset Print Server",
    "Reset Printer", "Detailed Settings",   "Resource Management",
    "Ztkprt",        "Close Printer Window"};

// A printer type whose bar has the print server's buttons, one privileged
// button and an action without a function.
const char *kPlainWithServerButtons = R"({
  "480 760 0 1 0 0 0"
  "310 425 44 425 NO 7"
  "lock_oppanel() lock_icon 8 4 NO"
  "unlock_oppanel() unlock_icon 48 4 NO"
  "reset_adapter() reset_adapter_icon 88 4 NO"
  "reset_printer() reset_printer_icon 128 4 NO"
  "quick_setup() quickup1_icon 168 4 YES"
  "ztkprt() ztkprt_icon1 208 4 NO"
  "no_such_action() exitup_icon 248 4 NO"
}
)";

// The user whose expectations apply; it selects the column of the table and decides how runAs gets
// there.
enum class User { Root, Nobody };
// Set by the root run for the copy of the binary it starts, so that the copy knows it was asked to
// run the ordinary user's case.
constexpr const char *kUserVariable = "QUORLIN_FULLVIEW_USER";

// Expectations are strings of one digit per button, in the order of the definition. Sensitivity
// and the presence of an action are kept apart, because a button can be grey and still have its
// function, or look usable without having one.
struct ButtonCase {
  const char *label;
  uint16_t type;
  uint16_t features;
  bool ztkprt;
  const char *root;    // sensitivities as root
  const char *nobody;  // as an ordinary user
  // The buttons with their action's function: those offered whose action
  // has one (a missing ztkprt only greys its button).
  const char *rootActions;
  const char *nobodyActions;
};
// Taking one capability from the print server greys just the buttons that need it: without 0x100
// the first two go, giving 00111111, and without 0x8 the third. The last button of the plain type
// shows the opposite: its action is unknown, so it is sensitive but has no callback, 1111111
// against 1111110.
const ButtonCase kButtonCases[] = {
    {"print server, every capability", kServer, kServerBidi, true, "11111111", "00001101",
     "11111111", "00001101"},
    {"print server without 0x100", kServer, kServerBidi & ~0x100, true, "00111111", "00001101",
     "00111111", "00001101"},
    {"print server without 0x8", kServer, kServerBidi & ~0x8, true, "11011111", "00001101",
     "11011111", "00001101"},
    {"print server without 0x4", kServer, kServerBidi & ~0x4, true, "11101111", "00001101",
     "11101111", "00001101"},
    {"print server, ztkprt missing", kServer, kServerBidi, false, "11111101", "00001101",
     "11111111", "00001101"},
    {"printer without flags", kPlain, 0, true, "1111111", "1111011", "1111110", "1111010"},
    {"printer, ztkprt missing", kPlain, 0, false, "1111101", "1111001", "1111110", "1111010"},
};

// Builds a view for each case and compares its bar with the user's column. It calls setUpOnce and
// forgetPrinters itself, because the tests that lead here do not use the View fixture.
void checkButtons(User user) {
  setUpOnce();
  // Gives the plain type a bar with the print server's actions, so that the same buttons are also
  // met on a type that is not a print server. It has to be written before the definition is read.
  root().write("/usr/quorlin/etc/pixmap/plain/fullgui.def", kPlainWithServerButtons);
  int number = 40;
  for (const ButtonCase &c : kButtonCases) {
    // The file must be there or gone before the view is built, since the state of the ztkprt
    // button is checked right after.
    installZtkprt(c.ztkprt);
    PrinterHost *printer = makePrinter(++number, c.type, c.features);
    ASSERT_NE(buildFullGUI(printer), nullptr) << c.label;
    settle();
    EXPECT_EQ(sensitivities(printer), user == User::Root ? c.root : c.nobody) << c.label;
    const std::vector<Widget> buttons = named(viewBoard(printer), "ButtonBar");
    std::string actions;
    for (Widget button : buttons)
      actions += XtHasCallbacks(button, XmNactivateCallback) == XtCallbackHasSome ? '1' : '0';
    EXPECT_EQ(actions, user == User::Root ? c.rootActions : c.nobodyActions) << c.label;
    for (size_t i = 0; i < buttons.size(); ++i) {
      // The table of bubble texts describes the shipped print server's bar; the plain type's
      // buttons have no entry in it.
      if (c.type != kServer) continue;
      // Noted before the button is switched on below, as it decides whether a bubble is expected.
      const bool on = sensitive(buttons[i]);
      // A button made insensitive for a missing right or capability has no
      // bubble even once sensitive again; ztkprt keeps none while it is
      // missing either.
      XtSetSensitive(buttons[i], True);
      EXPECT_EQ(bubbleOn(buttons[i]), on ? kServerBubbles[i] : "") << c.label << " button " << i;
    }
    exitCallback(nullptr, printer);
    settle();
  }
  forgetPrinters();
}

// As root the cases run here; for the ordinary user this binary runs the
// same case again under setpriv as nobody.
void runAs(User user) {
  // Four ways lead through here. Root asking for root runs the cases, and root asking for nobody
  // goes on to the child below. An ordinary user asking for root skips, and one asking for nobody
  // runs the cases if the variable says so.
  if (user == User::Root || getuid() != 0) {
    if (user == User::Root && getuid() != 0) GTEST_SKIP() << "needs root";
    // Without the variable, a plain run by some ordinary user would be taken for the prepared
    // child; it skips instead.
    const char *asked = getenv(kUserVariable);
    if (user != User::Root && (!asked || std::string(asked) != "nobody")) {
      GTEST_SKIP() << "needs root";
    }
    checkButtons(user);
    return;
  }
  const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
  // The child runs just the test that is running now, so it comes back to this function with the
  // same argument.
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // The user id, the group id and the supplementary groups all change before the binary starts, so
  // the child makes its privilege decision as an ordinary user from the beginning.
  const testsupport::RunResult result = testsupport::run(
      {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", self, filter},
      "", {std::string(kUserVariable) + "=nobody"});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // A skipped test also ends with status 0. The line that counts one passed test shows that the
  // child really ran the case.
  EXPECT_NE(result.out.find("[  PASSED  ] 1 test."), std::string::npos) << result.out;
}

TEST(ViewButtons, AsRoot) { runAs(User::Root); }
TEST(ViewButtons, AsAnOrdinaryUser) { runAs(User::Nobody); }

TEST_F(View, OnlyTheFirstBarIsBuiltAndAScrolledBarSitsInAScrolledWindow) {
  PrinterHost *colour = open(51, kColour, 0);
  const std::vector<Widget> bars = named(viewBoard(colour), "BUTTON_BAR");
  ASSERT_EQ(bars.size(), 1u) << "the definition has two";
  XtPointer data = nullptr;
  XtVaGetValues(bars[0], XmNuserData, &data, nullptr);
  EXPECT_EQ(reinterpret_cast<intptr_t>(data), 1);
  // The colour type's definition has a second bar, so four children here are the buttons of the
  // first one alone.
  EXPECT_EQ(childrenOf(bars[0]).size(), 4u);
  EXPECT_EQ(boxOf(childrenOf(bars[0])[1]).x, 48);

  PrinterHost *tower = open(52, kTower, 0);
  const std::vector<Widget> scrolled = named(viewBoard(tower), "BUTTON_BAR");
  // Both the scrolled window and the board inside it carry the name BUTTON_BAR. The search lists a
  // parent before its children, so index 0 is the window and index 1 the board with the buttons.
  ASSERT_EQ(scrolled.size(), 2u);
  EXPECT_TRUE(XtIsSubclass(scrolled[0], xmScrolledWindowWidgetClass));
  EXPECT_EQ(XtParent(scrolled[0]), viewBoard(tower));
  EXPECT_TRUE(XtIsSubclass(scrolled[1], xmBulletinBoardWidgetClass));
  EXPECT_EQ(childrenOf(scrolled[1]).size(), 5u);
}

// The lock list.

std::vector<int> lockNumbers() {
  // Walks the linked list from its global head, so the result shows both the order of the entries
  // and any duplicates.
  std::vector<int> numbers;
  for (LockPanelEntry *entry = LockOpPanel; entry; entry = entry->next) {
    numbers.push_back(entry->number);
  }
  return numbers;
}

TEST_F(View, ARebuiltPrintServerViewKeepsOneLockEntryWithItsNewWidgets) {
  PrinterHost *server = open(61, kServer, kServerBidi);
  ASSERT_EQ(lockNumbers(), std::vector<int>{61});
  // With one entry in the list, the head is this view's entry. Its card is kept to show later that
  // the rebuilt view replaced it.
  const Widget oldCard = LockOpPanel->card;
  EXPECT_EQ(oldCard, CardsArray.at(61).forms[kPanelCard]);
  std::vector<Widget> buttons = named(viewBoard(server), "ButtonBar");
  EXPECT_EQ(LockOpPanel->lock, buttons[0]);
  EXPECT_EQ(LockOpPanel->unlock, buttons[1]);
  EXPECT_EQ(LockOpPanel->state, 0);

  // Command 5 builds the view again. The entry must then point to the new widgets, since the old
  // card and buttons are destroyed.
  GUICommands(server, 5);
  settle();
  ASSERT_EQ(lockNumbers(), std::vector<int>{61});
  EXPECT_NE(LockOpPanel->card, oldCard);
  EXPECT_EQ(LockOpPanel->card, CardsArray.at(61).forms[kPanelCard]);
  // The buttons found earlier belong to the old board, so they are searched for again.
  buttons = named(viewBoard(server), "ButtonBar");
  EXPECT_EQ(LockOpPanel->lock, buttons[0]);
  EXPECT_EQ(LockOpPanel->unlock, buttons[1]);
  EXPECT_EQ(server->rebuild, 0);
}

TEST_F(View, ExitAndTheWindowManagerEachRemoveTheirViewsEntryOnly) {
  PrinterHost *first = open(62, kServer, kServerBidi);
  PrinterHost *second = open(63, kServer, kServerBidi);
  // The netbox type counts as a print server and gets an entry; the laser printer has a panel too,
  // but gets none.
  open(64, kNetbox, kServerBidi);
  open(65, kLaser, kPrinterBidi);
  ASSERT_EQ(lockNumbers(), (std::vector<int>{62, 63, 64})) << "a printer adds none";

  exitCallback(nullptr, first);
  settle();
  EXPECT_EQ(lockNumbers(), (std::vector<int>{63, 64}));

  Widget shell = viewShell(second);
  ASSERT_TRUE(testsupport::send_wm_delete(display(), XtWindow(shell)));
  // The request arrives as an X event, so the loop is pumped until the view has dropped its board.
  EXPECT_TRUE(testsupport::pump(app_context, [second] { return viewBoard(second) == nullptr; }));
  EXPECT_EQ(lockNumbers(), std::vector<int>{64});
  EXPECT_EQ(Pressed_Exit_Button, 0);
  EXPECT_EQ(CardsArray.count(63), 0u) << "the window manager's close clears the cards too";
}

// Panel registration.

int sent(const testsupport::SimQuorlind &sim, int command, int subcommand) {
  // Counts matching entries of the simulated server's log since its start. In this test 2/4
  // registers a panel and 2/5 unregisters it, so the totals grow and are not reset between steps.
  int count = 0;
  for (const auto &event : sim.commands()) {
    count += event.number("cmd") == command && event.number("sub") == subcommand;
  }
  return count;
}

// At namespace scope because the engine takes a plain function as callback, which cannot capture a
// local counter.
int answered = 0;
void countAnswer(ResponseRecord *, int) { ++answered; }

// Every request sent so far has reached the server: a marker sent after them
// has been answered.
void flush(testsupport::SimQuorlind &) {
  answered = 0;
  // Earlier requests travel ahead of this marker on the same connection, so its answer means that
  // the server's log holds them. Without the wait, a count of 0 could just mean that nothing had
  // arrived yet.
  ASSERT_EQ(qn_send_packet(8, 1, 0, nullptr, 0, countAnswer, 0), 1);
  EXPECT_TRUE(testsupport::wait_until(
      [] {
        qn_select(-1, 0, 20000);
        return answered == 1;
      },
      milliseconds(20000)));
}

TEST_F(View, TheViewRegistersThePanelUnlessItsWindowHoldsIt) {
  // The engine has to be connected before a view opens, because opening is what sends the
  // registration.
  testsupport::SimQuorlind sim(root().dir(), testsupport::SimQuorlind::loopback_for("fullview"));
  sim.connectEngine();

  PrinterHost *alone = open(71, kLaser, kPrinterBidi);
  flush(sim);
  EXPECT_EQ(sent(sim, 2, 4), 1);
  EXPECT_EQ(findPanel(alone)->registered, 1);
  GUICommands(alone, 5);  // rebuilt: the registration stands
  flush(sim);
  EXPECT_EQ(sent(sim, 2, 4), 1);

  PrinterHost *windowed = makePrinter(72, kLaser, kPrinterBidi);
  PrinterOpPanel *panel = panelPart(windowed);
  Widget windowShell =
      XtVaCreatePopupShell("panelShell", topLevelShellWidgetClass, topLevel, nullptr);
  // The widget stands for an open panel window. It is never shown; what matters is that
  // panelWindow is set.
  Widget window = XtVaCreateWidget("panelWindow", xmBulletinBoardWidgetClass, windowShell, nullptr);
  panel->panelWindow = window;
  // Set by hand as if the panel window had registered earlier. The view must then neither register
  // a second time nor unregister when it closes.
  panel->registered = 1;
  ASSERT_NE(buildFullGUI(windowed), nullptr);
  settle();
  exitCallback(nullptr, windowed);
  settle();
  flush(sim);
  EXPECT_EQ(sent(sim, 2, 4), 1) << "the panel window holds the registration";
  EXPECT_EQ(sent(sim, 2, 5), 0) << "and keeps it";
  EXPECT_EQ(panel->registered, 1);
  // With the flag cleared, closing the panel sends no unregister request, so the single 2/5
  // counted at the end is the one for the first printer.
  panel->registered = 0;  // what the window held goes with it, untold
  CBdestroyOpPanel(nullptr, windowed);

  exitCallback(nullptr, alone);
  settle();
  flush(sim);
  EXPECT_EQ(sent(sim, 2, 5), 1) << "the last holder unregisters once";
  EXPECT_EQ(findPanel(alone)->registered, 0);
  close(qn_cli_sd);
  // The simulated server ends with this test. Without a connection left behind, later tests cannot
  // send to a closed descriptor.
  qn_cli_sd = -1;
}

// Picture areas.

TEST_F(View, CaptionsKeepFourWordsForPrintServers) {
  struct Case {
    const char *label;
    uint16_t type;
    const char *description;
    const char *expected;
  };
  // A description of more than four words is cut behind the fourth and keeps the blank that
  // follows it. One of four words or fewer comes back unchanged, with no blank added.
  const Case cases[] = {
      {"print server", kServer, "Office Laser Printer Model 12 East",
       "Office Laser Printer Model "},
      {"printer", kLaser, "Office Laser Printer Model 12 East",
       "Office Laser Printer Model 12 East"},
      {"print server of four words", kNetbox, "One Two Three Four", "One Two Three Four"},
      {"print server of two words", kNetbox, "Small box", "Small box"},
      {"no description", kLaser, nullptr, "Unknown printer"},
  };
  int number = 80;
  for (const Case &c : cases) {
    PrinterHost *printer = makePrinter(++number, c.type, 0, c.description);
    char *caption = pictureAreaCaption(printer);
    EXPECT_STREQ(caption, c.expected) << c.label;
    // The caption is allocated for the caller, even when it is the fixed text for a missing
    // description.
    free(caption);
  }
}

TEST_F(View, ScrolledAreasOfTheWideAndTheTallPrinter) {
  struct Case {
    const char *label;
    uint16_t type;
    Box pictureBoard;
    int tileWidth;
    int tileHeight;
  };
  // The frame is 290 by 400 for both types. The wide type's board of 370 by 570 exceeds it in both
  // directions, the tall one's 270 by 620 in height alone.
  const Case cases[] = {
      {"wide", kWide, {1, 1, 370, 570}, 260 + 100, 330},
      {"tall", kTower, {1, 1, 270, 620}, 260, 580},
  };
  int number = 90;
  for (const Case &c : cases) {
    PrinterHost *printer = open(++number, c.type, 0);
    const std::vector<Widget> frames = named(viewBoard(printer), "Printer_board1");
    ASSERT_EQ(frames.size(), 1u) << c.label;
    EXPECT_EQ(boxOf(frames[0]), (Box{10, 10, 290, 400})) << c.label;
    // Names are compared in full, so this does not match the frame itself, whose name has a 1 at
    // the end.
    const std::vector<Widget> boards = named(frames[0], "Printer_board");
    ASSERT_EQ(boards.size(), 1u) << c.label;
    EXPECT_EQ(boxOf(boards[0]).width, c.pictureBoard.width) << c.label;
    EXPECT_EQ(boxOf(boards[0]).height, c.pictureBoard.height) << c.label;
    const Widget tile = static_cast<Widget>(findFullGUI(printer)->tileBoard);
    EXPECT_EQ(XtParent(tile), boards[0]);
    EXPECT_EQ(boxOf(tile).width, c.tileWidth) << c.label;
    EXPECT_EQ(boxOf(tile).height, c.tileHeight) << c.label;
  }
}

TEST_F(View, LogoAndCaptionByType) {
  PrinterHost *laser = open(101, kLaser, 0);
  // With at(0) a missing board raises an exception, which fails the test, where an index into an
  // empty vector would be undefined.
  Widget board = named(viewBoard(laser), "Printer_board").at(0);
  EXPECT_EQ(named(board, "LOGO").size(), 1u) << "one logo, shown again at each change";
  EXPECT_EQ(boxOf(named(board, "LOGO")[0]).x, 6);
  EXPECT_EQ(XtParent(named(viewBoard(laser), "Office Laser Printer Model 12 East").at(0)),
            viewBoard(laser));
  PrinterHost *server = open(102, kServer, 0);
  EXPECT_TRUE(named(viewBoard(server), "LOGO").empty());
  // The caption label is named after its text, so the print server's is found under the shortened
  // form with its closing blank.
  EXPECT_EQ(named(viewBoard(server), "Office Laser Printer Model ").size(), 1u);
  PrinterHost *plain = open(103, kPlain, 0);
  Widget plainBoard = named(viewBoard(plain), "Printer_board").at(0);
  EXPECT_EQ(named(plainBoard, "Office Laser Printer Model 12 East").size(), 1u)
      << "the caption of other printers lies on the picture board";
}

TEST_F(View, AStatusChangeReplacesTheTileBoardWithPicturesNamedByKey) {
  PrinterHost *tower = open(111, kTower, 0);
  PrinterFullGUI *record = findFullGUI(tower);
  Widget old = static_cast<Widget>(record->tileBoard);
  bool oldGone = false;
  // The callback proves that the old board is really destroyed and not just unmanaged. The flag is
  // a local of the test, which is sound because the destruction is awaited here.
  XtAddCallback(
      old, XtNdestroyCallback,
      [](Widget, XtPointer gone, XtPointer) { *static_cast<bool *>(gone) = true; }, &oldGone);
  // Read now, because the old widget must not be touched after the change.
  const Box geometry = boxOf(old);
  changeStatus(tower, 0);
  settle();
  EXPECT_TRUE(oldGone);
  Widget tile = static_cast<Widget>(record->tileBoard);
  ASSERT_NE(tile, old);
  EXPECT_STREQ(XtName(tile), "Tiled_PIX_board");
  EXPECT_EQ(boxOf(tile), geometry);
  Widget pictureBoard = XtParent(tile);
  EXPECT_EQ(named(pictureBoard, "Tiled_PIX_board").size(), 1u);

  const NodeArray *pictures = record->pictures;
  ASSERT_GE(pictures->last, 0) << "the tower has pictures to show";
  const std::vector<Widget> shown = childrenOf(tile);
  // Labels are created in the order of the picture list, so child i can be compared with picture
  // i.
  ASSERT_EQ(static_cast<int>(shown.size()), pictures->last + 1);
  for (int i = 0; i <= pictures->last; ++i) {
    const auto *picture = static_cast<const PictureNode *>(pictures->items[i]->record);
    Widget label = shown[static_cast<size_t>(i)];
    EXPECT_STREQ(XtName(label), picture->key);
    EXPECT_TRUE(XtIsSubclass(label, iconLabelWidgetClass));
    const Box box = boxOf(label);
    EXPECT_EQ(box.x, calcXCoord(picture)) << picture->key;
    // The y position takes the whole set as well, because a picture can be placed above or below
    // others.
    EXPECT_EQ(box.y, calcYCoord(picture, pictures)) << picture->key;
    EXPECT_GT(box.width, 0) << picture->key;
    Boolean shape = False;
    XtVaGetValues(label, XtNshape, &shape, nullptr);
    EXPECT_TRUE(shape);
  }
  int bounding = 0;
  int clip = 0;
  int ignored = 0;
  unsigned int size = 0;
  // The two flags say whether the window has a bounding and a clip shape. The extents are not
  // needed, so they share two throwaway variables.
  XShapeQueryExtents(XtDisplay(tile), XtWindow(shown[0]), &bounding, &ignored, &ignored, &size,
                     &size, &clip, &ignored, &ignored, &size, &size);
  EXPECT_TRUE(bounding) << "the picture is cut to its mask";

  // A cover open, shown in the extended list: its picture joins the set, with
  // the entry's text as its bubble.
  StatusNode cover = {};
  cover.key = const_cast<char *>("EA6L1I3C5");
  cover.longText = const_cast<char *>("Cover open");
  cover.error = 1;
  cover.graphicError = 1;
  NodePtr *node = create_node_ptr(NODE_STATUS_DEF, &cover, cover.key);
  PrinterStatus *status = findStatus(tower);
  pushNodeArray(status->mainList, node);
  status->highest = &cover;
  // A non-null widget is enough to mark the extended list as shown, and without a shown list the
  // picture would get no bubble. The tile board serves for it.
  status->extendedList = tile;
  changeStatus(tower, 0);
  settle();
  // The names are copied from the new tile board, since changeStatus has replaced the one held in
  // tile.
  std::vector<std::string> keys;
  for (Widget label : childrenOf(static_cast<Widget>(record->tileBoard)))
    keys.push_back(XtName(label));
  EXPECT_NE(std::find(keys.begin(), keys.end(), "EA6L1I3C5"), keys.end());
  const std::vector<Widget> coverPictures =
      named(static_cast<Widget>(record->tileBoard), "EA6L1I3C5");
  ASSERT_EQ(coverPictures.size(), 1u);
  EXPECT_EQ(bubbleOn(coverPictures[0]), "Cover open");
  status->extendedList = nullptr;
  status->highest = nullptr;
  // The list is emptied before its node is freed, and highest is cleared, because cover lives on
  // this test's stack while the printer lives on until TearDown.
  status->mainList->last = -1;
  freeNodePtr(node, 0);
}

TEST_F(View, PictureBubblesComeFromTheShownStatusLists) {
  PrinterHost *printer = open(121, kLaser, 0);
  PrinterStatus *status = findStatus(printer);
  // Definitions as the status tables hold them: the lists never own them.
  auto definition = [](const char *key, const char *text) {
    StatusNode entry = {};
    entry.key = const_cast<char *>(key);
    entry.longText = const_cast<char *>(text);
    return entry;
  };
  // These entries must outlive the nodes that refer to them, and do so as locals of the test.
  StatusNode jamEntry = definition("E200", "Paper jam in tray 2");
  StatusNode bodyEntry = definition("BASE_PRINTER", "The printer");
  StatusNode infoEntry = definition("I300", "Toner low");
  NodePtr *jam = create_node_ptr(NODE_STATUS_DEF, &jamEntry, "E200");
  NodePtr *body = create_node_ptr(NODE_STATUS_DEF, &bodyEntry, "BASE_PRINTER");
  NodePtr *info = create_node_ptr(NODE_STATUS_DEF, &infoEntry, "I300");
  pushNodeArray(status->mainList, jam);
  pushNodeArray(status->mainList, body);
  pushNodeArray(status->infoList, info);
  struct Case {
    const char *label;
    bool extended;
    bool informational;
    const char *key;
    const char *expected;
  };
  // A key ending in #500 or #2000 is matched by the part before the sign, while #750 finds
  // nothing. BASE_PRINTER is in the main list but still gets no bubble, so being listed is not
  // enough. The informational list counts only while its own widget is set.
  const Case cases[] = {
      {"the same key", true, false, "E200", "Paper jam in tray 2"},
      {"the 500-sheet variant", true, false, "E200#500", "Paper jam in tray 2"},
      {"the 2000-sheet variant", true, false, "E200#2000", "Paper jam in tray 2"},
      {"another count", true, false, "E200#750", ""},
      {"a key of another letter", true, false, "BASE_PRINTER", ""},
      {"the informational list", true, true, "I300", "Toner low"},
      {"the informational list not shown", true, false, "I300", ""},
      {"no list shown", false, false, "E200", ""},
  };
  Widget tile = static_cast<Widget>(findFullGUI(printer)->tileBoard);
  for (const Case &c : cases) {
    status->extendedList = c.extended ? tile : nullptr;
    status->infoListWidget = c.informational ? tile : nullptr;
    // The label has no picture, so it is given a size: Xt refuses to realize a widget of width or
    // height 0.
    Widget picture = XtVaCreateManagedWidget(c.key, iconLabelWidgetClass, tile, XtNwidth, 10,
                                             XtNheight, 10, nullptr);
    addPictureBubble(picture, printer, c.key);
    settle();
    EXPECT_EQ(bubbleOn(picture), c.expected) << c.label;
    XtDestroyWidget(picture);
  }
  status->extendedList = nullptr;
  status->infoListWidget = nullptr;
  // Both lists drop their nodes before these are freed, so the printer's own clean-up does not
  // meet them again.
  status->mainList->last = -1;
  status->infoList->last = -1;
  for (NodePtr *node : {jam, body, info}) freeNodePtr(node, 0);
}

// Opening and closing.

TEST_F(View, TheWindowIsTitledByNamePortAndDescription) {
  PrinterHost *printer = open(131, kLaser, 0);
  char *title = nullptr;
  // Xt returns a pointer to the shell's own string, so the title is not freed here.
  XtVaGetValues(viewShell(printer), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "prn:1 -- Office Laser Printer Model 12 East");
  EXPECT_NE(findFullGUI(printer)->iconButton, nullptr);
  EXPECT_EQ(boxOf(viewBoard(printer)).width, 760);
  EXPECT_EQ(boxOf(viewBoard(printer)).height, 480);

  PrinterHost *portless = makePrinter(132, kLaser, 0);
  // The port is a character, '1' in the other printers. With 0 the title has nothing between the
  // colon and the dashes.
  portless->entry->address.port = 0;
  ASSERT_NE(buildFullGUI(portless), nullptr);
  XtVaGetValues(viewShell(portless), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "prn: -- Office Laser Printer Model 12 East");
}

// The icon button shows the type's picture for the printer's state.
Pixmap iconShown(PrinterHost *printer) {
  Pixmap picture = 0;
  XtVaGetValues(static_cast<Widget>(findFullGUI(printer)->iconButton), XmNarmPixmap, &picture,
                nullptr);
  return picture;
}

// Loads the picture as the view would and returns its id. Comparing ids works only if the loader
// hands out the same pixmap for a picture it has loaded before. The directory is the tower's,
// whatever printer is passed.
Pixmap typePicture(PrinterHost *printer, const char *name) {
  int height = 0;
  int width = 0;
  return LoadXpmPixmap(viewShell(printer), GenGuiGetDirectory(kTower), name, &height, &width);
}

// Follows the icon through three states: no highest entry gives tower_unk, an entry with its error
// flag set gives tower_err, and one without it gives tower_ok. The pictures are composed again
// only while the printer is bidirectional.
TEST_F(View, AStatusPassRedrawsAnOpenViewAndItsIcon) {
  PrinterHost *printer = open(135, kTower, kPrinterBidi);
  EXPECT_EQ(iconShown(printer), typePicture(printer, "tower_unk")) << "no status known yet";
  Widget tile = static_cast<Widget>(findFullGUI(printer)->tileBoard);
  StatusNode jam = {};
  jam.key = const_cast<char *>("E1");
  jam.error = 1;
  findStatus(printer)->highest = &jam;
  refreshFullGUI(printer);
  settle();
  EXPECT_NE(findFullGUI(printer)->tileBoard, tile) << "the pictures are composed again";
  EXPECT_EQ(iconShown(printer), typePicture(printer, "tower_err"));

  tile = static_cast<Widget>(findFullGUI(printer)->tileBoard);
  jam.error = 0;
  printer->entry->features = 0;  // no longer bidirectional
  refreshFullGUI(printer);
  settle();
  EXPECT_EQ(findFullGUI(printer)->tileBoard, tile) << "a printer that does not answer keeps them";
  EXPECT_EQ(iconShown(printer), typePicture(printer, "tower_ok"));
  // The entry is a local of this test, and the printer is freed only in TearDown.
  findStatus(printer)->highest = nullptr;
}

TEST_F(View, WithoutCachingTheViewTracesWhatItBuilds) {
  // Switched off before the view is built, so that its definitions are read, and traced, without
  // the cache.
  setNoCache(1);
  widgetkit::StandardOutputCapture capture;
  PrinterHost *tower = open(137, kTower, 0);
  PrinterHost *bare = makePrinter(138, kTower, 0);
  // The last part is the view's record. Without it the printer cannot have a view, and
  // buildFullGUI returns null.
  NodePtr *record = popNodeArray(bare->parts);
  ASSERT_STREQ(record->name, "Full GUI") << "the printer's parts: status first, then the view's";
  EXPECT_EQ(buildFullGUI(bare), nullptr);
  // Output is released before the checks, so that their messages are not swallowed by the capture.
  const std::string trace = capture.finish();
  setNoCache(0);
  EXPECT_NE(trace.find("Building full GUI.  Printer #20.\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Displaying key: BASE_PRINTER Picture: body_20\n"), std::string::npos)
      << trace;
  EXPECT_NE(trace.find("Not building full GUI. No extra info\n"), std::string::npos) << trace;
  EXPECT_NE(viewBoard(tower), nullptr);
  // The popped record is no longer among the printer's parts, so the printer's clean-up does not
  // free it.
  freeNodePtr(record, 0);
  // The definitions read without caching outlive the views that used them.
  forgetPrinters();
  OPforgetUncachedDefinitions();
  FullGuiForgetUncachedDefinitions();
}

TEST_F(View, ATypeWithoutDefinitionGetsItsCardsOnly) {
  // Type 77 is not among the shipped types. The view still opens, and open itself checks that.
  PrinterHost *printer = open(133, 77, 0);
  EXPECT_EQ(CardsArray.at(133).count, 3);
  EXPECT_TRUE(named(viewBoard(printer), "BUTTON_BAR").empty());
  EXPECT_TRUE(named(viewBoard(printer), "Printer_board").empty());
}

TEST_F(View, AViewThatCannotBeOfferedIsExplained) {
  struct Case {
    const char *label;
    uint16_t type;
    uint16_t features;
    const char *text;
  };
  // The first case is bidirectional but has 0x400 set, and the firmware message is the one given.
  // In the last, taking away 0x20 alone is enough to refuse a print server that has all its other
  // flags.
  const Case cases[] = {
      {"firmware to update", kLaser, kPrinterBidi | 0x400,
       "ERROR: Adapter prn firmware needs updating."},
      {"not bidirectional", kLaser, 0,
       "ERROR: Bidirectional communication is not supported on print server prn:1"},
      // Without 0x20 a print server is not bidirectional either.
      {"print server without 0x20", kServer, kServerBidi & ~0x20,
       "ERROR: Bidirectional communication is not supported on print server prn:1"},
  };
  int number = 140;
  for (const Case &c : cases) {
    // The message window collects texts, so a message from the case before could satisfy this one.
    clearMessages();
    PrinterHost *printer = makePrinter(++number, c.type, c.features);
    openFullGUI(printer);
    settle();
    EXPECT_EQ(viewBoard(printer), nullptr) << c.label;
    EXPECT_NE(messages().find(c.text), std::string::npos) << c.label << ": " << messages();
  }
  // The counterpart of the last case: the same type with its full set of flags does open.
  PrinterHost *server = makePrinter(++number, kServer, kServerBidi);
  openFullGUI(server);
  EXPECT_NE(viewBoard(server), nullptr);
}

// What a person does: a double click on a row's status text, here a button
// with the rows' callback, clicked by xdotool from outside.
void doubleClick(Widget button) {
  Position x = 0;
  Position y = 0;
  // The pointer is moved in screen coordinates, so a point 5 pixels inside the button is
  // translated to the root window.
  XtTranslateCoords(button, 5, 5, &x, &y);
  const pid_t child = fork();
  if (child == 0) {
    testsupport::exec_child({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y),
                             "click", "--repeat", "2", "--delay", "80", "1"});
  }
  int status = 0;
  // The parent keeps handling X events while it waits. With WNOHANG the check returns at once,
  // whereas a blocking wait would leave the clicks unhandled until xdotool ended.
  EXPECT_TRUE(testsupport::pump(
      app_context, [child, &status] { return waitpid(child, &status, WNOHANG) == child; }));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  settle();
}

bool viewable(Widget w) {
  XWindowAttributes attributes = {};
  // The order matters: an unrealized widget has no window to ask about. IsViewable means that the
  // window and its ancestors are mapped, which does not exclude that another window covers it.
  return XtIsRealized(w) && XGetWindowAttributes(XtDisplay(w), XtWindow(w), &attributes) &&
         attributes.map_state == IsViewable;
}

// The printer's row in the main window, made by a pass of the status rows.
Widget statusTextOf(PrinterHost *printer) {
  // The row is made by a status pass, which is given the printer marked as changed. The node is
  // taken from the end of the list of all printers, so the printer must be the one made last. Both
  // lists then share it.
  findStatus(printer)->changed = 1;
  pushNodeArray(clientViewedPrinters(), clientAllPrinters()->items[clientAllPrinters()->last]);
  xPrinterStatusLines(clientViewedPrinters());
  settle();
  StatusLineNode *row = findStatusLineNode(printer->number);
  return row ? row->status : nullptr;
}

TEST_F(View, ADoubleClickOnTheRowOpensTheViewOnceAndThenRaisesIt) {
  PrinterHost *printer = makePrinter(151, kLaser, kPrinterBidi);
  Widget row = statusTextOf(printer);
  ASSERT_NE(row, nullptr);
  // The click goes to a place on the screen, so the row must be visible there first.
  EXPECT_TRUE(testsupport::pump(app_context, [row] { return viewable(row); }));
  const std::string title = "prn:1 -- Office Laser Printer Model 12 East";
  doubleClick(row);
  EXPECT_TRUE(testsupport::pump(app_context, [printer] { return viewBoard(printer) != nullptr; }));
  EXPECT_EQ(shellsNamed(title), 1);
  Widget board = viewBoard(printer);
  Widget view = viewShell(printer);
  EXPECT_TRUE(testsupport::pump(app_context, [view] { return viewable(view); }));
  // Out of the row's way and below the main window, so that the raise shows.
  XMoveWindow(XtDisplay(view), XtWindow(view), 500, 500);
  XLowerWindow(XtDisplay(view), XtWindow(view));
  settle();
  // If the view were still above the main window, the second double click could not show that it
  // raises anything.
  ASSERT_FALSE(testsupport::stacked_above(view, shellWindow));
  doubleClick(row);
  EXPECT_TRUE(testsupport::pump(app_context,
                                [view] { return testsupport::stacked_above(view, shellWindow); }));
  EXPECT_EQ(viewBoard(printer), board) << "raised, not built again";
  EXPECT_EQ(shellsNamed(title), 1);
  // The row and the shared list node have to go before TearDown frees the printer they refer to.
  removeStatusLine(printer);
  compactNodeArray(clientViewedPrinters(), printer);
}

bool fired = false;
void markFired(XtPointer, XtIntervalId *) { fired = true; }

TEST_F(View, TheDelayedOpenLooksThePrinterUpWhenItFires) {
  PrinterHost *stays = makePrinter(161, kLaser, kPrinterBidi, "Stays");
  PrinterHost *goes = makePrinter(162, kLaser, kPrinterBidi, "Goes");
  // Command 11 opens the view after a delay. Both requests are pending when the second printer is
  // freed, so the timer must look its printer up again and find nothing.
  GUICommands(stays, 11);
  GUICommands(goes, 11);
  dropPrinter(goes);
  fired = false;
  // Started after the two requests and longer than their delay, so both have had their turn when
  // it fires. The flag is reset first, as it is shared by the whole process.
  XtAppAddTimeOut(app_context, 2100, markFired, nullptr);
  EXPECT_TRUE(testsupport::pump(
      app_context, [] { return fired; }, 20000));
  EXPECT_NE(viewBoard(stays), nullptr);
  EXPECT_EQ(shellsNamed("prn:1 -- Goes"), 0);
}

TEST_F(View, WindowCommandsMakeTheViewInsensitiveRebuildItAndCloseIt) {
  PrinterHost *printer = open(171, kLaser, kPrinterBidi);
  Widget first = viewBoard(printer);
  GUICommands(printer, 6);
  GUICommands(printer, 2);
  // After these two commands the board is insensitive, and the rebuild that follows gives a new
  // one that is usable again.
  EXPECT_FALSE(XtIsSensitive(first));
  GUICommands(printer, 5);
  settle();
  Widget second = viewBoard(printer);
  EXPECT_NE(second, first);
  EXPECT_TRUE(XtIsSensitive(second));
  // The shell is kept through a rebuild, and the old board must be gone from it.
  EXPECT_EQ(named(viewShell(printer), "fullGUIBoard").size(), 1u);
  printer->entry->features = 0;  // no longer bidirectional: the view stays insensitive
  GUICommands(printer, 5);
  EXPECT_FALSE(XtIsSensitive(viewBoard(printer)));
  Widget shell = viewShell(printer);
  bool gone = false;
  XtAddCallback(
      shell, XtNdestroyCallback,
      [](Widget, XtPointer g, XtPointer) { *static_cast<bool *>(g) = true; }, &gone);
  GUICommands(printer, 8);
  settle();
  EXPECT_TRUE(gone);
  EXPECT_EQ(viewBoard(printer), nullptr);
  // The record itself stays with the printer after the close, so its pointers to destroyed widgets
  // must be null for a later opening.
  EXPECT_EQ(findFullGUI(printer)->iconButton, nullptr);
  EXPECT_EQ(CardsArray.count(171), 0u);
}

TEST_F(View, AScreenshotOfAView) {
  PrinterHost *printer = open(181, kTower, kPrinterBidi);
  // The shell is mapped asynchronously, and a picture taken too early would not show the view.
  EXPECT_TRUE(testsupport::pump(app_context, [printer] {
    XWindowAttributes attributes = {};
    Widget shell = viewShell(printer);
    return XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &attributes) &&
           attributes.map_state == IsViewable;
  }));
  settle();
  EXPECT_FALSE(testsupport::screenshot(display(), "graphic_view").empty());
}

}  // namespace
