// One pass over a printer list: the first makes a row for every printer
// whose status has arrived, the later ones redraw the rows of printers with
// a new status and make the rows of added or renamed printers anew. Also
// the removal of a row.
#include <Xm/RowColumn.h>

#include <ctime>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/motif/count_line.h"
#include "Programs/quorlin/motif/ext_status.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/row_window.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/status_rows_internal.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/numbers.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_clock.h"
#include "protocol/qn_requests.h"

namespace {

// Above this many printers a redraw pass runs at most once per throttle
// period, unless an add or a refresh waits.
constexpr int kThrottledFrom = 3000;
constexpr time_t kThrottleSeconds = 30;
constexpr int kSortingShownFrom = 700;
// Up to this many printers the first pass counts them one by one.
constexpr int kCountedOneByOne = 175;
constexpr int kBlockBase = 50;

Widget rowArea = nullptr;
bool rowsBuilt = false;
bool firstPassRunning = false;
bool clockStarted = false;
time_t lastPassTime = 0;
bool watchPending = true;
bool receivingPending = true;

PrinterHost *printerAt(NodeArray *list, int i) {
  return static_cast<PrinterHost *>(list->items[i]->record);
}

bool refreshPending() { return printers::refreshFlag || refreshListFlag; }

// The row-column of the rows. The rows of the first pass are made while it
// is not yet managed, so they are laid out once, at the pass's end, and only
// those in view.
void makeWorkArea() {
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNinsertPosition, statusOrderProc), ++n;
  XtSetArg(args[n], XmNmarginHeight, 0), ++n;
  XtSetArg(args[n], XmNspacing, 0), ++n;
  rowArea = newWorkArea(0, args, n);
}

void dropRow(PrinterHost *printer, PrinterStatus *status) {
  removeNode(printer);
  if (status->statusRow) XtDestroyWidget(static_cast<Widget>(status->statusRow));
  status->statusRow = nullptr;
}

void makeRow(PrinterHost *printer, PrinterStatus *status) {
  dropRow(printer, status);
  status->statusRow = xMakeStatusLine(printer, rowArea, isAnError(status));
  if (rowsBuilt) showRowWindow();
}

enum class Step { Next, EndPass };

// The added or renamed printer: its row anew at its sorted place.
Step rebuiltPrinter(PrinterHost *printer, PrinterStatus *status, int *flag, int *number) {
  if (!*flag || printer->number != *number) return Step::Next;
  *flag = 0;
  *number = 0;
  if (status) makeRow(printer, status);
  setPrinterCount(0, kCountTotal);
  return Step::EndPass;
}

Step drawPrinter(PrinterHost *printer, PrinterStatus *status) {
  const int isError = isAnError(status);
  if (rowsBuilt || refreshPending()) {
    updateExtStatus(printer);
    refreshFullGUI(printer);
  }
  if (rowsBuilt && !refreshPending()) {
    // A batch's later answers come back as plain redraws: each still
    // strikes its printer, so that the batch ends.
    printerIsRefresh(printer->number);
    changeStatusLine(printer, rowArea, isError);
  } else if (refreshListFlag) {
    if (printerIsRefresh(printer->number)) {
      changeStatusLine(printer, rowArea, isError);
      refreshListFlag = 0;
    }
  } else if (printers::refreshFlag) {
    if (printer->number == printers::refreshPrinterNumber)
      changeStatusLine(printer, rowArea, isError);
    printers::refreshFlag = 0;
    printers::refreshPrinterNumber = 0;
    setPrinterCount(0, kCountTotal);
    return Step::EndPass;
  } else {
    makeRow(printer, status);
  }
  return Step::Next;
}

void progress(int i, int n) {
  if (n <= kCountedOneByOne) {
    setPrinterCount(i + 1, kCountFirst);
  } else if (i != 0 && i / kBlockBase == i % kBlockBase) {
    setPrinterCount(i, kCountBlock);
  }
}

void walk(NodeArray *printers, int n, bool sendAll) {
  for (int i = 0; i < n; ++i) {
    PrinterHost *printer = printerAt(printers, i);
    if (!rowsBuilt && receivingPending && n > kThrottledFrom) {
      receivingPending = false;
      setPrinterCount(0, kCountBlock);
    }
    PrinterStatus *status = findStatus(printer);
    if (rebuiltPrinter(printer, status, &printers::addFlag, &printers::addPrinterNumber) ==
            Step::EndPass ||
        rebuiltPrinter(printer, status, &changePrinter, &changePrinterNumber) == Step::EndPass) {
      return;
    }
    if (status && (status->changed == 1 || sendAll)) {
      if (drawPrinter(printer, status) == Step::EndPass) return;
    }
    if (!rowsBuilt) progress(i, n);
  }
}

void endPass() {
  lastPassTime = qn_now();
  if (!rowsBuilt) {
    startRowWindow(rowArea);
    setPrinterCount(0, kCountTotal);
    rowsBuilt = true;
    firstPassRunning = false;
  }
  CanRemove = 1;
}

}  // namespace

namespace statusrows {

Widget workArea() { return rowArea; }

}  // namespace statusrows

void xPrinterStatusLines(NodeArray *printers) {
  NodeArray *all = getAllPrinters();
  NodeArray *viewed = getCurrentlyViewedPrinters();
  const bool sendAll = getSendAllStatuses() != 0;
  hFlag = 0;
  if (!rowsBuilt) {
    if (firstPassRunning) return;
    firstPassRunning = true;
  }
  if (!clockStarted) {
    clockStarted = true;
    lastPassTime = qn_now();
  }
  const int n = printers ? printers->last + 1 : 0;
  if (n > kThrottledFrom && rowsBuilt && !printers::addFlag && !refreshPending() &&
      qn_now() - lastPassTime < kThrottleSeconds) {
    return;
  }
  if (!rowArea) makeWorkArea();
  if (watchPending) {
    watchPending = false;
    WatchCursor(0, shellWindow);
  }
  if (!rowsBuilt && n >= kSortingShownFrom) setPrinterCount(0, kCountSorting);
  if (!rowsBuilt || printers::addFlag || changePrinter) {
    sortNodeArray(all, 0);
    sortNodeArray(viewed, 0);
  }
  if (!rowsBuilt) setPrinterCount(0, kCountStart);
  walk(printers, n, sendAll);
  endPass();
}

void removeStatusLine(PrinterHost *printer) {
  PrinterStatus *status = findStatus(printer);
  if (!status) return;
  dropRow(printer, status);
  showRowWindow();
  if (getRealName() == TOOL_QUORLIN) setPrinterCount(0, kCountTotal);
  if (!status->registered) return;
  qn_unreg_status(&printer->entry->address, qnCallback, printer->number);
  status->registered = 0;
}

#ifdef QUORLIN_TEST_SEAMS
void resetStatusRows() {
  if (rowArea) XtDestroyWidget(rowArea);
  setWorkAreaHandle(nullptr);
  rowArea = nullptr;
  rowsBuilt = firstPassRunning = clockStarted = false;
  lastPassTime = 0;
  watchPending = receivingPending = true;
  statusrows::forgetNodes();
  statusrows::forgetTitleAlignment();
  resetRowWindow();
  refreshPrinterList.clear();
  refreshListFlag = refreshNumber = keepRefreshNumber = 0;
  changePrinter = changePrinterNumber = 0;
}

int statusRowsBuilt() { return rowsBuilt ? 1 : 0; }
#endif
