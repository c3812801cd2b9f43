// netscout's own SNMPv1 request layer: one session per probed host, each
// with its own non-blocking UDP socket, requests with resends on a growing
// time-out, and the hooks that let one select loop wait on all sessions.
// The SNMP library only encodes and decodes the messages.
#pragma once

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <netinet/in.h>

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "netscout/clock.h"
#include "netscout/read_set.h"

namespace netscout {

struct SnmpSession;
struct ProbeContext;

// Operations of the session callback.
constexpr int kSnmpReceived = 1;
constexpr int kSnmpTimedOut = 2;

// Results of a callback: the request is done; keep or close the session.
constexpr int kSnmpKeepSession = 1;
constexpr int kSnmpCloseSession = 2;

// The session callback: for a datagram answering request reqid (operation 1,
// with its decoded PDU) or for its time-out (operation 2, no PDU).
using SessionCallback = int (*)(int operation, SnmpSession *session, long reqid, netsnmp_pdu *pdu,
                                ProbeContext *context);

// The program's callback (status 0 answer, 1..5 error status, -1 no answer).
using SnmpCallback = int (*)(int status, SnmpSession *session, netsnmp_variable_list *variables,
                             ProbeContext *context);

// What one request's callback needs; made per request, freed with it.
struct ProbeContext {
  SnmpCallback callback = nullptr;
  int value = 0;
  long user1 = 0;
  long user2 = 0;
  void *data = nullptr;
};

struct SnmpSessionParams {
  std::string community;          // empty: "public"
  int retries = -1;               // tries per request; -1: 5
  Micros timeout = -1;            // first time-out; -1: 5 s
  std::string peername;           // dotted address or host name
  std::uint16_t remote_port = 0;  // 0: 161
  std::uint16_t local_port = 0;   // 0: any
  SessionCallback callback = nullptr;
};

struct SnmpRequest {
  long reqid = 0;
  int tries = 1;
  Micros timeout = 0;
  Micros time_sent = 0;
  Micros deadline = 0;
  std::vector<u_char> packet;  // the encoded message, sent again on resends
  std::unique_ptr<ProbeContext> context;
};

struct SnmpSession {
  SnmpSessionParams params;
  int socket = -1;
  sockaddr_in peer{};
  std::list<SnmpRequest> requests;  // in sending order
  // Closed while a callback of it ran: freed once that dispatch is over.
  bool closed = false;
  // The library's session record, never opened: it carries the version and
  // the community to the encoder and decoder.
  netsnmp_session codec{};
};

// Opens a session (see SnmpSessionParams for the defaults); none when no
// socket can be had, the peer is unknown or the bind fails.
SnmpSession *snmp_open(const SnmpSessionParams &params);

// Ends a session: its socket, its pending requests and their contexts.
// 0 when the session is not open, else 1.
int snmp_close(SnmpSession *session);

// Completes the PDU (community, next request id), encodes it and records a
// pending request, without sending it; the PDU is freed. Returns the request
// id, 0 when encoding fails.
long snmp_track(SnmpSession *session, netsnmp_pdu *pdu, std::unique_ptr<ProbeContext> context);

// As snmp_track, then sends it; 0 (and nothing pending) when the send fails.
long snmp_send(SnmpSession *session, netsnmp_pdu *pdu, std::unique_ptr<ProbeContext> context);

// Reads one datagram from every session whose socket is in the set (taking
// it out) and dispatches the answers.
void snmp_read(ReadSet &readable);

// One datagram received on the session's socket, already known to come from
// its peer: decoded and dispatched. False when it does not decode.
bool snmp_deliver(SnmpSession *session, std::span<const u_char> datagram);

// Resends the requests whose deadline has passed, or reports their time-out.
void snmp_timeout();

// Adds the session sockets to the set and raises numfds; when a request is
// pending, the time to the nearest deadline (never below 0) replaces timeout
// when block is set or it is sooner, and block is cleared. Returns the number
// of open sessions.
int snmp_select_info(int &numfds, ReadSet &readable, Micros &timeout, bool &block);

// A wait on the SNMP sockets alone, then snmp_read or snmp_timeout.
int snmp_select(Micros timeout);

// The open sessions, for the scheduler's accounting and the tests.
std::size_t snmp_open_sessions();

// Test seam: the next request id, instead of a random first one.
void snmp_set_next_request_id(long id);

}  // namespace netscout
