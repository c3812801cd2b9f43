/*
 * Drives operator-panel windows inside the test process: it writes small panel definitions to a
 * temporary tree, puts printers into the client's lists, calls the popup callback as a click would
 * and reads the resulting boards back. SetUp and TearDown renew the tree, toggle and printers
 * around a test, while the simulated server, once started, lasts for the rest of the process. Its
 * command log therefore keeps growing, and an index taken in SetUp separates the current test's
 * commands from earlier ones. The free functions at the end find widgets by user data, by class
 * and position, or through the shells' popup lists.
 */
#include "Programs/quorlin/motif/tests/oppanel_fixture.h"

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/Text.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>
#include <arpa/inet.h>

#include <cstdio>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/panel_toggle.h"
#include "Programs/quorlin/motif/server_poll.h"
#include "Programs/quorlin/motif/tests/main_window_fixture.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/x_client.h"

namespace oppanel {

namespace {

// The header's constants repeat facts of this text: the codes 17 and 18 of two keys, and the
// number of children the board gets. A change here has to be carried over there.
const char *kLaserPanel = R"({
  "6 40 1 2 3 1"
  "2 16 2 1 20 10 32 0 32 0 3 fixed,fixed"
  "1 1"
  "2 3"
  "4 4"
  "2 3 100 600 200 10 12 12 0 1 32 2 4 3 Ready"
  "1 64"
  "2 98"
  "20 3 100 100 200 30 12 12 1 1 33 1 22 3 *Attention"
  "1 96"
  "0 17 2 5 800 100 20 60 60 20 2 5 On Line"
  "0 18 12 5 600 100 90 60 60 20 12 5 *"
  "0 19 20 5 600 100 160 60 60 20 20 5 Menu"
  "1 34 1"
  "1 1"
}
)";

const char *kInkjetPanel = R"({
  "3 20 1 0 1 0"
  "1 16 2 1 10 10 16 0 0 0 0 fixed"
  "0 5 2 2 600 100 10 40 50 20 2 2 Cancel"
}
)";

// One server and one socket for the binary: the poll's input source stays
// registered for the process's life.
testsupport::SimQuorlind *server = nullptr;
// Index into the server's log of the first command that belongs to the current test.
size_t commandsBefore = 0;

// The sentinel request: an answer nobody waits for.
void ignoreAnswer(ResponseRecord *, int) {}

// The loop variable is unsigned so that a byte above 0x7f is not sign-extended into more than two
// digits. Byte 2 gives "02"; pair holds the two digits and the terminator.
std::string hex(const std::string &bytes) {
  std::string out;
  char pair[3];
  for (unsigned char byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    out += pair;
  }
  return out;
}

// The window board's first child with the user data that passes test.
Widget childWith(PrinterOpPanel *panel, const void *data, bool (*test)(Widget)) {
  // A null data must be refused here: a child without user data leaves own null and would
  // otherwise match.
  if (!panel || !panel->panelWindow || !data) return nullptr;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(static_cast<Widget>(panel->panelWindow), XmNchildren, &children, XmNnumChildren,
                &count, nullptr);
  for (Cardinal i = 0; i < count; ++i) {
    XtPointer own = nullptr;
    XtVaGetValues(children[i], XmNuserData, &own, nullptr);
    if (own == data && test(children[i])) return children[i];
  }
  return nullptr;
}

bool anyWidget(Widget) { return true; }
bool isToggle(Widget widget) { return XmIsToggleButtonGadget(widget); }

}  // namespace

std::string hexOf(const std::string &bytes) { return hex(bytes); }

// Both rows are padded to 16 characters and joined without a separator, 32 in all, as a 2 by 16
// screen needs.
std::string laserScreen() {
  std::string row1 = "READY";
  std::string row2 = "Tray 1 LETTER";
  row1.resize(16, ' ');
  row2.resize(16, ' ');
  return row1 + row2;
}

// One byte per screen cell, then the bytes after the screen: 5 for "READY", 11 for the rest of row
// 1, 16 for row 2, then 1 + 1 + 1, together 35. The last is built as std::string(1, '\0') because
// appending the literal "\0" would add nothing.
std::string laserAttributes(bool blink) {
  std::string bytes(5, blink ? '\2' : '\1');
  bytes += std::string(11, '\1') + std::string(16, '\4');
  return bytes + (blink ? "\2" : "\1") + "\1" + std::string(1, '\0');
}

// The screen goes in as plain text, which works while laserScreen() holds no quote or backslash;
// the attributes go in as 70 hexadecimal digits.
std::string panelUpdate(bool blink) {
  return R"({"reply": "2/7", "unsolicited": true, "fields": [["panel", {"format": 0, "rows": 2,)"
         R"( "columns": 16, "screen": ")" +
         laserScreen() + R"(", "attributes": ")" + hex(laserAttributes(blink)) + R"("}]]})";
}

void PanelTest::SetUpTestSuite() { mainwindow::buildOnce(); }

void PanelTest::SetUp() {
  tree_ = std::make_unique<testsupport::DefinitionTree>();
  tree_->write("laser/oppanel.def", kLaserPanel);
  tree_->write("inkjet/oppanel.def", kInkjetPanel);
  Widget board = widgetkit::board();
  toggle_ = XtVaCreateManagedWidget("toggle", xmPushButtonWidgetClass, board, nullptr);
  setToDisplayMode(DISPLAY_MOTIF);
  setTempDisplay(DISPLAY_MOTIF);
  if (server) commandsBefore = server->commands().size();
}

void PanelTest::TearDown() {
  // A printer being removed belongs to the removal now.
  for (const auto &[number, node] : printers_) {
    // The lookup by number comes before any use of node, which may already have been freed.
    if (!findPrinter(number, clientAllPrinters())) continue;
    auto *printer = static_cast<PrinterHost *>(node->record);
    if (PrinterOpPanel *panel = findPanel(printer)) {
      panel->registered = 0;  // nothing more to tell the server
      panel->viewPanel = nullptr;
      CBdestroyOpPanel(nullptr, printer);
    }
    compactPrinterList(printer);
    freeNodePtr(node, 0);
  }
  printers_.clear();
  // questions() returns a list of its own, so destroying shells does not disturb the iteration.
  // The parent of each box is destroyed, taking the box with it.
  for (Widget question : questions()) XtDestroyWidget(XtParent(question));
  if (toggle_) XtDestroyWidget(XtParent(XtParent(toggle_)));
  toggle_ = nullptr;
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
  tree_.reset();
}

// Only the first call in the process has an effect; a scenario passed later is ignored. The mark
// is set to 0 at the end, so whatever the client sends while being set up counts as the first
// test's commands.
void PanelTest::startServer(const std::string &scenario) {
  if (server) return;
  server =
      new testsupport::SimQuorlind(xstart::environment().root().dir(),
                                   testsupport::SimQuorlind::loopback_for("oppanel"), scenario);
  server->connectEngine();
  resetPolling();
  setupQuor();
  commandsBefore = 0;
}

PrinterHost *PanelTest::addPrinter(const char *name, char port, uint16_t type, uint16_t features) {
  PrinterHost *printer = createPrinterHost();
  printer->number = newPrinterNumber();
  printer->entry->address.kind = port ? QN_ADDRESS_PORT_CHARACTER : QN_ADDRESS_IP_ONLY;
  // The low byte of the printer number becomes the last octet, so numbers 5 and 261 (0x105) would
  // get the same IP.
  printer->entry->address.ip = htonl(0x0A0B0C00 + static_cast<uint32_t>(printer->number & 0xFF));
  printer->entry->address.port = static_cast<uint16_t>(port);
  printer->entry->nickname = dupstr(name);
  printer->entry->printer_type = type;
  printer->entry->features = features;
  NodePtr *node = create_node_ptr(NODE_PRINTER, printer, name);
  pushNodeArray(clientAllPrinters(), node);
  // The same node goes into both lists and into printers_, so TearDown frees it just once.
  pushNodeArray(clientViewedPrinters(), node);
  printers_.emplace_back(printer->number, node);
  return printer;
}

void PanelTest::installPanelPicture(const std::string &directory) {
  const std::string path = directory + "/oppanel_GUI.xpm";
  tree_->write(path, testsupport::TempRoot::read(std::string(PIXMAP_PICTURES) + "/" + path));
}

// Calls the callback directly with a hand-made structure, without a pointer event; a count of 2
// stands for a double click. Pending events are then processed before the caller looks at the
// result.
void PanelTest::clickToggle(PrinterHost *printer, int clicks) {
  XmPushButtonCallbackStruct click = {};
  click.reason = XmCR_ACTIVATE;
  click.click_count = clicks;
  popup(toggle_, printer, &click);
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
}

std::vector<std::string> PanelTest::commands() const {
  std::vector<std::string> out;
  if (!server) return out;
  const std::vector<testsupport::SimQuorlind::Event> all = server->commands();
  for (size_t i = commandsBefore; i < all.size(); ++i)
    out.push_back(std::to_string(all[i].number("cmd")) + "/" +
                  std::to_string(all[i].number("sub")));
  return out;
}

std::string PanelTest::lastCommandData(const std::string &command) const {
  if (!server) return "";
  const std::vector<testsupport::SimQuorlind::Event> all = server->commands();
  // The test compares before it decrements, so the unsigned index cannot wrap at 0. With 5 events
  // and a mark of 3, the body sees 4, then 3.
  for (size_t i = all.size(); i-- > commandsBefore;)
    if (std::to_string(all[i].number("cmd")) + "/" + std::to_string(all[i].number("sub")) ==
        command) {
      auto data = all[i].fields.find("hex");
      return data == all[i].fields.end() ? "" : data->second;
    }
  return "";
}

void PanelTest::flushToServer() {
  auto sentinels = [this] {
    int n = 0;
    for (const std::string &seen : commands()) n += seen == "8/9";
    return n;
  };
  // Counted before sending, because an earlier flush in the same test has already left an 8/9 in
  // the log. The sentinels also appear in commands(), which matters to a test comparing the whole
  // list.
  const int before = sentinels();
  ASSERT_EQ(qn_send_packet(8, 9, 0, nullptr, 0, ignoreAnswer, 0), 1);
  ASSERT_TRUE(pumpUntil([&] { return sentinels() > before; }));
}

// Searches everything since the test's mark, so a command that arrived before this call satisfies
// it at once.
bool PanelTest::awaitCommand(const std::string &command, int timeout_ms) {
  return pumpUntil(
      [&] {
        for (const std::string &seen : commands())
          if (seen == command) return true;
        return false;
      },
      timeout_ms);
}

bool PanelTest::pumpUntil(const std::function<bool()> &done, int timeout_ms) {
  return testsupport::pump(app_context, done, timeout_ms);
}

void PanelTest::showContents(PrinterHost *printer, bool blink) {
  std::string screen = laserScreen();
  std::string attributes = laserAttributes(blink);
  // body only borrows the buffers of the two local strings, which end with this method. The length
  // is passed explicitly, 35, as the attributes contain a zero byte.
  PanelBody body = {};
  body.rows = 2;
  body.columns = 16;
  body.screen = screen.data();
  body.attributes = reinterpret_cast<unsigned char *>(attributes.data());
  body.attribute_length = static_cast<uint32_t>(attributes.size());
  changePrinterOpPanel(printer, &body);
  xShowOpPanel(printer);
}

// The match is by the address of the definition's element, not by its contents.
Widget screenLabel(PrinterOpPanel *panel, int i) {
  return childWith(panel, OPgetScreen(static_cast<short>(panel->printerType), i), anyWidget);
}

Widget ledToggle(PrinterOpPanel *panel, int i) {
  return childWith(panel, OPgetLED(static_cast<short>(panel->printerType), i), isToggle);
}

// seen advances only on push-button gadgets, since && stops at other children; labels and LEDs do
// not shift the index. An index past the last key gives null.
Widget key(Widget board, int index) {
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(board, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  int seen = 0;
  for (Cardinal i = 0; i < count; ++i)
    if (XmIsPushButtonGadget(children[i]) && seen++ == index) return children[i];
  return nullptr;
}

std::vector<Widget> questions() {
  std::vector<Widget> found;
  for (Widget parent : {getWorkAreaHandle(), getScrolledWindowHandle()}) {
    for (Cardinal i = 0; parent && i < parent->core.num_popups; ++i) {
      Widget shell = parent->core.popup_list[i];
      // A shell marked for destruction can still be in the popup list until Xt completes the
      // destruction, and it no longer counts as open.
      if (shell->core.being_destroyed) continue;
      if (Widget box = XtNameToWidget(shell, "Question"); box && XmIsMessageBox(box))
        found.push_back(box);
    }
  }
  return found;
}

// XmTextGetString returns an allocated string, so it is copied and then released with XtFree,
// which accepts null.
std::string messageWindowText() {
  char *text = XmTextGetString(getErrorWidgetHandle());
  std::string copy = text ? text : "";
  XtFree(text);
  return copy;
}

std::string screenText(Widget label) { return testsupport::label_text(label); }

// XmNnumChildren includes unmanaged children, so hidden ones count too.
int childCount(Widget board) {
  Cardinal count = 0;
  XtVaGetValues(board, XmNnumChildren, &count, nullptr);
  return static_cast<int>(count);
}

// Needs an open window: panelWindow is used without the null check that childWith makes. The title
// still belongs to the shell, so it is copied and not freed.
std::string windowTitle(PrinterOpPanel *panel) {
  char *title = nullptr;
  XtVaGetValues(XtParent(static_cast<Widget>(panel->panelWindow)), XmNtitle, &title, nullptr);
  return title ? title : "";
}

}  // namespace oppanel
