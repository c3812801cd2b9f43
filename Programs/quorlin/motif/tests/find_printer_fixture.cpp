/*
 * Drives the Find Printer dialog inside the test's own process, with a simulated server behind the
 * engine and a replaced resolver in place of real look-ups. The suite connects the engine once;
 * each test then gets three viewed printers, opens the dialog through its menu item, fills it in
 * and runs a search. The resolver functions are plain functions, so they share file-level
 * variables with the fixture: search() names the dialog at work, and each forward look-up records
 * the name and whether the "Wait" notice stood. The server's log runs on through the suite, so
 * each test remembers where its own part begins.
 */
#include "Programs/quorlin/motif/tests/find_printer_fixture.h"

#include <X11/IntrinsicP.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/find_printer.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/menu_handles.h"
#include "Programs/quorlin/motif/tests/fullview_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "datamodel/host.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/resolver.h"
#include "datamodel/selecting.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_timeout.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_client.h"

namespace findprinter_test {

namespace {

// Owned by the suite: made in SetUpTestSuite() and deleted in TearDownTestSuite().
testsupport::SimQuorlind *server = nullptr;
// Length of the server's log when the test began; requests() reads from this index on.
size_t commandsBefore = 0;

// The dialog whose search runs, and what its look-ups saw.
FindPrinterState *searching = nullptr;
std::vector<std::string> names;
// Stays true when nothing was looked up, so it says something only together with a non-empty list
// of names.
bool waitAtEveryLookUp = true;

// The main window's shell, which the dialogs open in.
Widget mainShell() { return GetTopShell(getWorkAreaHandle()); }

// Xt destroys in two phases, and a shell can still be in the popup list after the first, so those
// marked as being destroyed are left out. The result is a copy, which callers can walk while
// callbacks change the widget's own list. A null widget gives an empty list.
std::vector<Widget> livePopups(Widget w) {
  std::vector<Widget> out;
  for (Cardinal i = 0; w && i < w->core.num_popups; ++i) {
    Widget shell = w->core.popup_list[i];
    if (!shell->core.being_destroyed) out.push_back(shell);
  }
  return out;
}

// Looks at direct children only; the composite check has to come before the cast, as only a
// composite has a child list.
Widget messageBoxOf(Widget shell) {
  if (!XtIsComposite(shell)) return nullptr;
  CompositeWidget composite = reinterpret_cast<CompositeWidget>(shell);
  for (Cardinal i = 0; i < composite->composite.num_children; ++i) {
    Widget child = composite->composite.children[i];
    if (!child->core.being_destroyed && XmIsMessageBox(child)) return child;
  }
  return nullptr;
}

std::string shellTitle(Widget shell) {
  char *title = nullptr;
  XtVaGetValues(shell, XmNtitle, &title, nullptr);
  return title ? title : "";
}

// Searches the popups of the Search button's parent, the same place where search() finds its
// notices.
bool waitStanding() {
  if (!searching) return false;
  for (Widget shell : livePopups(XtParent(searching->searchButton))) {
    Widget box = messageBoxOf(shell);
    if (box && XtIsManaged(box) && shellTitle(shell) == "Wait") return true;
  }
  return false;
}

// "localhost" and the loopback addresses resolve; nothing else does, and
// the system's resolver is never asked.
std::optional<ResolvedHost> loopbackOnly(const std::string &name) {
  names.push_back(name);
  // Once false it stays false for the rest of the test, and the short circuit skips further
  // checks.
  waitAtEveryLookUp = waitAtEveryLookUp && waitStanding();
  if (name == "localhost") return ResolvedHost{"localhost", htonl(INADDR_LOOPBACK)};
  in_addr address{};
  if (inet_pton(AF_INET, name.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127)
    return ResolvedHost{name, address.s_addr};
  return std::nullopt;
}

// Reverse look-ups find no name for whatever address is asked.
std::optional<ResolvedHost> noNames(uint32_t) { return std::nullopt; }

bool managed(Widget box, unsigned char child) {
  Widget button = XmMessageBoxGetChild(box, child);
  return button && XtIsManaged(button);
}

int answered = 0;
void countAnswer(ResponseRecord *, int) { ++answered; }

// The marker that tells every request before it has arrived.
constexpr int kMarkerCommand = 8;
constexpr int kMarkerSubcommand = 1;

// The wait runs qn_select() itself, so that the answer's callback can be called on this thread. A
// failed ASSERT leaves only this function, and the caller goes on.
void flushToServer() {
  answered = 0;
  ASSERT_EQ(qn_send_packet(kMarkerCommand, kMarkerSubcommand, 0, nullptr, 0, countAnswer, 0), 1);
  EXPECT_TRUE(testsupport::wait_until(
      [] {
        qn_select(-1, 0, 20000);
        return answered == 1;
      },
      std::chrono::milliseconds(20000)));
}

}  // namespace

std::ostream &operator<<(std::ostream &out, const Notice &notice) {
  return out << "{\"" << notice.title << "\", \"" << notice.text << "\", "
             << (notice.okOnly ? "OK only" : "other buttons") << "}";
}

// The resolver is replaced before the engine connects, so the system's resolver is out of use from
// then on.
void FindPrinter::SetUpTestSuite() {
  fullview::setUpOnce();
  setResolverSeam({loopbackOnly, noNames});
  server = new testsupport::SimQuorlind(xstart::environment().root().dir(),
                                        testsupport::SimQuorlind::loopback_for("findprinter"));
  server->connectEngine();
}

void FindPrinter::TearDownTestSuite() {
  // The engine's descriptor is closed and set to -1 before the server goes, so no stale number is
  // left behind.
  close(qn_cli_sd);
  qn_cli_sd = -1;
  delete server;
  server = nullptr;
  setResolverSeam({nullptr, nullptr});
}

PrinterHost *FindPrinter::viewed(int number, const char *host, const char *nickname, char port,
                                 bool bidi) {
  PrinterHost *printer = fullview::makePrinter(
      number, fullview::kLaser, bidi ? fullview::kPrinterBidi : 0, "Office Laser", nickname);
  in_addr address{};
  if (inet_pton(AF_INET, host, &address) != 1) address.s_addr = htonl(INADDR_LOOPBACK);
  printer->entry->address.ip = address.s_addr;
  printer->entry->address.port = static_cast<uint16_t>(port);
  printer->host = createHostEntry(host, address.s_addr);
  findStatus(printer)->changed = 1;
  // The last index points at the newest node, which is taken to be the printer just made; the
  // viewed list gets that same node.
  NodeArray *all = clientAllPrinters();
  pushNodeArray(clientViewedPrinters(), all->items[all->last]);
  return printer;
}

void FindPrinter::SetUp() {
  fullview::clearMessages();
  names.clear();
  waitAtEveryLookUp = true;
  commandsBefore = server->commands().size();
  setActivePrinterNumber(0);
  east = viewed(301, "127.0.0.2", "east", '1', true);
  west = viewed(302, "127.0.0.3", "west", '1', false);
  home = viewed(303, "localhost", "home", '2', true);
  xPrinterStatusLines(clientViewedPrinters());
  settle();
}

void FindPrinter::TearDown() {
  searching = nullptr;
  for (Widget shell : livePopups(mainShell()))
    if (std::string(XtName(shell)) == "popup") XtDestroyWidget(shell);
  for (PrinterHost *printer : {east, west, home}) {
    // Panel, status line and viewed entry go while the printer still exists; forgetPrinters()
    // comes after the loop.
    if (PrinterOpPanel *panel = findPanel(printer); panel && panel->panelWindow) {
      panel->registered = 0;  // nothing more to tell the server
      CBdestroyOpPanel(nullptr, printer);
    }
    removeStatusLine(printer);
    compactNodeArray(clientViewedPrinters(), printer);
  }
  setActivePrinterNumber(0);
  fullview::forgetPrinters();
}

// Finds the new dialog by comparing the popups before and after the menu callback. Its state comes
// from the Search button's user data; the result is null if no new shell appeared or it has no
// such button.
FindPrinterState *FindPrinter::open() {
  std::vector<Widget> before = livePopups(mainShell());
  // The menu item itself, so that the dialog finds its shell from there.
  Widget item = getHandle(kMenuFindPrinter);
  EXPECT_NE(item, nullptr) << "the menu bar offers Find Printer";
  if (!item) return nullptr;
  XtCallCallbacks(item, XmNactivateCallback, nullptr);
  settle();
  for (Widget shell : livePopups(mainShell())) {
    if (std::find(before.begin(), before.end(), shell) != before.end()) continue;
    Widget search = XtNameToWidget(shell, "*Search");
    XtPointer state = nullptr;
    if (search) XtVaGetValues(search, XmNuserData, &state, nullptr);
    return static_cast<FindPrinterState *>(state);
  }
  return nullptr;
}

// An empty name gives the dialog's shell itself; otherwise the part is found at any depth below
// it.
Widget FindPrinter::part(FindPrinterState *state, const std::string &name) {
  Widget shell = GetTopShell(state->searchButton);
  return name.empty() ? shell : XtNameToWidget(shell, ("*" + name).c_str());
}

void FindPrinter::click(FindPrinterState *state, const std::string &toggle, bool set) {
  Widget w = part(state, toggle);
  ASSERT_NE(w, nullptr) << toggle;
  // The last True has the toggle's value-changed callbacks run, as a user's click would.
  XmToggleButtonSetState(w, set ? True : False, True);
  settle();
}

void FindPrinter::type(FindPrinterState *state, const std::string &text) {
  XmTextFieldSetString(state->addressField, const_cast<char *>(text.c_str()));
}

// Fewer than four parts leave the remaining fields as they were, and parts beyond the fourth are
// ignored.
void FindPrinter::typeParts(FindPrinterState *state, const std::vector<std::string> &parts) {
  ASSERT_TRUE(state->ipFieldsMade);
  for (size_t i = 0; i < 4 && i < parts.size(); ++i)
    XmTextFieldSetString(state->ipFields[i], const_cast<char *>(parts[i].c_str()));
}

void FindPrinter::choosePort(FindPrinterState *state, int port) {
  Widget entry = XtNameToWidget(state->portMenu, ("Port# " + std::to_string(port)).c_str());
  ASSERT_NE(entry, nullptr);
  XtCallCallbacks(entry, XmNactivateCallback, nullptr);
}

// The dialog is noted before the callback, because look-ups made during it check for the "Wait"
// notice there. Each message box still managed afterwards is recorded first and then answered with
// its OK callback, so none is left standing for the next search.
std::vector<Notice> FindPrinter::search(FindPrinterState *state) {
  searching = state;
  XtCallCallbacks(state->searchButton, XmNactivateCallback, nullptr);
  settle();
  std::vector<Notice> notices;
  for (Widget shell : livePopups(XtParent(state->searchButton))) {
    Widget box = messageBoxOf(shell);
    if (!box || !XtIsManaged(box)) continue;
    notices.push_back({shellTitle(shell),
                       testsupport::label_text(XmMessageBoxGetChild(box, XmDIALOG_MESSAGE_LABEL)),
                       managed(box, XmDIALOG_OK_BUTTON) && !managed(box, XmDIALOG_CANCEL_BUTTON) &&
                           !managed(box, XmDIALOG_HELP_BUTTON)});
    XtCallCallbacks(box, XmNokCallback, nullptr);
  }
  settle();
  searching = nullptr;
  return notices;
}

Widget FindPrinter::panelShell(PrinterHost *printer) {
  PrinterOpPanel *panel = findPanel(printer);
  return panel && panel->panelWindow ? XtParent(static_cast<Widget>(panel->panelWindow)) : nullptr;
}

int FindPrinter::panelShells(const std::string &name) {
  int count = 0;
  // Panels are popups of the scrolled window, not of the main shell that holds the dialogs.
  for (Widget shell : livePopups(getScrolledWindowHandle())) count += name == XtName(shell);
  return count;
}

std::vector<std::string> FindPrinter::lookedUp() { return names; }

bool FindPrinter::waitedAtEveryLookUp() { return waitAtEveryLookUp; }

// Sends the marker first, so that earlier requests are in the log before it is read. Markers are
// left out, those of earlier calls in the same test too; command 5 with subcommand 1 reads "5/1".
std::vector<std::string> FindPrinter::requests() {
  flushToServer();
  std::vector<std::string> out;
  const std::vector<testsupport::SimQuorlind::Event> all = server->commands();
  for (size_t i = commandsBefore; i < all.size(); ++i) {
    if (all[i].number("cmd") == kMarkerCommand && all[i].number("sub") == kMarkerSubcommand)
      continue;
    out.push_back(std::to_string(all[i].number("cmd")) + "/" +
                  std::to_string(all[i].number("sub")));
  }
  return out;
}

void FindPrinter::settle() { fullview::settle(); }

}  // namespace findprinter_test
