// The contents of the graphic view's cards on a private X server,
// in-process, with the shipped printer types and pictures: the information
// tree and its folders, the extended status on the Status card and in its
// own window (opened from the row popup, closed by Exit, by the window
// manager and by the core's command), two printers' windows and views side
// by side, the supplies card, and screenshots of the cards.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <Xm/BulletinB.h>
#include <Xm/DrawnB.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/ext_status.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/printer_actions.h"
#include "Programs/quorlin/motif/selection_cards.h"
#include "Programs/quorlin/motif/server_poll.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/tests/fullview_fixture.h"
#include "Programs/quorlin/motif/tests/general_info_builder.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "datamodel/status.h"
#include "datamodel/status_internal.h"
#include "protocol/qn_engine.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_client.h"

namespace {

using namespace fullview;
using cards::InfoBuilder;

const std::string &display() { return xstart::environment().server().display(); }

// Status conditions made for a test, freed after its printers.
class Conditions {
 public:
  // The status lists of the printers hold the same node pointers as made_, so freeing here is
  // right only once those printers are gone.
  ~Conditions() {
    for (NodePtr *node : made_) freeStatusDefinition(node);
  }
  // The node goes into made_ before the list, so it has one owner here whatever the list does with
  // it. A failed ASSERT returns from add alone; the calling test runs on without that condition.
  void add(NodeArray *list, const std::string &key, const std::string &longText) {
    const std::string definition = key + " 1 10 0 1";
    NodePtr *node = createStatusNode(definition.c_str(), "short", longText.c_str());
    ASSERT_NE(node, nullptr);
    made_.push_back(node);
    pushNodeArray(list, node);
  }

 private:
  std::vector<NodePtr *> made_;
};

// Each test builds its printers through view() or window() and leaves the closing to TearDown.
// Tests use printer numbers of their own, because the card records and supply values are looked up
// by number in global tables.
class Cards : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpOnce();
    clearMessages();
  }
  void TearDown() override {
    // Windows close while their printer records still exist, since the callback takes the record.
    // settle() then lets the toolkit finish the destruction before forgetPrinters removes the
    // records.
    for (PrinterHost *printer : windowed_) extStatusDestroyCallback(nullptr, printer);
    settle();
    forgetPrinters();
  }
  PrinterHost *view(int number, uint16_t type, GeneralInfo *info = nullptr) {
    PrinterHost *printer = makePrinter(number, type, kPrinterBidi);
    // The information has to be in place before buildFullGUI, which makes the tree from it. With a
    // null info the printer keeps an empty one and the tree shows the print server line alone.
    if (info) copyPrinterGeneralInfo(info, findFullGUI(printer), 0);
    EXPECT_NE(buildFullGUI(printer), nullptr);
    settle();
    return printer;
  }
  // The printer's own extended-status window, opened as the row popup does.
  Widget window(PrinterHost *printer) {
    // Noted before the opening, so TearDown closes the window even when a later assertion ends the
    // test early. A printer opened twice is listed twice and gets the closing callback twice.
    windowed_.push_back(printer);
    // The action is given no printer, so the active number is what tells it whose window to open.
    setActivePrinterNumber(printer->number);
    workWithAPrinter(kActionExtendedStatus, 0);
    settle();
    // The result is whatever handle the status record holds now. For a printer with an open view
    // that is the view's Status card, not a shell; without a status record it is null.
    PrinterStatus *status = findStatus(printer);
    return status ? static_cast<Widget>(status->window) : nullptr;
  }

  void drop(PrinterHost *printer) {
    // std::erase takes out repeated entries too, so TearDown never passes on a printer that has
    // already been dropped.
    std::erase(windowed_, printer);
    dropPrinter(printer);
  }

  // The test framework runs TearDown before it destroys the fixture's members, so these nodes
  // outlive the printers whose lists point at them.
  Conditions conditions_;
  std::vector<PrinterHost *> windowed_;
};

std::string text(XmString string) {
  // The unparsed text is newly allocated and belongs to this function, which copies it and frees
  // it. A null result becomes an empty string, and XtFree accepts null.
  char *plain = static_cast<char *>(
      XmStringUnparse(string, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  std::string kept = plain ? plain : "";
  XtFree(plain);
  return kept;
}

std::vector<std::string> itemsOf(Widget list) {
  XmStringTable items = nullptr;
  int count = 0;
  // The table returned for XmNitems is the list widget's own, not a copy. It must not be freed
  // here, and the texts are copied out before anything can refill the list.
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(text(items[i]));
  return texts;
}

// The printer must have a status record, as the result of findStatus is used unchecked. The widget
// itself may be null while neither window nor card is open.
Widget extendedList(PrinterHost *printer) {
  return static_cast<Widget>(findStatus(printer)->extendedList);
}
Widget informationalList(PrinterHost *printer) {
  return static_cast<Widget>(findStatus(printer)->infoListWidget);
}

// The popup shells under the main window's scrolled window not being
// destroyed.
int ownWindows() {
  Widget parent = getScrolledWindowHandle();
  int count = 0;
  // A destroyed shell can stay in popup_list until the toolkit's second destruction phase, so the
  // length of the list alone would count windows already closed. Each shell not being destroyed
  // adds 1.
  for (Cardinal i = 0; i < parent->core.num_popups; ++i) {
    count += !parent->core.popup_list[i]->core.being_destroyed;
  }
  return count;
}

std::string labelText(void *label) {
  XmString string = nullptr;
  XtVaGetValues(static_cast<Widget>(label), XmNlabelString, &string, nullptr);
  std::string kept = string ? text(string) : "";
  // Unlike a list's items, the label string handed out by XtVaGetValues is a copy, so it is freed
  // here.
  if (string) XmStringFree(string);
  return kept;
}

// The node of the list of all printers whose record is printer.
NodePtr *findNodePtrByRecord(PrinterHost *printer) {
  NodeArray *all = clientAllPrinters();
  for (int i = 0; i <= all->last; ++i)
    if (all->items[i]->record == printer) return all->items[i];
  return nullptr;
}

bool handlesClear(PrinterHost *printer) {
  // The five handles are shared between a printer's own window and its Status card. Clear means
  // that neither is recorded as open, so a leftover in just one of them already gives false.
  const PrinterStatus *status = findStatus(printer);
  return !status->window && !status->descriptionLabel && !status->iconWindow &&
         !status->extendedList && !status->infoListWidget;
}

// A flag set when w is destroyed; the caller frees it.
bool *goesAway(Widget w) {
  // The flag lives on the heap because the callback is a plain function that can capture nothing
  // and gets the flag as client data. It must stay valid until the widget is gone, so free it only
  // after the wait.
  bool *gone = new bool(false);
  XtAddCallback(
      w, XtNdestroyCallback, [](Widget, XtPointer g, XtPointer) { *static_cast<bool *>(g) = true; },
      gone);
  return gone;
}

// Information tree.

// The board of the tree on the options card.
Widget treeBoard(PrinterHost *printer) {
  Widget card = CardsArray.at(printer->number).forms[kOptionsCard];
  // The scrolled window around the board is also named sw, so the name alone is not enough and the
  // class picks the board.
  for (Widget w : named(card, "sw"))
    if (XtIsSubclass(w, xmBulletinBoardWidgetClass)) return w;
  return nullptr;
}

// The defaulted comparison covers the text and both coordinates, so one EXPECT_EQ on a vector
// checks wording, place and number of lines at once.
struct Line {
  std::string text;
  int x, y;
  bool operator==(const Line &) const = default;
};

// The labels of the tree's lines in their order on the board.
std::vector<Line> lines(Widget board) {
  std::vector<Line> out;
  // A drawn button is a subclass of the label in Motif, so the folder buttons would pass the first
  // test and have to be excluded by the second. The text taken is the widget's name, not its label
  // string.
  for (Widget w : childrenOf(board))
    if (XtIsSubclass(w, xmLabelWidgetClass) && !XtIsSubclass(w, xmDrawnButtonWidgetClass)) {
      const Box box = boxOf(w);
      out.push_back({XtName(w), box.x, box.y});
    }
  // Child order is creation order, and lines below a clicked folder are made again, so they no
  // longer stand in screen order. Sorting by y restores it; x plays no part.
  std::sort(out.begin(), out.end(), [](const Line &a, const Line &b) { return a.y < b.y; });
  return out;
}

// The folder button of the line at y, or null.
Widget folderAt(Widget board, int y) {
  // Levels are indented by 40: labels stand at x 65, 105 and 145, and a top folder at 20. Hence x
  // % 40 == 20 accepts 20, 60 and 100, and with the names O and C it tells folders from other
  // drawn buttons on the same line.
  for (Widget w : childrenOf(board))
    if (XtIsSubclass(w, xmDrawnButtonWidgetClass) && boxOf(w).y == y &&
        (std::string(XtName(w)) == "O" || std::string(XtName(w)) == "C") && boxOf(w).x % 40 == 20)
      return w;
  return nullptr;
}

Widget labelNamed(Widget board, const std::string &name) {
  for (Widget w : childrenOf(board))
    if (name == XtName(w)) return w;
  return nullptr;
}

TEST_F(Cards, TheTreeOpensAndClosesItsFoldersInPlace) {
  // The expected layout is a fixed grid: the first line at y 10 and 25 more for each further one,
  // giving 10, 35, 60, 85 and 110 for the five closed lines.
  InfoBuilder b;
  b.duplex().serial("SN-7").input(1, 1, 22, 250).input(1, 2, 7, 500).output(1, 250);
  PrinterHost *printer = view(201, kLaser, b.info());
  Widget board = treeBoard(printer);
  ASSERT_NE(board, nullptr);
  const std::vector<Line> closed = {
      {"Print Server: Unknown", 65, 10},
      {"Duplex", 65, 35},
      {"Serial No: SN-7", 65, 60},
      {"Inputs", 65, 85},
      {"Outputs", 65, 110},
  };
  ASSERT_EQ(lines(board), closed);
  // Two parents up, past the widget that clips the board, is the scrolled window. Its box is the
  // visible part of the tree on the card.
  Widget sw = XtParent(XtParent(board));
  EXPECT_EQ(boxOf(sw), (Box{10, 10, 400, 260}));
  EXPECT_STREQ(XtName(sw), "sw");
  Widget inputsFolder = folderAt(board, 85);
  ASSERT_NE(inputsFolder, nullptr);
  EXPECT_STREQ(XtName(inputsFolder), "C");
  EXPECT_EQ(boxOf(inputsFolder), (Box{20, 85, 20, 20}));
  EXPECT_EQ(folderAt(board, 60), nullptr) << "a line without children has no folder";
  // These two pointers are kept for comparison by identity after the click. The one for Outputs
  // must not be dereferenced then, since its widget has been replaced.
  Widget serial = labelNamed(board, "Serial No: SN-7");
  Widget outputs = labelNamed(board, "Outputs");

  // Calling the callbacks directly stands for a click and needs no pointer events. The two trays
  // take y 110 and 135, so Outputs moves from 110 to 160.
  XtCallCallbacks(inputsFolder, XmNactivateCallback, nullptr);
  settle();
  const std::vector<Line> open = {
      {"Print Server: Unknown", 65, 10},
      {"Duplex", 65, 35},
      {"Serial No: SN-7", 65, 60},
      {"Inputs", 65, 85},
      {"Tray 1", 105, 110},
      {"Tray 2", 105, 135},
      {"Outputs", 65, 160},
  };
  EXPECT_EQ(lines(board), open) << "later lines move down 25 per shown child";
  EXPECT_EQ(labelNamed(board, "Serial No: SN-7"), serial) << "lines above keep their widgets";
  EXPECT_NE(labelNamed(board, "Outputs"), outputs) << "lines below are made again";
  // The button is looked up again instead of using the pointer from before the click. Its name
  // carries the state: C while closed, O once open.
  Widget opened = folderAt(board, 85);
  ASSERT_NE(opened, nullptr);
  EXPECT_STREQ(XtName(opened), "O");
  ASSERT_NE(folderAt(board, 110), nullptr) << "a tray's own folder";

  XtCallCallbacks(folderAt(board, 110), XmNactivateCallback, nullptr);
  settle();
  // Index 5 is the first line under Tray 1, one level deeper at x 145. Outputs goes from 160 to
  // 210, so the tray has two children of 25 each.
  EXPECT_EQ(lines(board)[5], (Line{"Capacity 250", 145, 135}));
  EXPECT_EQ(lines(board).back(), (Line{"Outputs", 65, 210}));

  // Inputs is closed while Tray 1 beneath it is still open, so the lines of both levels have to
  // vanish for the layout to match the closed one.
  XtCallCallbacks(folderAt(board, 85), XmNactivateCallback, nullptr);
  settle();
  EXPECT_EQ(lines(board), closed) << "closing restores the layout";
  EXPECT_EQ(labelNamed(board, "Serial No: SN-7"), serial);
}

TEST_F(Cards, APrinterWithoutInformationShowsThePrintServerLineOnly) {
  PrinterHost *printer = view(202, kPlain);
  EXPECT_EQ(lines(treeBoard(printer)), (std::vector<Line>{{"Print Server: Unknown", 65, 10}}));
}

// Extended status.

TEST_F(Cards, TheListsShowTheConditionsOrWhyThereAreNone) {
  struct Case {
    const char *label;
    uint16_t type;
    const char *alert;
    std::vector<std::string> extended;
    std::vector<std::string> informational;
    std::vector<std::string> shown;
    bool infoList;
  };
  // With no extended conditions the list is not left empty: it shows the alert text for the print
  // server type that has one, and Down in the other cases. The fourth case has an informational
  // condition but a type without that list, so no second list may appear.
  const Case cases[] = {
      {"a printer without conditions", kPlain, nullptr, {}, {}, {"Down"}, false},
      {"a print server tells its alert", 1500, "X", {}, {}, {"X"}, false},
      {"a print server without alert", 1500, nullptr, {}, {}, {"Down"}, false},
      {"three conditions in order",
       kPlain,
       nullptr,
       {"Paper jam", "Cover open", "Toner low"},
       {"Warming up"},
       {"Paper jam", "Cover open", "Toner low"},
       false},
      {"type 7 has an informational list",
       7,
       nullptr,
       {"Paper jam"},
       {"Warming up", "Idle"},
       {"Paper jam"},
       true},
      {"and type 251", 251, nullptr, {}, {"Idle"}, {"Down"}, true},
  };
  int number = 210;
  for (const Case &c : cases) {
    PrinterHost *printer = makePrinter(++number, c.type, 0);
    if (c.alert) printer->alertText = dupstr(c.alert);
    PrinterStatus *status = findStatus(printer);
    // The counter runs on through both loops, so keys stay distinct within a printer: the fourth
    // case makes E1, E2, E3 and then I4. The conditions go in before the window opens, so its
    // first filling must already show them.
    int key = 0;
    for (const std::string &t : c.extended)
      conditions_.add(status->mainList, "E" + std::to_string(++key), t);
    for (const std::string &t : c.informational)
      conditions_.add(status->infoList, "I" + std::to_string(++key), t);
    ASSERT_NE(window(printer), nullptr) << c.label;
    EXPECT_EQ(itemsOf(extendedList(printer)), c.shown) << c.label;
    EXPECT_EQ(informationalList(printer) != nullptr, c.infoList) << c.label;
    if (c.infoList) {
      EXPECT_EQ(itemsOf(informationalList(printer)), c.informational) << c.label;
    }
    EXPECT_STREQ(XtName(extendedList(printer)), "ext list");

    // Adding to the status list alone does not redraw anything; updateExtStatus refills the open
    // window. Only the last item is compared, because what precedes it differs by case.
    conditions_.add(status->mainList, "E99", "Door open");
    updateExtStatus(printer);
    EXPECT_EQ(itemsOf(extendedList(printer)).back(), "Door open") << c.label << ": refilled";
  }
}

TEST_F(Cards, APrinterWithoutStatusRecordGetsNoWindow) {
  // This record is made directly, without makePrinter, and so has no status record. The four entry
  // points must each cope with that, and the test frees the record itself at the end.
  PrinterHost *printer = createPrinterHost();
  printer->number = 229;
  const int before = ownWindows();
  createExtStatus(nullptr, printer);
  createNewExtStatus(nullptr, printer);
  updateExtStatus(printer);
  extStatusDestroyCallback(nullptr, printer);
  EXPECT_EQ(ownWindows(), before);
  freeNodeRecord(NODE_PRINTER, printer);
}

TEST_F(Cards, TheWindowsSizeFollowsTheType) {
  struct Case {
    uint16_t type;
    Box form;
  };
  // Only width and height of these boxes are compared; the zeros for x and y are placeholders.
  const Case cases[] = {{kPlain, {0, 0, 400, 400}}, {7, {0, 0, 670, 430}}};
  int number = 230;
  for (const Case &c : cases) {
    PrinterHost *printer = makePrinter(++number, c.type, 0);
    conditions_.add(findStatus(printer)->mainList, "E1", "Paper is jammed in the printer.");
    conditions_.add(findStatus(printer)->infoList, "I1", "The printer is warming up.");
    Widget shell = window(printer);
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(XtIsShell(shell));
    EXPECT_EQ(std::string(XtName(shell)), "prn:1");
    const std::vector<Widget> forms = childrenOf(shell);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(XtName(forms[0]), std::string("prn:1"));
    const Box form = boxOf(forms[0]);
    EXPECT_EQ(form.width, c.form.width) << c.type;
    EXPECT_EQ(form.height, c.form.height) << c.type;
    Widget exit = named(shell, "Exit").at(0);
    const Box button = boxOf(exit);
    // The halves are integer divisions, so two pixels of play are allowed. For a form 400 wide the
    // button's middle may lie from 198 to 202, for 670 from 333 to 337.
    EXPECT_NEAR(button.x + button.width / 2, form.width / 2, 2) << "Exit is centred";
    EXPECT_EQ(labelText(findStatus(printer)->descriptionLabel),
              "Office Laser Printer Model 12 East");
    // Mapping is asynchronous: the server has to report the window viewable before a screenshot
    // can show its contents.
    EXPECT_TRUE(testsupport::pump(app_context, [shell] {
      XWindowAttributes attributes = {};
      return XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &attributes) &&
             attributes.map_state == IsViewable;
    }));
    settle();
    EXPECT_FALSE(
        testsupport::screenshot(display(), "extended_status_type_" + std::to_string(c.type))
            .empty());
    if (c.type == 7) {
      // The boxes are those of the lists' parents, which carry the position on the form. The
      // strict comparison demands a gap between the two, not just that they don't overlap.
      const Box left = boxOf(XtParent(extendedList(printer)));
      const Box right = boxOf(XtParent(informationalList(printer)));
      EXPECT_EQ(left.y, right.y) << "two lists side by side";
      EXPECT_GT(right.x, left.x + left.width);
    }
  }
}

TEST_F(Cards, AClickedItemLeavesNothingSelected) {
  PrinterHost *printer = makePrinter(241, kPlain, 0);
  conditions_.add(findStatus(printer)->mainList, "E1", "Paper jam");
  ASSERT_NE(window(printer), nullptr);
  Widget list = extendedList(printer);
  // True makes the list call its selection callback as for a user's click, and it is that callback
  // which has to undo the selection. The start value -1 keeps an unanswered query from passing as
  // 0.
  XmListSelectPos(list, 1, True);
  settle();
  int selected = -1;
  XtVaGetValues(list, XmNselectedItemCount, &selected, nullptr);
  EXPECT_EQ(selected, 0);
}

TEST_F(Cards, TheStatusCardShowsTheListsAndExtendedStatusSwitchesToIt) {
  PrinterHost *printer = view(251, kLaser);
  // The condition is added after the view was built, so the card still says Down until
  // updateExtStatus reads the list again.
  conditions_.add(findStatus(printer)->mainList, "E1", "Paper jam");
  const CardRecord &cards = CardsArray.at(251);
  Widget card = cards.forms[kStatusCard];
  EXPECT_EQ(findStatus(printer)->window, card);
  EXPECT_EQ(XtParent(XtParent(extendedList(printer))), card);
  EXPECT_EQ(boxOf(XtParent(extendedList(printer))), (Box{10, 30, 385, 220}));
  EXPECT_EQ(informationalList(printer), nullptr);
  EXPECT_EQ(itemsOf(extendedList(printer)), std::vector<std::string>{"Down"});
  updateExtStatus(printer);
  EXPECT_EQ(itemsOf(extendedList(printer)), std::vector<std::string>{"Paper jam"});

  const int before = ownWindows();
  // Here the popup's action finds the view open and must bring its Status card forward instead of
  // making a shell. cards is a reference, so its shown field is read as it stands after the
  // switch.
  window(printer);
  EXPECT_EQ(ownWindows(), before) << "no window of its own";
  EXPECT_EQ(cards.shown, kStatusCard);
  EXPECT_TRUE(XtIsManaged(card));
  EXPECT_FALSE(XtIsManaged(cards.forms[kPanelCard]));
}

TEST_F(Cards, TypesWithInformationalConditionsGetTwoListsOnTheCard) {
  PrinterHost *printer = view(252, 7);
  // The two lists share the room of the single one: the upper ends at 30 + 100 = 130, the lower
  // starts at 145 and ends at 265.
  EXPECT_EQ(boxOf(XtParent(extendedList(printer))), (Box{10, 30, 385, 100}));
  EXPECT_EQ(boxOf(XtParent(informationalList(printer))), (Box{10, 145, 385, 120}));
}

TEST_F(Cards, ExitTheWindowManagerAndCommand7EachCloseTheWindow) {
  enum class Close { kExit, kWindowManager, kCommand };
  for (Close how : {Close::kExit, Close::kWindowManager, Close::kCommand}) {
    PrinterHost *printer = makePrinter(260 + static_cast<int>(how), kPlain, 0);
    Widget shell = window(printer);
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(handlesClear(printer));
    // The window manager's message needs a real X window as its target, so the shell must be
    // realized first.
    ASSERT_TRUE(testsupport::pump(app_context, [shell] { return XtIsRealized(shell); }));
    // The destroy callback is attached before the closing, or the event could be missed. The shell
    // pointer must not be used once the flag is set.
    bool *gone = goesAway(shell);
    switch (how) {
      case Close::kExit:
        XtCallCallbacks(named(shell, "Exit").at(0), XmNactivateCallback, nullptr);
        break;
      case Close::kWindowManager:
        // This message comes through the X server as an event, so unlike the other two ways it
        // takes effect only while the loop below pumps events.
        ASSERT_TRUE(testsupport::send_wm_delete(display(), XtWindow(shell)));
        break;
      case Close::kCommand:
        GUICommands(printer, 7);
        break;
    }
    EXPECT_TRUE(testsupport::pump(app_context, [gone] { return *gone; }));
    EXPECT_TRUE(handlesClear(printer));
    delete gone;
    Widget again = window(printer);
    ASSERT_NE(again, nullptr) << "a later open builds afresh";
    EXPECT_FALSE(again->core.being_destroyed);
    EXPECT_EQ(itemsOf(extendedList(printer)), std::vector<std::string>{"Down"});
  }
}

// The real road of a status change: the server sends it, the client applies
// it and redraws the printer's row, and the open window follows.
TEST_F(Cards, TheWindowFollowsTheStatusesTheServerSends) {
  // The definitions of the installed printer types.
  forgetStatusArray();
  initStatusArray();
  const std::string scenario = R"({"printers": [{"address": [1, "127.0.0.92", "1"],
      "name": "prn", "description": "Laser", "printer_type": 8, "adapter_type": 9,
      "features": 32, "statuses": [{"type": 1, "state": 0, "code": 1},
                                   {"type": 1, "state": 0, "code": 5}]}]})";
  // The simulated server must be running and connected before the client's setup. Its scenario
  // lists the address that printer number 341 gets from the fixture, so the number and the address
  // have to change together.
  testsupport::SimQuorlind sim(xstart::environment().root().dir(),
                               testsupport::SimQuorlind::loopback_for("viewcards"), scenario);
  sim.connectEngine();
  resetPolling();
  setupQuor();
  FLAG = 1;
  PrinterHost *printer = makePrinter(341, kLaser, kPrinterBidi);  // 127.0.0.92
  // The viewed list takes nodes, not printer records, hence the search. The printer must be in it
  // for its row to be redrawn when a status arrives.
  pushNodeArray(clientViewedPrinters(), findNodePtrByRecord(printer));
  ASSERT_NE(window(printer), nullptr);
  EXPECT_EQ(itemsOf(extendedList(printer)), std::vector<std::string>{"Down"});
  // Registering comes after the check for Down, so the window is seen before the first status and
  // then seen to change.
  registerStatus(printer, qnCallback);
  // The returned predicate holds its own copy of the text, because the argument is a temporary
  // that is gone before the waiting starts. It asks for exactly one item, so a new status must
  // replace the old one, not join it.
  auto shows = [printer](const std::string &text) {
    return [printer, text] {
      const std::vector<std::string> items = itemsOf(extendedList(printer));
      return items.size() == 1 && items[0] == text;
    };
  };
  EXPECT_TRUE(testsupport::pump(app_context, shows("Paper is jammed in the duplex unit."), 20000));
  sim.command("push prn");
  EXPECT_TRUE(testsupport::pump(app_context, shows("The top cover is open."), 20000));

  // The node leaves the viewed list before TearDown forgets the printer, so the list keeps no
  // pointer to it. The descriptor is set to -1 after closing so that its number is not taken for
  // an open connection by later tests.
  pullNodeArray(clientViewedPrinters(), printer->number);
  resetStatusRows();
  FLAG = 0;
  close(qn_cli_sd);
  qn_cli_sd = -1;
}

// Under ASan: no close reaches what another printer's window or view holds.
TEST_F(Cards, TwoPrintersWindowsAndViewsCloseIndependently) {
  enum Step { kWindowA, kWindowB, kViewA, kViewB };
  // The order starts sorted, which next_permutation needs to go through all 4! = 24 orders before
  // it returns false. With two printers a round the numbers run from 401 to 448.
  std::vector<Step> order = {kWindowA, kWindowB, kViewA, kViewB};
  int number = 400;
  do {
    // The lambda reads the current order by reference. Its truth values are added as 0 or 1 below:
    // a printer has a shell of its own only if its window was opened before its view.
    const auto before = [&order](Step first, Step then) {
      return std::find(order.begin(), order.end(), first) <
             std::find(order.begin(), order.end(), then);
    };
    PrinterHost *a = makePrinter(++number, kLaser, kPrinterBidi);
    PrinterHost *b = makePrinter(++number, kLaser, kPrinterBidi);
    conditions_.add(findStatus(a)->mainList, "E1", "A's jam");
    conditions_.add(findStatus(b)->mainList, "E1", "B's jam");
    for (Step step : order) {
      if (step == kWindowA) window(a);
      if (step == kWindowB) window(b);
      if (step == kViewA) buildFullGUI(a);
      if (step == kViewB) buildFullGUI(b);
      settle();
    }
    // Both views are open: each printer's handles are its card's.
    EXPECT_EQ(findStatus(a)->window, CardsArray.at(a->number).forms[kStatusCard]);
    EXPECT_EQ(findStatus(b)->window, CardsArray.at(b->number).forms[kStatusCard]);
    // A's window goes (when it has one); B's card keeps its lists.
    EXPECT_EQ(ownWindows(), before(kWindowA, kViewA) + before(kWindowB, kViewB));
    // For the order window A, window B, view A, view B there are two shells here, and the command
    // leaves one. If view A came first, A has no shell and the command must leave its card alone.
    GUICommands(a, 7);
    settle();
    EXPECT_EQ(ownWindows(), before(kWindowB, kViewB) ? 1 : 0) << "B's window stays";
    EXPECT_EQ(findStatus(a)->window, CardsArray.at(a->number).forms[kStatusCard]);
    updateExtStatus(b);
    EXPECT_EQ(itemsOf(extendedList(b)), std::vector<std::string>{"B's jam"});
    // A's own window is already gone, so closing its view leaves nothing to fall back on and its
    // handles must be cleared. The update of A that follows then runs with null handles.
    exitCallback(nullptr, a);
    settle();
    EXPECT_TRUE(handlesClear(a));
    updateExtStatus(a);
    updateExtStatus(b);
    EXPECT_EQ(itemsOf(extendedList(b)), std::vector<std::string>{"B's jam"});
    // B's view closes: its own window, still open, shows the lists again.
    // A window asked for while the view is open is the view's Status card.
    const bool bWindowed = before(kWindowB, kViewB);
    exitCallback(nullptr, b);
    settle();
    EXPECT_EQ(findStatus(b)->window != nullptr, bWindowed);
    if (bWindowed) {
      EXPECT_TRUE(XtIsShell(static_cast<Widget>(findStatus(b)->window)));
      updateExtStatus(b);
      EXPECT_EQ(itemsOf(extendedList(b)), std::vector<std::string>{"B's jam"});
      // The handle has moved from the destroyed card back to B's shell, so Exit is searched for in
      // that shell.
      Widget shell = static_cast<Widget>(findStatus(b)->window);
      XtCallCallbacks(named(shell, "Exit").at(0), XmNactivateCallback, nullptr);
      settle();
    }
    EXPECT_TRUE(handlesClear(b));
    // A has neither window nor view by now, so this close must find nothing to do. Both printers
    // are then dropped in the round that made them, and TearDown has none of them left.
    extStatusDestroyCallback(nullptr, a);
    settle();
    drop(a);
    drop(b);
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(ownWindows(), 0);
}

// Supplies.

void setSupply(int number, int slot, const char *total, const char *current,
               const char *capacity = "Not Available", const char *pages = "Not Available") {
  // The order of this array is the order of the field index in the table. The loop runs to
  // kSupplyFields, which must not exceed these four entries.
  const char *fields[] = {total, current, capacity, pages};
  for (int f = 0; f < kSupplyFields; ++f) {
    // Slots count from 1 for the callers and from 0 in the table. strncpy fills the rest of the
    // field with zeros, so a short value leaves no tail of a longer earlier one.
    std::strncpy(TonerStatusArray[number][slot - 1][f], fields[f], kSupplyFieldSize - 1);
  }
}

// The table is global and keeps its values between tests, so a number is cleared before its own
// supplies are set and before its view is built.
void clearSupplies(int number) {
  for (int slot = 1; slot <= kSupplySlots; ++slot)
    setSupply(number, slot, "Not Available", "Not Available");
}

struct Drawn {
  std::string name;
  int x, y;
  bool operator==(const Drawn &) const = default;
};

// What the supplies card holds, in creation order, frames and lines first.
std::vector<Drawn> suppliesCard(PrinterHost *printer) {
  std::vector<Drawn> out;
  Widget card = CardsArray.at(printer->number).forms[kSuppliesCard];
  for (Widget w : childrenOf(card)) {
    if (std::string(XtName(w)) == "Form") continue;  // the card's frame
    const Box box = boxOf(w);
    out.push_back({XtName(w), box.x, box.y});
    // Only a frame named exactly ff is opened up, its children marked by the prefix; a frame named
    // ffs is listed without its contents.
    if (std::string(XtName(w)) == "ff")
      for (Widget inner : childrenOf(w)) {
        const Box in = boxOf(inner);
        out.push_back({std::string("ff/") + XtName(inner), in.x, in.y});
      }
  }
  return out;
}

TEST_F(Cards, TheSuppliesCardByType) {
  struct Case {
    const char *label;
    uint16_t type;
    std::vector<std::vector<const char *>> supplies;  // total, current, capacity, pages
    std::vector<Drawn> drawn;
  };
  // The ink percentages are the used share: total 1000 with 250 left gives 750 / 1000 = 75.0%, and
  // 0 left gives 100.0%. In the photo case the current value 12 exceeds the total 10, and 100.0%
  // is expected there too.
  const Case cases[] = {
      {"one toner",
       kLaser,
       {{"10", "8", "6000", "1234"}},
       {{"LOGO", 123, 60},
        {"Toner ", 40, 33},
        {"ff", 20, 40},
        {"ff/Toner Capacity:6000", 90, 120},
        {"ff/Pages Printed:1234", 90, 150}}},
      {"four toners, the third's total 0",
       kColour,
       {{"10", "5"}, {"10", "9"}, {"0", "5"}, {"10", "5"}},
       {{"ffs", 1, 140}, {"ffs", 212, 1}, {"LOGO", 25, 30}, {"LOGO", 237, 30}}},
      {"inks",
       kInkjet,
       {{"1000", "250"}, {"1000", "0"}},
       {{"ffs", 1, 140},
        {"75.0%", 25, 110},
        {"LOGO", 15, 30},
        {"100.0%", 131, 110},
        {"LOGO", 121, 30}}},
      {"photo inks", kPhoto, {{"10", "12"}}, {{"100.0%", 25, 160}, {"LOGO", 15, 80}}},
  };
  int number = 300;
  for (const Case &c : cases) {
    ++number;
    clearSupplies(number);
    int slot = 0;
    // The counter is raised before use, so the first supply goes to slot 1. Rows with two values
    // get Not Available for capacity and pages.
    for (const auto &s : c.supplies)
      setSupply(number, ++slot, s[0], s[1], s.size() > 2 ? s[2] : "Not Available",
                s.size() > 3 ? s[3] : "Not Available");
    PrinterHost *printer = view(number, c.type);
    ASSERT_EQ(CardsArray.at(number).count, 4) << c.label;
    EXPECT_EQ(suppliesCard(printer), c.drawn) << c.label;
  }
}

// Screenshots.

void shoot(PrinterHost *printer, int card, const std::string &name) {
  const CardRecord &cards = CardsArray.at(printer->number);
  // The tab's callback is called as a click on it would, with the code made from printer number
  // and card, so the card to be pictured is the one in front.
  cardFormCB(cards.tabs[card], cardCode(printer->number, card), nullptr, nullptr);
  settle();
  Widget form = cards.forms[card];
  // XtIsRealized comes first because an unrealized widget has no window, and asking the server for
  // the attributes of none would be an X error.
  EXPECT_TRUE(testsupport::pump(app_context, [form] {
    XWindowAttributes attributes = {};
    return XtIsRealized(form) &&
           XGetWindowAttributes(XtDisplay(form), XtWindow(form), &attributes) &&
           attributes.map_state == IsViewable;
  }));
  EXPECT_FALSE(testsupport::screenshot(display(), name).empty());
}

TEST_F(Cards, ScreenshotsOfTheCards) {
  InfoBuilder b;
  b.colour().duplex().serial("QX-2201-77").input(1, 1, 22, 250).input(3, 2, 1, 100);
  b.output(1, 250).option("FLASH 4MB").supply(1, "TONER:black");
  clearSupplies(321);
  setSupply(321, 1, "10", "6", "6000", "1234");
  PrinterHost *printer = view(321, kTower, b.info());
  conditions_.add(findStatus(printer)->mainList, "E1", "Paper jam in tray 1");
  conditions_.add(findStatus(printer)->mainList, "E2", "Toner low");
  // The view was built before the conditions were added, so without this refill the picture of the
  // Status card would still say Down.
  updateExtStatus(printer);
  Widget board = treeBoard(printer);
  // Inputs stands at y 110 here, not 85 as in the first tree test, since the colour line adds one
  // more 25 above it.
  XtCallCallbacks(folderAt(board, 110), XmNactivateCallback, nullptr);  // Inputs
  shoot(printer, kOptionsCard, "graphic_view_options_card");
  shoot(printer, kStatusCard, "graphic_view_status_card");
  shoot(printer, kSuppliesCard, "graphic_view_supplies_card");
}

}  // namespace
