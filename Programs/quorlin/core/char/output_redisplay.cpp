// The screen now shown, drawn again from its node.
#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/output_internal.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "datamodel/darray.h"
#include "datamodel/nodes.h"

namespace {

// The item positions of the view window that the node has.
template <typename F>
void forEachViewed(int count, F &&row) {
  // The window is half open and may reach past the node: with 10 to 20 viewed and a count of 14,
  // rows 10 to 13 are drawn. Negative positions are skipped.
  for (int i = getFirstViewedItem(); i < getLastViewedItem() && i < count; ++i)
    if (i >= 0) row(i);
}

}  // namespace

void reDisplay(NodePtr *node) {
  homeCursor();
  if (!node) return;
  // The type tag alone decides how the untyped record is cast, so type and record must agree.
  switch (node->type) {
    case NODE_MENU:
      reDisplayMenu(static_cast<MenuNode *>(node->record));
      break;
    case NODE_HELP:
      reDisplayHelp();
      break;
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      reDisplaySCList(static_cast<ListNode *>(node->record));
      break;
    case NODE_STRING:
      reDisplayString();
      break;
    case NODE_NUMBER:
      reDisplayNumber();
      break;
    case NODE_ERROR:
      reDisplayError(static_cast<ErrorNode *>(node->record));
      break;
    case NODE_STATIC:
      reDisplayStatic(static_cast<StaticNode *>(node->record));
      break;
    default:
      break;
  }
}

void reDisplayMenu(MenuNode *menu) {
  output::translate(menu->title);
  printTitle(menu->title, 0);
  const int titleWidth = charScreenHooks().getTitleWidth();
  forEachViewed(menu->count, [&](int i) {
    NodePtr &child = menu->children[i];
    // The same position indexes the children and the valid inputs, so the two must be kept in step
    // for a row to show its own number.
    const int n = validInputAt(i);
    switch (child.type) {
      case NODE_MENU:
        printMenuLine(n, static_cast<MenuNode *>(child.record));
        break;
      case NODE_LIST:
      case NODE_EXISTING_LIST:
        printListLine(n, static_cast<ListNode *>(child.record), titleWidth);
        break;
      case NODE_STRING:
        printStringLine(n, static_cast<StringNode *>(child.record), titleWidth);
        break;
      case NODE_NUMBER:
        printNumberLine(n, static_cast<NumberNode *>(child.record), titleWidth);
        break;
      case NODE_FUNCTION:
        printFunctionLine(n, static_cast<FunctionNode *>(child.record));
        break;
      case NODE_STATIC:
        printStaticLine(static_cast<StaticNode *>(child.record), titleWidth);
        break;
      // A child of another type writes no row, though its position still counts in the window.
      default:
        break;
    }
  });
  // displayStatusLine writes from where the cursor stands, so the move has to come first.
  moveToBottom();
  displayStatusLine();
}

void reDisplaySCList(ListNode *list) {
  output::translate(list->label);
  printTitle(list->label, 0);
  const int labelWidth = charScreenHooks().getLabelWidth();
  forEachViewed(list->count, [&](int i) {
    const ListStruct &item = list->items[i];
    // An item without a label becomes a blank row without a number, which keeps the rows after it
    // in place.
    if (item.label && *item.label)
      printListItem(validInputAt(i), item.label, item.description, labelWidth);
    else
      printLineItem(0, " ", " ");
  });
  moveToBottom();
  displayStatusLine();
}

void reDisplayHelp() {
  printTitle("", 1);
  // Without a help text the screen is just title and footer.
  if (const darray *help = getInHelp()) {
    forEachViewed(help->count, [&](int i) {
      printLine(help->items[i], LINE_PLAIN);
      newLine();
    });
  }
  moveToBottom();
  displayStatusLine();
}

// Unlike the menu and list screens this one does not move to the bottom: the footer follows the
// centred text.
void reDisplayError(ErrorNode *error) {
  printTitle("", 0);
  centerScreen();
  printLine(error->text, LINE_PLAIN);
  displayStatusLine();
}

void reDisplayStatic(StaticNode *node) {
  printTitle("", 0);
  centerScreen();
  printLineItem(0, node->label, node->value ? node->value : "");
  moveToBottom();
  displayStatusLine();
}

// The field does not appear here because displayStatusLine writes its prompt, taking the node from
// the screen hooks; the node given to reDisplay must therefore be the top one for the two to
// agree.
void reDisplayString() {
  printTitle("", 0);
  centerScreen();
  displayStatusLine();
}

void reDisplayNumber() {
  printTitle("", 0);
  centerScreen();
  displayStatusLine();
}
