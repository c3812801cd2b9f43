/*
 * Shows a help text over the current screen and puts that screen back after the answer. The prompt
 * mask and the view window are shared with the other screens, so they are read before anything is
 * drawn and restored before the top node is displayed again. The help is registered as current
 * only while it is shown.
 */
#include "Programs/quorlin/core/char/charhelp.h"

#include "Programs/quorlin/core/char/input.h"
#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/page_rows.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "datamodel/darray.h"
#include "datamodel/nodes.h"

namespace {

// Redraw, OK and exit.
constexpr unsigned kHelpPrompt = 0x30008;

}  // namespace

void charHelp(darray *help) {
  const unsigned mask = getThePrompt();
  const int first = getFirstViewedItem();
  const int last = getLastViewedItem();
  const int total = getTotalItemsViewed();
  setPrompt(kHelpPrompt);
  setInHelp(help);
  displayCharHelp(help);
  // A temporary node on the stack lets the help be answered like any other screen.
  NodePtr screen{nullptr, NODE_HELP, help};
  readOwnAnswer(&screen);
  setInHelp(nullptr);
  setPrompt(mask);
  setFirstViewedItem(first);
  setLastViewedItem(last);
  setTotalItemsViewed(total);
  display(getTopNode());
}

void displayCharHelp(darray *help) {
  const int count = help ? help->count : 0;
  setValidInputs(count + 1);
  PageRows rows;
  printTitle("", 1);
  // Drawing stops at the first line without room, while finish still gets the full count.
  for (int i = 0; i < count && rows.room(i); ++i) {
    printLine(help->items[i], LINE_PLAIN);
    newLine();
  }
  rows.finish(count);
}
