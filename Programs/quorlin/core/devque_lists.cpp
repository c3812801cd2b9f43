// The tool entries and the lists the device and queue forms choose from.
#include <cstring>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/devque_names.h"
#include "Programs/quorlin/core/devque_ops.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/start.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/binary_description.h"
#include "datamodel/darray.h"
#include "datamodel/descriptions.h"
#include "datamodel/hooks.h"
#include "datamodel/isvalid.h"
#include "datamodel/listings.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/privilege.h"

namespace {

constexpr int kFailure = -1;
// The two network transports close the device database's choice.
constexpr int kNetworkTransports = 2;
constexpr const char *kGetPrinter = "get_printer()";
constexpr const char *kUnitName = "nextfunctions";

bool topIsError() {
  const NodePtr *top = getTopCurrentNode();
  return top && top->type == NODE_ERROR;
}

// Does not return, so callers need no fallback after it, but they must release what they hold
// before calling.
[[noreturn]] void unknownOperation(int position) {
  NLSCreateErrorNode(msg::GENExecuting_270, NLSErrorType, "UEP", nullptr, kUnitName, position,
                     getCurrentlyExecuting());
  cleanUpAndExit(kFailure);
}

// Takes over the node in either case: the stack holds it, or it is freed. Null is accepted, so
// callers can pass on a failed creation unchecked.
void pushOrFree(NodePtr *node) {
  if (node && pushCurrentNode(node) != 0) freeNodePtr(node, 0);
}

// A list's row per operation: its prompt, help tag and the items' next.
struct ListRow {
  int code;
  int prompt;
  const char *help;
  const char *next;
};

struct ListKind {
  const char *name;  // the node's name and the list's tag
  int title;
  int none;  // the static text when nothing exists
  // Called each time the list is pushed, so the names are current. The caller frees the array.
  darray *(*names)();
  const ListRow *rows;
  int rowCount;
};

// Making a queue has a row here because a queue is created for an existing device. An operation
// that shows this list needs a row, or pushExisting ends the program when devices exist.
constexpr ListRow kDeviceRows[] = {
    {TOOL_CHZTKDEV, msg::ZTKListDevicesChangePrompt_523, "Change_Device_Help", "show_que_dev()"},
    {TOOL_LSZTKDEV, msg::ZTKListDevicesListPrompt_524, "View_Device_Help", "show_que_dev()"},
    {TOOL_RMZTKDEV, msg::ZTKListDevicesRemovePrompt_526, "Remove_Device_Help",
     "remove_que_dev_quest()"},
    {TOOL_MKZTKQUE, msg::ZTKListDevicesPrompt_525, "Choose_Device_Help", "get_print_list()"},
};
// There is no row for making a queue, since that operation picks from devices and not from queues.
constexpr ListRow kQueueRows[] = {
    {TOOL_CHZTKQUE, msg::ZTKListQueuesChangePrompt_529, "Change_Queue_Help", "show_que_dev()"},
    {TOOL_LSZTKQUE, msg::ZTKListQueuesListPrompt_530, "View_Queue_Help", "show_que_dev()"},
    {TOOL_RMZTKQUE, msg::ZTKListQueuesRemovePrompt_531, "Remove_Queue_Help",
     "remove_que_dev_quest()"},
};

const ListKind kDevices = {kDeviceName,
                           msg::ZTKListDevicesTitle_527,
                           msg::ZTKNoDevicesCreatedYet_538,
                           List_devices,
                           kDeviceRows,
                           static_cast<int>(std::size(kDeviceRows))};
const ListKind kQueues = {kQueueName,
                          msg::ZTKListQueuesTitle_532,
                          msg::ZTKNoQueuesCreatedYet_541,
                          List_queues,
                          kQueueRows,
                          static_cast<int>(std::size(kQueueRows))};

void pushStaticText(const char *name, int text) {
  char *composed = NLSText(text);
  StaticNode *line = create_static_node(composed, name, "");
  FRee(composed);
  if (!line) return;
  NodePtr *node = create_node_ptr(NODE_STATIC, line, name);
  if (!node) freeStaticNode(line);
  pushOrFree(node);
}

void pushExisting(const ListKind &kind) {
  darray *names = kind.names();
  // Having nothing to list is settled before the operation is looked up, so the static text
  // appears even for a code without a row.
  if (!names || names->count == 0) {
    darray_free(&names);
    pushStaticText(kind.name, kind.none);
    return;
  }
  const ListRow *row = nullptr;
  for (int i = 0; i < kind.rowCount; ++i)
    if (kind.rows[i].code == getCurrentlyExecuting()) row = &kind.rows[i];
  if (!row) {
    darray_free(&names);
    unknownOperation(__LINE__);
  }
  char *title = NLSText(kind.title);
  char *prompt = NLSText(row->prompt);
  ListNode *list = createListNode(title, prompt, kind.name, row->help, 0, names->count);
  FRee(title);
  FRee(prompt);
  // The items share the row's next function. Accepting one therefore runs the step of the current
  // operation, such as "remove_que_dev_quest()" for a removal.
  for (int i = 0; list && i < names->count; ++i)
    addListItem(list, i, names->items[i], "", names->items[i], "", row->next);
  darray_free(&names);
  if (!list) return;
  NodePtr *node = create_node_ptr(NODE_EXISTING_LIST, list, kind.name);
  if (!node) freeListNode(list);
  pushOrFree(node);
}

// The dropped items' strings are freed: the list frees only the items it
// counts.
void dropLastItems(ListNode *list, int n) {
  // The count drops only after the item has been cleared, so the index is still within the list at
  // that moment. With 5 items and n = 2, items 4 and 3 are cleared and 3 remain; a shorter list
  // ends up empty.
  for (; n > 0 && list->count > 0; --n, --list->count)
    addListItem(list, list->count - 1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// A description file becomes the additional tree; null after message n.
NodePtr *loadAdditional(const std::string &path, int failure) {
  NodePtr *tree = read_installed_node_ptr(path.c_str());
  if (!tree) {
    NLSCreateErrorNode(failure, NLSErrorType, "BP", nullptr, path.c_str());
    return nullptr;
  }
  // The tree is handed over here, so callers only look things up in it and do not free it. From
  // now on a next name is searched in this tree before the main one.
  setAdditionalNode(tree);
  return tree;
}

// The compiled descriptions end in ".b"; a name in which ".b" stands
// earlier (a saved "x.b.old") is none.
bool isDescriptionName(const char *name) {
  // The first ".b" must also be the end of the name: "laser.b" passes, while "x.b.old" and "x.bin"
  // have more text after it.
  const char *found = strstr(name, ".b");
  return found && found[2] == '\0';
}

}  // namespace

// Returns only for a privileged user; otherwise the program ends. The entries that create, change
// or remove call it before they set the operation code.
void requirePrivilege() {
  if (isPrivilidged()) return;
  NLSCreateErrorNode(msg::GENNotPrivileged_350, NLSErrorType, "NP", nullptr,
                     clientProgramNames()[clientRealName()]);
  cleanUpAndExit(kFailure);
}

void mkvirdev() {
  requirePrivilege();
  setCurrentlyExecuting(TOOL_MKZTKDEV);
  pushMainTreeNode(kDeviceName);
}

void chvirdev() {
  requirePrivilege();
  // The code must be set before the list is requested, because pushExisting chooses the prompt,
  // help and next function by it. The other list entries depend on the same order.
  setCurrentlyExecuting(TOOL_CHZTKDEV);
  get_device_list();
}

// Listing changes nothing, so it is open to unprivileged users.
void lsvirdev() {
  setCurrentlyExecuting(TOOL_LSZTKDEV);
  get_device_list();
}

void rmvirdev() {
  requirePrivilege();
  setCurrentlyExecuting(TOOL_RMZTKDEV);
  get_device_list();
}

void mkztkprt() {
  requirePrivilege();
  setCurrentlyExecuting(TOOL_MKZTKQUE);
  mkztkprt_add();
}

void chvirprt() {
  requirePrivilege();
  setCurrentlyExecuting(TOOL_CHZTKQUE);
  get_queue_list();
}

void lsvirprt() {
  setCurrentlyExecuting(TOOL_LSZTKQUE);
  get_queue_list();
}

void rmztkprt() {
  requirePrivilege();
  setCurrentlyExecuting(TOOL_RMZTKQUE);
  get_queue_list();
}

void mkbootp() {
  requirePrivilege();
  setCurrentlyExecuting(TOOL_MKBOOTP);
  pushMainTreeNode(kBootpForm);
}

void mkztkprt_add() {
  // An error message left on top is removed first, so the queue form does not come to lie above it
  // and Cancel does not lead back to it.
  if (topIsError()) popCurrentNode();
  pushMainTreeNode(kQueueTopNode);
}

void get_device_list() { pushExisting(kDevices); }

void get_queue_list() {
  if (topIsError()) popCurrentNode();
  pushExisting(kQueues);
}

void get_transports() {
  NodePtr *tree =
      loadAdditional(paths::install_path("/etc/ddd/bin/solaris_2.b"), msg::GENBadDdd_217);
  // getNextNode returns a copy, so the node can be shortened and pushed while the additional tree
  // stays whole.
  NodePtr *transports = tree ? getNextNode(tree, kTransportType) : nullptr;
  if (!transports) return;
  // Only these two types have a ListNode as record, which the cast below relies on.
  const bool listNode = transports->type == NODE_LIST || transports->type == NODE_EXISTING_LIST;
  // The last two items are dropped when QNprint is zero and getLocalServer finds nothing. This
  // relies on the network transports standing at the end of the list in the description file.
  if (listNode && !QNprint && !getLocalServer(nullptr, nullptr))
    dropLastItems(static_cast<ListNode *>(transports->record), kNetworkTransports);
  pushOrFree(transports);
}

void get_print_list() {
  darray *names = List_printers();
  if (!names) return;
  // The items built below lead to the queue forms, so any operation other than making a queue is
  // refused. The names are freed first because unknownOperation does not return.
  if (getCurrentlyExecuting() != TOOL_MKZTKQUE) {
    darray_free(&names);
    unknownOperation(__LINE__);
  }
  int count = 0;
  // The list is created with a fixed number of items, so the names are counted in advance with the
  // same test that the filling loop uses. Of "a.b", "a.b.old" and "c.b", two count.
  for (int i = 0; i < names->count; ++i) count += isDescriptionName(names->items[i]) ? 1 : 0;
  char *title = NLSText(msg::GENListPrintersTitle_316);
  char *prompt = NLSText(msg::GENListPrintersPrompt_315);
  ListNode *list =
      createListNode(title, prompt, kPrinterDescription, "Choose_Printer_Help", 0, count);
  FRee(title);
  FRee(prompt);
  if (list) {
    readInPrinterDescriptionFile();
    // Counts separately from i, so that skipped names leave no gaps: in that example "c.b" has i =
    // 2 but becomes item 1.
    int item = 0;
    for (int i = 0; i < names->count; ++i) {
      const char *name = names->items[i];
      if (!isDescriptionName(name)) continue;
      char *description = getQueueDescription(name);
      // A printer without a description is shown under its file name. The file name is stored in
      // either case, and get_printer builds the path from it.
      addListItem(list, item++, description ? description : name, name, name, "", kGetPrinter);
      Free(description);
    }
  }
  darray_free(&names);
  if (!list) return;
  NodePtr *node = create_node_ptr(NODE_LIST, list, kPrinterDescription);
  if (!node) freeListNode(list);
  pushOrFree(node);
}

void get_printer() {
  const char *chosen = getNodeValue(getCurrentNode(), kPrinterDescription);
  const std::string name = chosen ? chosen : "";
  // Composed before the name is checked so that the message can show the full path; no file is
  // opened until the check has passed.
  const std::string path = paths::install_path("/etc/pdd/bin/" + name);
  // The value may come from a command line: it names a file of the
  // description directory, never one elsewhere.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    NLSCreateErrorNode(msg::ZTKBadPdd_486, NLSErrorType, "BP", nullptr, path.c_str());
    return;
  }
  NodePtr *tree = loadAdditional(path, msg::ZTKBadPdd_486);
  // The pushed node is a copy. The tree remains the additional one, where the walk finds the nodes
  // that follow.
  if (tree) pushOrFree(getNextNode(tree, kDataStreams));
}
