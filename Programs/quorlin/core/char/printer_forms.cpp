/*
 * Carries out the action keys of the printer status screen. Lock, unlock and reset go out as
 * requests for the displayed printer, while add, remove and refresh run a form in an input loop of
 * their own. For these, runForm puts the view window and prompt mask aside, arrCharPrinter pushes
 * the form onto the node stack and reads input until it is done, and runForm then restores both
 * and draws the status lines again. The form comes from the device database tree or is built as a
 * list of the known printers.
 */
#include "Programs/quorlin/core/char/printer_forms.h"

#include <string>

#include "Programs/quorlin/core/char/charquor.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/printers.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/binary_description.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_requests.h"

namespace {

// Redraw, help, exit and cancel: what a form of the status screen offers.
constexpr unsigned kFormPrompt = 0x60018;
constexpr const char *kAddForm = "add_printer_menu";
constexpr const char *kPrinterChoice = "remove_or_refresh()";

// Made on the first form run and reused; its record is set afresh before each display.
NodePtr *fromAction = nullptr;

// The device database, read once into the form engine's additional tree.
NodePtr *deviceDatabase() {
  if (NodePtr *tree = getAdditionalNode()) return tree;
  const std::string path = paths::install_path("/etc/ddd/bin/solaris_2.b");
  NodePtr *tree = read_installed_node_ptr(path.c_str());
  // A failed read is not remembered, so the next form tries the file again.
  if (!tree) {
    NLSCreateErrorNode(msg::GENBadDdd_217, NLSErrorType, "BD", nullptr, path.c_str());
    return nullptr;
  }
  setAdditionalNode(tree);
  return tree;
}

std::string text(int message) {
  char *composed = NLSText(message);
  // The composed text is copied before it is freed, so callers hold no pointer to release.
  std::string owned = composed ? composed : "";
  FRee(composed);
  return owned;
}

NodePtr *noPrinters() {
  const std::string none = text(msg::GENNoPrintersAddedYet_343);
  StaticNode *line = create_static_node(none.c_str(), "REFRESH_OR_REMOVE", nullptr);
  if (!line) return nullptr;
  NodePtr *node = create_node_ptr(NODE_STATIC, line, "REFRESH_OR_REMOVE");
  if (!node) freeStaticNode(line);
  return node;
}

void sendForDisplayed(int (*request)(const NetAddress *, QnCallback, int), QnCallback callback) {
  PrinterHost *printer = getDisplayingPanel();
  // No request goes out without a displayed printer that has a server entry.
  if (printer && printer->entry) request(&printer->entry->address, callback, printer->number);
}

void runForm(int action) {
  // The loop in arrCharPrinter takes status 1 as accept, so this is set before the first input is
  // read.
  SetNodeStatus(1);
  // The form uses the same window, count and mask as the status screen; without this copy that
  // screen would come back with the form's values.
  const int first = getFirstViewedItem();
  const int last = getLastViewedItem();
  const int total = getTotalItemsViewed();
  const unsigned mask = getThePrompt();
  setPrompt(kFormPrompt);
  arrCharPrinter(action);
  setFirstViewedItem(first);
  setLastViewedItem(last);
  setTotalItemsViewed(total);
  setPrompt(mask);
  if (!fromAction) fromAction = create_node_ptr(NODE_STATUS_LINES, nullptr, "From setWhichAction");
  fromAction->record = clientViewedPrinters();
  display(fromAction);
  make_term_raw();
}

}  // namespace

void printerScreenAction(int prompt) {
  switch (prompt) {
    case PROMPT_LOCK:
      sendForDisplayed(qn_lock_panel, lockOppanelCallback);
      break;
    case PROMPT_UNLOCK:
      sendForDisplayed(qn_unlock_panel, lockOppanelCallback);
      break;
    case PROMPT_ADAPTER:
      sendForDisplayed(qn_reset_adapter, resetAdaptersCallback);
      break;
    case PROMPT_PRINTER:
      sendForDisplayed(qn_reset_printer, resetPrintersCallback);
      break;
    case PROMPT_ADD:
    case PROMPT_REMOVE:
    case PROMPT_REFRESH:
      runForm(prompt);
      break;
    default:
      break;
  }
}

void arrCharPrinter(int action) {
  NodePtr *tree = deviceDatabase();
  if (!tree) return;
  NodePtr *form = action == PROMPT_ADD ? getNextNode(tree, kAddForm) : buildRRPrinterList(action);
  if (!form) return;
  if (pushCurrentNode(form) != 0) {
    freeNodePtr(form, 0);
    return;
  }
  display(getTopNode());
  if (getJustPushed()) {
    display(getTopNode());
    setJustPushed(0);
  }
  setCallAccept(1);
  // Each turn takes one input and then accepts or cancels the node; the loop ends when the flag is
  // cleared during that work or the stack has no node left.
  while (callAccept() && getTopNode()) {
    getQuorCharInput();
    if (GetNodeStatus() == 1)
      acceptNode();
    else
      cancelNode();
  }
  setCallAccept(0);
  setJustPushed(0);
}

NodePtr *buildRRPrinterList(int action) {
  const bool remove = action == PROMPT_REMOVE;
  NodeArray *printers = clientAllPrinters();
  // last is an index, below 0 when there are no printers; three printers give last 2 and a list of
  // 3 items. An empty array yields a static line in place of a choice list.
  if (printers->last < 0) return noPrinters();
  const std::string title =
      text(remove ? msg::QNSelectPrinterRemove_728 : msg::QNSelectPrinterRefresh_727);
  ListNode *list =
      createListNode(title.c_str(), title.c_str(), remove ? "REMOVE" : "REFRESH",
                     remove ? "Help_Char_Remove" : "Help_Char_Refresh", 0, printers->last + 1);
  if (!list) return nullptr;
  for (int i = 0; i <= printers->last; ++i) {
    auto *printer = static_cast<PrinterHost *>(printers->items[i]->record);
    char *label = NLSText(msg::GENPortAndPrinter_375, static_cast<char>(getPort(printer->entry)),
                          getPrinterName(printer));
    const std::string number = std::to_string(printer->number);
    // The number also stands as the item's printer code, which is what
    // makes a choice list offer an item to a user without privilege.
    addListItem(list, i, label, getPrinterDescription(printer), number.c_str(), number.c_str(),
                kPrinterChoice);
    FRee(label);
  }
  NodePtr *node = create_node_ptr(NODE_LIST, list, "RR");
  // Without a node nothing else holds the list, so it is freed here.
  if (!node) freeListNode(list);
  return node;
}
