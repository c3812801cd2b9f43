// The default reply handler of the client and its error handler: printer
// entries, status and panel records, and the server's error codes.
#include <cstdio>
#include <string>

#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/printers_internal.h"
#include "Programs/quorlin/core/programs.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/trace/trace_switch.h"
#include "datamodel/gengui_panel.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_response.h"

namespace {

using printers::requests;

// What a down printer keeps of its flags.
constexpr uint16_t kFeaturesKeptWhenDown = 0x80 | 0x08;

// Printer types.
constexpr uint16_t kType2 = 2;
constexpr uint16_t kType7 = 7;
constexpr uint16_t kType250 = 250;
constexpr uint16_t kType251 = 251;
constexpr uint16_t kFirstPrintServerType = 1000;

// The Motif front end's commands (interfaceCommands) given here.
enum MotifCommand : int {
  kShowPanelWindow = 0,
  kPanelInsensitive = 1,
  kGraphicViewInsensitive = 2,
  kPanelSensitive = 4,
  kGraphicViewSensitive = 5,
  kGraphicViewBusy = 6,
  kOpenGraphicView = 11,
};

// The server's error codes singled out.
enum ServerError : int {
  kTransmitTimeout = 0,
  kServerRestarted = 2,
  kPrinterExists = 7,
  kStatusNotRegistered = 12,
  kInternalError = 20,
  // Codes above this one are reported by qnErrors as internal errors of the server, without naming
  // a printer.
  kLastHostError = 24,
};

// A retrieving count that stands for registrations still unanswered.
constexpr int kMaxRetrieving = 9999;

bool bidirectional(int adapter) {
  return adapter == 3 || adapter == 4 || adapter == 8 || adapter == 9 || adapter == 10;
}

PrinterHost *findIn(NodeArray *list, int number) { return findPrinter(number, list); }

// Compares record pointers, not numbers. That works because printerEntry puts the same node into
// both the full and the viewed list.
bool viewed(const PrinterHost *printer) {
  NodeArray *list = clientViewedPrinters();
  for (int i = 0; i <= list->last; ++i)
    if (list->items[i]->record == printer) return true;
  return false;
}

char portOf(PrinterHost *printer) { return static_cast<char>(getPort(printer->entry)); }

// The general information holds an input of kind, index and capacity.
bool hasInput(PrinterHost *printer, int kind, int index, int capacity) {
  PrinterFullGUI *gui = findFullGUI(printer);
  const GeneralInputTable *inputs = gui && gui->info ? gui->info->inputs : nullptr;
  // The loop is bounded by the table's own count and by the size of its row array, and empty rows
  // are skipped. Without general information the table is null and the answer is false.
  for (int i = 0; inputs && i < inputs->count && i < QN_MAX_INPUTS; ++i) {
    const GeneralInput *row = inputs->rows[i];
    if (row && row->first == kind && row->number == index && row->capacity == capacity) return true;
  }
  return false;
}

// The flag is set when the request is sent, not when it is answered, so another entry arriving in
// between sends no second request. changePrinterStatus clears it when the printer changes or goes
// down, which lets the next entry register again.
void registerPanelOnce(PrinterHost *printer) {
  PrinterOpPanel *panel = findPanel(printer);
  if (!panel || panel->registered) return;
  requests().regPanel(&printer->entry->address, qnCallback, printer->number);
  panel->registered = 1;
}

bool graphicViewOpen(PrinterHost *printer) {
  PrinterFullGUI *gui = findFullGUI(printer);
  return gui && gui->board;
}

bool panelShown(PrinterHost *printer) {
  PrinterOpPanel *panel = findPanel(printer);
  return panel && (panel->panelWindow || panel->panelHandle);
}

// The first entry of a printer, or a fresh one.
void printerEntry(ResponseRecord *record, int number) {
  // A known printer is updated in place. Otherwise the number is looked up among the printers
  // still waiting for a reply, and an entry that matches neither is dropped.
  PrinterHost *printer = findIn(clientAllPrinters(), number);
  if (!printer) {
    NodePtr *node = pullNodeArray(getResponsePrinters(), number);
    if (!node) return;
    printer = static_cast<PrinterHost *>(node->record);
    // The pulled node moves from the waiting list into both client lists, which then share it; a
    // removal has to take it out of both.
    pushNodeArray(clientAllPrinters(), node);
    pushNodeArray(clientViewedPrinters(), node);
    if (printer->pendingRequest == REQUEST_ADD) {
      // The printer's own entry is filled further down, so the message takes the nickname and port
      // from the reply itself.
      const char *nickname = record->printer.nickname;
      NLSCreateErrorNode(msg::QNSuccessPrinterAdded_736, NLSInformationType, "ADD", nullptr,
                         nickname && *nickname ? nickname : getHostName(printer),
                         static_cast<char>(record->printer.address.port));
    }
  }
  // The request is answered; left set, a later time-out could make retryTimedOut send it again.
  printer->pendingRequest = REQUEST_NONE;
  // Must come before the tests below, which read the adapter, type and features from the printer's
  // entry and not from the reply.
  copyPrinterEntry(printer->entry, &record->printer);
  const char adapterLine = bidirectional(printer->entry->adapter_type) ? 1 : 0;
  if (PrinterFullGUI *gui = findFullGUI(printer)) {
    copyPrinterGeneralInfo(record->printer.general_info, gui, adapterLine);
  } else if (NodePtr *part = createPrinterFullGUI(record->printer.general_info, adapterLine)) {
    // The parts list takes the new part over; if the push fails, the part still belongs to this
    // function and is freed here.
    if (pushNodeArray(printer->parts, part) != 0) freeNodePtr(part, 0);
  }
  // Needs the general information stored just above. A type 2 printer with an input row of kind 1,
  // index 2 and capacity 200 becomes type 250; without that row it stays type 2.
  if (printer->entry->printer_type == kType2) checkForType250Printer(printer);
  if (printer->entry->printer_type == kType7) checkForType251Printer(printer);
  if (printer->entry->features & kFeatureNeedsFlash)
    NLSCreateErrorNode(msg::GENAdapterNeedsFlashing_207, NLSInformationType, "ANF", nullptr,
                       getPrinterName(printer));
  if (!fullGuiEntrySeen()) firstFullGUIHostEntryBack(printer);
  if (isSameHostEntry(printer, 1)) interfaceCommands(printer, kOpenGraphicView);
  if (PrinterStatus *status = findStatus(printer)) {
    // Makes listStatusItemChanged report this printer, so the next pass of the main loop redraws
    // the status lines.
    status->changed = 1;
  } else {
    gotEntry();
    if (NodePtr *part = createPrinterStatus(printer))
      static_cast<PrinterStatus *>(part->record)->changed = 1;
  }
  // A printer outside the viewed list has its data updated but gets no status or panel
  // registration.
  if (!viewed(printer)) return;
  requests().registerStatus(printer, qnCallback);
  const uint16_t features = printer->entry->features;
  // The graphic view and the separate panel are handled in turn, and both may be open.
  // registerPanelOnce then sends one request for the two, while each gets its own commands.
  if (graphicViewOpen(printer)) {
    if (printer->entry->printer_type > kFirstPrintServerType || (features & kFeatureAdapterPanel)) {
      registerPanelOnce(printer);
      interfaceCommands(printer, kGraphicViewSensitive);
      interfaceCommands(printer, kShowPanelWindow);
    } else {
      interfaceCommands(printer, kGraphicViewInsensitive);
    }
  }
  if (panelShown(printer)) {
    if (features & kFeatureOpPanel) {
      registerPanelOnce(printer);
      interfaceCommands(printer, kPanelSensitive);
      interfaceCommands(printer, kShowPanelWindow);
    } else {
      interfaceCommands(printer, kPanelInsensitive);
    }
  }
}

// Accepts a null printer, printing 0 and blanks for it, because qnCallback traces before it tests
// the pointer.
void traceKind(const char *what, ResponseRecord *record, int number, PrinterHost *printer) {
  if (!debug) return;
  printf("%s", what);
  printf("%d for printer (%d:%d):%s:%c\n", record->kind, number, printer ? printer->number : 0,
         printer ? getHostName(printer) : "", printer ? portOf(printer) : ' ');
}

// A status registration still unanswered is made again.
bool reregisterStatus(PrinterHost *printer) {
  PrinterStatus *status = printer ? findStatus(printer) : nullptr;
  // Just counts from 1 to 9999 stand for an unanswered registration; a count of 0 returns false
  // and leaves the error to the caller. True means the request went out again and needs no
  // message.
  if (!status || status->retrieving < 1 || status->retrieving > kMaxRetrieving) return false;
  status->registered = 0;
  requests().registerStatus(printer, qnCallback);
  return true;
}

// Repeats at most one request per time-out, in this order: a pending refresh, an unanswered status
// registration, an add, then an entry request. With none of these, or a null printer, the time-out
// is reported to the user.
void retryTimedOut(PrinterHost *printer) {
  PrinterStatus *status = printer ? findStatus(printer) : nullptr;
  if (status && status->refreshPending) {
    refreshPrinter(printer);
  } else if (reregisterStatus(printer)) {
  } else if (printer && printer->pendingRequest == REQUEST_ADD) {
    requests().addPrinterToServer(printer, qnCallback);
  } else if (printer && printer->pendingRequest == REQUEST_ENTRY) {
    requests().getPrinterFromServer(printer, qnCallback);
  } else {
    NLSCreateErrorNode(msg::GENServTransTimeOut_400, NLSInformationType, "TT", nullptr);
  }
}

}  // namespace

void checkForType250Printer(PrinterHost *printer) {
  if (printer && printer->entry && hasInput(printer, 1, 2, 200))
    printer->entry->printer_type = kType250;
}

void checkForType251Printer(PrinterHost *printer) {
  if (printer && printer->entry && hasInput(printer, 1, 3, 2000))
    printer->entry->printer_type = kType251;
}

void changePrinterStatus(PrinterHost *printer, StatusBody *body) {
  if (!printer || !body) return;
  if (body->state == QN_STATE_PRINTER_CHANGED) {
    if (debug)
      printf("Got printer changed getting printer entry \nPrinter number: %d\n", printer->number);
    // The new entry arrives later through qnCallback and printerEntry, so until then an open
    // graphic view is shown as busy.
    requests().getPrinterFromServer(printer, qnCallback);
    if (graphicViewOpen(printer)) interfaceCommands(printer, kGraphicViewBusy);
    // Without this, registerPanelOnce would take the old registration as valid and send nothing
    // when the new entry arrives.
    if (PrinterOpPanel *panel = findPanel(printer)) panel->registered = 0;
    if (debug) printf("Force panel deregisteration\n");
  } else if (body->state == QN_STATE_PRINTER_DOWN) {
    if (PrinterStatus *status = findStatus(printer)) status->down = 1;
    // Keeps two bits and drops the rest: 0x8B becomes 0x88. The dropped features return when
    // printerEntry copies a fresh entry.
    printer->entry->features &= kFeaturesKeptWhenDown;
    if (graphicViewOpen(printer)) interfaceCommands(printer, kGraphicViewInsensitive);
    if (panelShown(printer)) interfaceCommands(printer, kPanelInsensitive);
    if (PrinterOpPanel *panel = findPanel(printer)) panel->registered = 0;
  }
  // Both special states also go on to here, so the change or the failure itself enters the status
  // list.
  PrinterStatus *status = findStatus(printer);
  if (!status) return;
  addStatusList(printer, body);
  if (status->refreshPending) {
    // The first status after a refresh counts as its answer. Clearing the flag keeps later ones
    // from repeating the message and a later time-out from refreshing again.
    status->refreshPending = 0;
    NLSCreateErrorNode(msg::QNSuccessPrinterRefreshed_737, NLSInformationType, "RefreshSuccssful",
                       nullptr, getPrinterName(printer), portOf(printer));
  }
}

// Returns the printer's panel, creating it on first use. The pointer belongs to the printer's
// parts list, so callers must not free it; it is null if the part cannot be created or stored.
PrinterOpPanel *panelPart(PrinterHost *printer) {
  if (PrinterOpPanel *panel = findPanel(printer)) return panel;
  NodePtr *part = CreatePrinterOpPanel(static_cast<short>(printer->entry->printer_type));
  if (!part) return nullptr;
  if (pushNodeArray(printer->parts, part) != 0) {
    freeNodePtr(part, 0);
    return nullptr;
  }
  return static_cast<PrinterOpPanel *>(part->record);
}

void changePrinterOpPanel(PrinterHost *printer, PanelBody *body) {
  if (!printer || !body) return;
  if (PrinterOpPanel *panel = panelPart(printer)) CopyPrinterOpPanel(panel, body, printer);
}

void qnCallback(ResponseRecord *record, int number) {
  if (exitingNow() || !record) return;
  if (debug)
    printf("\n\nEntering qnCallback. retrurnInfo->type=%d.  Printer #%d\n", record->kind, number);
  // Must run before watchLoad, because the first call reads the load time-out that watchLoad
  // compares against.
  printers::firstReply();
  // Null for a printer still waiting to be added, which is why the entry case passes the number
  // and lets printerEntry search the waiting list.
  PrinterHost *printer = findIn(clientAllPrinters(), number);
  // Set for every kind of reply, errors included, so that quorlinMainLoop goes on to look for
  // changed panels and status lines.
  setDataBackYet(1);
  if (printers::addFlag && !hFlag) printers::addPrinterNumber = number;
  switch (record->kind) {
    case QN_SUCCESS:
      traceKind("Got QN_SUCCESS response type ", record, number, printer);
      if (debug) printf("Succes code of %d recived\n", record->code);
      break;
    case QN_OP_PANEL:
      traceKind("Got QN_OP_PANEL response type ", record, number, printer);
      if (printer) changePrinterOpPanel(printer, &record->panel);
      break;
    case QN_ERROR:
      // The load watch counts an error as the printer's first reply too, so a printer that fails
      // does not hold up the load.
      printers::watchLoad(record, number);
      qnErrors(record, number);
      break;
    case QN_PRINTER_ENTRY:
      printerEntry(record, number);
      break;
    case QN_STATUS_CODE:
      traceKind("Got QN_STATUS_CODE response type ", record, number, printer);
      if (!printer) {
        if (debug) printf("Phnp is NILL, in file %s, at line %d\n", "printers", __LINE__);
        break;
      }
      // Reached with a known printer alone; a status for an unknown number neither counts towards
      // the load nor changes anything.
      printers::watchLoad(record, number);
      changePrinterStatus(printer, &record->status);
      break;
    default:  // old status, OEM and tag variables, undecoded: nothing here
      break;
  }
  if (debug) printf("Exiting qnCallback.\n\n\n");
}

void qnErrors(ResponseRecord *record, int number) {
  if (exitingNow() || !record) return;
  if (debug) printf("Entering qnErrors for printer #%d.\n", number);
  PrinterHost *printer = findIn(clientAllPrinters(), number);
  // An error can answer an add or entry request, whose printer is still in the waiting list and
  // not yet among the client's printers.
  if (!printer) printer = findIn(getResponsePrinters(), number);
  const int code = record->code;
  const char *text = record->text ? record->text : "";
  if (debug) printf("Error #%d.\nError String %s.\n", code, text);
  // Stays false where a request is repeated or replaced, so the waiting printer is kept for the
  // next reply.
  bool reported = false;
  // The time-out and restart codes are tested before the null printer, since both can be handled
  // without one.
  if (code == kTransmitTimeout) {
    retryTimedOut(printer);
  } else if (code == kServerRestarted) {
    NLSCreateErrorNode(msg::GENServNotReg_399, 3, "NR", "restart()");
  } else if (!printer || code == kInternalError || code > kLastHostError) {
    NLSCreateErrorNode(msg::GENServerInternalError_405, NLSInformationType, "SIE", nullptr, code,
                       text);
    reported = true;
  } else if (code == kPrinterExists) {
    // The server already has the printer, so an add turns into a request for its entry; the
    // waiting node must survive for printerEntry to pull it.
    requests().getPrinterFromServer(printer, qnCallback);
  } else if (code == kStatusNotRegistered && reregisterStatus(printer)) {
  } else {
    NLSCreateErrorNode(msg::GENServerHostPortInternalError_404, NLSInformationType, "SHIE", nullptr,
                       code, getPrinterName(printer), portOf(printer), text);
    reported = true;
  }
  // A reported error ends the wait, so the node is pulled and freed. A printer already in the
  // client's list is not found here and stays; the printer pointer must not be used after this
  // block.
  if (reported && getResponsePrinters()->last >= 0) {
    gotEntry();
    if (NodePtr *node = pullNodeArray(getResponsePrinters(), number)) freeNodePtr(node, 0);
  }
  if (debug) printf("Exiting qnErrors for printer #%d.\n", number);
}
