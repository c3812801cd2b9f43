// Selection of a row, the row popup and its greying, the rows' order and the
// column title.
#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/RowColumn.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/menu_builders.h"
#include "Programs/quorlin/motif/menu_tables.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/status_rows_internal.h"
#include "Programs/quorlin/motif/xztbutton.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "datamodel/status.h"
#include "protocol/qn_response.h"

namespace {

// The row popup's menu ids.
enum RowMenuId : int {
  kPrinterGraphic = 27,
  kPrinterPanel = 29,
  kResetPrinter = 34,
  kResetServer = 32,
  kLockPanel = 36,
  kUnlockPanel = 38,
  kResources = 49,
  kQuickSetup = 51,
  kPrinterSettings = 22,
  kServerSettings = 21,
  kExtendedStatus = 25,
};

// Kept as a number: the printer or its row may go while it is remembered.
int lastSelected = 0;

// The pointer's value is itself the number, a printer's or a menu entry's, and is never
// dereferenced. A null pointer gives 0.
int numberOf(XtPointer data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

Widget rowOf(PrinterHost *printer) {
  PrinterStatus *status = findStatus(printer);
  return status ? static_cast<Widget>(status->statusRow) : nullptr;
}

void colour(PrinterHost *printer) {
  Widget row = rowOf(printer);
  StatusLineNode *node = findStatusLineNode(printer->number);
  // A known printer can be without a row, for instance when it has no status text; there is then
  // nothing to colour.
  if (!row || !node) return;
  statusrows::colourRow(printer, row, node->status,
                        statusrows::shownAsError(printer, isAnError(findStatus(printer))));
}

void grey(Widget menu, std::initializer_list<int> ids) {
  for (int id : ids) setInsensitive(findMenuItem(menu, id));
}

}  // namespace

namespace statusrows {

void forgetSelected(int number) {
  // Once this is 0, the next selection has no earlier row to restore. A row made anew for the
  // active printer gets its inverted colours from xMakeStatusLine.
  if (lastSelected == number) lastSelected = 0;
}

PrinterHost *printerOf(int number) { return findPrinter(number, getAllPrinters()); }

}  // namespace statusrows

void selectPrinter(Widget, XtPointer data, XEvent *event, Boolean *) {
  if (event->type != ButtonPress) return;
  PrinterHost *printer = statusrows::printerOf(numberOf(data));
  if (!printer) return;
  const int previous = lastSelected;
  // The active number is set before any colouring, because colourRow decides by it. Going from
  // printer 3 to 7, the number is already 7 when row 3 is drawn, so row 3 returns to its normal
  // colours and row 7 is inverted. Selecting 7 again only redraws row 7.
  setActivePrinterNumber(printer->number);
  lastSelected = printer->number;
  if (previous && previous != printer->number) {
    if (PrinterHost *before = statusrows::printerOf(previous)) colour(before);
  }
  colour(printer);
}

void popupMenu(Widget, XtPointer menu, XEvent *event, Boolean *) {
  if (event->type != ButtonPress || event->xbutton.button != Button3) return;
  // The position has to be set before the menu is managed, since managing is what pops it up.
  XmMenuPosition(static_cast<Widget>(menu), &event->xbutton);
  XtManageChild(static_cast<Widget>(menu));
}

void rowPopupMenu(Widget widget, XtPointer data, XEvent *event, Boolean *more) {
  const bool post = event->type == ButtonPress && event->xbutton.button == Button3;
  if (!post && event->type != EnterNotify) return;
  StatusLineNode *node = findStatusLineNode(numberOf(data));
  PrinterHost *printer = statusrows::printerOf(numberOf(data));
  Widget row = printer ? rowOf(printer) : nullptr;
  if (!node || !row) return;
  // The menu is built and greyed once and then reused. A row made anew gets a new node with a null
  // menu, so its popup is built and greyed again.
  if (!node->menu) {
    node->menu = buildPopupMenu(row, printerPopupMenu);
    turnOffInvalidItems(node->menu, printer);
  }
  if (post) popupMenu(widget, node->menu, event, more);
}

Widget findMenuItem(Widget menu, int id) {
  if (!menu) return nullptr;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(menu, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; ++i) {
    Widget sub = nullptr;
    if (XmIsCascadeButton(children[i]) || XmIsCascadeButtonGadget(children[i])) {
      XtVaGetValues(children[i], XmNsubMenuId, &sub, nullptr);
      // The search goes depth first and the first match wins. A cascade button is only a way into
      // its submenu and is never returned itself, even if its own user data equals the id. One
      // without a submenu passes null and finds nothing.
      if (Widget found = findMenuItem(sub, id)) return found;
      continue;
    }
    XtPointer data = nullptr;
    XtVaGetValues(children[i], XmNuserData, &data, nullptr);
    if (numberOf(data) == id) return children[i];
  }
  return nullptr;
}

void turnOffInvalidItems(Widget menu, PrinterHost *printer) {
  // Without an entry the feature bits count as 0, which greys both resets and the two panel lock
  // entries.
  const uint16_t features = printer->entry ? printer->entry->features : 0;
  if (!isBidi(printer)) grey(menu, {kPrinterGraphic, kPrinterPanel});
  if (!(features & kFeaturePrinterReset)) grey(menu, {kResetPrinter});
  if (!(features & kFeatureAdapterReset)) grey(menu, {kResetServer});
  if (!(features & kFeaturePanelLock)) grey(menu, {kLockPanel, kUnlockPanel});
  if (!findStatus(printer))
    grey(menu, {kResources, kQuickSetup, kPrinterSettings, kServerSettings, kExtendedStatus});
}

Cardinal statusOrderProc(Widget child) {
  XtPointer data = nullptr;
  XtVaGetValues(child, XmNuserData, &data, nullptr);
  auto *printer = static_cast<PrinterHost *>(data);
  Cardinal rows = 0;
  NodeArray *viewed = getCurrentlyViewedPrinters();
  // With the viewed printers 4, 9 and 2, where 9 has no row yet, the row of 2 gets position 1,
  // because only 4 is counted. Positions refer to existing children, so a printer's place in the
  // list would be too high here. A null user data skips the loop and gives 0.
  for (int i = 0; printer && viewed && i <= viewed->last; ++i) {
    auto *other = static_cast<PrinterHost *>(viewed->items[i]->record);
    if (other->number == printer->number) break;
    if (rowOf(other)) ++rows;
  }
  Cardinal children = 0;
  XtVaGetValues(XtParent(child), XmNnumChildren, &children, nullptr);
  return rows < children ? rows : children;
}

char *getPrinterLineTitle() {
  char *name = NLSText(msg::GENPrinterName_381);
  char *port = NLSText(msg::QNPort_690);
  char *description = NLSText(msg::QNPrinterDescription_693);
  char *status = NLSText(msg::GENStatus_411);
  char title[512];
  // The columns take 21 + 4, 4 + 2 and 22 + 1 places, so the status heading starts at offset 54.
  // The precisions cut long translations, which would otherwise push the later headings to the
  // right; they count bytes, not characters.
  std::snprintf(title, sizeof title, "%-21.21s    %-4.4s  %-22.22s %s", name, port, description,
                status);
  for (char *text : {name, port, description, status}) FRee(text);
  return dupstr(title);
}
