/*
 * Finds the management server and opens the session with it. getLocalServer settles the host entry
 * once and keeps it in file-level state; initServer then registers, loads the tag table and stores
 * the version texts, in that order. Failures on this path end the program, so code that runs after
 * initServer has either a registered session or a tool started without a server.
 */
#include "Programs/quorlin/core/server.h"

#include <arpa/inet.h>

#include <optional>
#include <string>

#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/hooks.h"
#include "datamodel/host.h"
#include "datamodel/memory.h"
#include "datamodel/printer_view.h"
#include "datamodel/tag_file.h"
#include "protocol/qn_requests.h"

namespace {

constexpr int kNoServerStatus = -2;

// Kept apart from server because "-NS" settles the question with a null server.
bool resolved = false;
HostEntry *server = nullptr;

// The server named by the view file of "-v", or "" when there is no
// readable one ("-v" stays for the tool's parser).
std::string viewFileServer(int argc, char **argv) {
  if (findFlag(argc, argv, "-v") < 0) return {};
  char *name = getArgumentNoShift(argc, argv, "-v");
  if (!name) {
    NLSfprintf(stderr, msg::QNPrtViewListFlagNoArg_2446);
    return {};
  }
  char found[TAG_VALUE_SIZE] = "";
  int count = 0;
  // No address array is passed and the last argument is 1, since just the server name is wanted
  // here; the hosts are read later by the tool's own parser.
  const bool read = readPrinterViewListFile(name, nullptr, 0, &count, found, sizeof found, 1);
  Free(name);
  return read ? found : "";
}

std::string hostFileServer() {
  const std::string path = paths::install_path("/etc/qn_server_hostname");
  char value[TAG_VALUE_SIZE] = "";
  // An entry that is present but empty counts as missing, so "localhost" is used.
  if (Get_tag_value(path.c_str(), "qn_server_host", value) == 0 && value[0] != '\0') return value;
  return "localhost";
}

// The name of the server to register with; none after "-NS". An empty
// name given with "-S" is a name, which no server has.
std::optional<std::string> serverName(int *argc, char **argv) {
  // Tested before "-S", so with both flags the tool runs without a server.
  if (getRealName() != TOOL_QUORLIN && findFlag(*argc, argv, "-NS") >= 0) {
    Free(getArgument(argc, argv, "-NS"));
    return std::nullopt;
  }
  if (getRealName() == TOOL_QUORLIN) {
    std::string name = viewFileServer(*argc, argv);
    // A view file that names a server wins over "-S"; one that is unreadable or names none falls
    // through to it.
    if (!name.empty()) return name;
  }
  if (findFlag(*argc, argv, "-S") >= 0) {
    char *value = getArgument(argc, argv, "-S");
    if (!value) {
      NLSCreateErrorNode(msg::GENSFlagArgument_395, NLSErrorType, "SFA", nullptr);
      cleanUpAndExit(kNoServerStatus);
    }
    std::string name = value;
    Free(value);
    return name;
  }
  return hostFileServer();
}

// Reads server->h_name, so it may be called only once the server is resolved, as initServer does.
[[noreturn]] void notConnected() {
  NLSCreateErrorNode(msg::GENNotConnected_348, NLSErrorType, "NC", nullptr, server->h_name);
  cleanUpAndExit(kNoServerStatus);
}

}  // namespace

HostEntry *getLocalServer(int *argc, char **argv) {
  // A call without arguments before the first resolution returns null and leaves the question open
  // for a later call.
  if (resolved || !argc || !argv) return server;
  // Set before the work starts, so a call made while the server is being resolved returns at once
  // instead of starting over.
  resolved = true;
  const std::optional<std::string> name = serverName(argc, argv);
  if (!name) return nullptr;
  server = createHostEntryFromString(name->c_str());
  if (!server) {
    NLSCreateErrorNode(msg::GENServerUnknown_406, NLSErrorType, "SU", nullptr);
    cleanUpAndExit(kNoServerStatus);
  }
  return server;
}

int getLanguage() { return 0; }

void initServer(int *argc, char **argv) {
  if (!getLocalServer(argc, argv)) return;
  NLSCreateErrorNode(msg::GENConnecting_239, NLSInformationType, "C", nullptr,
                     clientProgramNames()[getRealName()], server->h_name);
  const bool splash = Char_Mode == 0 && !DontDisplayAgain;
  if (splash) Popup_Splash_Screen();
  char address[INET_ADDRSTRLEN] = "";
  const uint32_t first = hostAddress(server);
  // inet_ntop expects the address in network byte order.
  inet_ntop(AF_INET, &first, address, sizeof address);
  char *answer = nullptr;
  if (qn_reg_client(address, getLanguage(), &answer) != 1) notConnected();
  if (qn_download_tags() != 1) notConnected();
  // Stored after both steps succeeded, so a failed connection leaves the version slots alone.
  setServerVersion(answer);
  if (splash) Destroy_Splash_Screen();
  NLSCreateErrorNode(msg::GENConnected_238, NLSInformationType, "C", nullptr);
}

void initWithoutServer() {
  // Tools numbered above TOOL_CHZTKPRT can work without a server and carry on.
  if (getRealName() > TOOL_CHZTKPRT) return;
  NLSCreateErrorNode(msg::GENServerUnknown_406, NLSErrorType, "SU", nullptr);
  cleanUpAndExit(kNoServerStatus);
}

// "4.1\nb7" gives "4.1" and "b7". Null text is treated as empty. A newline at the very end gives
// an empty internal version, not the fallback text.
void setServerVersion(const char *text) {
  const std::string answer = text ? text : "";
  const size_t newline = answer.find('\n');
  setProgramNameSlot(SLOT_SERVER_VERSION, answer.substr(0, newline).c_str());
  setProgramNameSlot(SLOT_SERVER_INTERNAL_VERSION, newline == std::string::npos
                                                       ? "No Internal Version Available."
                                                       : answer.substr(newline + 1).c_str());
}

const char *getServerVersion() { return clientProgramNames()[SLOT_SERVER_VERSION]; }
const char *getServerInternalVersion() {
  return clientProgramNames()[SLOT_SERVER_INTERNAL_VERSION];
}
