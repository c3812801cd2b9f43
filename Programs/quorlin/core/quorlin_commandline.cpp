/*
 * Turns host strings from the command line into printers that the client knows and views.
 * parseQuorlinCommandline picks the source (view file, "-h" hosts or the whole known list) and
 * handles "-G" last, because that step replaces the list of all printers. setupViewedList serves
 * the form runs instead: it leaves the viewed list alone and answers the top form node with the
 * number of the printer it finds. Both ways split their text with
 * findCommunityAndPrinterServerName and then part host from port, since the lookups take a bare
 * host and a port character.
 */
#include "Programs/quorlin/core/quorlin_commandline.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/printers_internal.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/host.h"
#include "datamodel/isvalid.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/printer_view.h"
#include "datamodel/qnclientutils.h"

namespace {

// Applied by cut to the two communities and the name.
constexpr size_t kPartLimit = 80;
constexpr const char *kPublic = "public";
constexpr int kFailure = -1;
// Room for the addresses of one view file.
constexpr int kViewFileCapacity = 4096;
constexpr size_t kServerNameSize = 256;

std::string cut(const std::string &text) { return text.substr(0, kPartLimit); }

// A part left empty counts as not given: "alpha:1::w" reads with "public" and writes with "w".
std::string orPublic(const std::string &text) { return text.empty() ? kPublic : cut(text); }

// Passes null through, so the result of a lookup can be handed in unchecked.
PrinterHost *printerOf(NodePtr *node) {
  return node ? static_cast<PrinterHost *>(node->record) : nullptr;
}

// Compares the records, not the nodes, so a printer is recognised even when another node refers to
// it. The index last is itself a valid item, hence the <= in the loop.
bool viewed(const PrinterHost *printer) {
  NodeArray *list = clientViewedPrinters();
  for (int i = 0; i <= list->last; ++i)
    if (list->items[i]->record == printer) return true;
  return false;
}

// The port of a host string, read from a copy; 0 after a message for a bad one.
char portOf(const std::string &host) {
  std::string copy = host;
  return getPortFromHostString(copy.data());
}

// Without a colon, find gives npos and substr returns the whole text; "alpha:2" gives "alpha".
std::string hostOnly(const std::string &host) { return host.substr(0, host.find(':')); }

// Adds one host string's printer and views it once.
void addAndView(const std::string &text) {
  const HostString parsed = findCommunityAndPrinterServerName(text);
  // A missing name goes on as null, while a trailing colon as in "alpha:1:r:w:" gives an empty
  // name. The pointer refers into parsed, which must outlive the call.
  const char *name = parsed.name ? parsed.name->c_str() : nullptr;
  NodePtr *node = addPrinter(parsed.host.c_str(), parsed.readCommunity.c_str(),
                             parsed.writeCommunity.c_str(), name);
  if (!node) return;
  const char port = portOf(parsed.host);
  const std::string host = hostOnly(parsed.host);
  // The search covers the viewed list alone: a printer that is known but not yet viewed passes,
  // and the second mention of one host and port ends in the message.
  if (findPrinterFromString(host.c_str(), port, nullptr, clientViewedPrinters(), 1)) {
    NLSCreateErrorNode(msg::GENCantAddSecondTime_230, NLSInformationType, "CAST", nullptr,
                       host.c_str(), port);
    return;
  }
  pushNodeArray(clientViewedPrinters(), node);
}

// The printer of host and port in AllPrinters, added and awaited when it is
// missing; null when it cannot be had. Nothing is awaited when no add request
// went out (a host that does not resolve, a bad port, a printer pending).
PrinterHost *findOrAwait(const std::string &text, char port, bool *awaited) {
  *awaited = false;
  const HostString parsed = findCommunityAndPrinterServerName(text);
  const std::string host = hostOnly(parsed.host);
  // A printer already in the list is returned without any request; awaited then stays false.
  if (NodePtr *node = findPrinterFromString(host.c_str(), port, nullptr, clientAllPrinters(), 1))
    return printerOf(node);
  bool sent = false;
  // The port is a character, so '1' makes "alpha:1". A port of 0 would append a null character,
  // which is why viewedPrinter turns back before it calls this with one.
  const std::string withPort = host + ":" + port;
  const char *name = parsed.name ? parsed.name->c_str() : nullptr;
  NodePtr *known = addPrinterSent(withPort.c_str(), parsed.readCommunity.c_str(),
                                  parsed.writeCommunity.c_str(), name, &sent);
  if (known) return printerOf(known);
  if (!sent) return nullptr;
  // Cleared before the loop, or a flag still set from earlier data would end the wait at once. The
  // loop also ends when the program is leaving, so the printer may still be missing afterwards.
  setDataBackYet(0);
  while (!getDataBackYet() && !exitingNow()) printers::requests().select(-1, 0, 0);
  *awaited = true;
  // The add call returned no node, so the printer has to be looked up again; null here means that
  // the wait brought none.
  NodePtr *node = findPrinterFromString(host.c_str(), port, nullptr, clientAllPrinters(), 1);
  return printerOf(node);
}

// Answers the printer-or-adapter question of the top node. setNumber asks for the top node again
// rather than relying on the one used here.
void choose(const char *choice) {
  setNodeValue(getTopNode(), "adpt_or_pri_tag", choice);
  acceptNode();
}

// With no printer the form stays unanswered, and acceptNode is called only after setNodeValue took
// the number. Sixteen bytes hold the longest 32-bit int, "-2147483648", and its terminator.
void setNumber(const char *tag, PrinterHost *printer) {
  if (!printer) return;
  char number[16];
  snprintf(number, sizeof number, "%d", printer->number);
  if (setNodeValue(getTopNode(), tag, number)) acceptNode();
}

[[noreturn]] void noHost() { cleanUpAndExit(kFailure); }

// Answers the adapter form. A port in the "-h" value is dropped: ports '1', '2' and '9' are tried
// in that order and the first known printer wins, so "alpha:2" picks alpha at '1' when that one is
// in the list.
void viewedPrintServer(int *argc, char **argv) {
  Free(getArgument(argc, argv, "-a"));
  choose("adapter");
  if (findFlag(*argc, argv, "-h") < 0) return;
  char *value = getArgument(argc, argv, "-h");
  if (!value) noHost();
  const std::string text = value;
  Free(value);
  const std::string host = hostOnly(findCommunityAndPrinterServerName(text).host);
  PrinterHost *printer = nullptr;
  for (char port : {'1', '2', '9'}) {
    printer = printerOf(findPrinterFromString(host.c_str(), port, nullptr, clientAllPrinters(), 1));
    if (printer) break;
  }
  if (!printer) {
    bool awaited = false;
    // The full text is passed on so that its communities reach the add request, but the port asked
    // for is '1' whatever the text says.
    printer = findOrAwait(text, '1', &awaited);
    if (awaited) {
      // The list is made again from the server's printers, which frees the
      // printer found and numbers the printers anew: it is looked for again.
      cancelNode();
      choose("adapter");
      printer =
          printerOf(findPrinterFromString(host.c_str(), '1', nullptr, clientAllPrinters(), 1));
    }
  }
  setNumber("adapter_host_list_tag", printer);
}

// Answers the printer form. Here the port matters, unlike in viewedPrintServer: the exact host and
// port are looked up, and added when missing.
void viewedPrinter(int *argc, char **argv) {
  choose("printer");
  Free(getArgument(argc, argv, "-p"));
  if (findFlag(*argc, argv, "-h") < 0) return;
  char *value = getArgument(argc, argv, "-h");
  if (!value) noHost();
  const std::string text = value;
  Free(value);
  const std::string host = findCommunityAndPrinterServerName(text).host;
  // "alpha" and "alpha::read" name no port, so no printer can be singled out and the form is left
  // waiting for its number.
  if (host.find(':') == std::string::npos) return;
  const char port = portOf(host);
  if (!port) return;
  bool awaited = false;
  setNumber("printer_host_list_tag", findOrAwait(text, port, &awaited));
}

}  // namespace

// Cuts off the host with its port first, then reads up to two communities, and takes whatever is
// left as the name. "alpha" gives host "alpha", both communities "public" and no name.
// "alpha:1:r:w:n:x" gives host "alpha:1", "r", "w" and the name "n:x", because colons after the
// fourth belong to the name.
HostString findCommunityAndPrinterServerName(const std::string &text) {
  HostString result;
  const size_t first = text.find(':');
  std::string rest;
  bool haveRest = false;
  if (first == std::string::npos) {
    result.host = text;
  } else if (first + 1 < text.size() && text[first + 1] == ':') {
    // A double colon means that the port is left out: "alpha::r" gives host "alpha" and rest "r".
    result.host = text.substr(0, first);
    rest = text.substr(first + 2);
    haveRest = true;
  } else {
    const size_t second = text.find(':', first + 1);
    // With no second colon, second is npos and the host is the whole text, as for "alpha:1".
    result.host = text.substr(0, second);
    if (second != std::string::npos) {
      rest = text.substr(second + 1);
      haveRest = true;
    }
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // haveRest turns false as soon as the rest is used up. If it is still true after two parts, a
  // colon followed the write community and a name is present, even an empty one.
  while (haveRest && parts.size() < 2) {
    const size_t colon = rest.find(':', start);
    parts.push_back(rest.substr(start, colon == std::string::npos ? colon : colon - start));
    if (colon == std::string::npos) {
      haveRest = false;
      break;
    }
    start = colon + 1;
  }
  if (haveRest) result.name = cut(rest.substr(start));
  // A community that was not written is treated like an empty one, so "alpha:1:r" writes with
  // "public".
  result.readCommunity = orPublic(parts.size() > 0 ? parts[0] : "");
  result.writeCommunity = orPublic(parts.size() > 1 ? parts[1] : "");
  return result;
}

// With arguments {prog, -h, a, b}, flag is 1 and first is 2, so a and b are added. The shift then
// starts at index 1 and covers 4 - 2 + 1 = 3 words, leaving {prog}.
void getCommandlineHosts(int *argc, char **argv, int wholeList) {
  int first = 0;
  if (!wholeList) {
    const int flag = findFlag(*argc, argv, "-h");
    if (flag < 0) return;
    first = flag + 1;
  }
  for (int i = first; i < *argc && argv[i]; ++i) addAndView(argv[i]);
  if (!wholeList) shiftArguments(argc, argv, first - 1, *argc - first + 1);
}

int getCommandlineViewFile(int *argc, char **argv, int serverOnly, std::string *server) {
  // Read without removing it, so "-v" and its file name stay on the command line.
  char *name = getArgumentNoShift(*argc, argv, "-v");
  if (!name) {
    NLSprintf(msg::QNPrtViewListFlagNoArg_2446);
    return 1;
  }
  std::vector<char *> addresses(kViewFileCapacity, nullptr);
  int count = 0;
  char serverName[kServerNameSize] = "";
  const char ok = readPrinterViewListFile(name, addresses.data(), kViewFileCapacity, &count,
                                          serverName, sizeof serverName, serverOnly ? 1 : 0);
  Free(name);
  if (!ok) return 1;
  if (server) *server = serverName;
  if (!serverOnly) {
    // Copies the pointers, not the texts, and adds the null that ends an argument vector. The
    // texts still belong to addresses.
    std::vector<char *> hosts(addresses.begin(), addresses.begin() + count);
    hosts.push_back(nullptr);
    // A separate count is passed, so that count itself stays right for the loop that frees the
    // texts.
    int n = count;
    getCommandlineHosts(&n, hosts.data(), 1);
  }
  // Freed after the hosts were added; addAndView works on its own string copy of each text.
  for (int i = 0; i < count; ++i) Free(addresses[static_cast<size_t>(i)]);
  return 0;
}

// Collects the requested printer in kept, which holds one node or none, and makes that the list of
// all printers. The program ends when "-G" has no value or when the printer is viewed already.
void getCommandlineFullGUIs(int *argc, char **argv) {
  char *value = getArgument(argc, argv, "-G");
  if (!value) {
    NLSprintf(msg::GENError_264);
    cleanUpAndExit(kFailure);
  }
  const std::string text = value;
  Free(value);
  const HostString parsed = findCommunityAndPrinterServerName(text);
  const char port = portOf(parsed.host);
  const std::string host = hostOnly(parsed.host);
  NodeArray *kept = createNodeArray(10);
  HostEntry *resolved = nullptr;
  // A printer still waiting for its response is not added a second time. kept then stays empty,
  // and resolved carries the host entry found by the lookup.
  NodePtr *pending = findPrinterFromString(host.c_str(), port, &resolved, getResponsePrinters(), 1);
  if (!pending) {
    NodePtr *node = findPrinterFromString(host.c_str(), port, nullptr, clientAllPrinters(), 1);
    if (!node) {
      const char *name = parsed.name ? parsed.name->c_str() : nullptr;
      node = addPrinter(parsed.host.c_str(), parsed.readCommunity.c_str(),
                        parsed.writeCommunity.c_str(), name);
    }
    if (node && viewed(printerOf(node))) {
      NLSCreateErrorNode(msg::GENCantAddSecondTime_230, NLSInformationType, "CAST", nullptr,
                         host.c_str(), port);
      cleanUpAndExit(kFailure);
    }
    if (node) {
      // One node is shared by both lists; nothing is copied.
      pushNodeArray(clientViewedPrinters(), node);
      pushNodeArray(kept, node);
    }
  }
  const size_t colon = text.find(':');
  // For "alpha" or "alpha:" no port was written, and 0 is handed on instead of the value in port.
  const bool portGiven = colon != std::string::npos && colon + 1 < text.size();
  setFullGUIHost(resolved, portGiven ? port : 0, text.c_str());
  // The printers of the old list that are not kept are freed with it.
  NodeArray *old = clientAllPrinters();
  for (int i = 0; i <= old->last; ++i) {
    // A printer still viewed (a view file's) stays referenced.
    bool keep = viewed(printerOf(old->items[i]));
    // The nodes themselves are compared here, since kept holds the very node that may also stand
    // in the old list.
    for (int j = 0; j <= kept->last; ++j) keep = keep || kept->items[j] == old->items[i];
    if (!keep) freeNodePtr(old->items[i], 0);
  }
  freeNodeArray(old);
  // The old array is gone at this point, so the client's list has to be replaced before anything
  // reads it again.
  setAllPrinters(kept);
}

// Without "-p" the run is taken to be about a print server, whether or not "-a" was given.
void setupViewedList(int *argc, char **argv) {
  if (findFlag(*argc, argv, "-p") < 0)
    viewedPrintServer(argc, argv);
  else
    viewedPrinter(argc, argv);
}

void parseQuorlinCommandline(int *argc, char **argv) {
  int showAll = 1;
  if (clientRealName() == TOOL_QUORLIN && findFlag(*argc, argv, "-v") >= 0) {
    // The result doubles as the fallback: 1, for a missing or unreadable file, leads to every
    // known printer being viewed.
    showAll = getCommandlineViewFile(argc, argv, 0, nullptr);
    View_Flag_ON = 1;
  } else if (findFlag(*argc, argv, "-h") >= 0) {
    getCommandlineHosts(argc, argv, 0);
    showAll = 0;
    if (clientRealName() == TOOL_QUORLIN) hFlag = 1;
  }
  // Looked up before the lists are filled: if "-G" also viewed every printer,
  // getCommandlineFullGUIs would find its own printer viewed already and end the program.
  const bool graphicView = findFlag(*argc, argv, "-G") >= 0;
  // The list and change tools work on the hosts they are given only.
  if (!graphicView && showAll && clientRealName() == TOOL_QUORLIN) {
    NodeArray *all = clientAllPrinters();
    for (int i = 0; i <= all->last; ++i) pushNodeArray(clientViewedPrinters(), all->items[i]);
  }
  if (graphicView) getCommandlineFullGUIs(argc, argv);
}
