// Creating, listing, changing and removing virtual devices and queues, the
// BOOTP entry and the LP status screen. What changes the spool, the LP
// service or the BOOTP table runs with the handled signals blocked, so that
// a signal cannot end the client between a file and its LP queue.
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/devque_forms.h"
#include "Programs/quorlin/core/devque_names.h"
#include "Programs/quorlin/core/devque_ops.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/lp/bootp.h"
#include "Programs/quorlin/core/lp/lp_spooler.h"
#include "Programs/quorlin/core/lp/queue_files.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/sighand.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/commands.h"
#include "datamodel/darray.h"
#include "datamodel/isvalid.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/program_options.h"

namespace {

// The same value as in display.cpp, where a node of this kind counts as a question and follows the
// display mode instead of the temporary one.
constexpr int kYesNoQuestion = 4;
constexpr const char *kStatusMenu = "lpc_status";
constexpr const char *kCommunityTags[] = {"read_net_host_comm", "write_net_host_comm"};
// add_bootp_entry picks the values by position, so a change of order here has to be matched in its
// call of insertBootpEntry.
constexpr const char *kBootpTags[] = {"network_host", "bootp_hwaddr", "bootp_nettype",
                                      "bootp_gateway", "bootp_subnet"};

// The spool's changes block the handled signals for as long as the object
// lives; a failing LP command shows its lines through the display.
class SpoolChange {
 public:
  // The display is handed over before the signals are blocked, and the destructor only unblocks.
  // Callers put the object in an inner block, so that the signals are free again before the
  // outcome is reported.
  SpoolChange() {
    setLpDisplay(display);
    blockSignals();
  }
  ~SpoolChange() { unblockSignals(); }
  // A copy's destructor would unblock the signals while the first object still counts on them
  // being blocked.
  SpoolChange(const SpoolChange &) = delete;
  SpoolChange &operator=(const SpoolChange &) = delete;
};

// Turns a null value into an empty string, since std::string cannot be built from null; a missing
// tag and an empty value therefore look alike to the callers. The result is a copy and outlives
// the node, which matters where the stack is rewound or cancelled before the name is last used.
std::string valueOf(NodePtr *tree, const char *tag) {
  const char *value = getNodeValue(tree, tag);
  return value ? value : "";
}

void inform(int message, const std::string &name) {
  NLSCreateErrorNode(message, NLSInformationType, "QD", nullptr, name.c_str());
}

// Covers changing and listing only. The removal tools are outside both tests, and the removal
// functions compare the codes themselves.
bool devices(int code) { return code == TOOL_CHZTKDEV || code == TOOL_LSZTKDEV; }
bool queues(int code) { return code == TOOL_CHZTKQUE || code == TOOL_LSZTKQUE; }

// The report of an installation goes to standard error when the tool that
// was started is the one that installs.
void reportInCommandModeWhenStarted() {
  // With different names the installation was reached from within another tool, whose screen must
  // stay in use. Both modes are switched because display() sends plain messages by the temporary
  // mode and all other nodes by the display mode.
  if (clientRealName() != clientTempName()) return;
  setToDisplayMode(DISPLAY_COMMAND);
  setTempDisplay(DISPLAY_COMMAND);
}

// What tells a device installation from a queue installation: the tag whose value names the
// object, the form its run starts at, the writer (0 means success) and the two report messages.
struct Install {
  const char *tag;
  const char *firstForm;
  int (*create)(NodePtr *tree);
  int installed;
  int failed;
};

// The nodes of the form run that made the device or queue: the current
// stack from the form's first node up, without the menus it was started
// from (whose choices are no settings of the object), as one menu that
// borrows them.
class FormRun {
 public:
  // Scans the stack up to its first nameless child. With two menus, then device_name and
  // transport_type, held ends at 4 and first at 2, so the new menu has two children. If the form
  // is not found, first stays 0 and the whole stack is taken; an empty run still asks for a menu
  // of one slot.
  explicit FormRun(const char *firstForm) {
    auto *stack = static_cast<MenuNode *>(getCurrentNode()->record);
    int first = 0;
    int held = 0;
    while (held < stack->count && stack->children[held].name) {
      if (cmpstr(stack->children[held].name, firstForm) == 0 && first == 0) first = held;
      ++held;
    }
    menu_ = create_menu_node("", "", "", "", "", held - first > 0 ? held - first : 1, nullptr);
    if (!menu_) return;
    for (int i = first; i < held; ++i) {
      const NodePtr &node = stack->children[i];
      addMenuNode(menu_, i - first, node.name, node.type, node.record);
    }
    link_ = {dupstr("form run"), NODE_MENU, menu_};
  }
  // The records belong to the current stack, so each is detached before freeMenuNode runs;
  // otherwise the stack would be left with freed records. The link's name is this object's own
  // copy and is freed separately.
  ~FormRun() {
    if (!menu_) return;
    for (int i = 0; i < menu_->count; ++i)
      menu_->children[i].record = nullptr, menu_->children[i].type = NODE_PLACEHOLDER;
    freeMenuNode(menu_, 1);
    Free(link_.name);
  }
  FormRun(const FormRun &) = delete;
  FormRun &operator=(const FormRun &) = delete;
  // Null when the menu could not be created, which install() tests before calling the writer. The
  // pointer leads into this object and must not be kept beyond its life.
  NodePtr *tree() { return menu_ ? &link_ : nullptr; }

 private:
  MenuNode *menu_ = nullptr;
  NodePtr link_{};
};

// The inner block ends both the borrowed form run and the signal blocking before anything is
// reported or rewound. The run must be gone before rewindCurrentNode, because it points at records
// of the very stack being rewound.
void install(const Install &what, bool storeCommunities) {
  bool made = false;
  std::string name;
  {
    SpoolChange change;
    NodePtr *tree = getCurrentNode();
    name = valueOf(tree, what.tag);
    // Overwrites the typed communities before the form run borrows the nodes, so that the writer
    // only meets the default.
    if (storeCommunities)
      for (const char *tag : kCommunityTags) setNodeValue(tree, tag, kStoredCommunity);
    FormRun run(what.firstForm);
    made = run.tree() && what.create(run.tree()) == 0;
  }
  // A failure leaves the stack as it is, with the entered values, and leaves the modes alone, so
  // the message appears where the forms do.
  if (!made) {
    inform(what.failed, name);
    return;
  }
  reportInCommandModeWhenStarted();
  inform(what.installed, name);
  rewindCurrentNode();
}

// Makes one static node from one line of output, without its newline. A line such as "\tready\n"
// becomes " ready" and then passes through the tab message for its indent; any other line, even an
// empty one, is used as it stands.
StaticNode *statusLine(const char *line) {
  std::string text = line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.empty() || text[0] != '\t') return create_static_node(text.c_str(), "", "");
  text[0] = ' ';
  char *indented = NLSText(msg::GEN5Tab_199, text.c_str());
  StaticNode *node = create_static_node(indented, "", "");
  FRee(indented);
  return node;
}

// The caller gives the record away: it is freed here if no node can be made around it, and if the
// push is refused the node is freed instead.
void pushNode(int type, void *record, const char *name) {
  NodePtr *node = create_node_ptr(type, record, name);
  if (!node) {
    freeNodeRecord(type, record);
    return;
  }
  if (pushCurrentNode(node) != 0) freeNodePtr(node, 0);
}

}  // namespace

void install_device() {
  install({kDeviceName, kDeviceName, Create_device, msg::ZTKInstallDevCorrect_513,
           msg::ZTKInstallDevIncorrect_514},
          true);
}

// Unlike a device, a queue's run starts at a form other than the one holding its name, and no
// community values are replaced.
void install_queue() {
  install({kQueueName, kQueueTopNode, Create_queue, msg::ZTKInstallQueCorrect_515,
           msg::ZTKInstallQueIncorrect_516},
          false);
}

// Only asks. The question carries the name of remove_que_dev() as its next step, and that function
// reads the name from the stack again.
void remove_que_dev_quest() {
  const int code = getCurrentlyExecuting();
  if (code != TOOL_RMZTKDEV && code != TOOL_RMZTKQUE) return;
  const bool device = code == TOOL_RMZTKDEV;
  const std::string name = valueOf(getCurrentNode(), device ? kDeviceName : kQueueName);
  NLSCreateErrorNode(device ? msg::ZTKDeviceRemove_504 : msg::ZTKQueueRemove_554, kYesNoQuestion,
                     "RmQueueAndDev", kRemoveQueDev, name.c_str());
}

// The name is copied first because the list it was chosen from is cancelled further down. That
// list is fetched anew whether or not the removal worked.
void remove_que_dev() {
  const int code = getCurrentlyExecuting();
  if (code != TOOL_RMZTKDEV && code != TOOL_RMZTKQUE) return;
  const bool device = code == TOOL_RMZTKDEV;
  const std::string name = valueOf(getCurrentNode(), device ? kDeviceName : kQueueName);
  bool removed = false;
  {
    SpoolChange change;
    removed = (device ? Remove_device(name.c_str()) : Remove_queue(name.c_str())) == 0;
  }
  if (device)
    inform(removed ? msg::ZTKDeviceRemovedSuccess_506 : msg::ZTKDeviceRemovedError_505, name);
  else
    inform(removed ? msg::ZTKQueueRemovedSuccess_556 : msg::ZTKQueueRemovedError_555, name);
  const int mode = getDisplayMode();
  // In silent mode display() draws no forms while the stack is taken down and the list rebuilt.
  // Messages that are not questions follow the temporary mode and still appear.
  setToDisplayMode(DISPLAY_SILENT);
  cancelNode();  // the question
  cancelNode();  // the list
  if (device)
    get_device_list();
  else
    get_queue_list();
  // Restored before the Cancel button is set, since the form controls do nothing in silent mode.
  setToDisplayMode(mode);
  if (atStartOfCurrentNode())
    hideCancel();
  else
    showCancel();
}

void show_que_dev() {
  const int code = getCurrentlyExecuting();
  if (!devices(code) && !queues(code)) return;
  const bool device = devices(code);
  const std::string name = valueOf(getCurrentNode(), device ? kDeviceName : kQueueName);
  if (device)
    Show_device_info(name.c_str());
  else
    Show_queue_info(name.c_str());
  // When the replay cannot be turned into nodes, the options and the Extra stack are cleared, so
  // that no half-read object is left behind for a later change.
  if (createDevQueNode() != 0) {
    clear_options();
    rewindExtraNode();
    NLSCreateErrorNode(device ? msg::ZTKCorruptedDeviceFile_498 : msg::ZTKCorruptedQueueFile_499,
                       NLSErrorType, "CF", nullptr, name.c_str());
    return;
  }
  if (code == TOOL_CHZTKDEV || code == TOOL_CHZTKQUE) {
    // Only the change tools get this far with something to finish, hence Done; the listing below
    // has nothing to accept.
    setInChange(1);
    showDone();
    createChangeDevQue(name.c_str());
    return;
  }
  createListDevQue(name.c_str());
  hideAccept();
}

void change_dev_or_que() {
  const int code = getCurrentlyExecuting();
  if (code != TOOL_CHZTKDEV && code != TOOL_CHZTKQUE) return;
  const bool device = code == TOOL_CHZTKDEV;
  // The edited values are on the Extra stack, where show_que_dev replayed them, not on the current
  // one. The name is copied before cancelNode can close the menu.
  NodePtr *tree = getExtraNode();
  const std::string name = valueOf(tree, device ? kDeviceName : kQueueName);
  bool changed = false;
  {
    SpoolChange change;
    changed = (device ? Change_device(tree) : Change_queue(tree)) == 0;
  }
  if (device)
    inform(changed ? msg::ZTKChangeDevCorrect_490 : msg::ZTKChangeDevIncorrect_491, name);
  else
    inform(changed ? msg::ZTKChangeQueCorrect_493 : msg::ZTKChangeQueIncorrect_494, name);
  if (changed) cancelNode();
}

void popErrorNodeStack() {
  // Depends on the numeric order of the tool codes: a tool numbered below TOOL_ZTKPRT keeps its
  // stack.
  if (clientRealName() < TOOL_ZTKPRT) return;
  rewindCurrentNode();
}

void remove_errors() { cancelNode(); }

void add_bootp_entry() {
  NodePtr *form = getTopCurrentNode();
  std::string values[std::size(kBootpTags)];
  for (size_t i = 0; i < std::size(kBootpTags); ++i) values[i] = valueOf(form, kBootpTags[i]);
  int refused = 0;
  {
    SpoolChange change;
    // The table's order differs from that of the tags: host, network type, hardware address,
    // gateway, subnet. Hence index 2 comes before index 1.
    refused = insertBootpEntry(values[0].c_str(), values[2].c_str(), values[1].c_str(),
                               values[3].c_str(), values[4].c_str());
  }
  // Its own messages report a refused entry; the form stays for a mend, so
  // that a single-purpose run does not end as if the entry had been written.
  if (refused != 0) return;
  rewindCurrentNode();
}

// Ends in one of three ways: an error message when the command fails, a single line when it
// succeeds without output, or a menu with one child for each line.
void lpc_status() {
  const std::string command = paths::lp_command(paths::LpCommand::lpstat);
  darray *lines = nullptr;
  if (srun_command("%s -p", command.c_str(), &lines) != 0) {
    // Lines may have been collected before the failure, so they are released on this path too.
    darray_free(&lines);
    const std::string shown = command + " -p";
    NLSCreateErrorNode(msg::ZTKLpcFailed_533, NLSErrorType, "LF", nullptr, shown.c_str());
    return;
  }
  if (!lines || lines->count == 0) {
    darray_free(&lines);
    char *text = NLSText(msg::ZTKNoQueuesCreatedYet_541);
    StaticNode *line = create_static_node(text, kStatusMenu, "");
    FRee(text);
    if (line) pushNode(NODE_STATIC, line, kStatusMenu);
    return;
  }
  char *title = NLSText(msg::ZTKLpcStatusMenuTitle_534);
  MenuNode *menu =
      create_menu_node(title, kStatusMenu, "", "Queue_Status_Help", "", lines->count, nullptr);
  FRee(title);
  for (int i = 0; menu && i < lines->count; ++i)
    addMenuNode(menu, i, kStatusMenu, NODE_STATIC, statusLine(lines->items[i]));
  // Released only after the loop, which reads both the count and the items; statusLine works on
  // its own copy of the text.
  darray_free(&lines);
  if (menu) pushNode(NODE_MENU, menu, kStatusMenu);
}
