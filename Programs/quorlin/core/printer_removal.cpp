// Removing a printer from the server, pressing a panel button, and the
// callbacks of the removal, the panel lock and the printer reset.
#include <cstdio>

#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/printers_internal.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/trace/trace_switch.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "datamodel/status.h"
#include "protocol/qn_response.h"

namespace {

using printers::requests;

// The acknowledgement codes the removal waits for.
enum Acknowledgement : int {
  kPrinterRemoved = 1,
  kPanelLocked = 2,
  kPanelUnlocked = 3,
  kPanelUnregistered = 5,
  kStatusUnregistered = 12,
};

// The Motif front end's command that drops a printer's status row.
constexpr int kRemoveStatusRow = 10;

char portOf(PrinterHost *printer) { return static_cast<char>(getPort(printer->entry)); }

bool statusRegistered(PrinterHost *printer) {
  PrinterStatus *status = findStatus(printer);
  return status && status->registered;
}

bool panelRegistered(PrinterHost *printer) {
  PrinterOpPanel *panel = findPanel(printer);
  return panel && panel->registered;
}

void freeRemoved(int number) {
  if (NodePtr *node = pullNodeArray(getRemoveFromServer(), number)) freeNodePtr(node, 0);
}

// The viewed list lost a row: the pump draws the status list again.
void redrawList() {
  setCurrentListChanged(1);
  setDataBackYet(1);
}

// The panel the request was made from is drawn again once the message is
// answered.
void redrawPanel(PrinterHost *printer) {
  if (PrinterOpPanel *panel = findPanel(printer)) panel->changed = 1;
  setDataBackYet(1);
}

}  // namespace

void removePrinter(PrinterHost *printer) {
  if (!printer || !printer->entry) return;
  if (NodePtr *node = pullNodeArray(clientAllPrinters(), printer->number)) {
    if (pushNodeArray(getRemoveFromServer(), node) != 0) {
      // Nothing can hold it while the server answers: it stays known.
      pushNodeArray(clientAllPrinters(), node);
      return;
    }
    // The viewed list shares the node: it leaves both lists at once.
    compactNodeArray(clientViewedPrinters(), printer);
    if (getActivePrinterNumber() == printer->number) setActivePrinterNumber(0);
    redrawList();
  }
  const bool status = statusRegistered(printer);
  const bool panel = panelRegistered(printer);
  if (status) {
    requests().unregisterStatus(printer, checkSuccessCallback);
    // The registration lasts until the server confirms its end, so that the
    // remove waits for both answers whichever comes first.
    if (PrinterStatus *record = findStatus(printer)) record->registered = 1;
  }
  if (panel) requests().unregPanel(&printer->entry->address, checkSuccessCallback, printer->number);
  if (status || panel) return;
  requests().removePrinter(&printer->entry->address, checkSuccessCallback, printer->number);
  interfaceCommands(printer, kRemoveStatusRow);
}

void checkSuccessCallback(ResponseRecord *record, int number) {
  if (!record) return;
  if (debug) printf("Entering checkSuccessCallback for printer #%d.\n", number);
  PrinterHost *printer = findPrinter(number, getRemoveFromServer());
  if (record->kind == QN_ERROR) {
    freeRemoved(number);
    qnErrors(record, number);
  } else if (printer && record->kind == QN_SUCCESS) {
    if (record->code == kPrinterRemoved) {
      if (debug) printf("Removing printer!\n");
      NLSCreateErrorNode(msg::QNSuccessPrinterRemoved_738, NLSInformationType, "RM", nullptr,
                         getPrinterName(printer), portOf(printer));
      freeRemoved(number);
      // The status screen is drawn again once the message is answered.
      redrawList();
    } else if (record->code == kPanelUnregistered || record->code == kStatusUnregistered) {
      if (record->code == kPanelUnregistered) {
        if (debug) printf("Panel deregistered!\n");
        if (PrinterOpPanel *panel = findPanel(printer)) panel->registered = 0;
      } else {
        if (debug) printf("Status unregistered!\n");
        if (PrinterStatus *status = findStatus(printer)) status->registered = 0;
      }
      if (!statusRegistered(printer) && !panelRegistered(printer)) {
        if (debug) printf("Ok to remove!\n");
        removePrinter(printer);
      }
    }
  }
  if (debug) printf("Exiting checkSuccessCallback for printer #%d.\n", number);
}

int pressButton(PrinterHost *printer, int button) {
  if (!printer || !printer->entry) return -1;
  return requests().pressButton(&printer->entry->address, button, qnCallback, printer->number);
}

void lockOppanelCallback(ResponseRecord *record, int number) {
  PrinterHost *printer = record ? findPrinter(number, clientAllPrinters()) : nullptr;
  if (!printer) return;
  if (record->kind == QN_SUCCESS && record->code == kPanelLocked)
    NLSCreateErrorNode(msg::QNSuccessfulLock_739, NLSInformationType, "LOCK", nullptr,
                       getHostName(printer), portOf(printer));
  else if (record->kind == QN_SUCCESS && record->code == kPanelUnlocked)
    NLSCreateErrorNode(msg::QNSuccessfulUnLock_740, NLSInformationType, "UNLOCK", nullptr,
                       getHostName(printer), portOf(printer));
  else if (record->kind == QN_ERROR)
    NLSCreateErrorNode(msg::QNErrorLock_656, NLSInformationType, "SIE", nullptr,
                       getHostName(printer), portOf(printer));
  redrawPanel(printer);
}

void resetPrintersCallback(ResponseRecord *record, int number) {
  PrinterHost *printer = record ? findPrinter(number, clientAllPrinters()) : nullptr;
  if (!printer) return;
  if (record->kind == QN_SUCCESS)
    NLSCreateErrorNode(msg::GENSuccessResetPrinter_414, NLSInformationType, "ResetPrinter", nullptr,
                       getHostName(printer), portOf(printer));
  else if (record->kind == QN_ERROR)
    NLSCreateErrorNode(msg::GENErrorResetPrinter_267, NLSInformationType, "ErrorResetPrinter",
                       nullptr, getHostName(printer), portOf(printer));
  redrawPanel(printer);
}
