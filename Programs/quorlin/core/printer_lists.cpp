// The four printer lists, the numbering, the adding of printers, the load of
// the server's list and the "-G" printer.
#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/printers_internal.h"
#include "Programs/quorlin/core/programs.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/trace/trace_switch.h"
#include "datamodel/host.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_timeout.h"

int hFlag = 0;
int View_Flag_ON = 0;

namespace printers {

int addFlag = 0;
int addPrinterNumber = 0;
int refreshFlag = 0;
int refreshPrinterNumber = 0;

namespace {

constexpr size_t kNicknameLimit = 80;

// The entries are matched to the members of Requests by position alone, so their order must follow
// that struct. The calls below go through requests(), which lets another table take the server's
// place.
const Requests kServerRequests = {qn_get_printer_list, getPrinterFromServer, addPrinterToServer,
                                  registerStatus,      qn_refresh_printer,   qn_reg_panel,
                                  qn_select,           unRegisterStatus,     qn_unreg_panel,
                                  qn_rm_printer,       qn_press_button};
const Requests *current = &kServerRequests;

}  // namespace

const Requests &requests() { return *current; }

}  // namespace printers

namespace {

using printers::requests;

// The lists of all printers, of awaited responses and of removals own their nodes; the viewed list
// only borrows nodes.
NodeArray *allPrinters = nullptr;
NodeArray *responsePrinters = nullptr;
NodeArray *viewedPrinters = nullptr;
NodeArray *removeFromServer = nullptr;
int printerCounter = 0;

// The "-G" printer.
HostEntry *fullGuiHost = nullptr;
// Zero means that no port was named, and then each port of the host counts as a match.
char fullGuiPort = 0;
bool fullGuiFirstSeen = false;

NodeArray *ensure(NodeArray *&list) {
  if (!list) list = createNodeArray(10);
  return list;
}

// The field last is the index of the last item, not a count, hence the "<=". The pointer is
// cleared so that the next ensure makes a new list.
void freeOwned(NodeArray *&list) {
  if (!list) return;
  for (int i = 0; i <= list->last; ++i) freeNodePtr(list->items[i], 0);
  freeNodeArray(list);
  list = nullptr;
}

NodePtr *printerNode(PrinterHost *printer) {
  return create_node_ptr(NODE_PRINTER, printer, getHostName(printer));
}

PrinterHost *printerOf(NodePtr *node) {
  return node ? static_cast<PrinterHost *>(node->record) : nullptr;
}

// Printers are compared by record, not by node, so a printer is found even when the caller holds a
// different node for it.
bool inList(NodeArray *list, const PrinterHost *printer) {
  for (int i = 0; list && i <= list->last; ++i)
    if (list->items[i]->record == printer) return true;
  return false;
}

}  // namespace

NodeArray *clientAllPrinters() { return ensure(allPrinters); }
NodeArray *clientViewedPrinters() { return ensure(viewedPrinters); }
NodeArray *getResponsePrinters() { return ensure(responsePrinters); }
NodeArray *getRemoveFromServer() { return ensure(removeFromServer); }
// The setters replace the pointer and free nothing; what happens to the former list is the
// caller's business.
void setAllPrinters(NodeArray *list) { allPrinters = list; }
void setResponsePrinters(NodeArray *list) { responsePrinters = list; }
void setCurrentlyViewedPrinters(NodeArray *list) { viewedPrinters = list; }
void setRemoveFromServer(NodeArray *list) { removeFromServer = list; }

// Of the viewed list only the array is freed, because its nodes belong to the list of all printers
// and would otherwise be freed twice.
void freePrinterLists() {
  if (viewedPrinters) freeNodeArray(viewedPrinters);
  viewedPrinters = nullptr;
  freeOwned(allPrinters);
  freeOwned(responsePrinters);
  freeOwned(removeFromServer);
}

// The first number is 1. A number is used up even when the printer made with it is dropped again,
// so gaps are normal.
int newPrinterNumber() { return ++printerCounter; }

// Compares two names label by label from the left until one runs out, so a short name equals its
// longer form: "lab1" matches "lab1.east", but neither "lab12" nor, from "lab1.west", "lab1.east".
// Upper and lower case differ. The relation does not carry over: "lab1" matches both of two names
// that do not match each other.
bool sameHostLabels(const char *a, const char *b) {
  if (!a || !b) return false;
  for (;;) {
    const char *dotA = strchr(a, '.');
    const char *dotB = strchr(b, '.');
    const size_t lengthA = dotA ? static_cast<size_t>(dotA - a) : strlen(a);
    const size_t lengthB = dotB ? static_cast<size_t>(dotB - b) : strlen(b);
    if (lengthA != lengthB || strncmp(a, b, lengthA) != 0) return false;
    if (!dotA || !dotB) return true;
    a = dotA + 1;
    b = dotB + 1;
  }
}

// Resolves the host, then returns the first node of the list whose printer has that name and, if
// portMustMatch is set, that port. If the host does not resolve, a message is raised and *resolved
// is left untouched, so callers set it to null beforehand.
NodePtr *findPrinterFromString(const char *host, char port, HostEntry **resolved, NodeArray *list,
                               int portMustMatch) {
  HostEntry *entry = createHostEntryFromString(host);
  if (!entry) {
    NLSCreateErrorNode(msg::GENInvalidAdapter_302, NLSInformationType, "", "", host ? host : "",
                       port);
    return nullptr;
  }
  NodePtr *found = nullptr;
  for (int i = 0; list && i <= list->last && !found; ++i) {
    PrinterHost *printer = printerOf(list->items[i]);
    if (!printer) continue;
    if (portMustMatch && getPort(printer->entry) != port) continue;
    if (sameHostLabels(entry->h_name, getHostName(printer))) found = list->items[i];
  }
  // The resolved entry goes to the caller, who must free it, whether or not a printer was found;
  // without a place to put it, it is freed here.
  if (resolved)
    *resolved = entry;
  else
    freeHostEntry(entry);
  return found;
}

// There are three outcomes. A node means that the client already has the printer; null with *sent
// true means that the request is out and the printer waits in the response list; null with *sent
// false means that nothing was added.
NodePtr *addPrinterSent(const char *host, const char *readCommunity, const char *writeCommunity,
                        const char *nickname, bool *sent) {
  *sent = false;
  if (debug) printf("Entering addPrinter.\n");
  // The port is read from a copy: the caller's text stays whole.
  std::string hostPart = host ? host : "";
  const char port = getPortFromHostString(hostPart.data());
  // The call above may end the text early with a null character while the string keeps its old
  // length; this brings the length back in line with the text.
  hostPart.resize(strlen(hostPart.c_str()));
  if (!port) return nullptr;
  HostEntry *entry = nullptr;
  // The response list is searched first, so a printer whose answer is still awaited gives a
  // message instead of a second request.
  if (findPrinterFromString(hostPart.c_str(), port, &entry, getResponsePrinters(), 1)) {
    freeHostEntry(entry);
    NLSCreateErrorNode(msg::GENCantAddSecondTime_230, NLSInformationType, "CAST", nullptr,
                       hostPart.c_str(), port);
    return nullptr;
  }
  if (!entry) return nullptr;
  freeHostEntry(entry);
  // Cleared because the next search leaves it alone on failure; the freed entry would otherwise
  // pass the null check below.
  entry = nullptr;
  if (NodePtr *known =
          findPrinterFromString(hostPart.c_str(), port, &entry, clientAllPrinters(), 1)) {
    freeHostEntry(entry);
    return known;
  }
  if (!entry) return nullptr;
  PrinterHost *printer = createPrinterFromHostEntry(entry, newPrinterNumber(), port);
  if (!printer) return nullptr;
  PrinterEntry *record = printer->entry;
  // An absent or empty nickname is replaced by the host name; either is cut to 80 bytes.
  const char *name = nickname && *nickname ? nickname : getHostName(printer);
  record->nickname = dupstr(std::string(name).substr(0, printers::kNicknameLimit).c_str());
  record->read_community = dupstr(readCommunity ? readCommunity : "");
  record->write_community = dupstr(writeCommunity ? writeCommunity : "");
  if (debug)
    printf("Adding printer #%d:%s:(%d)%u:%d:%c\n", printer->number, getHostName(printer),
           record->address.kind, record->address.ip, record->address.port, port);
  // The result of the request is not returned but read from pendingRequest: REQUEST_ADD there
  // means that it is under way. Only then is the printer kept in the response list.
  requests().addPrinterToServer(printer, qnCallback);
  NodePtr *node = printerNode(printer);
  if (printer->pendingRequest != REQUEST_ADD || !node ||
      pushNodeArray(getResponsePrinters(), node) != 0) {
    // Nothing went out (or it cannot be kept): nobody will answer for it.
    if (node)
      freeNodePtr(node, 0);
    else
      freePhnp(printer);
    return nullptr;
  }
  printers::addFlag = 1;
  *sent = true;
  if (debug) {
    printf("Added printer #%d:%s:(%d)%u:%d:%c\n", printer->number, getHostName(printer),
           record->address.kind, record->address.ip, record->address.port, port);
    printf("Exiting addPrinter.\n");
  }
  return nullptr;
}

NodePtr *addPrinter(const char *host, const char *readCommunity, const char *writeCommunity,
                    const char *nickname) {
  bool sent = false;
  return addPrinterSent(host, readCommunity, writeCommunity, nickname, &sent);
}

// A printer whose status is settled is asked to refresh, and the flag and number record which one
// is awaited. One with no status, or with a status still being retrieved, has its status
// registered anew instead, and the flag and number stay as they were.
void refreshPrinter(PrinterHost *printer) {
  if (!printer || !printer->entry) return;
  PrinterStatus *status = findStatus(printer);
  if (status && status->retrieving == 0) {
    status->refreshPending = 1;
    printers::refreshFlag = 1;
    printers::refreshPrinterNumber = printer->number;
    requests().refresh(&printer->entry->address, qnCallback, printer->number);
    return;
  }
  if (status) {
    status->refreshPending = 1;
    status->registered = 0;
  }
  requests().registerStatus(printer, qnCallback);
}

void setupPrinterList() {
  if (ignorePrinterList) {
    if (debug) printf("Ignoring the printerlist\n");
    return;
  }
  NetAddress **list = nullptr;
  uint16_t count = 0;
  // A result of zero or less counts as a failed transfer: the message is raised and no printer is
  // added. Otherwise the array and the addresses in it are freed at the end of this function.
  if (requests().getPrinterList(&list, &count) <= 0) {
    NLSCreateErrorNode(msg::GENServTransTimeOut_400, NLSInformationType, "TT", nullptr);
    return;
  }
  for (uint16_t i = 0; i < count; ++i) {
    PrinterHost *printer = createPrinterFromAddr(list[i], newPrinterNumber());
    NodePtr *node = printer ? printerNode(printer) : nullptr;
    // A printer that cannot be kept is dropped and the load goes on with the next. Once a node
    // exists it is the node that is freed, and the bare printer only when there is none.
    if (!node || pushNodeArray(clientAllPrinters(), node) != 0) {
      if (node)
        freeNodePtr(node, 0);
      else if (printer)
        freePhnp(printer);
    }
  }
  for (uint16_t i = 0; i < count; ++i) free(list[i]);
  free(list);
}

void setupPrinters() {
  // Sorting is held off while the loop walks the list by index; a new order halfway could skip one
  // printer and ask for another twice.
  setDoNotSort(1);
  NodeArray *all = clientAllPrinters();
  // The end of the list is read afresh on each round, as replies are handled inside the loop.
  for (int i = 0; i <= all->last; ++i) {
    PrinterHost *printer = printerOf(all->items[i]);
    if (debug) printf("Getting printer entry for printer #%d\n", printer->number);
    requests().getPrinterFromServer(printer, qnCallback);
    // The requests go one at a time. Clients other than quorlin stay in select until no entry is
    // outstanding or the client is exiting.
    if (clientRealName() == TOOL_QUORLIN) {
      warmUpQuorlin(0);
    } else {
      while (getEntrysLeft() > 0 && !exitingNow()) requests().select(-1, 0, 0);
    }
    if (debug) printf("Got the printer entry for printer #%d\n", printer->number);
  }
  warmUpQuorlin(500);
  setDoNotSort(0);
  if (all->last > 0) return;
  FLAG = 1;
  if (getDisplayMode() == DISPLAY_MOTIF && getCurrentlyExecuting() == 0) {
    WatchCursor(0, nullptr);
    if (clientRealName() == TOOL_QUORLIN) setPrinterCount(0, 10);
  }
}

// Takes over the host entry and frees the one held before, unless it is the same pointer, which
// must stay valid.
void setFullGUIHost(HostEntry *host, char port, const char * /*word*/) {
  if (fullGuiHost && fullGuiHost != host) freeHostEntry(fullGuiHost);
  fullGuiHost = host;
  fullGuiPort = port;
}

// Hosts are compared by address, not by name. The port counts only if checkPort is set and a port
// was named.
int isSameHostEntry(PrinterHost *printer, int checkPort) {
  if (!fullGuiHost || !printer || !printer->entry) return 0;
  if (printer->entry->address.ip != hostAddress(fullGuiHost)) return 0;
  if (fullGuiPort && checkPort && getPort(printer->entry) != fullGuiPort) return 0;
  return 1;
}

// When a port was named there is nothing to add and the answer is 1 at once. Otherwise the entry
// must be of the "-G" host; its adapter type then tells which further ports are to be looked up or
// added.
int firstFullGUIHostEntryBack(PrinterHost *printer) {
  if (fullGuiPort) return 1;
  if (!fullGuiHost) return 0;
  if (!isSameHostEntry(printer, 0)) return 0;
  const int adapter = printer->entry->adapter_type;
  const bool second = adapter == 3 || adapter == 4 || adapter == 9 || adapter == 10;
  const bool ninth = adapter == 4 || adapter == 10;
  // Type 3 or 9 gives ports 1 and 2, type 4 or 10 gives 1, 2 and 9, and other types give port 1
  // alone.
  for (char port : {'1', '2', '9'}) {
    if ((port == '2' && !second) || (port == '9' && !ninth)) continue;
    const std::string host = std::string(fullGuiHost->h_name) + ":" + port;
    // A port whose answer is still awaited is passed over, since addPrinter would raise the
    // second-time message for it.
    if (findPrinterFromString(fullGuiHost->h_name, port, nullptr, getResponsePrinters(), 1))
      continue;
    NodePtr *node =
        findPrinterFromString(fullGuiHost->h_name, port, nullptr, clientAllPrinters(), 1);
    if (node) {
      if (!inList(clientViewedPrinters(), printerOf(node)))
        pushNodeArray(clientViewedPrinters(), node);
      requests().getPrinterFromServer(printer, qnCallback);
      continue;
    }
    // The port travels inside the host text because addPrinter reads it from there. A newly sent
    // printer gives null and so is not put on the viewed list here.
    node = addPrinter(host.c_str(), getReadCommunityName(printer), getWriteCommunityName(printer),
                      getNickName(printer));
    if (node && !inList(clientViewedPrinters(), printerOf(node)))
      pushNodeArray(clientViewedPrinters(), node);
  }
  fullGuiFirstSeen = true;
  return 1;
}

bool fullGuiEntrySeen() { return fullGuiFirstSeen; }

#ifdef QUORLIN_TEST_SEAMS
// The caller's table is copied, so it need not outlive the call; null brings back the server's
// requests.
void setPrinterRequests(const PrinterRequests *seam) {
  static printers::Requests installed;
  if (seam) installed = *seam;
  printers::current = seam ? &installed : &printers::kServerRequests;
}

// Puts lists, counter, flags and the "-G" printer back to their start, so that numbering begins at
// 1 again. The installed request table is left in place.
void resetPrinterState() {
  freePrinterLists();
  printerCounter = 0;
  hFlag = View_Flag_ON = 0;
  printers::addFlag = printers::addPrinterNumber = 0;
  printers::refreshFlag = printers::refreshPrinterNumber = 0;
  if (fullGuiHost) freeHostEntry(fullGuiHost);
  fullGuiHost = nullptr;
  fullGuiPort = 0;
  fullGuiFirstSeen = false;
  FLAG = 0;
  printers::resetLoadWatch();
  setDoNotSort(1);
  setCurrentListChanged(1);
  setDataBackYet(0);
}
#endif
