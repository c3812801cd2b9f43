// The answer path: an arbitrary datagram from a session's peer, decoded and
// matched against a pending request, reaching a callback that reads its
// variables as the probes do.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "netscout/mib.h"
#include "netscout/snmp_get.h"

namespace {

// A non-zero status returns before the variables are touched. Otherwise the chain is walked and
// the results are dropped: the point is that each reader and the trace printer goes over the
// received bytes.
int read_like_a_probe(int status, netscout::SnmpSession *, netsnmp_variable_list *vars,
                      netscout::ProbeContext *) {
  if (status != 0) return netscout::kSnmpKeepSession;
  for (netsnmp_variable_list *v = vars; v; v = v->next_variable) {
    netscout::variable_integer(v);
    netscout::variable_text(v);
    netscout::mib_sprint_variable(*v);
  }
  return netscout::kSnmpKeepSession;
}

// Built on the first call and kept for the life of the process; if the open fails, the null result
// is kept too and later runs return at once. The one-node tree has to be installed because
// mib_sprint_variable ends the program when no MIB is loaded.
netscout::SnmpSession *session() {
  static netscout::SnmpSession *s = [] {
    auto tree = std::make_unique<netscout::MibTree>();
    netscout::MibNode *iso = tree->add();
    iso->label = "iso";
    iso->subid = 1;
    netscout::install_mib(std::move(tree));
    snmp_disable_log();
    netscout::SnmpSessionParams p;
    p.peername = "127.0.0.1";
    p.callback = netscout::snmp_input;
    return netscout::snmp_open(p);
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  netscout::SnmpSession *s = session();
  if (!s) return 0;
  // The session outlives a run, so pending requests are dropped and the id counter restarts,
  // giving each input the same starting state.
  s->requests.clear();
  netscout::snmp_set_next_request_id(42);
  netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
  const oid name[] = {1, 3, 6, 1, 2, 1, 1, 1, 0};
  snmp_add_null_var(pdu, name, 9);
  auto context = std::make_unique<netscout::ProbeContext>();
  context->callback = read_like_a_probe;
  netscout::snmp_track(s, pdu, std::move(context));
  netscout::snmp_deliver(s, std::span(data, size));
  return 0;
}
