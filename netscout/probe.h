// One probe per address: the SNMP questions, the NPA questions for the
// maker's external print servers, and the report of every printer port
// found. Every path of a probe ends with exactly one probe_done, after its
// reports.
#pragma once

#include <string>

#include "netscout/probe_scheduler.h"
#include "netscout/snmp_session.h"

namespace netscout {

// The objects the probes ask for, by their names in the compiled MIB.
extern const char *const kPortCountObject;
extern const char *const kCardObject;
extern const char *const kPrinterNameObject;
extern const char *const kSysDescrObject;
extern const char *const kHpStatusObject;

// Starts the probe of one address: a GET of the port count and the card.
ProbeStart probe(const std::string &host);

int probe_adapter_callback(int status, SnmpSession *session, netsnmp_variable_list *variables,
                           ProbeContext *context);
void probe_zentrok_ina(SnmpSession *session, int adapter_type);
void probe_ups(SnmpSession *session);
void probe_hp(SnmpSession *session);
int printer_name_callback(int status, SnmpSession *session, netsnmp_variable_list *variables,
                          ProbeContext *context);
int sysdescr_callback(int status, SnmpSession *session, netsnmp_variable_list *variables,
                      ProbeContext *context);
int hp_status_callback(int status, SnmpSession *session, netsnmp_variable_list *variables,
                       ProbeContext *context);

// The NPA questions to a print server whose card the SNMP answer did not name.
void probe_npa(const std::string &host, long port_count);

// Reports one printer port: the database file and standard output (in
// answer mode the answer file as it now stands), and the found-printer table.
void report_printer(const std::string &address, int port, int adapter_type,
                    const std::string &description);

#ifdef QUORLIN_TEST_SEAMS
// Counts the ends of probes instead of handing them to the scheduler.
void set_probe_end_hook(void (*hook)());
#endif

}  // namespace netscout
