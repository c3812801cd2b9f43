/*
 * Replays tag=value options through the device, queue or BOOTP forms as if each form had been
 * accepted by hand, then turns filled forms into a listing or a change menu. createDevQueNode has
 * to run first, because for the change and list operations it leaves the forms on the Extra stack,
 * where createListDevQue and createChangeDevQue look for them. The listing copies the forms into
 * static lines and empties that stack. The change menu instead borrows the stack's nodes, so they
 * must stay there as long as the menu is in use.
 */
#include "Programs/quorlin/core/devque_forms.h"

#include <cstring>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/devque_names.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/isvalid.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/program_options.h"

namespace {

// The node whose next function writes what the forms describe ends the
// fill.
bool leadsToInstall(NodePtr *node) {
  // For a list the next string comes from the saved item, so the answer is right only after
  // acceptResults has committed the choice.
  const char *next = getNextString(node);
  return cmpstr(next, kInstallQueue) == 0 || cmpstr(next, kInstallDevice) == 0 ||
         cmpstr(next, kAddBootpEntry) == 0;
}

// Sets the options of the node's tags into it; false when a value is
// refused (the node has raised its message).
bool takeOptions(NodePtr *node) {
  darray *tags = getNodeTags(node);
  if (!tags) return false;
  bool taken = true;
  for (int i = 0; taken && i < tags->count; ++i) {
    // The value taken out of the option list is owned here and freed below, on refusal too. After
    // a refusal the remaining tags are not tried.
    char *value = option_delete(tags->items[i]);
    // A tag with no value or an empty one leaves the node's present value alone and is not a
    // refusal.
    if (value && *value && !setNodeValue(node, tags->items[i], value)) taken = false;
    Free(value);
  }
  darray_free(&tags);
  return taken;
}

// The walk of the fill on the current-node stack, from the first form on.
bool fillForms(const char *firstNode) {
  if (pushMainTreeNode(firstNode) != 0) return false;
  while (option_list) {
    NodePtr *top = getTopCurrentNode();
    if (!top || top->type == NODE_ERROR || !takeOptions(top)) return false;
    // The values are committed before the install test, which reads a list's saved item. The test
    // in turn precedes acceptNode, which would run the install function itself; the fill must stop
    // short of that.
    acceptResults(top);
    if (leadsToInstall(top)) return true;
    // The record tells one form from the next: if the top still has this record after acceptNode,
    // the walk did not move.
    const void *record = top->record;
    acceptNode();
    // A refusal raised on the stack has said why; a next string that leads
    // nowhere (an empty list of devices) would keep the walk in place for
    // ever, with the forms after it unfilled.
    NodePtr *now = getTopCurrentNode();
    if (now && now->type == NODE_ERROR) return false;
    if (!now || now->record == record) break;
  }
  // Reached when the options run out or the walk stands still. If the last option was used on one
  // form and acceptNode moved on to the install form, that form keeps its defaults and the fill
  // still succeeds.
  if (leadsToInstall(getTopCurrentNode())) return true;
  const char *const *names = clientProgramNames();
  NLSCreateErrorNode(msg::GENMissingFlagsOrTags_330, NLSInformationType, "MFOT", nullptr,
                     names[clientRealName()]);
  return false;
}

// Missing texts become empty ones. The new line belongs to whoever receives it.
StaticNode *lineOf(const char *label, const char *tag, const char *value) {
  return create_static_node(label ? label : "", tag ? tag : "", value ? value : "");
}

// Reads the committed choice, not the one under the cursor; a list with nothing saved gives an
// empty label.
const char *savedLabel(const ListNode *list) {
  return list->saved >= 0 && list->saved < list->count ? list->items[list->saved].label : "";
}

// The lines one node gives, handed to add (name, line); their number.
template <typename Add>
int linesOf(const NodePtr *node, Add add) {
  // The add callback takes over each line and must store or free it. Counting and converting both
  // go through here, which keeps their numbers in step.
  if (!node || !node->record) return 0;
  switch (node->type) {
    case NODE_MENU: {
      const auto *menu = static_cast<const MenuNode *>(node->record);
      // The returned number has to match the calls to add. A menu contributes only its own two
      // lines, since pushNodesOnStack has put its children into the array separately: a menu with
      // two string fields comes to 2 + 1 + 1 = 4 lines.
      add(node->name, lineOf("", "", ""));
      add(node->name, lineOf(menu->title, menu->tag, ""));
      return 2;
    }
    case NODE_LIST:
    case NODE_EXISTING_LIST: {
      const auto *list = static_cast<const ListNode *>(node->record);
      add(node->name, lineOf(list->label, list->tag, savedLabel(list)));
      return 1;
    }
    case NODE_STRING: {
      const auto *field = static_cast<const StringNode *>(node->record);
      add(node->name, lineOf(field->title, field->tag, field->saved));
      return 1;
    }
    case NODE_NUMBER: {
      const auto *field = static_cast<const NumberNode *>(node->record);
      add(node->name, lineOf(field->title, field->tag, field->valueText));
      return 1;
    }
    case NODE_STATIC: {
      const auto *line = static_cast<const StaticNode *>(node->record);
      add(node->name, copyStaticNode(line));
      return 1;
    }
    default:
      return 0;
  }
}

MenuNode *menuOf(NodePtr *node) {
  return node && node->type == NODE_MENU ? static_cast<MenuNode *>(node->record) : nullptr;
}

// A static line of the Extra stack's own, for a view that needs one: the
// view frees none of its children.
NodePtr *extraStaticLine(const char *label) {
  // pushCurrentNode works on the current stack, so the two stacks change places around the push.
  // Once this first exchange has succeeded, the paths below all reach the second one.
  if (exchangeCurrentAndExtra() != 0) return nullptr;
  NodePtr *line = create_node_ptr(NODE_STATIC, lineOf(label, "", ""), "CHQD");
  if (line && pushCurrentNode(line) != 0) {
    freeNodePtr(line, 0);
    line = nullptr;
  }
  // The top has to be read before the stacks are exchanged back, while the Extra stack is still
  // the current one.
  NodePtr *held = line ? getTopCurrentNode() : nullptr;
  exchangeCurrentAndExtra();
  return held;
}

// Gathers borrowed nodes and shows them as one menu. The menu's children carry the same records as
// the nodes on the Extra stack, so this class must not free them when a push fails.
class ChangeMenu {
 public:
  void add(NodePtr *node) {
    // A null node is skipped, so the result of a failed search can be passed straight in. Nodes
    // beyond the fourth are ignored; createChangeDevQue adds four at most.
    if (node && count_ < kRoom) children_[count_++] = node;
  }
  int push(int title, const char *name, const char *help) {
    if (count_ == 0) return -1;
    char *text = NLSText(title, name);
    // The change menus have no prompt.
    MenuNode *menu = create_menu_node(text, "CHQD", "", help, kChangeDevOrQue, count_, nullptr);
    FRee(text);
    if (!menu) return -1;
    for (int i = 0; i < count_; ++i)
      addMenuNode(menu, i, children_[i]->name, children_[i]->type, children_[i]->record);
    NodePtr *link = create_node_ptr(NODE_MENU, menu, "CHQD");
    if (!link) {
      // The records still belong to the Extra stack, so they are detached before the menu is
      // freed.
      for (int i = 0; i < count_; ++i) menu->children[i].record = nullptr;
      freeMenuNode(menu, 0);
      return -1;
    }
    if (pushCurrentView(link) != 0) {
      // Here the link owns the menu and frees it by node type. Retyping the children as
      // placeholders keeps the borrowed records out of that.
      for (int i = 0; i < count_; ++i) menu->children[i].type = NODE_PLACEHOLDER;
      freeNodePtr(link, 0);
      return -1;
    }
    return 0;
  }

 private:
  static constexpr int kRoom = 4;
  NodePtr *children_[kRoom] = {};
  int count_ = 0;
};

}  // namespace

int createDevQueNode() {
  const int code = getCurrentlyExecuting();
  const bool device = code == TOOL_MKZTKDEV || code == TOOL_CHZTKDEV || code == TOOL_LSZTKDEV;
  const bool queue = code == TOOL_MKZTKQUE || code == TOOL_CHZTKQUE || code == TOOL_LSZTKQUE;
  const bool bootp = code == TOOL_MKBOOTP;
  if (!device && !queue && !bootp) return -1;
  // The make operations and BOOTP fill the current stack, which the user goes on with. Change and
  // list operations fill the Extra stack, leaving the screens already open undisturbed.
  const bool exchanged = code != TOOL_MKZTKDEV && code != TOOL_MKZTKQUE && !bootp;
  if (exchanged) {
    // Forms left from an earlier device or queue are removed first, or they would be mixed with
    // the new ones. This must precede the exchange, while they are still on the Extra stack.
    if (getExtraPlace() >= 0) rewindExtraNode();
    if (exchangeCurrentAndExtra() != 0) return -1;
  }
  // Read before the operation code is switched and written back right after, so the switch leaves
  // the temporary name as it was.
  const int savedTool = clientTempName();
  setTempDisplay(getDisplayMode());
  setToDisplayMode(DISPLAY_COMMAND);
  // The forms' own operations check the creating code.
  setCurrentlyExecuting(device ? TOOL_MKZTKDEV : queue ? TOOL_MKZTKQUE : TOOL_MKBOOTP);
  setTempName(savedTool);
  const bool filled = fillForms(device ? kDeviceName : queue ? kQueueTopNode : kBootpForm);
  // From here the display mode, the operation code and the stacks are put back whether or not the
  // fill succeeded.
  setToDisplayMode(getTempDisplay());
  setCurrentlyExecuting(code);
  if (exchanged) exchangeCurrentAndExtra();
  return filled ? 0 : -1;
}

void pushNodesOnStack(NodeArray *array, NodePtr *node) {
  // If the node cannot be appended, its children are skipped as well.
  if (!node || pushNodeArray(array, node) != 0) return;
  if (MenuNode *menu = menuOf(node))
    for (int i = 0; i < menu->count; ++i) pushNodesOnStack(array, &menu->children[i]);
}

// Makes each line and frees it again merely to count it, so the count follows the same rules as
// the conversion.
int staticLineCount(const NodeArray *array, int first) {
  int lines = 0;
  for (int i = first; array && i <= array->last; ++i)
    lines += linesOf(array->items[i], [](const char *, StaticNode *line) { freeStaticNode(line); });
  return lines;
}

void convertToStaticNode(NodeArray *array, MenuNode *menu, int first) {
  int position = 0;
  // A line that finds no room is freed here, as the menu will not own it.
  auto add = [&](const char *name, StaticNode *line) {
    if (line && position < menu->count)
      addMenuNode(menu, position++, name, NODE_STATIC, line);
    else
      freeStaticNode(line);
  };
  for (int i = first; array && i <= array->last; ++i) linesOf(array->items[i], add);
  // The menu was created with its full room as count; this lowers it to the lines really placed,
  // so no unfilled entry is shown.
  menu->count = position;
}

int createListDevQue(const char *name) {
  const bool device = getCurrentlyExecuting() == TOOL_LSZTKDEV;
  NodeArray *nodes = createNodeArray(10);
  if (!nodes) return -1;
  auto *extra = menuOf(getExtraNode());
  for (int i = 0; extra && i <= getExtraPlace(); ++i) pushNodesOnStack(nodes, &extra->children[i]);
  // The array starts with the bottom node of the Extra stack; a queue's listing leaves that one
  // out.
  const int first = device ? 0 : 1;
  const int lines = staticLineCount(nodes, first);
  char *title = NLSText(device ? msg::ZTKListDevice_522 : msg::ZTKListQueue_528, name);
  // Room for at least one line is requested even if there are none; convertToStaticNode then sets
  // the count to 0.
  MenuNode *menu = create_menu_node(title, "", title, device ? kDeviceInfoHelp : kQueueInfoHelp, "",
                                    lines > 0 ? lines : 1, nullptr);
  FRee(title);
  if (menu) convertToStaticNode(nodes, menu, first);
  freeNodeArray(nodes);
  // Only now may the Extra stack be emptied: the array borrowed its nodes, and the lines had to be
  // made from them first.
  rewindExtraNode();
  NodePtr *link =
      menu ? create_node_ptr(NODE_MENU, menu, device ? kDeviceName : kQueueName) : nullptr;
  if (!link) {
    freeMenuNode(menu, 1);
    return -1;
  }
  if (pushCurrentNode(link) != 0) {
    freeNodePtr(link, 0);
    return -1;
  }
  return 0;
}

int createChangeDevQue(const char *name) {
  NodePtr *extra = getExtraNode();
  ChangeMenu menu;
  if (getCurrentlyExecuting() == TOOL_CHZTKDEV) {
    // The search matches part of a name at any depth and returns the node inside the tree, not a
    // copy, as the view requires.
    NodePtr *options = getNextSubNode(extra, "options");
    if (!options) options = getNextSubNode(extra, "bpp_device");
    if (!options) {
      char *text = NLSText(msg::ZTKNoParOptions_539);
      options = extraStaticLine(text);
      FRee(text);
    }
    menu.add(options);
    return menu.push(msg::ZTKChangeDeviceTitle_492, name, kChangeDeviceHelp);
  }
  menu.add(getNextSubNode(extra, "printer_desc"));
  menu.add(getNextSubNode(extra, "device_name"));
  if (NodePtr *options = getNextSubNode(extra, "options")) {
    menu.add(options);
  } else {
    char *text = NLSText(msg::ZTKNoPassOptions_540);
    // A blank line and the message stand in for the missing options. With the two nodes above,
    // that fills the menu's four places.
    menu.add(extraStaticLine(""));
    menu.add(extraStaticLine(text));
    FRee(text);
  }
  return menu.push(msg::ZTKChangeQueueTitle_496, name, kChangeQueueHelp);
}
