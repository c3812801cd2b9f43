/*
 * Registers with a management server, sends it one add request per found printer and prints one
 * line for each answer. add_printers_to_server sends the requests and turns the select loop; the
 * replies arrive in add_printer_reply, which finds the printer by the index given with the
 * request. Both share the pending count and the answered flag of each entry, and the run
 * unregisters once the count is back at zero.
 */
#include "netscout/update.h"

#include <cstdio>
#include <fstream>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "netscout/found_printers.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"

namespace netscout {
namespace {

// Under the installation directory.
constexpr const char *kServerHostFile = "/etc/qn_server_hostname";
// Longer lines of the host file are cut to this many characters before the key is looked for.
constexpr std::size_t kMaxLine = 1024;

// Requests without a printed answer. It is raised before the send, because a send that fails at
// once already lowers it through answer().
int pending = 0;

// The description came from the resolver and the text from the server:
// neither may steer the terminal.
void answer(FoundPrinter &entry, int message, const char *text = "") {
  entry.answered = true;
  --pending;
  NLSprintf(message, printable(entry.description).c_str(), printable(text).c_str());
}

}  // namespace

// A missing file makes the first getline fail and so gives nullopt. The text before '=' must be
// the key exactly; a blank before '=' makes it another key, and the value is kept with its blanks.
std::optional<std::string> read_server_host_file() {
  std::ifstream in(paths::install_path(kServerHostFile));
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    std::size_t equals = line.find('=');
    if (equals != std::string::npos && line.compare(0, equals, "qn_server_host") == 0)
      return line.substr(equals + 1);
  }
  return std::nullopt;
}

void add_printer_reply(ResponseRecord *response, int index) {
  FoundPrinterTable &table = found_printers();
  if (index < 0 || index >= table.num_of_printers()) return;
  FoundPrinter &entry = table[index];
  // A second reply for the same printer is dropped; counted again, it would end the wait while
  // another printer is still unanswered.
  if (entry.answered) return;
  if (response->kind != QN_ERROR) return answer(entry, msg::NPSPrinter_Added_to_Server_799);
  // Three codes have messages of their own; any other shows the text of the reply, or nothing when
  // it has none.
  switch (response->code) {
    case 0:
      return answer(entry, msg::NPSTransmit_Timeout_802);
    case 7:
      return answer(entry, msg::NPSPrinter_Exists_800);
    case 14:
      return answer(entry, msg::NPSUnknown_Adapter_803);
    default:
      return answer(entry, msg::NPSGeneric_QNP_Error_787, response->text ? response->text : "");
  }
}

int add_printers_to_server(const std::optional<std::string> &given) {
  std::optional<std::string> server = given ? given : read_server_host_file();
  if (!server) {
    NLSfprintf(stderr, msg::NPSNo_Specified_Server_798);
    return -1;
  }
  std::optional<std::string> dotted = get_host_ip(*server);
  if (!dotted) return -1;
  char *version = nullptr;
  if (!qn_reg_client(dotted->c_str(), 0, &version)) {
    NLSprintf(msg::NPSCould_Not_Connect_to_Server_784);
    return -1;
  }
  // Only the first line of the version is shown: "a\nb" gives "a", and a text without a newline is
  // kept whole.
  std::string shown = version ? version : "";
  // The server's text reaches the user's terminal: no control bytes.
  shown = printable(shown.substr(0, shown.find('\n')));
  FoundPrinterTable &table = found_printers();
  NLSprintf(msg::NPSConnected_783, server->c_str(), shown.c_str());
  NLSprintf(msg::NPSAdding_Printers_782, table.num_of_printers());
  // Shows the heading lines before the wait for answers begins, even when the output is a pipe.
  std::fflush(stdout);
  pending = 0;
  for (int i = 0; i < table.num_of_printers(); ++i) {
    FoundPrinter &entry = table[i];
    // A flag left set by an earlier run would make the callback drop the reply, and pending would
    // never reach zero.
    entry.answered = false;
    ++pending;
    // A request that cannot even be encoded gets no answer to wait for.
    if (qn_add_printer(&entry.address, entry.description.c_str(), entry.read_community.c_str(),
                       entry.write_community.c_str(), add_printer_reply, i) < 0) {
      answer(entry, msg::NPSGeneric_QNP_Error_787, "the printer entry cannot be sent");
      continue;
    }
    // Gives the protocol a turn between two sends, so answers can be printed while later requests
    // are still to go out.
    qn_select(-1, 0, 0);
  }
  while (pending > 0) qn_select(-1, 0, 0);
  std::fflush(stdout);
  qn_unreg_client();
  return 0;
}

}  // namespace netscout
