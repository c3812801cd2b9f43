/*
 * Draws the form engine's nodes on a character terminal: menus, choice lists, single fields and
 * messages. Menus and lists fill the shared valid-inputs array, which ties each row to the number
 * a user types, while PageRows decides which rows are written. The array has to be sized before
 * entries are set, and the widths computed before they are read. Screens without rows empty the
 * array and the view window instead. Most functions only draw, but an acknowledged error and the
 * press-return messages also wait for an answer.
 */
#include "Programs/quorlin/core/char/charparsenodes.h"

#include <string>

#include "Programs/quorlin/core/char/input.h"
#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/output_internal.h"
#include "Programs/quorlin/core/char/page_rows.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_internal.h"
#include "Programs/quorlin/core/control.h"
#include "common_libraries/NLS/message_numbers.h"
#include "datamodel/darray.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"
#include "datamodel/privilege.h"

namespace {

// The kinds of ErrorNode that charError tells apart; a node of another kind is not shown.
constexpr int kAcknowledgedError = 1;
constexpr int kQuestion = 3;
constexpr int kYesNoQuestion = 4;
constexpr int kInformation = 6;
// The change tool applies its settings instead of accepting them.
constexpr int kChangeTool = 2;

// Element 0 holds the count and the entries follow it, so the row at position 2 is stored in
// element 3. A missing array or a position past the count is ignored.
void setEntry(int position, int number) {
  if (int *list = getValidInputs(); list && position < list[0]) list[position + 1] = number;
}

// The key that commits a menu whose field or sub-form was visited.
void showConfirmPrompt() {
  if (getCurrentlyExecuting() == kChangeTool)
    charShowSetEntries();
  else if (!getInChange() || inMenu())
    charShowAccept();
  else
    charShowDone();
}

// Writes the row of a menu child when write is set; true when the child
// takes a number.
bool writeMenuRow(NodePtr &child, int n, int titleWidth, bool write) {
  // The result depends only on the type and not on write, so rows outside the page still use up
  // their numbers and a row keeps its number on every page.
  switch (child.type) {
    case NODE_MENU:
      if (write) printMenuLine(n, static_cast<MenuNode *>(child.record));
      return true;
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      if (write) printListLine(n, static_cast<ListNode *>(child.record), titleWidth);
      return true;
    case NODE_STRING:
      if (write) printStringLine(n, static_cast<StringNode *>(child.record), titleWidth);
      return true;
    case NODE_NUMBER:
      if (write) printNumberLine(n, static_cast<NumberNode *>(child.record), titleWidth);
      return true;
    case NODE_FUNCTION:
      if (write) printFunctionLine(n, static_cast<FunctionNode *>(child.record));
      return true;
    case NODE_STATIC:
      if (write) printStaticLine(static_cast<StaticNode *>(child.record), titleWidth);
      return false;
    default:
      return false;
  }
}

// The empty head of a screen with one thing on it, in the middle.
void centredHead() {
  printTitle("", 0);
  centerScreen();
}

void pressReturn() {
  newLine();
  printLine(ti::messageText(msg::GENPressReturn_378).c_str(), LINE_TITLE_BAR);
  pressAnyKey();
}

// The view window, saved and restored around a screen shown over another.
struct SavedWindow {
  // Reads the window when constructed and puts it back when the scope ends, on every way out.
  // Copying is disabled, as a copy would restore it a second time.
  SavedWindow()
      : first(getFirstViewedItem()), last(getLastViewedItem()), total(getTotalItemsViewed()) {}
  ~SavedWindow() {
    setFirstViewedItem(first);
    setLastViewedItem(last);
    setTotalItemsViewed(total);
  }
  SavedWindow(const SavedWindow &) = delete;
  SavedWindow &operator=(const SavedWindow &) = delete;
  int first, last, total;
};

void acknowledgedError(ErrorNode *error) {
  int *list = getValidInputs();
  const int count = list ? list[0] : 0;
  // A count of 0 switches off the entries of the screen below without losing them; they remain in
  // the array until the count is put back.
  if (list) list[0] = 0;
  const unsigned mask = getThePrompt();
  clearThePrompt();
  setThePrompt(PROMPT_REDRAW, 1);
  setThePrompt(PROMPT_EXIT, 1);
  setThePrompt(PROMPT_OK, 1);
  {
    // The inner scope ends before the prompt mask is restored, so the window is back by then.
    SavedWindow window;
    setFirstViewedItem(0);
    setLastViewedItem(0);
    setTotalItemsViewed(0);
    charHideRange();
    centredHead();
    printLine(error->text, LINE_PLAIN);
    displayStatusLine();
    NodePtr screen{nullptr, NODE_ERROR, error};
    readOwnAnswer(&screen);
  }
  setPrompt(mask);
  // Restored only if the same array is still in use, since another one may have been set while the
  // answer was read.
  if (list && list == getValidInputs()) list[0] = count;
}

// Only draws and sets the prompts. Unlike acknowledgedError it reads no answer and saves neither
// the prompts nor the entries it clears.
void question(ErrorNode *error) {
  clearThePrompt();
  noList();
  setThePrompt(PROMPT_REDRAW, 1);
  setThePrompt(PROMPT_EXIT, 1);
  setThePrompt(PROMPT_YES, 1);
  if (error->kind == kYesNoQuestion) setThePrompt(PROMPT_NO, 1);
  centredHead();
  printLine(error->text, LINE_PLAIN);
  displayStatusLine();
}

}  // namespace

void charParseMenu(MenuNode *menu) {
  setValidInputs(menu->count + 1);
  findMenuWidths(menu);
  const int titleWidth = getTitleWidth();
  // Checked before anything is printed: when a field fails, the menu is not drawn, and the check
  // has already set up what comes next.
  if (!validateMenuItems(menu)) return;
  PageRows rows;
  output::translate(menu->title);
  printTitle(menu->title, 0);
  charHideRange();
  int n = 1;
  for (int i = 0; i < menu->count; ++i) {
    NodePtr &child = menu->children[i];
    // A static row is written but gets no entry and no number. For a static, a string and a number
    // child, the string is number 1 in element 2 and the number child is 2 in element 3.
    if (!writeMenuRow(child, n, titleWidth, rows.room(i))) continue;
    setEntry(i, n++);
    charShowRange();
    if (child.type != NODE_FUNCTION) showConfirmPrompt();
  }
  rows.finish(menu->count);
}

// Returns 1 when every string and number child passes, and 0 at the first that fails, so only one
// field is dealt with at a time.
int validateMenuItems(MenuNode *menu) {
  for (int i = 0; i < menu->count; ++i) {
    NodePtr &child = menu->children[i];
    if (child.type != NODE_STRING && child.type != NODE_NUMBER) continue;
    const char *text = child.type == NODE_STRING
                           ? static_cast<StringNode *>(child.record)->value
                           : static_cast<NumberNode *>(child.record)->valueText;
    // Taken into the field it comes from: a copy.
    const std::string current = text ? text : "";
    // The validation functions run only for a value that passed the first check.
    if (validateResultString(child.record, child.type, current.c_str()) &&
        validateValidationFunctions(child.record, child.type))
      continue;
    // With status 1 the failing child goes on the menu stack; otherwise the node is cancelled and
    // the status set back to 1.
    if (GetNodeStatus() == 1) {
      pushMenuStack(&child);
      setInMenuItem(1);
    } else {
      cancelNode();
      SetNodeStatus(1);
    }
    return 0;
  }
  return 1;
}

void charSCList(ListNode *list) {
  setValidInputs(list->count + 1);
  findSCListWidth(list);
  const int labelWidth = getLabelWidth();
  PageRows rows;
  output::translate(list->label);
  printTitle(list->label, 0);
  const bool privileged = isPrivilidged() != 0;
  int number = 1;
  for (int i = 0; i < list->count; ++i) {
    ListStruct &item = list->items[i];
    output::translate(item.label);
    output::translate(item.description);
    const bool write = rows.room(i);
    // An item without a label is a blank spacer row and uses up no number.
    if (!item.label || !*item.label) {
      if (write) printLineItem(0, " ", " ");
      continue;
    }
    // An item without a printer code gets a number only for a privileged user. For others it shows
    // 0, but the count still moves on: of three items with the second lacking a code, the numbers
    // are 1, 0 and 3, the same 1 and 3 a privileged user sees.
    const bool numbered = (item.printer_code && *item.printer_code) || privileged;
    const int shown = numbered ? number : 0;
    if (write) printListItem(shown, item.label, item.description, labelWidth);
    setEntry(i, shown);
    ++number;
  }
  charShowRange();
  rows.finish(list->count);
}

void noList() {
  // Size 1 leaves room for the count alone, so no row can be chosen.
  setValidInputs(1);
  setFirstViewedItem(0);
  setLastViewedItem(0);
  setTotalItemsViewed(0);
  charHideRange();
}

void charString(StringNode *) {
  noList();
  centredHead();
  displayStatusLine();
}

void charNumber(NumberNode *) {
  noList();
  centredHead();
  displayStatusLine();
}

void charStatic(StaticNode *node) {
  noList();
  centredHead();
  output::translate(node->label);
  output::translate(node->value);
  printLineItem(0, node->label, node->value ? node->value : "");
  moveToBottom();
  displayStatusLine();
}

void charError(ErrorNode *error) {
  output::translate(error->text);
  switch (error->kind) {
    case kAcknowledgedError:
      acknowledgedError(error);
      break;
    case kQuestion:
    case kYesNoQuestion:
      question(error);
      break;
    case kInformation:
      // The text ends without a new line, so pressReturn starts with one; charQueueError ends each
      // of its lines itself and prints the prompt directly.
      printLine(error->text, LINE_PLAIN);
      pressReturn();
      break;
    default:
      break;
  }
}

void charQueueError(NodePtr *node) {
  // A null record is allowed and shows only the press-return line.
  if (const auto *lines = static_cast<const darray *>(node->record)) {
    for (int i = 0; i < lines->count; ++i) {
      printLine(lines->items[i], LINE_PLAIN);
      newLine();
    }
  }
  printLine(ti::messageText(msg::GENPressReturn_378).c_str(), LINE_TITLE_BAR);
  pressAnyKey();
}
