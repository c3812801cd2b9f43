#include "Programs/quorlin/core/network_device.h"

#include <algorithm>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/devque_names.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/netscout_answer.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/tag_forms.h"
#include "Programs/quorlin/core/verify_host.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/host.h"
#include "datamodel/isvalid.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/program_options.h"

namespace {

constexpr int kYesNoQuestion = 4;
constexpr int kNoType = -1;
constexpr char kFirstPort = '1';
constexpr const char *kPorts = "harrok_ports";
constexpr const char *kTrackedTransport = "network_ejn";
constexpr const char *kOptions = "network_options";
constexpr const char *kTrackedOptions = "network_options_ejn";

// Print-server types in the numbering netscout and the server share. The
// unknown one and other makers' print servers (11 to 14), whose use the user
// must confirm:
constexpr int kUnconfirmedTypes[] = {0, 11, 12, 13, 14};
// Print servers with several ports, of which two (3 and 9) lack the last
// port of the list.
constexpr int kMultiPortTypes[] = {3, 4, 9, 10, 18, 20};
constexpr int kTypesWithoutLastPort[] = {3, 9};

template <size_t N>
bool among(const int (&types)[N], int type) {
  return std::ranges::find(types, type) != std::end(types);
}

bool trackedTransport() {
  return cmpstr(getNodeValue(getCurrentNode(), kTransportType), kTrackedTransport) == 0;
}

const char *optionsNode() { return trackedTransport() ? kTrackedOptions : kOptions; }

bool withServer() { return !QNprint && getLocalServer(nullptr, nullptr); }

// A printer record for the host just validated, on the given port; null
// when no host was validated.
PrinterHost *printerOnPort(char port) {
  const HostEntry *host = getCurrentHostEntry();
  if (!host) return nullptr;
  return createPrinterFromHostEntry(createHostEntry(host->h_name, hostAddress(host)), 1, port);
}

std::string formValue(NodePtr *node, const char *tag) {
  const char *value = getNodeValue(node, tag);
  return value ? value : "";
}

int typeFromNetscout(const char *host) {
  NodePtr *top = getTopCurrentNode();
  const std::string readCommunity = formValue(top, "read_net_host_comm");
  const std::string writeCommunity = formValue(top, "write_net_host_comm");
  const bool notice = getDisplayMode() == DISPLAY_MOTIF;
  if (notice) CreatingDevice();
  const int type = askNetscoutForType(host, readCommunity.c_str(), writeCommunity.c_str());
  if (notice) DestroyWindow();
  return type;
}

// The replay of a stored device on the Extra stack learns no type: the
// stored port, when the file has one, says the device's print server has
// several.
bool storedWithPort() { return find_option(kPorts) != nullptr; }

enum class Next { question, ports, options };

Next nextForType(int type) {
  if (among(kUnconfirmedTypes, type)) return Next::question;
  if (among(kMultiPortTypes, type)) return Next::ports;
  return Next::options;
}

void pushAdditional(const char *name) {
  NodePtr *node = getNextNode(getAdditionalNode(), name);
  if (node && pushCurrentNode(node) != 0) freeNodePtr(node, 0);
}

// The port choice; the last port is not offered to the types that lack it
// nor to the tracked transport, and never taken twice.
void pushPorts(int type) {
  NodePtr *node = getNextNode(getAdditionalNode(), kPorts);
  if (!node) return;
  const bool list = node->type == NODE_LIST || node->type == NODE_EXISTING_LIST;
  auto *ports = static_cast<ListNode *>(node->record);
  if (list && ports->count > 0 && (among(kTypesWithoutLastPort, type) || trackedTransport())) {
    addListItem(ports, ports->count - 1, nullptr, nullptr, nullptr, nullptr, nullptr);
    --ports->count;
  }
  if (pushCurrentNode(node) != 0) freeNodePtr(node, 0);
}

void showNext(Next next, int type, const char *host) {
  switch (next) {
    case Next::question:
      NLSCreateErrorNode(msg::ZTKUnknownAdapter_565, kYesNoQuestion, "UA", optionsNode(), host);
      break;
    case Next::ports:
      pushPorts(type);
      break;
    case Next::options:
      pushAdditional(optionsNode());
      break;
  }
}

}  // namespace

void process_ip() {
  const HostEntry *host = getCurrentHostEntry();
  if (!host) return;
  const std::string name = host->h_name ? host->h_name : "";
  if (withServer()) {
    const int type = verifyHostWithServer(printerOnPort(kFirstPort));
    showNext(nextForType(type), type, name.c_str());
    return;
  }
  if (cmpstr(getCurrentNode()->name, "Current") != 0) {
    showNext(storedWithPort() ? Next::ports : Next::options, kNoType, name.c_str());
    return;
  }
  const int type = typeFromNetscout(name.c_str());
  showNext(nextForType(type), type, name.c_str());
}

void add_printer() {
  const std::string port = formValue(getTopCurrentNode(), kPorts);
  if (withServer() && !port.empty() && port[0] != kFirstPort)
    verifyHostWithServer(printerOnPort(port[0]));
  pushAdditional(optionsNode());
}
