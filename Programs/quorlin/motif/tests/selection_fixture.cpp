/*
 * Drives the selection dialogs in-process: a test puts printers into the client's lists, opens a
 * dialog by its menu id, acts on its widgets and reads back what they show. Host names resolve
 * through one static map, which SetUp installs as the resolver and TearDown takes out again.
 * Opening, selecting and pressing run the pending X events before they return, so the outcome can
 * be read at once; typing does not. A dialog is looked up by id in the handle table, because a
 * press may destroy it.
 */
#include "Programs/quorlin/motif/tests/selection_fixture.h"

#include <X11/IntrinsicP.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>
#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/menu_handles.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "datamodel/host.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/resolver.h"
#include "datamodel/selecting.h"
#include "tests/support/x_client.h"

namespace selection {

namespace {

// Lives as long as the process: nothing empties it between tests, so a name used again keeps its
// address until knowHost replaces it.
std::map<std::string, uint32_t> &hosts() {
  static std::map<std::string, uint32_t> known;
  return known;
}

std::optional<ResolvedHost> byName(const std::string &name) {
  auto found = hosts().find(name);
  if (found == hosts().end()) return std::nullopt;
  return ResolvedHost{name, found->second};
}

// Searches by value in name order, so of two names that share an address the alphabetically first
// one answers.
std::optional<ResolvedHost> byAddress(uint32_t address) {
  for (const auto &[name, known] : hosts())
    if (known == address) return ResolvedHost{name, address};
  return std::nullopt;
}

uint32_t nextAddress() {
  static uint32_t turn = 0;
  ++turn;
  return htonl(0x0A140000 + turn);
}

void pump() { testsupport::pump_pending(app_context, XtDisplay(topLevel)); }

// Null when the dialog has neither form; childrenOf then yields an empty list, so fields and field
// need no check of their own.
Widget fieldForm(Widget dialog) {
  for (const char *name : {"CommunityForm", "PrinterNameForm"})
    if (Widget form = XtNameToWidget(dialog, name)) return form;
  return nullptr;
}

// The toolkit hands out the parent's own array, so it is copied and must not be freed. A null
// parent leaves a null pointer and a count of 0, which make an empty vector.
std::vector<Widget> childrenOf(Widget parent) {
  WidgetList children = nullptr;
  Cardinal count = 0;
  if (parent) XtVaGetValues(parent, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  return {children, children + count};
}

int idOf(Widget dialog) {
  XtPointer id = nullptr;
  XtVaGetValues(dialog, XmNuserData, &id, nullptr);
  return static_cast<int>(reinterpret_cast<intptr_t>(id));
}

// A button's activation as a click brings it: inside the dispatch of an
// event (to the dialog: the buttons are gadgets), so that what the callbacks
// destroy goes only when they are done.
void activate(Widget, XtPointer button, XEvent *event, Boolean *) {
  XmAnyCallbackStruct data = {XmCR_ACTIVATE, event};
  XtCallCallbacks(static_cast<Widget>(button), XmNactivateCallback, &data);
}

// Registers activate on the dialog for a single made-up event and dispatches that event, so the
// button's callbacks run within XtDispatchEvent.
void press(Widget dialog, unsigned char child) {
  Widget button = XmSelectionBoxGetChild(dialog, child);
  // Read before the dispatch: afterwards the dialog may be destroyed and its user data out of
  // reach.
  const int id = idOf(dialog);
  ASSERT_TRUE(XtIsRealized(dialog));
  // A ClientMessage has no event mask, so the handler is registered for nonmaskable events (True).
  // The button travels as client data.
  XtAddEventHandler(dialog, NoEventMask, True, activate, button);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.display = XtDisplay(dialog);
  event.xclient.window = XtWindow(dialog);
  event.xclient.format = 32;
  // Motif takes a help request once per event, known by its serial.
  static unsigned long serial = 0;
  event.xclient.serial = ++serial;
  XtDispatchEvent(&event);
  // The dialog may have gone.
  if (dialogOf(id) == dialog) XtRemoveEventHandler(dialog, NoEventMask, True, activate, button);
  pump();
}

}  // namespace

void knowHost(const std::string &host, uint32_t address) { hosts()[host] = address; }

void SelectionTest::SetUp() {
  PanelTest::SetUp();
  setResolverSeam({byName, byAddress});
}

void SelectionTest::TearDown() {
  // The dialogs go first, each with its shell, and the pump clears what that leaves pending before
  // any printer is freed.
  for (int id = 0; id < kMenuHandleSlots; ++id)
    if (Widget open = dialogOf(id)) XtDestroyWidget(XtParent(open));
  pump();
  for (const auto &[number, node] : own_) {
    // A test may have removed the printer already. Its number is kept beside the node so that this
    // can be found out without touching a node that may be gone.
    if (!findPrinter(number, clientAllPrinters())) continue;
    compactPrinterList(static_cast<PrinterHost *>(node->record));
    freeNodePtr(node, 0);
  }
  // Emptied before the next call, which then counts no printer as a test's own and clears whatever
  // is left in the list.
  own_.clear();
  forgetOtherPrinters();
  setActivePrinterNumber(0);
  setResolverSeam({nullptr, nullptr});
  PanelTest::TearDown();
}

// A host that is already known keeps its address, so two printers on one host share it. The
// printer is returned so that a test can change its entry further.
PrinterHost *SelectionTest::addHostPrinter(const char *host, const char *nickname, char port,
                                           uint16_t type, uint16_t features, bool viewed) {
  const uint32_t address = hosts().contains(host) ? hosts()[host] : nextAddress();
  knowHost(host, address);
  PrinterHost *printer = createPrinterHost();
  printer->number = newPrinterNumber();
  printer->host = createHostEntry(host, address);
  // The port is kept as a character code: '1' is stored as 49, while 0 makes an address without a
  // port.
  printer->entry->address.kind = port ? QN_ADDRESS_PORT_CHARACTER : QN_ADDRESS_IP_ONLY;
  printer->entry->address.ip = address;
  printer->entry->address.port = static_cast<uint16_t>(port);
  printer->entry->nickname = dupstr(nickname);
  printer->entry->read_community = dupstr("public");
  printer->entry->write_community = dupstr("private");
  printer->entry->printer_type = type;
  printer->entry->features = features;
  NodePtr *node = create_node_ptr(NODE_PRINTER, printer, host);
  // Both lists hold the same node, so it has to be freed once and not once per list.
  pushNodeArray(clientAllPrinters(), node);
  if (viewed) pushNodeArray(clientViewedPrinters(), node);
  own_.emplace_back(printer->number, node);
  return printer;
}

void SelectionTest::forgetOtherPrinters() {
  NodeArray *all = clientAllPrinters();
  // Runs from the last item down, so that items closing up after a removal do not shift those
  // still to be visited.
  for (int i = all->last; i >= 0; --i) {
    NodePtr *node = all->items[i];
    auto *printer = static_cast<PrinterHost *>(node->record);
    const bool own = std::any_of(own_.begin(), own_.end(),
                                 [&](const auto &mine) { return mine.first == printer->number; });
    if (own) continue;
    compactPrinterList(printer);
    freeNodePtr(node, 0);
  }
}

// A handle that belongs to another kind of widget counts as no open dialog.
Widget dialogOf(int id) {
  Widget open = getHandle(id);
  return open && XmIsSelectionBox(open) ? open : nullptr;
}

int openDialogs() {
  int n = 0;
  for (Widget parent : {getWorkAreaHandle(), getScrolledWindowHandle()}) {
    for (Cardinal i = 0; parent && i < parent->core.num_popups; ++i) {
      Widget shell = parent->core.popup_list[i];
      // A destroyed shell can stay in the popup list until the toolkit finishes with it, so it is
      // left out of the count.
      if (!shell->core.being_destroyed && XtNameToWidget(shell, "printerSelection")) ++n;
    }
  }
  return n;
}

Widget choose(int id) {
  menuCallback(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(id)), nullptr);
  pump();
  return dialogOf(id);
}

Widget listOf(Widget dialog) { return XmSelectionBoxGetChild(dialog, XmDIALOG_LIST); }

std::vector<std::string> entries(Widget list) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    // The item array stays the list's; only the text made here is freed.
    char *text = static_cast<char *>(XmStringUnparse(items[i], nullptr, XmCHARSET_TEXT,
                                                     XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    out.emplace_back(text ? text : "");
    XtFree(text);
  }
  return out;
}

std::string title(Widget dialog) {
  char *text = nullptr;
  XtVaGetValues(XtParent(dialog), XmNtitle, &text, nullptr);
  return text ? text : "";
}

// Relies on the order of the children: a label applies to the text fields after it until the next
// label. A text field before the first label gets an empty one.
std::vector<std::pair<std::string, std::string>> fields(Widget dialog) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string label;
  for (Widget child : childrenOf(fieldForm(dialog))) {
    if (XmIsText(child)) {
      char *text = XmTextGetString(child);
      out.emplace_back(label, text ? text : "");
      XtFree(text);
    } else if (XmIsLabel(child)) {
      label = widgetkit::labelText(child);
    }
  }
  return out;
}

Widget field(Widget dialog, int index) {
  int seen = 0;
  for (Widget child : childrenOf(fieldForm(dialog)))
    if (XmIsText(child) && seen++ == index) return child;
  return nullptr;
}

void type(Widget field, const std::string &text) {
  for (char c : text) {
    const char one[2] = {c, '\0'};
    // Inserting at the end, one character per call, makes the field's verify and change callbacks
    // run for each character as they do for typing.
    XmTextInsert(field, XmTextGetLastPosition(field), const_cast<char *>(one));
  }
}

void select(Widget dialog, const std::vector<int> &positions) {
  Widget list = listOf(dialog);
  unsigned char policy = XmSINGLE_SELECT;
  XtVaGetValues(list, XmNselectionPolicy, &policy, nullptr);
  if (policy != XmEXTENDED_SELECT) {
    for (int position : positions) XmListSelectPos(list, position, True);
  } else {
    // Control-clicks: each adds to the selection, and the list tells of the
    // whole selection.
    XtVaSetValues(list, XmNselectionPolicy, XmMULTIPLE_SELECT, nullptr);
    // False keeps the list from calling back for single positions; one callback for the whole
    // selection follows below.
    for (int position : positions) XmListSelectPos(list, position, False);
    XtVaSetValues(list, XmNselectionPolicy, XmEXTENDED_SELECT, nullptr);
    // Only the reason is filled in, so a callback has to ask the list itself for the selected
    // items.
    XmListCallbackStruct selected = {};
    selected.reason = XmCR_EXTENDED_SELECT;
    XtCallCallbacks(list, XmNextendedSelectionCallback, &selected);
  }
  pump();
}

void pressOk(Widget dialog) { press(dialog, XmDIALOG_OK_BUTTON); }
void pressCancel(Widget dialog) { press(dialog, XmDIALOG_CANCEL_BUTTON); }
void pressHelp(Widget dialog) { press(dialog, XmDIALOG_HELP_BUTTON); }

}  // namespace selection
