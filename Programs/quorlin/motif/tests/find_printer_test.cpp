// The Find Printer dialog in-process on a private X server, with viewed
// printers on 127.0.0.2, 127.0.0.3 and "localhost": the search by address
// and by nickname in every kind, the port, the notices, what a find opens
// and in which order, a second search in the address kind, two dialogs at
// once, the pictures and bubbles under the pointer, the port menu, and a
// screenshot.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/find_printer.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/tests/find_printer_fixture.h"
#include "Programs/quorlin/motif/tests/fullview_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztoppanel.h"
#include "datamodel/hooks.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_client.h"

namespace findprinter_test {
namespace {

using testsupport::label_text;
using testsupport::send_crossing;
using testsupport::send_press;
using testsupport::stacked_above;

// The helpers that take a screenshot or send a window-manager message want the display's name, not
// a widget, so they are given this one.
const std::string &display() { return xstart::environment().server().display(); }

// Notices are compared as a whole, so the title, the exact text with the space before the
// exclamation mark, and the lone OK button must all match.
const Notice kNotFound = {"Printer Not Found", "Printer not found !", true};
// Expected when the name and the port do match a viewed printer, but that printer is not
// bidirectional, as with "west".
const Notice kBidiOff = {"bidi off", "Printer is down or bidi is off.", true};

Notice invalid(const std::string &text) { return {"Invalid Input", text, true}; }

// The order of the checks matters: a null or unrealized widget has no window, and asking the
// server about one would raise an X error. IsViewable means that the window and its ancestors are
// mapped; it may still be covered by others, so stacking is tested separately.
bool viewable(Widget w) {
  XWindowAttributes attributes = {};
  return w && XtIsRealized(w) && XGetWindowAttributes(XtDisplay(w), XtWindow(w), &attributes) &&
         attributes.map_state == IsViewable;
}

// Where w's top left corner is on the screen.
std::pair<int, int> onScreen(Widget w) {
  // The corner comes back in root-window coordinates, the same system in which a shell's x and y
  // are read, so bubbles and menus can be compared with it directly.
  Position x = 0;
  Position y = 0;
  XtTranslateCoords(w, 0, 0, &x, &y);
  return {x, y};
}

Pixmap pictureOf(Widget w) {
  // XtVaGetValues copies as many bytes as the resource's own type has, so the variable must be a
  // Pixmap here and a Dimension or Pixel in the helpers below.
  Pixmap picture = 0;
  XtVaGetValues(w, XmNlabelPixmap, &picture, nullptr);
  return picture;
}

int heightOf(Widget w) {
  Dimension height = 0;
  XtVaGetValues(w, XmNheight, &height, nullptr);
  return height;
}

int widthOf(Widget w) {
  Dimension width = 0;
  XtVaGetValues(w, XmNwidth, &width, nullptr);
  return width;
}

// The bubble's text (its label's name) and the corner it stands at.
struct Bubble {
  std::string text;
  int x = 0;
  int y = 0;
  // Stays 0 when the bubble has no label, as the text then stays empty.
  Pixel background = 0;
};

std::optional<Bubble> shownBubble() {
  // Xt destroys in two phases: a widget destroyed during event dispatch is first marked and freed
  // later. A bubble so marked already counts as removed, even while the pointer is still set.
  if (!BHelp || BHelp->core.being_destroyed) return std::nullopt;
  Bubble bubble;
  // The first child is taken as the label. A bubble without children still yields a value, with
  // empty text, so a test fails on the text rather than on a missing bubble.
  const std::vector<Widget> labels = fullview::childrenOf(BHelp);
  if (!labels.empty()) {
    bubble.text = label_text(labels.front());
    XtVaGetValues(labels.front(), XmNbackground, &bubble.background, nullptr);
  }
  Position x = 0;
  Position y = 0;
  XtVaGetValues(BHelp, XtNx, &x, XtNy, &y, nullptr);
  bubble.x = x;
  bubble.y = y;
  return bubble;
}

// The dialog and its defaults.

TEST_F(FindPrinter, TheDialogStandsFixedWhereItShouldWithItsDefaults) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  Widget shell = part(state, "");
  EXPECT_STREQ(XtName(shell), "popup");
  EXPECT_EQ(XtParent(shell), shellWindow) << "in the main window's shell";
  EXPECT_TRUE(XtIsSubclass(shell, transientShellWidgetClass));
  // Mapping finishes on the server some time after the dialog is made, so events are pumped until
  // the shell is really on the screen.
  EXPECT_TRUE(testsupport::pump(app_context, [shell] { return viewable(shell); }));
  char *title = nullptr;
  int minWidth = 0;
  int maxWidth = 0;
  int minHeight = 0;
  int maxHeight = 0;
  // The size limits are int resources of the shell, unlike the Dimension used for a widget's own
  // size. The title points at the shell's own string and must not be freed.
  XtVaGetValues(shell, XmNtitle, &title, XmNminWidth, &minWidth, XmNmaxWidth, &maxWidth,
                XmNminHeight, &minHeight, XmNmaxHeight, &maxHeight, nullptr);
  EXPECT_STREQ(title, "Find Printer");
  EXPECT_EQ(fullview::boxOf(shell), (fullview::Box{200, 290, 450, 210}));
  // Minimum equal to maximum in both directions is what keeps a window manager from resizing the
  // dialog.
  EXPECT_EQ(minWidth, 450);
  EXPECT_EQ(maxWidth, 450);
  EXPECT_EQ(minHeight, 210);
  EXPECT_EQ(maxHeight, 210);

  // The port is held as a character, not a number: port 1 is '1'.
  EXPECT_EQ(state->port, '1');
  EXPECT_EQ(state->showPanel, 1);
  EXPECT_EQ(state->showGraphics, 0);
  // No kind flag is set until a toggle is clicked, although the Host Name toggle below is already
  // drawn as chosen. A search straight after opening therefore runs with all four at 0.
  EXPECT_EQ(state->byHost + state->byNickname + state->byAddress + state->useIpFields, 0);
  EXPECT_FALSE(state->ipFieldsMade);
  EXPECT_TRUE(XmToggleButtonGetState(part(state, "Host Name")));
  EXPECT_TRUE(XmToggleButtonGetState(state->panelToggle));
  EXPECT_FALSE(XmToggleButtonGetState(state->graphicsToggle));
  EXPECT_EQ(label_text(state->promptLabel), "Enter the Host name of printer:");
  EXPECT_EQ(label_text(state->portLabel), "Port# 1");
  EXPECT_EQ(label_text(part(state, "Search By:")), "Search By:");
  EXPECT_NE(part(state, "Cancle"), nullptr);
  for (Pixmap picture : {state->portNormal, state->portHighlighted, state->searchNormal,
                         state->searchHighlighted, state->cancelNormal, state->cancelHighlighted})
    EXPECT_NE(picture, XmUNSPECIFIED_PIXMAP) << "every picture is installed";
  EXPECT_EQ(pictureOf(state->searchButton), state->searchNormal);
}

TEST_F(FindPrinter, CancelAndTheWindowManagerCloseTheDialog) {
  FindPrinterState *cancelled = open();
  ASSERT_NE(cancelled, nullptr);
  Widget shell = part(cancelled, "");
  bool gone = false;
  // The lambda captures nothing, so it converts to a plain Xt callback; the flag's address travels
  // as client data instead. The bool must outlive the shell it is registered on.
  auto flag = [](Widget, XtPointer done, XtPointer) { *static_cast<bool *>(done) = true; };
  XtAddCallback(shell, XmNdestroyCallback, flag, &gone);
  // Runs the button's activate callbacks directly, without a pointer event. The shell pointer is
  // not used again until a new dialog replaces it.
  XtCallCallbacks(cancelled->cancelButton, XmNactivateCallback, nullptr);
  settle();
  EXPECT_TRUE(gone);

  FindPrinterState *closed = open();
  ASSERT_NE(closed, nullptr);
  shell = part(closed, "");
  gone = false;
  XtAddCallback(shell, XmNdestroyCallback, flag, &gone);
  // The close message is addressed to a window, so the shell must have one before XtWindow is
  // read. The message then arrives as an event, which is why the result is pumped for and not read
  // at once.
  ASSERT_TRUE(testsupport::pump(app_context, [shell] { return viewable(shell); }));
  ASSERT_TRUE(testsupport::send_wm_delete(display(), XtWindow(shell)));
  EXPECT_TRUE(testsupport::pump(app_context, [&gone] { return gone; }));
}

// Searches.

struct FoundCase {
  const char *label;
  const char *kind;  // the toggle chosen, or null for the dialog as it opens
  const char *text;
  int port;
  // The printer expected to be selected and to get the panel window.
  PrinterHost *printer;
};

TEST_F(FindPrinter, NamesFindPrintersByNicknameOrByAddressInEitherKind) {
  // The table is built when the test runs, not as a static, because it copies the printer pointers
  // that exist only after set-up.
  const FoundCase cases[] = {
      {"a nickname as the dialog opens", nullptr, "east", 1, east},
      {"a nickname in the host-name kind", "Host Name", "home", 2, home},
      {"a host name in the nickname kind, by address", "Nick Name", "localhost", 2, home},
      {"a dotted address in the nickname kind", "Nick Name", "127.0.0.2", 1, east},
      {"a dotted address of a named host", "Host Name", "127.0.0.1", 2, home},
  };
  for (const FoundCase &c : cases) {
    SCOPED_TRACE(c.label);
    PrinterHost *printer = c.printer;
    // Clears the selection left by the case before. Cases two and three both expect "home", so
    // without this the third could pass on the second's result.
    setActivePrinterNumber(0);
    FindPrinterState *state = open();
    ASSERT_NE(state, nullptr);
    if (c.kind) click(state, c.kind);
    // A new dialog starts at port 1, so the cases on that port also show that the default works
    // with the menu untouched.
    if (c.port != 1) choosePort(state, c.port);
    type(state, c.text);
    EXPECT_EQ(search(state), std::vector<Notice>{});
    EXPECT_NE(panelShell(printer), nullptr) << "the panel window is open";
    EXPECT_EQ(fullview::viewBoard(printer), nullptr) << "no graphic view was asked for";
    EXPECT_EQ(getActivePrinterNumber(), printer->number);
    EXPECT_TRUE(XtIsManaged(part(state, "main_window"))) << "the dialog stays";
    // The panel window is closed before the next case: "east" is expected in cases one and four,
    // "home" in two, three and five, and a window left open would satisfy the later check by
    // itself.
    PrinterOpPanel *panel = findPanel(printer);
    panel->registered = 0;
    CBdestroyOpPanel(nullptr, printer);
    XtDestroyWidget(part(state, ""));
    settle();
  }
}

struct NoticeCase {
  const char *label;
  const char *kind;
  const char *text;
  int port;
  // The one notice that the search must leave, no more and no fewer.
  Notice notice;
};

TEST_F(FindPrinter, SearchesThatFindNoBidirectionalPrinterTellWhy) {
  const NoticeCase cases[] = {
      {"the right printer on the wrong port", "Host Name", "127.0.0.2", 9, kNotFound},
      {"a nickname on the wrong port", "Nick Name", "home", 1, kNotFound},
      {"a name nobody has", "Host Name", "nowhere", 1, kNotFound},
      {"nothing typed", "Host Name", "", 1, kNotFound},
      {"a nickname only in another case", "Nick Name", "EAST", 1, kNotFound},
      {"a printer that is not bidirectional", "Nick Name", "west", 1, kBidiOff},
      {"the same by its address", "Host Name", "127.0.0.3", 1, kBidiOff},
  };
  // One dialog serves all the cases, so each sets kind, port and text anew. The search helper
  // closes the notices it returns, and none carries over into the next comparison.
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  for (const NoticeCase &c : cases) {
    SCOPED_TRACE(c.label);
    click(state, c.kind);
    choosePort(state, c.port);
    type(state, c.text);
    EXPECT_EQ(search(state), std::vector<Notice>{c.notice});
    EXPECT_EQ(getActivePrinterNumber(), 0) << "no row is selected";
    for (PrinterHost *printer : {east, west, home}) EXPECT_EQ(panelShell(printer), nullptr);
  }
  // The request list is read once everything sent has arrived, so an empty one does not merely
  // mean that a request is still on its way.
  EXPECT_TRUE(requests().empty()) << "a search sends nothing";
}

TEST_F(FindPrinter, AddressPartsAreCheckedBeforeAnySearch) {
  const struct {
    const char *label;
    // One string for each of the four fields. The notice quotes them joined by dots as typed:
    // "127", "", "0", "2" reads "127..0.2". A value of digits that is too large gets its own
    // wording, while an empty part or a letter makes the address invalid.
    std::vector<std::string> parts;
    Notice notice;
  } cases[] = {
      {"a part above 255",
       {"127", "0", "0", "256"},
       invalid("One of the values is greater than 255: 127.0.0.256")},
      {"an empty part", {"127", "", "0", "2"}, invalid("Invalid IP address: 127..0.2")},
      {"a part with a letter", {"1a", "0", "0", "2"}, invalid("Invalid IP address: 1a.0.0.2")},
  };
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  click(state, "IP Address");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    typeParts(state, c.parts);
    EXPECT_EQ(search(state), std::vector<Notice>{c.notice});
  }
  // The parts are refused before the resolver is reached; a look-up in any of the three cases
  // would show here.
  EXPECT_TRUE(lookedUp().empty()) << "no name was looked up";
  EXPECT_EQ(getActivePrinterNumber(), 0);
}

TEST_F(FindPrinter, WithoutViewedPrintersThereIsNothingToSearch) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  type(state, "east");
  // Taking out all three printers leaves a list that exists but is empty, which is answered by a
  // notice. Having no list, tried further down, is answered by a line of output and no notice.
  for (PrinterHost *printer : {east, west, home}) compactNodeArray(clientViewedPrinters(), printer);
  const Notice emptyList = {"Printer Not Found", "There is no printer on the server!", true};
  EXPECT_EQ(search(state), std::vector<Notice>{emptyList});

  // A client without a list at all says so on its output.
  ProgramHooks withoutList = {};
  // Only this hook is filled in; the one that would supply the viewed printers keeps its default.
  withoutList.getAllPrinters = clientAllPrinters;
  setProgramHooks(withoutList);
  // Capturing starts just before the search, so that the comparison sees its output alone. Reading
  // the captured text also ends the capture.
  testing::internal::CaptureStdout();
  EXPECT_EQ(search(state), std::vector<Notice>{});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "printer list is empty!\n");
  // The hooks are shared by the whole client, so the usual ones go back for the tests that follow.
  // The checks above are EXPECTs, which do not leave the test early and skip this.
  installClientHooks();
}

// What a find opens.

TEST_F(FindPrinter, WithBothTogglesOffAFindOnlySelectsTheRow) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  // Graphics are off by default, so switching off the panel is enough to have neither window asked
  // for.
  click(state, "Display Remote Op Panel", false);
  EXPECT_EQ(state->showPanel, 0);
  EXPECT_EQ(state->showGraphics, 0);
  type(state, "east");
  EXPECT_EQ(search(state), std::vector<Notice>{});
  EXPECT_EQ(getActivePrinterNumber(), east->number);
  EXPECT_EQ(panelShell(east), nullptr);
  EXPECT_EQ(fullview::viewBoard(east), nullptr);
  EXPECT_TRUE(requests().empty());
}

TEST_F(FindPrinter, AnOpenPanelWindowIsRaisedNotOpenedAgain) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  type(state, "east");
  ASSERT_EQ(search(state), std::vector<Notice>{});
  Widget shell = panelShell(east);
  ASSERT_NE(shell, nullptr);
  // The name is copied, so it does not depend on the shell's own storage when the windows are
  // counted again.
  const std::string name = XtName(shell);
  EXPECT_EQ(panelShells(name), 1);
  ASSERT_TRUE(testsupport::pump(app_context, [shell] { return viewable(shell); }));
  // Puts the panel window at the bottom of the stack. The assertion after it confirms the starting
  // position; otherwise finding the window on top later would not prove that the second search
  // raised it.
  XLowerWindow(XtDisplay(shell), XtWindow(shell));
  settle();
  ASSERT_FALSE(stacked_above(shell, shellWindow));

  // The field still holds "east", so this repeats the same search.
  EXPECT_EQ(search(state), std::vector<Notice>{});
  EXPECT_EQ(panelShell(east), shell);
  EXPECT_EQ(panelShells(name), 1) << "no second window";
  EXPECT_TRUE(
      testsupport::pump(app_context, [shell] { return stacked_above(shell, shellWindow); }));
  // Two searches, one entry: "2/4" is command 2, subcommand 4, sent when the panel window first
  // opened.
  EXPECT_EQ(requests(), std::vector<std::string>{"2/4"}) << "the panel registers once";
}

TEST_F(FindPrinter, TheGraphicViewOpensAfterThePanelWindow) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  click(state, "Display Printer Graphics");
  EXPECT_EQ(state->showGraphics, 1);
  EXPECT_EQ(state->showPanel, 1);
  type(state, "127.0.0.2");
  EXPECT_EQ(search(state), std::vector<Notice>{});
  Widget panel = panelShell(east);
  Widget view = fullview::viewShell(east);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(getActivePrinterNumber(), east->number);
  EXPECT_TRUE(testsupport::pump(app_context, [panel, view] {
    return viewable(panel) && viewable(view) && stacked_above(view, panel);
  })) << "the view, opened last, stands above the panel window";

  // Graphics alone.
  click(state, "Display Remote Op Panel", false);
  // "home" is on port 2, and the dialog still stands at port 1 from the search for "east".
  choosePort(state, 2);
  type(state, "home");
  EXPECT_EQ(search(state), std::vector<Notice>{});
  EXPECT_NE(fullview::viewShell(home), nullptr);
  EXPECT_EQ(panelShell(home), nullptr);
  EXPECT_EQ(getActivePrinterNumber(), home->number);
}

TEST_F(FindPrinter, EverySearchInTheAddressKindReadsThePartsAgain) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  type(state, "east");  // hidden once the address kind is chosen
  // With the panel off, a find shows only in the selected row, and no window has to be closed
  // between the searches.
  click(state, "Display Remote Op Panel", false);
  click(state, "IP Address");
  EXPECT_FALSE(XtIsManaged(state->addressField));
  EXPECT_EQ(label_text(state->promptLabel), "Enter the IP address of printer:");
  typeParts(state, {"127", "0", "0", "2"});
  EXPECT_EQ(search(state), std::vector<Notice>{});
  EXPECT_EQ(getActivePrinterNumber(), east->number);

  typeParts(state, {"127", "0", "0", "3"});
  EXPECT_EQ(search(state), std::vector<Notice>{kBidiOff}) << "the parts, not the hidden field";
  typeParts(state, {"127", "0", "0", "300"});
  EXPECT_EQ(search(state),
            std::vector<Notice>{invalid("One of the values is greater than 255: 127.0.0.300")});
  // A refused address does not spoil the dialog: corrected parts are accepted by the next search.
  typeParts(state, {"127", "0", "0", "1"});
  choosePort(state, 2);
  EXPECT_EQ(search(state), std::vector<Notice>{});
  EXPECT_EQ(getActivePrinterNumber(), home->number) << "localhost is 127.0.0.1";
}

TEST_F(FindPrinter, TheKindsTradeTheEntryFieldForTheAddressPartsAndBack) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  click(state, "IP Address");
  EXPECT_EQ(state->byAddress, 1);
  EXPECT_EQ(state->useIpFields, 1);
  ASSERT_TRUE(state->ipFieldsMade);
  // The four fields share one widget name, so they are reached through the state's array and not
  // by name. The limit of 3 characters still lets 256 to 999 through, which is why a search must
  // check the range itself.
  for (Widget field : state->ipFields) {
    EXPECT_TRUE(XtIsManaged(field));
    EXPECT_STREQ(XtName(field), "address");
    int maxLength = 0;
    XtVaGetValues(field, XmNmaxLength, &maxLength, nullptr);
    EXPECT_EQ(maxLength, 3);
  }
  for (Widget dot : state->ipDots) EXPECT_EQ(label_text(dot), ".");
  // Kept to compare after the kinds have changed: leaving the address kind unmanages the fields,
  // and coming back must show the same widgets, not a second set.
  Widget firstPart = state->ipFields[0];

  click(state, "Nick Name");
  EXPECT_EQ(state->byNickname, 1);
  // The flags exclude each other: a sum of 0 over the others shows that the click cleared the
  // address kind as well as setting its own.
  EXPECT_EQ(state->byAddress + state->byHost + state->useIpFields, 0);
  EXPECT_EQ(label_text(state->promptLabel), "Enter the Nick name of printer:");
  EXPECT_TRUE(XtIsManaged(state->addressField));
  for (Widget field : state->ipFields) EXPECT_FALSE(XtIsManaged(field));

  click(state, "IP Address");
  EXPECT_EQ(state->ipFields[0], firstPart) << "made once";
  click(state, "Host Name");
  EXPECT_EQ(state->byHost, 1);
  EXPECT_EQ(state->byNickname + state->byAddress + state->useIpFields, 0);
  EXPECT_EQ(label_text(state->promptLabel), "Enter the Host name of printer:");
  Pixel background = 0;
  Pixel foreground = 0;
  // The entry field has been hidden twice by now; its colours are read to see that it returns as
  // white with black text.
  XtVaGetValues(state->addressField, XmNbackground, &background, XmNforeground, &foreground,
                nullptr);
  EXPECT_EQ(background, xGetColorPixel("white"));
  EXPECT_EQ(foreground, xGetColorPixel("black"));
}

TEST_F(FindPrinter, NamesAreLookedUpWhileTheWaitNoticeStands) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  click(state, "Nick Name");
  choosePort(state, 2);
  // This is neither a nickname nor a dotted address, so the match with "home" has to go through
  // the resolver, even in the nickname kind.
  type(state, "localhost");
  EXPECT_EQ(search(state), std::vector<Notice>{});
  EXPECT_EQ(getActivePrinterNumber(), home->number);
  // The text, then the one printer not known by a dotted address.
  EXPECT_EQ(lookedUp(), (std::vector<std::string>{"localhost", "localhost"}));
  // The notice is observed during the look-ups themselves. Afterwards it would be too late: the
  // search above returned no notices, so the "Wait" is gone by then.
  EXPECT_TRUE(waitedAtEveryLookUp());
}

// Two dialogs.

TEST_F(FindPrinter, TwoDialogsKeepTheirOwnKindPortAndFields) {
  // Both dialogs are open before either is changed, so a setting kept in common would show up in
  // the other one.
  FindPrinterState *first = open();
  FindPrinterState *second = open();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  EXPECT_NE(part(first, ""), part(second, ""));

  click(first, "IP Address");
  choosePort(first, 9);
  typeParts(first, {"127", "0", "0", "2"});
  click(first, "Display Remote Op Panel", false);
  click(second, "Nick Name");
  type(second, "east");

  EXPECT_EQ(first->byAddress, 1);
  EXPECT_EQ(first->port, '9');
  EXPECT_EQ(label_text(first->portLabel), "Port# 9");
  EXPECT_EQ(first->showPanel, 0);
  EXPECT_EQ(second->byNickname, 1);
  EXPECT_EQ(second->byAddress, 0);
  EXPECT_EQ(second->port, '1');
  EXPECT_EQ(label_text(second->portLabel), "Port# 1");
  EXPECT_EQ(second->showPanel, 1);
  // The address fields are made for a dialog when its own address kind is first chosen; the click
  // in the first dialog makes none here.
  EXPECT_FALSE(second->ipFieldsMade);
  EXPECT_EQ(label_text(first->promptLabel), "Enter the IP address of printer:");
  EXPECT_EQ(label_text(second->promptLabel), "Enter the Nick name of printer:");

  // Motif returns a newly allocated copy of the text, which the caller frees with XtFree.
  char *kept = XmTextFieldGetString(first->ipFields[3]);
  EXPECT_STREQ(kept, "2") << "the other dialog's typing stays in its own fields";
  XtFree(kept);
  EXPECT_EQ(search(first), std::vector<Notice>{kNotFound}) << "east is on port 1";
  EXPECT_EQ(search(second), std::vector<Notice>{});
  EXPECT_NE(panelShell(east), nullptr);

  // Destroys the first dialog; its state is not touched after this line. The second must still
  // search with its own widgets and port.
  XtCallCallbacks(first->cancelButton, XmNactivateCallback, nullptr);
  settle();
  EXPECT_EQ(search(second), std::vector<Notice>{}) << "the other dialog lives on";
  EXPECT_EQ(second->port, '1');
}

// Under the pointer.

TEST_F(FindPrinter, SearchAndCancelLightUpAndExplainThemselves) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(testsupport::pump(app_context, [state] { return viewable(state->searchButton); }));
  const struct {
    Widget button;
    Pixmap lit;
    Pixmap resting;
    const char *text;
  } cases[] = {
      {state->searchButton, state->searchHighlighted, state->searchNormal, "Start Search"},
      {state->cancelButton, state->cancelHighlighted, state->cancelNormal, "Cancel Search"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    send_crossing(c.button, EnterNotify);
    // The picture is read with no pumping in between, so the button's handler has to have run by
    // the time the crossing was sent.
    EXPECT_EQ(pictureOf(c.button), c.lit);
    std::optional<Bubble> bubble = shownBubble();
    ASSERT_TRUE(bubble.has_value());
    EXPECT_EQ(bubble->text, c.text);
    const auto [x, y] = onScreen(c.button);
    // A button 30 high at (300, 400) gets its bubble at (280, 355): 20 to the left, and 400 + 30 -
    // 75 down.
    EXPECT_EQ(bubble->x, x - 20);
    EXPECT_EQ(bubble->y, y + heightOf(c.button) - 75);
    EXPECT_EQ(bubble->background, xGetColorPixel("yellow"));
    send_crossing(c.button, LeaveNotify);
    EXPECT_EQ(pictureOf(c.button), c.resting);
    EXPECT_FALSE(shownBubble().has_value());

    // The pointer enters again because the leave above took the bubble away, and the press needs
    // one to remove.
    send_crossing(c.button, EnterNotify);
    send_press(c.button, Button1);
    EXPECT_FALSE(shownBubble().has_value()) << "a press removes the bubble";
    // Puts the resting picture back, so the button is not left lit while the next one is tested.
    send_crossing(c.button, LeaveNotify);
  }
}

TEST_F(FindPrinter, ThePortPictureExplainsItselfAndOffersThePorts) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  Widget picture = state->portPicture;
  ASSERT_TRUE(testsupport::pump(app_context, [picture] { return viewable(picture); }));
  EXPECT_EQ(pictureOf(picture), state->portNormal);
  send_crossing(picture, EnterNotify);
  EXPECT_EQ(pictureOf(picture), state->portHighlighted);
  std::optional<Bubble> bubble = shownBubble();
  ASSERT_TRUE(bubble.has_value());
  EXPECT_EQ(bubble->text, "Right click to change port#\n(Default Port# 1)");
  const auto [x, y] = onScreen(picture);
  // The offsets differ from those of the two buttons: 40 to the left, and 70 above the picture's
  // lower edge.
  EXPECT_EQ(bubble->x, x - 40);
  EXPECT_EQ(bubble->y, y + heightOf(picture) - 70);
  EXPECT_EQ(bubble->background, xGetColorPixel("Yellow"));

  // Here the first button leaves the bubble standing, unlike on Search and Cancel. Only the third
  // button removes it and posts the menu.
  send_press(picture, Button1);
  EXPECT_FALSE(XtIsManaged(state->portMenu)) << "the first button posts nothing";
  EXPECT_TRUE(shownBubble().has_value());
  send_press(picture, Button3);
  EXPECT_FALSE(shownBubble().has_value());
  EXPECT_STREQ(XtName(state->portMenu), "popup_m");
  EXPECT_TRUE(XtIsManaged(state->portMenu));
  // The menu's place on the screen belongs to the shell around it, so x and y are read from the
  // parent.
  Widget menuShell = XtParent(state->portMenu);
  Position menuX = 0;
  Position menuY = 0;
  XtVaGetValues(menuShell, XtNx, &menuX, XtNy, &menuY, nullptr);
  // Both offsets count from the lower right corner: a picture 60 wide and 50 high at (100, 200)
  // puts the menu at (120, 210).
  EXPECT_EQ(menuX, x + widthOf(picture) - 40);
  EXPECT_EQ(menuY, y + heightOf(picture) - 40);
  // Takes the posted menu down before the pointer leaves, so the rest of the test runs without it.
  XtUnmanageChild(state->portMenu);
  send_crossing(picture, LeaveNotify);
  settle();
  EXPECT_EQ(pictureOf(picture), state->portNormal);

  // Port 1 comes last on purpose of order: the dialog starts there, so choosing it first would
  // change nothing, while here it has to replace 9.
  const struct {
    int port;
    char character;
    const char *label;
  } entries[] = {{2, '2', "Port# 2"}, {9, '9', "Port# 9"}, {1, '1', "Port# 1"}};
  for (const auto &entry : entries) {
    SCOPED_TRACE(entry.label);
    choosePort(state, entry.port);
    EXPECT_EQ(state->port, entry.character);
    EXPECT_EQ(label_text(state->portLabel), entry.label);
  }
}

TEST_F(FindPrinter, AScreenshotOfTheDialog) {
  FindPrinterState *state = open();
  ASSERT_NE(state, nullptr);
  type(state, "east");
  Widget shell = part(state, "");
  ASSERT_TRUE(testsupport::pump(app_context, [shell] { return viewable(shell); }));
  // The pointer is put on the port picture so that the screenshot also shows it highlighted, with
  // its bubble.
  send_crossing(state->portPicture, EnterNotify);
  settle();
  EXPECT_FALSE(testsupport::screenshot(display(), "find_printer").empty());
  // Removes the bubble again, so it does not stay behind after the test.
  send_crossing(state->portPicture, LeaveNotify);
}

}  // namespace
}  // namespace findprinter_test
