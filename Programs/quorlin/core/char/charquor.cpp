/*
 * Waits for keys and server replies together, so a screen or form can change while an answer is
 * half typed. An answer leaves its choice in currentNumber, and transition() turns it into the
 * next step: a panel opened, a button pressed or the status screen shown. Rows are sorted on a
 * full drawing, and paging reuses that order. Where no form is on the stack a placeholder node
 * stands for the screen, so the checks shared with the form screens still work. Status rows are
 * not drawn while a panel, help or a form is up, so a panel must be unset first.
 */
#include "Programs/quorlin/core/char/charquor.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/input.h"
#include "Programs/quorlin/core/char/oppanel.h"
#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/start.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/privilege.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"

namespace {

// The footer's rows, which no printer row may take.
constexpr int kFooterRows = 5;
// The marker, the number in three places, ") ".
constexpr int kRowHead = 7;
constexpr int kQuestion = 3;

// What the select reports.
constexpr int kReplyHandled = 1;
constexpr int kKeyReady = 2;

// Row r of the status screen shows the printer at list index sortedPrinters[1 + r]; null until the
// first list is made.
int *sortedPrinters = nullptr;
// On the status screen 0 is a real choice, the first printer; on a panel the value is a button
// number from 1. That is why none is -1.
int currentNumber = -1;
PrinterHost *displayingPanel = nullptr;
NodePtr dummy{nullptr, 0, nullptr};
NodePtr *statusScreenNode = nullptr;

PrinterHost *printerAt(NodeArray *list, int i) {
  return static_cast<PrinterHost *>(list->items[i]->record);
}

bool inError(PrinterHost *printer) { return isAnError(findStatus(printer)) == 1; }

// On 24 rows a printer may still take row 18 (18 + 5 < 24), but not row 19.
bool pageHasRoom() { return getCurrentRow() + kFooterRows < getNumOfRows(); }

void writeRow(PrinterHost *printer, int error) {
  const std::string text = statusRowText(printer, error, getNumOfCols());
  if (error) boldCursor();
  stringPutp(text.c_str(), 1);
  if (error) normalCursor();
  newLine();
}

int sortedCount() { return sortedPrinters ? sortedPrinters[0] : 0; }

// The window's rows from first on, then the footer.
void finishPage(int first, int rows, int cut) {
  // The window is first up to, but not including, the last item. With first 0 and cut 14, rows 0
  // to 13 are shown and 14 items count as viewed; a negative cut means the rows ran out before the
  // page did.
  setFirstViewedItem(first);
  if (cut < 0) {
    setLastViewedItem(rows);
    moveToBottom();
  } else {
    setLastViewedItem(cut);
  }
  setTotalItemsViewed(getLastViewedItem() - getFirstViewedItem());
  displayStatusLine();
}

int rowsMade = 0;
int rowCut = -1;

// The node the answer is for, and the placeholder's type for it.
NodePtr *answeredNode() {
  // Help covers a form, and a form covers the printer screens, so they are asked in that order.
  // The placeholder needs a record too: finishedInput() accepts no number for a node without one.
  if (darray *help = getInHelp()) {
    dummy.type = NODE_HELP;
    dummy.record = help;
    return &dummy;
  }
  if (NodePtr *top = getTopNode()) return top;
  dummy.type = getDisplayingPanel() ? NODE_PANEL : NODE_STATUS_LINES;
  dummy.record = clientViewedPrinters();
  return &dummy;
}

void redraw(NodePtr *node, const std::string &answer) {
  // Help uses the placeholder as well, but its type sends it to reDisplay() with the form nodes.
  if (node == &dummy && node->type == NODE_STATUS_LINES) {
    reDisplayPrinterScreen();
  } else if (node == &dummy && node->type == NODE_PANEL) {
    homeCursor();
    chDisplayOpPanel();
  } else
    reDisplay(node);
  stringPutp(answer.c_str(), 1);
}

void showStatusScreen() {
  if (!statusScreenNode) statusScreenNode = create_node_ptr(NODE_STATUS_LINES, nullptr, "PRINTERS");
  statusScreenNode->record = clientViewedPrinters();
  display(statusScreenNode);
}

// The screen that follows an answer on the printer screens.
void transition() {
  const bool privileged = isPrivilidged();
  if (currentNumber >= 0 && !getDisplayingPanel()) {
    registerPanel();
    charHideAdd();
    charHideRemove();
    charHideRefresh();
    PrinterHost *printer = getDisplayingPanel();
    // registerPanel() can return without opening anything, so the panel is read back; without one
    // the features are 0 and no lock or reset prompt is shown.
    const uint16_t features = printer ? printer->entry->features : 0;
    if (privileged && (features & kFeaturePanelLock)) {
      charShowLock();
      charShowUnlock();
    }
    if (privileged && (features & kFeatureAdapterReset)) charShowAdapter();
    if (privileged && (features & kFeaturePrinterReset)) charShowPrinter();
  } else if (currentNumber > 0) {
    // Word 0 is the number of codes, so button 3 sends codes[3] and a number past the count
    // presses nothing.
    const int *codes = getButtonList();
    if (codes && currentNumber <= codes[0]) pressButton(getDisplayingPanel(), codes[currentNumber]);
  } else if (currentNumber < 0) {
    // No choice was made, as after Cancel: the panel's prompts give way to those of the status
    // screen.
    if (privileged) {
      charHideLock();
      charHideUnlock();
      charHideAdapter();
      charHidePrinter();
      charShowRemove();
    }
    charShowAdd();
    charShowRefresh();
    // Only a shown panel is closed: there is nothing to unregister otherwise.
    if (getDisplayingPanel())
      unRegisterPanel();
    else
      showStatusScreen();
  }
  // The choice is used up. Left standing, it would be acted on again after the next answer that
  // picks nothing.
  currentNumber = -1;
}

[[noreturn]] void inputEnded() {
  make_term_cooked();
  cleanUpAndExit(0);
}

}  // namespace

std::string statusRowText(PrinterHost *printer, int error, int width) {
  const std::string label = buildPrinterStatusLabel(printer);
  const char marker = error ? 'E' : ' ';
  // The head prints six columns and seven are taken off, so a row stays one short of the width: at
  // 80 the label gets 73 and the row is 79.
  const int room = width - kRowHead > 0 ? width - kRowHead : 0;
  std::string row(static_cast<size_t>(width) + 16, '\0');
  int n = 0;
  if (printer->entry->features & kFeatureOpPanel)
    n = snprintf(row.data(), row.size(), "%c%3d) %-*.*s", marker, printer->number, room, room,
                 label.c_str());
  else
    n = snprintf(row.data(), row.size(), "%c%3c  %-*.*s", marker, ' ', room, room, label.c_str());
  row.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return row;
}

int charMakeStatusLine(PrinterHost *printer, int index, int rows, int error) {
  int *valid = getValidInputs();
  if (printer->entry->features & kFeatureOpPanel) {
    // Numbers are stored by list index, not by screen row, so the position validateEntry() finds
    // is the printer's index however the rows are sorted.
    if (valid) valid[1 + index] = printer->number;
    charShowRange();
  } else if (valid) {
    // 0 can't be picked, since validateEntry() refuses numbers below 1.
    valid[1 + index] = 0;
  }
  if (rowCut < 0 && pageHasRoom())
    writeRow(printer, error);
  else if (rowCut < 0)
    rowCut = rows;
  // Rows that found no room are recorded too, which lets reDisplayPrinterScreen() start from them
  // on a later page.
  if (sortedPrinters && rows < sortedPrinters[0]) sortedPrinters[1 + rows] = index;
  return 1;
}

void charPrinterStatusLines(NodeArray *printers) {
  if (getDisplayingPanel() || getInHelp() || getTopNode() || !printers) return;
  const int n = printers->last + 1;
  setSortedPrinterList(n + 1);
  setValidInputs(n + 1);
  setFirstViewedItem(0);
  setLastViewedItem(0);
  charHideRange();
  charHideCancel();
  printTitle("", 0);
  rowsMade = 0;
  rowCut = -1;
  // Pass 0 takes the printers in error and pass 1 the others, each in list order. With only the
  // second of three in error, the rows hold indexes 1, 0, 2.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      PrinterHost *printer = printerAt(printers, i);
      const bool error = inError(printer);
      if (error != (pass == 0)) continue;
      rowsMade += charMakeStatusLine(printer, i, rowsMade, error ? 1 : 0);
    }
  }
  finishPage(0, rowsMade, rowCut);
}

void reDisplayPrinterScreen() {
  if (getDisplayingPanel() || getInHelp() || getTopNode()) return;
  NodeArray *printers = clientViewedPrinters();
  printTitle("", 0);
  const int first = getFirstViewedItem();
  const int count = sortedCount();
  int cut = -1;
  for (int r = first; r < count; ++r) {
    const int index = sortedPrinters[1 + r];
    // The list may be shorter than when the rows were sorted; such an index would read past its
    // end.
    if (index > printers->last) break;
    if (!pageHasRoom()) {
      cut = r;
      break;
    }
    PrinterHost *printer = printerAt(printers, index);
    writeRow(printer, inError(printer) ? 1 : 0);
  }
  finishPage(first, count, cut);
}

int *setSortedPrinterList(int size) {
  // The old list is freed here, so a pointer from getSortedPrinterList() must not be kept across
  // this call.
  Free(sortedPrinters);
  sortedPrinters = createNumList(size);
  return sortedPrinters;
}
int *getSortedPrinterList() { return sortedPrinters; }
void setCurrentNumber(int number) { currentNumber = number; }
int getCurrentNumber() { return currentNumber; }
void setDisplayingPanel(PrinterHost *printer) { displayingPanel = printer; }
PrinterHost *getDisplayingPanel() { return displayingPanel; }
NodePtr *getDummyNtp() { return &dummy; }

void registerPanel() {
  NodeArray *viewed = clientViewedPrinters();
  if (currentNumber < 0 || currentNumber > viewed->last) return;
  PrinterHost *printer = printerAt(viewed, currentNumber);
  PrinterOpPanel *panel = panelPart(printer);
  if (!panel) return;
  qn_reg_panel(&printer->entry->address, qnCallback, printer->number);
  // The character screen marks its panel shown by a handle of 1, which no
  // window stands behind.
  panel->panelHandle = reinterpret_cast<void *>(1);
  setDisplayingPanel(printer);
  // Until the panel screen is drawn, Cancel leads back to the status screen.
  charShowCancel();
}

void unRegisterPanel() {
  PrinterHost *printer = getDisplayingPanel();
  if (!printer) return;
  qn_unreg_panel(&printer->entry->address, qnCallback, printer->number);
  if (PrinterOpPanel *panel = findPanel(printer)) panel->panelHandle = nullptr;
  // This has to come before the status screen is shown, because charPrinterStatusLines() returns
  // at once while a panel is set.
  setDisplayingPanel(nullptr);
  charHideCancel();
  showStatusScreen();
}

void getQuorCharInput() {
  quorlinMainLoop();
  NodePtr *node = answeredNode();
  const int savedType = dummy.type;
  std::string answer = fillInAnswer(node);
  stringPutp(answer.c_str(), 1);
  const int erase = make_term_raw();
  for (bool finished = false; !finished;) {
    const int ready = qn_select(STDIN_FILENO, 0, 0);
    if (ready == kReplyHandled) {
      quorlinMainLoop();
      // Handling the reply may have put a form on top; the characters typed so far are then judged
      // against that form.
      if (NodePtr *top = getTopNode()) node = top;
      continue;
    }
    if (ready != kKeyReady) {
      if (ready < 0) {
        charScreenHooks().serviceSignals();
        serviceWinSig();
      }
      continue;
    }
    const int key = tiReadKey();
    if (key < 0) inputEnded();
    if (key == '\n' || key == '\r') {
      if (finishedInput(answer, node)) {
        finished = true;
      } else {
        newLine();
        redraw(node, answer);
      }
    } else if (erase != 0 && key == erase) {
      // Erasing is tested ahead of the length limit, so a full answer can still be shortened.
      answer.resize(static_cast<size_t>(backSpaceChar(static_cast<int>(answer.size()))));
    } else if (static_cast<int>(answer.size()) >= answerLimit(node) ||
               !charOkForNode(node, key, answer)) {
      if (key != 127) ringBell();
    } else {
      answer += static_cast<char>(key);
      stringPutp(std::string(1, static_cast<char>(key)).c_str(), 1);
    }
  }
  make_term_cooked();
  dummy.type = savedType;
  // With help or a form still up, the choice does not belong to a printer screen and no transition
  // is made.
  if (!getInHelp() && !getTopNode()) transition();
  if (node->type == NODE_ERROR) {
    const auto *error = static_cast<const ErrorNode *>(node->record);
    if (error && error->kind == kQuestion) {
      if (GetNodeStatus() == 1)
        acceptNode();
      else
        cancelNode();
    }
    resetThePrompt();
  }
  charHideForward();
  charHideBackward();
}

void mainQuorCharLoop() {
  if (isPrivilidged()) charShowRemove();
  charShowAdd();
  charShowRefresh();
  for (;;) {
    getMCDisplayInput();
    quorlinMainLoop();
  }
}
