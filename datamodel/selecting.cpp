/*
 * Decides which printers are in view and starts or ends their status and panel updates to match. A
 * pattern is split into tokens, the tokens are matched against the list of all printers, and the
 * matching numbers go as a counted list to the same function that takes an explicit selection.
 * That function empties the viewed array and rebuilds it in one walk, in which a printer either
 * enters or leaves. The active printer number is shared state and falls back to 0 when that
 * printer leaves.
 */
#include "datamodel/selecting.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "datamodel/hooks.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_requests.h"

namespace {

constexpr const char *kWildcard = "*";
constexpr int kOctets = 4;

int activePrinter = 0;

bool wildcard(const char *token) { return std::strcmp(token, kWildcard) == 0; }

// The count is at index 0 and the numbers follow, so {2, 5, 9} holds printers 5 and 9. A null
// selection holds none.
bool inSelection(const int *selection, int number) {
  for (int i = 1; selection && i <= selection[0]; ++i)
    if (selection[i] == number) return true;
  return false;
}

PrinterHost *printerOf(NodePtr *node) {
  return node && node->type == NODE_PRINTER ? static_cast<PrinterHost *>(node->record) : nullptr;
}

void enterView(PrinterHost *printer, NodePtr *node, NodeArray *viewed, QnCallback callback) {
  pushNodeArray(viewed, node);
  PrinterStatus *status = findStatus(printer);
  if (status) status->changed = 1;
  // A printer that stays in view is already registered and is not asked for again.
  if (!status || !status->registered) registerStatus(printer, callback);
}

// Also runs for printers that were not in view, so each request and window command is guarded by
// its own flag or pointer.
void leaveView(PrinterHost *printer, QnCallback callback) {
  if (printer->number == activePrinter) activePrinter = 0;
  PrinterOpPanel *panel = findPanel(printer);
  if (panel && panel->registered) {
    panel->registered = 0;
    if (printer->entry) qn_unreg_panel(&printer->entry->address, callback, printer->number);
    PrinterFullGUI *view = findFullGUI(printer);
    if (view && view->board) interfaceCommands(printer, COMMAND_CLOSE_GRAPHIC_VIEW);
    if (panel->panelWindow) interfaceCommands(printer, COMMAND_CLOSE_PANEL_WINDOW);
  }
  if (PrinterStatus *status = findStatus(printer)) {
    if (status->registered) unRegisterStatus(printer, callback);
    if (status->statusRow) interfaceCommands(printer, COMMAND_REMOVE_STATUS_LINE);
    if (status->window) interfaceCommands(printer, COMMAND_CLOSE_EXTENDED_STATUS);
  }
}

// The text of printer that a pattern of the mode is matched against.
bool matches(int mode, const darray *tokens, PrinterHost *printer) {
  switch (mode) {
    case SELECT_BY_HOST:
      return stringSearch(tokens, getHostName(printer));
    case SELECT_BY_NICKNAME:
      return stringSearch(tokens, getNickName(printer));
    case SELECT_BY_SUBNET:
      return printer->entry && subnetSearch(tokens, getAddress(printer->entry));
    default:
      return false;
  }
}

}  // namespace

void viewThesePrinters(int *selection, QnCallback callback) {
  if (!CanRemove) return;
  NodeArray *all = getAllPrinters();
  NodeArray *viewed = getCurrentlyViewedPrinters();
  if (viewed) {
    // Only the array is emptied here. Registrations stay until the walk below, which lets a
    // printer that remains in view keep its own.
    while (popNodeArray(viewed)) {
    }
  }
  for (int i = 0; all && i <= all->last; ++i) {
    PrinterHost *printer = printerOf(all->items[i]);
    if (!printer) continue;
    // A printer selected twice is in the view once: the list is walked once.
    if (inSelection(selection, printer->number) && printer->entry && viewed)
      enterView(printer, all->items[i], viewed, callback);
    else
      leaveView(printer, callback);
  }
  interfaceCommands(nullptr, COMMAND_REDRAW_STATUS_LINES);
}

void selectPrinterList(int mode, const char *pattern, QnCallback callback) {
  darray *tokens = nullptr;
  if (!darray_new(&tokens)) return;
  // A null or empty pattern gives no tokens, which both searches accept, so it selects every
  // printer that has an entry.
  splitSelectionList(tokens, mode == SELECT_BY_SUBNET, pattern);
  // Slot 0 is held for the count, known only after the walk: three matches give a vector of four
  // and a count of 3.
  std::vector<int> selection{0};
  NodeArray *all = getAllPrinters();
  for (int i = 0; all && i <= all->last; ++i) {
    PrinterHost *printer = printerOf(all->items[i]);
    if (printer && matches(mode, tokens, printer)) selection.push_back(printer->number);
  }
  darray_free(&tokens);
  selection[0] = static_cast<int>(selection.size()) - 1;
  viewThesePrinters(selection.data(), callback);
}

// With subnet set, dots separate octets: "10..5" gives "10", "*", "5". Otherwise a dot is plain
// text: "ab**c.d" gives "ab", "*", "c.d", the run of stars making one token.
void splitSelectionList(darray *tokens, char subnet, const char *pattern) {
  std::string token;
  const char *p = pattern ? pattern : "";
  while (*p) {
    if (subnet && *p == '.') {
      // An empty octet is a wildcard, unless a "*" just gave it one.
      if (!token.empty())
        darray_add(tokens, token.c_str());
      else if (p == pattern || p[-1] != '*')
        darray_add(tokens, kWildcard);
      token.clear();
      ++p;
    } else if (*p == '*') {
      if (!token.empty()) darray_add(tokens, token.c_str());
      token.clear();
      darray_add(tokens, kWildcard);
      while (*p == '*') ++p;
    } else {
      token += *p++;
    }
  }
  if (!token.empty()) darray_add(tokens, token.c_str());
}

char stringSearch(const darray *tokens, const char *text) {
  if (!tokens || tokens->count == 0) return 1;
  // A single literal has to equal the whole text; the open end applies only once a wildcard is
  // present.
  if (tokens->count == 1 && !wildcard(tokens->items[0]))
    return text && std::strcmp(text, tokens->items[0]) == 0;
  size_t position = 0;
  for (int i = 0; i < tokens->count; ++i) {
    const char *token = tokens->items[i];
    if (wildcard(token)) {
      if (i + 1 == tokens->count) return 1;
      // The token after a wildcard is consumed with it, at its first occurrence from position on.
      // For "a*b" against "a1b2", "a" moves position to 1, "b" is found at index 2 and position
      // ends at 3; the final "2" is not looked at.
      const char *next = tokens->items[++i];
      const char *found = text ? std::strstr(text + position, next) : nullptr;
      if (!found) return 0;
      position = static_cast<size_t>(found - text) + std::strlen(next);
    } else {
      if (!text || std::strncmp(text + position, token, std::strlen(token)) != 0) return 0;
      position += std::strlen(token);
    }
  }
  return 1;
}

char subnetSearch(const darray *tokens, const char *address) {
  if (!address) return 0;
  // Bytes are compared by index because an address may hold a zero byte. Missing tokens leave
  // their octets free, so "10.1" tests the first two only.
  for (int i = 0; tokens && i < kOctets && i < tokens->count; ++i) {
    const char *token = tokens->items[i];
    if (token[0] == '*') continue;
    auto octet = static_cast<unsigned char>(std::atoi(token) % 256);
    if (octet != static_cast<unsigned char>(address[i])) return 0;
  }
  return 1;
}

void setActivePrinterNumber(int number) { activePrinter = number; }

int getActivePrinterNumber() { return activePrinter; }
