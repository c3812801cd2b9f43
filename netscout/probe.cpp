/*
 * Takes one address through a chain of asynchronous questions to the report of its printers. The
 * answer to the first SNMP GET chooses the branch: the printer name, the system description with
 * perhaps an HP status question after it, or three NPA commands. Each callback either asks the
 * next question or ends the probe through end_hook, which frees the scheduler's slot. Between
 * questions the SNMP branch carries its one number in ProbeContext, while the NPA branch carries a
 * heap-allocated NpaProbe.
 */
#include "netscout/probe.h"

#include <arpa/inet.h>

#include <cerrno>

#include "netscout/classification.h"
#include "netscout/discover.h"
#include "netscout/found_printers.h"
#include "netscout/npa.h"
#include "netscout/settings.h"
#include "netscout/snmp_get.h"

namespace netscout {

const char *const kPortCountObject =
    ".iso.org.dod.internet.private.enterprises.zentrok.adapter.ztkhdwr.ztkhdwrNumPorts.0";
const char *const kCardObject =
    ".iso.org.dod.internet.private.enterprises.zentrok.adapter.opsys.opsysCardEC.0";
const char *const kPrinterNameObject =
    ".iso.org.dod.internet.private.enterprises.zentrok.printer.prtgen.prtgenInfoTable."
    "prtgenInfoEntry."
    "prtgenPrinterName.1";
const char *const kSysDescrObject = ".iso.org.dod.internet.mgmt.mib-2.system.sysDescr.0";
const char *const kHpStatusObject =
    ".iso.org.dod.internet.private.enterprises.hp.nm.hp_system.net_peripheral.net_printer."
    "generalDeviceStatus."
    "gdStatusId.0";

namespace {

// Both end_probe and end_npa_probe call through this pointer, so a replacement sees the end of
// SNMP and NPA probes alike.
void (*end_hook)() = probe_done;

// Ends the probe; the callback's result closes its session.
int end_probe() {
  end_hook();
  return kSnmpCloseSession;
}

// The result refers to a string inside the session, so it must be copied if it is needed after the
// session is closed.
const std::string &host_of(SnmpSession *session) { return session->params.peername; }

// A follow-up question on the probe's session; a failed send has already
// ended the probe through the callback.
void ask(SnmpSession *session, const char *object, SnmpCallback callback, int value = 0) {
  netsnmp_variable_list *variables = nullptr;
  if (!snmp_add_get_var_string(&variables, object)) {
    // A question that cannot be built is handed to the callback as unanswered, so that the probe
    // ends in the usual place. The callback's return value is not looked at here, which is why the
    // session is closed directly.
    ProbeContext context{callback, value, 0, 0, nullptr};
    callback(kSnmpNoAnswer, session, nullptr, &context);
    snmp_close(session);
    return;
  }
  snmp_gets(session, variables, callback, value, 0, 0, nullptr);
}

}  // namespace

ProbeStart probe(const std::string &host) {
  netsnmp_variable_list *variables = nullptr;
  if (!snmp_add_get_var_string(&variables, kPortCountObject) ||
      !snmp_add_get_var_string(&variables, kCardObject)) {
    // The second object can fail after the first was added, so the list may already hold an entry
    // to free.
    snmp_free_varbind(variables);
    return ProbeStart::kFailed;
  }
  if (snmp_get(host, variables, probe_adapter_callback, 0, 0, 0, nullptr) == 0)
    return ProbeStart::kStarted;
  // errno still has to be the one snmp_get left, so nothing may be called between the two. It
  // decides whether the scheduler tries the address again or gives it up.
  return start_failure(errno);
}

int probe_adapter_callback(int status, SnmpSession *session, netsnmp_variable_list *variables,
                           ProbeContext *) {
  // Status 2 is the one non-zero status that does not end the probe: the host is asked for its
  // system description on the same session.
  if (status == 2) {
    probe_ups(session);
    return kSnmpKeepSession;
  }
  // Two variables are needed, read in the order probe() asked for them: the port count first, then
  // the card.
  if (status != 0 || !variables || !variables->next_variable) return end_probe();
  std::optional<long> port_count = variable_integer(variables);
  std::optional<std::string> card = variable_text(variables->next_variable);
  if (!port_count || !card || card->empty()) return end_probe();
  // These two cards are asked for a printer name over SNMP. Card 740264C gives adapter type 1 and
  // PX_DORV_1 gives 2; the type comes back to printer_name_callback as context->value. Any other
  // non-empty card goes to the NPA questions.
  if (*card == "740264C" || *card == "PX_DORV_1") {
    probe_zentrok_ina(session, *card == "740264C" ? 1 : 2);
    return kSnmpKeepSession;
  }
  // The NPA probe starts once the SNMP session is gone.
  std::string host = host_of(session);
  snmp_close(session);
  probe_npa(host, *port_count);
  return kSnmpCloseSession;
}

void probe_zentrok_ina(SnmpSession *session, int adapter_type) {
  ask(session, kPrinterNameObject, printer_name_callback, adapter_type);
}

void probe_ups(SnmpSession *session) { ask(session, kSysDescrObject, sysdescr_callback); }

void probe_hp(SnmpSession *session) { ask(session, kHpStatusObject, hp_status_callback); }

int printer_name_callback(int status, SnmpSession *session, netsnmp_variable_list *variables,
                          ProbeContext *context) {
  // Without a readable name nothing is reported, but the probe still ends and gives up its slot.
  std::optional<std::string> name = status == 0 ? variable_text(variables) : std::nullopt;
  if (name) report_printer(host_of(session), 1, context->value, *name);
  return end_probe();
}

int sysdescr_callback(int status, SnmpSession *session, netsnmp_variable_list *variables,
                      ProbeContext *) {
  std::optional<std::string> text = status == 0 ? variable_text(variables) : std::nullopt;
  if (!text) return end_probe();
  // The verdict has three outcomes: one more question on this session, a report straight from the
  // description, or an end without a report.
  SysDescrVerdict verdict = classify_sysdescr(*text);
  if (verdict.what == SysDescrVerdict::kAskHpStatus) {
    probe_hp(session);
    return kSnmpKeepSession;
  }
  if (verdict.what == SysDescrVerdict::kReport)
    report_printer(host_of(session), 1, verdict.adapter_type, verdict.description);
  return end_probe();
}

int hp_status_callback(int status, SnmpSession *session, netsnmp_variable_list *variables,
                       ProbeContext *) {
  std::optional<std::string> value = status == 0 ? variable_text(variables) : std::nullopt;
  // A printer found this way is reported on port 1 with adapter type 5, its description derived
  // from the status text.
  if (value) report_printer(host_of(session), 1, 5, hp_model(*value));
  return end_probe();
}

namespace {

constexpr std::uint16_t kNpaPort = 9300;
constexpr std::uint8_t kNpaPortByte = 0x29;
constexpr std::uint8_t kNpaSessionFlags = 1;
constexpr std::uint8_t kNpaCommand = 0xE0;
constexpr std::uint8_t kNpaSubcommand = 0xD7;
constexpr int kNpaReplyType = 1;

// One NPA probe, from its first command to its end.
struct NpaProbe {
  sockaddr_in destination{};
  long port_count = 0;
  std::string host;
  // Set by the first reply and kept until the third, when it helps to choose the adapter type.
  int model = kNoModel;
  PortTypes types;
};

void end_npa_probe(NpaProbe *p) {
  // Deleted before the hook runs, because probe_done may start another probe from inside this
  // call. Callers must not touch p afterwards, hence their immediate return.
  delete p;
  end_hook();
}

void npa_command(NpaProbe *p, const std::vector<std::uint8_t> &data, NpaCallback callback) {
  npa_send(p->destination, kNpaPortByte, kNpaSessionFlags, kNpaCommand, kNpaSubcommand, data.data(),
           static_cast<int>(data.size()), kNpaReplyType, callback, p);
}

void npa_ports_callback(NpaSession &session) {
  auto *p = static_cast<NpaProbe *>(session.context);
  if (npa_ports_failed(session.status)) return end_npa_probe(p);
  // The adapter type needs facts from three answers: the port count from SNMP, the model from the
  // first NPA reply and a count from the second.
  int type = npa_adapter_type(p->port_count, p->model, p->types.count[1]);
  // The listing may hold other ports; reports are made for ports 1 and 2, and a listing with
  // neither ends the probe silently.
  for (const ReportedPort &port : npa_port_listing(session.data(), settings().ena_status_ignore))
    if (port.port == 1 || port.port == 2)
      report_printer(p->host, port.port, type, port.description);
  end_npa_probe(p);
}

void npa_types_callback(NpaSession &session) {
  auto *p = static_cast<NpaProbe *>(session.context);
  std::optional<PortTypes> types = npa_port_types(session.status, session.data());
  if (!types) return end_npa_probe(p);
  // Stored before the next command goes out, since that command's bytes are taken from it and the
  // last callback reads its counts.
  p->types = *types;
  npa_command(p, p->types.command_c, npa_ports_callback);
}

void npa_model_callback(NpaSession &session) {
  auto *p = static_cast<NpaProbe *>(session.context);
  std::optional<int> model = npa_model_code(session.status, session.data());
  if (!model) return end_npa_probe(p);
  p->model = *model;
  npa_command(p, {0x00, 0x06, 0x0C}, npa_types_callback);
}

}  // namespace

void probe_npa(const std::string &host, long port_count) {
  auto *p = new NpaProbe;
  p->host = host;
  p->port_count = port_count;
  p->destination.sin_family = AF_INET;
  p->destination.sin_port = htons(kNpaPort);
  // Accepts dotted IPv4 text and resolves no names. Other text ends the probe before any command
  // is sent.
  if (inet_pton(AF_INET, host.c_str(), &p->destination.sin_addr) != 1) return end_npa_probe(p);
  npa_command(p, {0x00, 0x06, 0x15}, npa_model_callback);
}

void report_printer(const std::string &address, int port, int adapter_type,
                    const std::string &description) {
  const Settings &s = settings();
  std::string name = host_name_of(address);
  FoundPrinterTable &table = found_printers();
  // The table is filled first because the line written below is built from the entry read back
  // from it.
  table.add_printer(address, port, s.community_name, s.set_community_name, adapter_type,
                    name.c_str(), description);
  // In this mode the whole file is rewritten for each report, and nothing is printed by this
  // function.
  if (s.QNprint) {
    rewrite_database();
    return;
  }
  const FoundPrinter *entry = table.get_printer_entry(address, port);
  if (!entry) return;
  std::string line = printer_line(*entry);
  write_to_database(line);
  std::fputs(line.c_str(), stdout);
  // Flushed per printer, so that a program reading the output through a pipe sees each one as it
  // is found.
  std::fflush(stdout);
}

#ifdef QUORLIN_TEST_SEAMS
void set_probe_end_hook(void (*hook)()) { end_hook = hook ? hook : probe_done; }
#endif

}  // namespace netscout
