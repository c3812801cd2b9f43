// The settings tools' lists of printers and print servers, their settings
// areas, and the sending of changed settings.
#include "Programs/quorlin/core/printer_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Programs/quorlin/core/adapter_types.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/devque_ops.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/tag_forms.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/tag_entries.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_timeout.h"
#include "protocol/tag_table.h"

namespace {

constexpr const char *kChoice = "adpt_or_pri_tag";
constexpr const char *kUpdateForm = "updztkprtTopNode";
// Equals kToolCount, one past the last ToolIndex (12), so the firmware update cannot be mistaken
// for a tool of the table.
constexpr int kUpdateCode = 13;
// Both kinds of list carry this name, so chosenPrinter finds either one. The "none yet" line goes
// under kEmptyList and is passed over.
constexpr const char *kListName = "adapter_list";
constexpr const char *kEmptyList = "printer_host_list";
// Names reset_current_adapter as text, so the two have to be renamed together.
constexpr const char *kResetQuestion = "reset_current_adapter()";
constexpr int kYesNoQuestion = 4;
constexpr int kPrinterCommand = 4;
constexpr int kAdapterCommand = 5;
constexpr int kNoIndex = -1;
constexpr int kTagPoll = 250;
constexpr int kResetPoll = 0;
// What doesAdapterNeedsResetting finds.
constexpr int kResetAfterChange = 1;
constexpr int kResetAfterWarning = 2;

enum class Kind { printers, adapters };

// Takes ownership of text: copies it, then frees it; null gives "". Callers use c_str() of the
// result inside one call expression, where the temporary string still lives.
std::string taken(char *text) {
  std::string kept = text ? text : "";
  Free(text);
  return kept;
}

// The printers are reloaded: the viewed list shares the old nodes, so they
// leave it before they are freed.
void reloadPrinters(int byHost) {
  NodeArray *all = clientAllPrinters();
  for (int i = 0; i <= all->last; ++i) {
    compactNodeArray(clientViewedPrinters(), all->items[i]->record);
    freeNodePtr(all->items[i], 0);
    all->items[i] = nullptr;
  }
  // last is the index of the last item, so -1 is the empty list. The sort comes at the end because
  // it needs the names that the load brings in.
  all->last = -1;
  setupPrinterList();
  setupPrinters();
  sortNodeArray(clientAllPrinters(), byHost);
}

// Hands the node to the current stack. A non-zero result means the stack did not take it, so it is
// freed here; null is ignored, which lets callers pass a failed create_node_ptr straight on.
void pushOrFree(NodePtr *node) {
  if (node && pushCurrentNode(node) != 0) freeNodePtr(node, 0);
}

void pushNoPrinters(int message) {
  StaticNode *line = create_static_node(taken(NLSText(message)).c_str(), "", "");
  if (!line) return;
  NodePtr *node = create_node_ptr(NODE_STATIC, line, kEmptyList);
  // Without a node the record has no other owner, so it is freed here. makeList does the same with
  // its list.
  if (!node) freeStaticNode(line);
  pushOrFree(node);
}

PrinterHost *printerAt(NodeArray *list, int i) {
  return static_cast<PrinterHost *>(list->items[i]->record);
}

void makeList(Kind kind) {
  const bool adapters = kind == Kind::adapters;
  reloadPrinters(adapters ? 1 : 0);
  NodeArray *all = clientAllPrinters();
  if (all->last < 0) {
    pushNoPrinters(adapters ? msg::GENNoAdaptersAddedYet_335 : msg::GENNoPrintersAddedYet_343);
    return;
  }
  // The list is sized for one item per printer, the most either kind can need. Three printers on
  // two hosts give room for 3 items, and an adapter list then ends with count 2.
  ListNode *list = createListNode(
      taken(NLSText(adapters ? msg::GENAvailableAdapters_212 : msg::GENAvailablePrinters_213))
          .c_str(),
      taken(NLSText(adapters ? msg::GENChooseAnAdapter_234 : msg::GENChooseAPrinter_233)).c_str(),
      adapters ? "adapter_host_list_tag" : "printer_host_list_tag",
      adapters ? "adapter_host_list_help" : "printer_host_list_help", 0, all->last + 1);
  if (!list) return;
  int added = 0;
  for (int i = 0; i <= all->last; ++i) {
    PrinterHost *printer = printerAt(all, i);
    // The item's value is the printer's number, not its position; chosenPrinter turns it back into
    // a printer, so the two must agree on this form.
    const std::string value = std::to_string(printer->number);
    if (!adapters) {
      const std::string label = taken(
          NLSText(msg::GENPortAndPrinter_375, getPort(printer->entry), getPrinterName(printer)));
      addListItem(list, added++, label.c_str(), getPrinterDescription(printer), value.c_str(), "",
                  "printer_area_0()");
      continue;
    }
    // Each host is listed once, with its first printer.
    const std::string label = taken(NLSText(msg::GENAdapters_208, getHostName(printer)));
    // Hosts are compared by their finished label, so both the text and the host name decide what
    // counts as a duplicate.
    if (isItInThere(label.c_str(), list, added)) continue;
    const int type = printer->entry ? printer->entry->adapter_type : 0;
    addListItem(list, added++, label.c_str(), adapterTypeName(type).c_str(), value.c_str(), "",
                "adapter_area_0()");
  }
  list->count = added;
  NodePtr *node = create_node_ptr(NODE_LIST, list, kListName);
  if (!node) freeListNode(list);
  pushOrFree(node);
}

// The printer chosen in a list of the current stack: the first list whose
// committed item names a printer that is still in AllPrinters.
PrinterHost *chosenPrinter() {
  NodePtr *stack = getCurrentNode();
  auto *walked = stack ? static_cast<MenuNode *>(stack->record) : nullptr;
  for (int i = 0; walked && i < walked->count; ++i) {
    const NodePtr &node = walked->children[i];
    if (cmpstr(node.name, kListName) != 0 || node.type != NODE_LIST) continue;
    const auto *list = static_cast<const ListNode *>(node.record);
    // saved is the index of the committed item. A negative or too large one means no usable
    // choice, and the walk goes on to the next list.
    if (!list || list->saved < 0 || list->saved >= list->count) continue;
    const char *value = list->items[list->saved].value;
    if (!value || !*value) continue;
    char *end = nullptr;
    const long number = std::strtol(value, &end, 10);
    // The whole value must be a number: "12" looks up printer 12, while "12a" is skipped. A
    // printer without an entry is skipped too, since callers use entry->address unchecked.
    if (*end != '\0') continue;
    if (PrinterHost *printer = findPrinter(static_cast<int>(number), clientAllPrinters()))
      if (printer->entry) return printer;
  }
  return nullptr;
}

// A request that went out is answered by its callback or by the protocol's
// time-out; one that did not go out (-1) would be waited for in vain.
void waitForTags(int sent) {
  if (sent < 0) return;
  while (!getTagsReturned() && !exitingNow()) qn_select(-1, 0, kTagPoll);
}

MenuNode *settingsMenu() {
  NodePtr *top = getTopNode();
  return top && top->type == NODE_MENU ? static_cast<MenuNode *>(top->record) : nullptr;
}

// Sends the list for the menu's area, waits and commits the menu's values.
void sendChanges(PrinterHost *printer, NodePtr *top, const TagEntryType *list) {
  const auto *menu = static_cast<const MenuNode *>(top->record);
  // The menu's tag holds the area as text: "3" gives area 3, and a null tag gives 0.
  const int area = menu->tag ? std::atoi(menu->tag) : 0;
  const int tag = list->tag;
  // The first entry's tag picks the command for the whole list. A tag beyond the table falls back
  // to the print server command instead of reading past the array.
  const int command = tag < QN_MAX_TAGS ? tags_table_array[tag].command : kAdapterCommand;
  // Cleared before the send: a flag left from an earlier request would end the wait at once.
  setTagsReturned(0);
  waitForTags(qn_set_tag_vars(&printer->entry->address, static_cast<uint8_t>(command),
                              static_cast<uint8_t>(area), nullptr, list, qnSuccessCallback,
                              printer->number));
  acceptResults(top);
}

}  // namespace

// The privilege check comes first, so a refused user gets no form. lsztkprt opens the same form
// without the check.
void chztkprt() {
  requirePrivilege();
  setCurrentlyExecuting(TOOL_CHZTKPRT);
  pushMainTreeNode(kChoice);
}

void lsztkprt() {
  setCurrentlyExecuting(TOOL_LSZTKPRT);
  pushMainTreeNode(kChoice);
}

void UPDZTKPRTSFUNCTNAME() {
  requirePrivilege();
  setCurrentlyExecuting(kUpdateCode);
  pushMainTreeNode(kUpdateForm);
}

void make_printer_list() { makeList(Kind::printers); }
void make_adapter_list() { makeList(Kind::adapters); }

// The list items name this function and adapter_area_0 as text; a rename has to reach makeList as
// well.
void printer_area_0() { build_information_araea(kPrinterCommand, 0, kNoIndex); }
void adapter_area_0() { build_information_araea(kAdapterCommand, 0, kNoIndex); }

void build_information_araea(int command, int area, int index) {
  PrinterHost *printer = chosenPrinter();
  if (!printer) return;
  // The flag, area and index are stored before the request because the reply's callback runs
  // inside the wait below.
  setTagsReturned(0);
  setCurrentArea(area);
  setCurrentArrayIndex(index);
  // An index of -1 would become 65535 here, so null is passed for it instead. The variable
  // outlives the wait, as its address goes into the request.
  const uint16_t element = static_cast<uint16_t>(index);
  waitForTags(qn_get_tag_vars(&printer->entry->address, static_cast<uint8_t>(command),
                              static_cast<uint8_t>(area), index == kNoIndex ? nullptr : &element,
                              qnTagCallback, printer->number));
}

// count limits the search to the items filled so far, which lets makeList call this while it is
// still adding. A null list gives 0.
int isItInThere(const char *label, const ListNode *list, int count) {
  for (int i = 0; list && i < count && i < list->count; ++i)
    if (cmpstr(list->items[i].label, label) == 0) return 1;
  return 0;
}

// The first match decides, not the stronger one: a warning entry followed by a plain reset entry
// gives 2, the reverse order gives 1. Tags outside the table are skipped.
int doesAdapterNeedsResetting(const TagEntryType *list) {
  for (const TagEntryType *entry = list; entry; entry = entry->next) {
    if (entry->tag >= QN_MAX_TAGS) continue;
    const int access = tags_table_array[entry->tag].access;
    if (access == TAG_READ_WRITE_RESET) return kResetAfterChange;
    if (access == TAG_READ_WRITE_WARN_RESET) return kResetAfterWarning;
  }
  return 0;
}

// Either sends at once and closes the menu, or puts the reset question on top and leaves the
// sending to reset_current_adapter. With changes but no chosen printer it does neither.
void set_menu() {
  PrinterHost *printer = chosenPrinter();
  TagEntryType *list = makeTagList(settingsMenu());
  if (!list) {
    NLSCreateErrorNode(msg::GENNothingToSet_353, NLSInformationType, "NTS", nullptr);
    return;
  }
  const int reset = doesAdapterNeedsResetting(list);
  if (printer && reset == 0) {
    sendChanges(printer, getTopNode(), list);
    cancelNode();
  } else if (printer) {
    NLSCreateErrorNode(reset == kResetAfterChange ? msg::ZTKResetAdapterQuestion_558
                                                  : msg::ZTKResetAdapterWarningQuestion_559,
                       kYesNoQuestion, "RA", kResetQuestion);
  }
  // The list is freed even when the question is open: the changed values stay in the menu, and
  // reset_current_adapter builds the list again from there.
  freeTagEntryType(list);
}

void reset_current_adapter() {
  PrinterHost *printer = chosenPrinter();
  // Closes the question first, so that the settings menu is on top again when settingsMenu looks
  // for it.
  cancelNode();
  TagEntryType *list = makeTagList(settingsMenu());
  if (!printer || !list) {
    freeTagEntryType(list);
    return;
  }
  sendChanges(printer, getTopNode(), list);
  freeTagEntryType(list);
  // The set's answer may have ended the session; the printer is looked up
  // again before it is reset.
  printer = chosenPrinter();
  if (printer) {
    // This answer is awaited through the DataBackYet flag, not TagsReturned, so waitForTags cannot
    // serve here.
    const int sent =
        qn_reset_adapter(&printer->entry->address, resetAdaptersCallback, printer->number);
    setDataBackYet(0);
    while (sent >= 0 && !getDataBackYet() && !exitingNow()) qn_select(-1, 0, kResetPoll);
  }
  // The second cancel closes the settings menu itself, also when the printer has gone and no reset
  // was sent.
  cancelNode();
}
