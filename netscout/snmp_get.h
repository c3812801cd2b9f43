// The requests the probes make: GETs of named objects on a session per
// host, with the program's callback per request, and the trace of both.
#pragma once

#include <optional>
#include <string>

#include "netscout/snmp_session.h"

namespace netscout {

// Status of a program callback when no answer came within the tries.
constexpr int kSnmpNoAnswer = -1;

// Texts of an answer are cut to this many characters.
constexpr std::size_t kSnmpTextMax = 256;

// Appends a variable with a copy of the identifier and a NULL value.
void snmp_add_get_var(netsnmp_variable_list **variables, const oid *name, std::size_t length);

// Appends the variable of an object name (see mib_read_objid); a name that
// does not convert prints "Invalid object identifier: %s" on standard output
// and appends nothing (false).
bool snmp_add_get_var_string(netsnmp_variable_list **variables, const std::string &name);

// Opens a session to host with the program's settings and sends one GET of
// the variables. 0 when sent; -1 when the session cannot be opened (the
// variables are freed) or the request cannot be sent (the session is
// closed); no callback runs then, and errno tells why.
int snmp_get(const std::string &host, netsnmp_variable_list *variables, SnmpCallback callback,
             int value, long user1, long user2, void *data);

// One more GET on an open session. 0 when sent; when the send fails the
// callback runs with -1, the session is closed and the result is -1.
int snmp_gets(SnmpSession *session, netsnmp_variable_list *variables, SnmpCallback callback,
              int value, long user1, long user2, void *data);

// The session callback of every session snmp_get opens.
int snmp_input(int operation, SnmpSession *session, long reqid, netsnmp_pdu *pdu,
               ProbeContext *context);

// The variable's integer, only when it is an INTEGER.
std::optional<long> variable_integer(const netsnmp_variable_list *variable);

// The variable's text cut to kSnmpTextMax, only when it is an OCTET STRING.
std::optional<std::string> variable_text(const netsnmp_variable_list *variable);

// Every variable on standard output.
void snmp_print_vars(const netsnmp_variable_list *variables);
// Every variable ("| %s") and every identifier ("| %s\n") to the trace.
void snmp_print_vars_debug(const netsnmp_variable_list *variables);
void snmp_print_oids_debug(const netsnmp_variable_list *variables);

}  // namespace netscout
