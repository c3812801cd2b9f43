// The pump that lets pending replies run and redraws what they changed, the
// status line of a printer and the sort of a printer list.
#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/printers_internal.h"
#include "Programs/quorlin/core/programs.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"

namespace {

constexpr int kDefaultPolls = 5;
constexpr int kMostPolls = 50;
constexpr int kPollMicroseconds = 100;
constexpr size_t kLabelLimit = 1023;

// Starts at 1, so the first listStatusItemChanged asks for a redraw even when no printer has
// changed.
unsigned char listChanged = 1;
// Starts at 1, so sortNodeArray returns at once until setDoNotSort(0) is called.
int doNotSortFlag = 1;
int dataBackYet = 0;

NodePtr *printersNode = nullptr;
NodePtr *currentPanelNode = nullptr;

PrinterHost *printerAt(NodeArray *list, int i) {
  return static_cast<PrinterHost *>(list->items[i]->record);
}

// Reads the changed flag without clearing it. A changed panel counts if it has a window or handle
// of its own, or if the printer's graphic view is open and includes it.
bool panelToRedraw(PrinterHost *printer) {
  PrinterOpPanel *panel = findPanel(printer);
  if (!panel || !panel->changed) return false;
  PrinterFullGUI *gui = findFullGUI(printer);
  return panel->panelWindow || panel->panelHandle || (gui && gui->board && panel->viewPanel);
}

// The order of two printers: by name (or host), then port.
bool after(PrinterHost *a, PrinterHost *b, int byHost) {
  const int order = byHost ? cmpstr(getHostName(a), getHostName(b))
                           : cmpstr(getPrinterName(a), getPrinterName(b));
  if (order != 0) return order > 0;
  // The test is strict: two entries equal in name and port give false, so sortNodeArray leaves
  // them in their order and can finish a pass without a swap.
  return getPort(a->entry) > getPort(b->entry);
}

}  // namespace

int warmUpPolls(int n) {
  // An empty list has last at -1, so quorlinMainLoop passes 0 here; the default still lets pending
  // replies run.
  if (n == 0) return kDefaultPolls;
  if (clientRealName() != TOOL_QUORLIN) return n;
  if (n > kMostPolls) return kMostPolls;
  return n > kDefaultPolls ? kDefaultPolls : n;
}

void warmUpQuorlin(int n) {
  const int polls = warmUpPolls(n);
  for (int i = 0; i < polls; ++i) printers::requests().select(-1, 0, kPollMicroseconds);
}

void setCurrentListChanged(unsigned char flag) { listChanged = flag; }
// Reading clears the flag, so the caller must act on the answer: a second call returns 0 until the
// flag is set again.
unsigned char getCurrentListChanged() {
  const unsigned char was = listChanged;
  listChanged = 0;
  return was;
}
void setDataBackYet(int flag) { dataBackYet = flag; }
int getDataBackYet() { return dataBackYet; }
void setDoNotSort(int flag) { doNotSortFlag = flag; }
int doNotSort() { return doNotSortFlag; }

bool listStatusItemChanged(NodeArray *list) {
  if (getCurrentListChanged()) return true;
  for (int i = 0; list && i <= list->last; ++i) {
    PrinterStatus *status = findStatus(printerAt(list, i));
    if (status && status->changed) return true;
  }
  return false;
}

int quorlinMainLoop() {
  warmUpQuorlin(clientAllPrinters()->last + 1);
  // The polls come first because the reply callbacks set this flag while they run; without a reply
  // nothing is drawn.
  if (!getDataBackYet()) return 0;
  NodeArray *viewed = clientViewedPrinters();
  if (!printersNode) printersNode = create_node_ptr(NODE_STATUS_LINES, viewed, "PRINTERS");
  if (!currentPanelNode) currentPanelNode = create_node_ptr(NODE_PANEL, nullptr, "CURRENT PANEL");
  // The node is created once and reused, so its record is set to the current viewed list on each
  // redraw.
  printersNode->record = viewed;
  for (int i = 0; i <= viewed->last; ++i) {
    PrinterHost *printer = printerAt(viewed, i);
    if (!panelToRedraw(printer)) continue;
    currentPanelNode->record = printer;
    display(currentPanelNode);
  }
  if (listStatusItemChanged(viewed)) display(printersNode);
  setDataBackYet(0);
  return 0;
}

std::string buildPrinterStatusLabel(PrinterHost *printer) {
  PrinterStatus *status = printer ? findStatus(printer) : nullptr;
  if (!status) return "";
  const char *top = getTopDescription(status);
  std::string text = top ? top : "";
  // The alert's first line stands for "Down"; the stored alert stays whole.
  if (text == "Down" && printer->alertText && *printer->alertText) {
    text = printer->alertText;
    // Cuts at the first line break: with "Down" on top and the alert "Paper jam\nTray 2", the
    // label shows "Paper jam". An alert of one line is kept whole.
    text.resize(text.find('\n') == std::string::npos ? text.size() : text.find('\n'));
  }
  char line[kLabelLimit + 1];
  snprintf(line, sizeof line, "%-21.21s      %c   %-22.22s %s", getPrinterName(printer),
           static_cast<char>(getPort(printer->entry)), getPrinterDescription(printer),
           text.c_str());
  // Building the label marks the status as shown, so listStatusItemChanged stops reporting it;
  // call this for text that will be displayed.
  status->changed = 0;
  return line;
}

// A bubble sort that moves the node pointers of this list alone, so another list sharing the nodes
// keeps its order. B:2, A:1, B:1 becomes A:1, B:1, B:2 in the first pass; the second swaps nothing
// and ends the loop.
void sortNodeArray(NodeArray *list, int byHost) {
  if (doNotSortFlag || !list || list->last < 0) return;
  const int entries = list->last + 1;
  bool swapped = true;
  for (int pass = 0; swapped && pass < entries; ++pass) {
    swapped = false;
    for (int i = 0; i < list->last; ++i) {
      if (!after(printerAt(list, i), printerAt(list, i + 1), byHost)) continue;
      NodePtr *first = list->items[i];
      list->items[i] = list->items[i + 1];
      list->items[i + 1] = first;
      swapped = true;
    }
  }
}
