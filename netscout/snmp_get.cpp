/*
 * Builds SNMP GET requests, sends them, and turns the session layer's events into one status for
 * the program's callback. A caller gathers variables in a list and snmp_get opens a session for
 * them; the list is used up by the call, sent or not. The outcome comes later through snmp_input,
 * with an answer or a time-out. From its callback the program can ask more on the same session
 * with snmp_gets, and its result keeps or closes the session.
 */
#include "netscout/snmp_get.h"

#include <cerrno>
#include <cstdio>

#include "netscout/mib.h"
#include "netscout/settings.h"
#include "netscout/trace.h"

namespace netscout {
namespace {

constexpr const char *kRule = "+------------------------------------------\n";

const char *const kErrorNames[] = {"ERR_TOOBIG", "ERR_NOSUCHNAME", "ERR_BADVALUE", "ERR_READONLY",
                                   "ERR_GENERR"};

// Must run before send_get: the variable list goes into the PDU, which snmp_track frees once it is
// encoded.
void trace_request(const char *verb, const std::string &peer,
                   const netsnmp_variable_list *variables) {
  if (!tracing(kTraceSnmp)) return;
  trace("%s", kRule);
  trace("| %s the following SNMP Variables from %s:\n", verb, peer.c_str());
  snmp_print_oids_debug(variables);
  trace("%s", kRule);
}

// Turns snmp_send's result round: a nonzero request id becomes 0, and its failure value 0 becomes
// -1. The list and the context are given away on both outcomes.
int send_get(SnmpSession *session, netsnmp_variable_list *variables, SnmpCallback callback,
             int value, long user1, long user2, void *data) {
  netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
  pdu->variables = variables;
  auto context = std::make_unique<ProbeContext>(ProbeContext{callback, value, user1, user2, data});
  if (snmp_send(session, pdu, std::move(context)) != 0) return 0;
  if (tracing(kTraceProbes)) trace("| SNMP network send error\n");
  return -1;
}

}  // namespace

void snmp_add_get_var(netsnmp_variable_list **variables, const oid *name, std::size_t length) {
  snmp_varlist_add_variable(variables, name, length, ASN_NULL, nullptr, 0);
}

bool snmp_add_get_var_string(netsnmp_variable_list **variables, const std::string &name) {
  Oid id;
  if (!mib_read_objid(name, id)) {
    std::printf("Invalid object identifier: %s\n", name.c_str());
    return false;
  }
  snmp_add_get_var(variables, id.data(), id.size());
  return true;
}

int snmp_get(const std::string &host, netsnmp_variable_list *variables, SnmpCallback callback,
             int value, long user1, long user2, void *data) {
  const Settings &s = settings();
  SnmpSessionParams params;
  params.community = s.community_name;
  params.retries = s.snmp_conf_retries;
  params.timeout = s.snmp_conf_timeout;
  params.peername = host;
  params.callback = snmp_input;
  SnmpSession *session = snmp_open(params);
  if (!session) {
    // No PDU owns the list yet, so it is freed here, with snmp_open's errno held across the free.
    int error = errno;
    snmp_free_varbind(variables);
    errno = error;
    return -1;
  }
  trace_request("Get", host, variables);
  if (send_get(session, variables, callback, value, user1, user2, data) == 0) return 0;
  int error = errno;  // what the scheduler tells shortages by
  snmp_close(session);
  errno = error;
  return -1;
}

int snmp_gets(SnmpSession *session, netsnmp_variable_list *variables, SnmpCallback callback,
              int value, long user1, long user2, void *data) {
  trace_request("Gets", session->params.peername, variables);
  if (send_get(session, variables, callback, value, user1, user2, data) == 0) return 0;
  // The request's own context was destroyed with the failed send, so the callback gets a copy on
  // the stack, valid only until it returns. Its result is not used, as the session is closed in
  // any case.
  ProbeContext context{callback, value, user1, user2, data};
  callback(kSnmpNoAnswer, session, nullptr, &context);
  snmp_close(session);
  return -1;
}

// A time-out closes the session whatever the program's callback returns; otherwise that result
// goes back to snmp_deliver and decides. The variables belong to the PDU, which is freed after the
// dispatch, so a callback must copy what it wants to keep.
int snmp_input(int operation, SnmpSession *session, long, netsnmp_pdu *pdu, ProbeContext *context) {
  const char *peer = session->params.peername.c_str();
  if (operation == kSnmpTimedOut) {
    if (tracing(kTraceSnmp)) trace("| SNMP Timeout has occured\n");
    context->callback(kSnmpNoAnswer, session, nullptr, context);
    return kSnmpCloseSession;
  }
  if (tracing(kTraceSnmp | kTraceProbes)) trace("| Got SNMP response from :%s\n", peer);
  if (pdu->errstat == SNMP_ERR_NOERROR) {
    if (tracing(kTraceSnmp)) {
      trace("| Got SNMP Variables from: %s\n", peer);
      snmp_print_vars_debug(pdu->variables);
    }
    return context->callback(0, session, pdu->variables, context);
  }
  if (tracing(kTraceSnmp)) {
    trace("| SNMP Error has occured on %s: ", peer);
    // Status 1 is index 0, so 2 prints ERR_NOSUCHNAME; a status outside the table prints as a
    // number.
    if (pdu->errstat >= 1 && pdu->errstat <= 5)
      trace("%s\n", kErrorNames[pdu->errstat - 1]);
    else
      trace("error status %ld\n", pdu->errstat);
  }
  return context->callback(static_cast<int>(pdu->errstat), session, nullptr, context);
}

std::optional<long> variable_integer(const netsnmp_variable_list *variable) {
  if (!variable || variable->type != ASN_INTEGER || !variable->val.integer) return std::nullopt;
  return *variable->val.integer;
}

// A null pointer passes only with length 0 and gives an empty text. The length is counted, not
// ended by a zero byte: 300 bytes give the first 256.
std::optional<std::string> variable_text(const netsnmp_variable_list *variable) {
  if (!variable || variable->type != ASN_OCTET_STR || (!variable->val.string && variable->val_len))
    return std::nullopt;
  std::size_t length = std::min(variable->val_len, kSnmpTextMax);
  return std::string(reinterpret_cast<const char *>(variable->val.string), length);
}

void snmp_print_vars(const netsnmp_variable_list *variables) {
  for (const netsnmp_variable_list *v = variables; v; v = v->next_variable)
    std::printf("%s\n", mib_sprint_variable(*v).c_str());
}

void snmp_print_vars_debug(const netsnmp_variable_list *variables) {
  for (const netsnmp_variable_list *v = variables; v; v = v->next_variable)
    trace("| %s\n", mib_sprint_variable(*v).c_str());
}

void snmp_print_oids_debug(const netsnmp_variable_list *variables) {
  for (const netsnmp_variable_list *v = variables; v; v = v->next_variable)
    trace("| %s\n", mib_sprint_objid(v->name, v->name_length).c_str());
}

}  // namespace netscout
