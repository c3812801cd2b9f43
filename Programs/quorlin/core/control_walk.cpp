// The form engine's walk: Accept and Cancel, the next strings that lead
// from node to node or to a next function, the rewind, and the commit and
// undo of edited values.
#include <cstring>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/nextfunctions.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"

namespace {

bool isError(const NodePtr *node) { return node && node->type == NODE_ERROR; }

bool namesFunction(const char *next) {
  const size_t length = strlen(next);
  return length >= 2 && strcmp(next + length - 2, "()") == 0;
}

// A name is looked for in the additional tree first; a name found nowhere
// leaves the stacks as they are, so the same node is shown again.
void followNext(const char *next) {
  if (!next || !*next) return;
  if (namesFunction(next)) {
    if (NextFunction handler = getNextFunct(next)) handler(0, 0, 0);
    return;
  }
  NodePtr *found = areThereAdditionalNodes() ? getNextNode(getAdditionalNode(), next) : nullptr;
  if (!found) found = getNextNode(getMainNode(), next);
  if (found && pushCurrentNode(found) != 0) freeNodePtr(found, 0);
}

// What a function node names runs with its integers in the order its
// handlers read them.
void runFunctionNode(NodePtr *node) {
  const auto *function = static_cast<const FunctionNode *>(node->record);
  NextFunction handler = function ? getNextFunct(function->next) : nullptr;
  const int second = function ? function->arguments[1] : 0;
  const int first = function ? function->arguments[0] : 0;
  const int third = function ? function->arguments[2] : 0;
  // Taken before the node leaves the menu stack, which may free it.
  if (getTopMenuNode() == node) popMenuStack();
  if (handler) handler(second, first, third);
}

const char *committedItemNext(const ListNode *list) {
  if (!list || list->saved < 0 || list->saved >= list->count) return nullptr;
  return list->items[list->saved].next;
}

// A field without edited text is left without committed text.
void commitString(StringNode *field) {
  if (!field->value) return;
  if (!field->saved) {
    field->saved = createString(field->maxLength, field->value);
    return;
  }
  strncpy(field->saved, field->value, static_cast<size_t>(field->maxLength));
  field->saved[field->maxLength] = '\0';
}

void undoString(StringNode *field) {
  if (!field->value) return;
  strncpy(field->value, field->saved ? field->saved : "", static_cast<size_t>(field->maxLength));
  field->value[field->maxLength] = '\0';
}

enum class Results { commit, undo };

void applyResults(NodePtr *node, Results what) {
  if (!node || !node->record) return;
  switch (node->type) {
    case NODE_MENU: {
      auto *menu = static_cast<MenuNode *>(node->record);
      for (int i = 0; i < menu->count; ++i) applyResults(&menu->children[i], what);
      break;
    }
    case NODE_LIST:
    case NODE_EXISTING_LIST: {
      auto *list = static_cast<ListNode *>(node->record);
      if (what == Results::commit)
        list->saved = list->current;
      else
        list->current = list->saved;
      break;
    }
    case NODE_STRING: {
      auto *field = static_cast<StringNode *>(node->record);
      if (field->maxLength < 0) break;
      if (what == Results::commit)
        commitString(field);
      else
        undoString(field);
      break;
    }
    case NODE_NUMBER: {
      auto *field = static_cast<NumberNode *>(node->record);
      if (what == Results::commit)
        field->saved = field->current;
      else
        field->current = field->saved;
      numberToString(field);
      break;
    }
    default:
      break;
  }
}

void showUnlessError(NodePtr *node) {
  if (!node || isError(node)) return;
  if (!atStartOfCurrentNode()) showCancel();
  display(node);
}

}  // namespace

const char *getNextString(NodePtr *node) {
  if (!node || !node->record) return nullptr;
  switch (node->type) {
    case NODE_MENU:
      return static_cast<MenuNode *>(node->record)->next;
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      return committedItemNext(static_cast<ListNode *>(node->record));
    case NODE_STRING:
      return static_cast<StringNode *>(node->record)->next;
    case NODE_NUMBER:
      return static_cast<NumberNode *>(node->record)->next;
    case NODE_ERROR:
      return static_cast<ErrorNode *>(node->record)->extra;
    default:
      return nullptr;
  }
}

NodePtr *getNextNode(NodePtr *tree, const char *name) {
  const MenuNode *top =
      tree && tree->type == NODE_MENU ? static_cast<MenuNode *>(tree->record) : nullptr;
  if (!top || !name) return nullptr;
  for (int i = 0; i < top->count; ++i)
    if (cmpstr(top->children[i].name, name) == 0) return copyNodePtr(&top->children[i]);
  return nullptr;
}

NodePtr *getNextSubNode(NodePtr *node, const char *text) {
  if (!node || node->type != NODE_MENU || !node->record || !text) return nullptr;
  auto *menu = static_cast<MenuNode *>(node->record);
  for (int i = 0; i < menu->count; ++i) {
    NodePtr *child = &menu->children[i];
    if (child->name && strstr(child->name, text)) return child;
    if (NodePtr *below = getNextSubNode(child, text)) return below;
  }
  return nullptr;
}

void acceptResults(NodePtr *node) { applyResults(node, Results::commit); }
void cancelResults(NodePtr *node) { applyResults(node, Results::undo); }

void acceptNode() {
  if (getValueInError() != 0) return;
  hideDone();
  hideAccept();
  hideSetEntries();
  NodePtr *shown = nullptr;
  if (!inMenu() || isError(getTopMenuNode())) {
    NodePtr *node = getTopNode();
    acceptResults(node);
    followNext(getNextString(node));
    shown = getTopNode();
  } else {
    if (getJustPushed()) {
      setJustPushed(0);
      shown = getTopMenuNode();
    } else {
      shown = popMenuStack();
    }
    if (shown && shown->type == NODE_FUNCTION) {
      runFunctionNode(shown);
      shown = getTopNode();
    }
  }
  showUnlessError(shown);
}

void cancelNode() {
  clearValueInError();
  hideDone();
  hideAccept();
  hideSetEntries();
  setJustPushed(0);
  if (inMenu()) {
    cancelResults(getTopMenuNode());
    NodePtr *next = popMenuStack();
    // Once the menu stack is empty, what it returns is the current top,
    // which Cancel does not pass over here.
    while (inMenu() && isError(next)) next = popMenuStack();
  } else if (!emptyCurrentStack()) {
    NodePtr *top = popCurrentNode();
    while (isError(top)) top = popCurrentNode();
    if (getInChange()) rewindExtraNode();
    // Nothing is left to step back to from the first node, nor from none.
    if (emptyCurrentStack() || atStartOfCurrentNode())
      hideCancel();
    else
      showCancel();
  }
  display(getTopNode());
}

void rewindCurrentNode() {
  if (!okToRewind()) cleanUpAndExit(0);
  const int mode = getDisplayMode();
  setToDisplayMode(DISPLAY_SILENT);
  while (!emptyCurrentStack() && !atStartOfCurrentNode()) cancelNode();
  setToDisplayMode(mode);
  setCurrentlyExecuting(clientRealName());
  hideCancel();
}
