/*
 * Keeps the list of SNMP sessions and carries their requests from encoding to the callback.
 * snmp_send encodes a PDU once through snmp_track and stores the bytes with a deadline;
 * snmp_select_info gives a wait loop the sockets and the nearest deadline. After the wait,
 * snmp_read matches datagrams to pending requests by id, and snmp_timeout resends or gives up.
 * Both run callbacks that may open or close sessions, so a dispatch counter delays the freeing.
 * The list, the counter and the next id are shared without locks, so calls must not overlap
 * between threads.
 */
#include "netscout/snmp_session.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "netscout/alloc.h"
#include "netscout/trace.h"

namespace netscout {
namespace {

constexpr Micros kDefaultTimeout = 5 * kMicrosPerSecond;
constexpr Micros kTimeoutCap = 30 * kMicrosPerSecond;
constexpr int kDefaultRetries = 5;
constexpr std::uint16_t kSnmpPort = 161;
constexpr std::size_t kMaxDatagram = 8000;
constexpr long kMaxRequestId = 0x7fffffff;

std::list<std::unique_ptr<SnmpSession>> sessions;

// Sessions closed while a dispatch runs stay in the list, marked closed,
// until the outermost dispatch has returned: a callback may close the
// session whose answer is being handled, or open new ones.
int dispatch_depth = 0;

// Counts nested dispatches: snmp_read holds one while snmp_deliver adds another, so only the end
// of the outer one sweeps the closed sessions and no loop loses its iterator.
struct Dispatch {
  Dispatch() { ++dispatch_depth; }
  ~Dispatch() {
    if (--dispatch_depth == 0) sessions.remove_if([](const auto &s) { return s->closed; });
  }
};

// Set also by snmp_set_next_request_id, so that a chosen id is not replaced by the random one at
// the first open.
bool ids_chosen = false;
long next_id = 1;

// The library reports nothing of its own: only the trace and the program's
// messages reach the user.
void first_open() {
  static bool quiet = false;
  if (!quiet) snmp_disable_log();
  quiet = true;
  if (ids_chosen) return;
  timeval tv{};
  gettimeofday(&tv, nullptr);
  srandom(static_cast<unsigned>(tv.tv_sec ^ tv.tv_usec));
  next_id = random() % kMaxRequestId + 1;
  ids_chosen = true;
}

// Ids wrap from 0x7fffffff to 1 and so skip 0, which snmp_track returns for a failed encoding.
long take_request_id() {
  long id = next_id;
  next_id = next_id >= kMaxRequestId ? 1 : next_id + 1;
  return id;
}

void trace_error(const char *call) {
  if (tracing(kTraceSnmp)) trace("%s: %s\n", call, std::strerror(errno));
}

bool resolve(const std::string &name, in_addr &out) {
  if (inet_aton(name.c_str(), &out)) return true;
  addrinfo hints{}, *found = nullptr;
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  out = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

bool transmit(SnmpSession &s, const std::vector<u_char> &packet) {
  if (sendto(s.socket, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr *>(&s.peer),
             sizeof s.peer) < 0) {
    trace_error("sendto");
    return false;
  }
  return true;
}

bool from_peer(const SnmpSession &s, const sockaddr_in &from) {
  return from.sin_family == AF_INET && from.sin_addr.s_addr == s.peer.sin_addr.s_addr &&
         from.sin_port == s.peer.sin_port;
}

void release_socket(SnmpSession &s) {
  if (s.socket >= 0) close(s.socket);
  s.socket = -1;
}

struct PduDeleter {
  void operator()(netsnmp_pdu *pdu) const { snmp_free_pdu(pdu); }
};

}  // namespace

SnmpSession *snmp_open(const SnmpSessionParams &params) {
  auto s = std::make_unique<SnmpSession>();
  s->params = params;
  if (s->params.community.empty()) s->params.community = "public";
  if (s->params.retries == -1) s->params.retries = kDefaultRetries;
  if (s->params.timeout == -1) s->params.timeout = kDefaultTimeout;
  if (s->params.remote_port == 0) s->params.remote_port = kSnmpPort;

  // Unconnected, so that an ICMP port-unreachable cannot end the wait for
  // an answer early; answers are checked against the peer instead.
  s->socket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s->socket < 0) {
    trace_error("socket");
    return nullptr;
  }
  s->peer.sin_family = AF_INET;
  s->peer.sin_port = htons(s->params.remote_port);
  if (!resolve(s->params.peername, s->peer.sin_addr)) {
    if (tracing(kTraceSnmp)) trace("unknown host: %s\n", s->params.peername.c_str());
    // SnmpSession has no destructor that closes the socket, so a failure from here on must release
    // it. The errno for the caller is set after the close, which could change it.
    release_socket(*s);
    errno = EHOSTUNREACH;
    return nullptr;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(s->params.local_port);
  if (bind(s->socket, reinterpret_cast<sockaddr *>(&local), sizeof local) < 0) {
    trace_error("bind");
    release_socket(*s);
    return nullptr;
  }
  snmp_sess_init(&s->codec);
  s->codec.version = SNMP_VERSION_1;
  // The codec points into the session's own community string, which must not change while the
  // session lives. Moving the unique_ptr into the list leaves the session at its heap address, so
  // the pointer holds.
  s->codec.community = reinterpret_cast<u_char *>(s->params.community.data());
  s->codec.community_len = s->params.community.size();
  first_open();
  sessions.push_back(std::move(s));
  return sessions.back().get();
}

int snmp_close(SnmpSession *session) {
  for (auto it = sessions.begin(); it != sessions.end(); ++it) {
    // The pointer is compared before it is followed, so one whose session is already freed is not
    // read.
    if (it->get() != session || session->closed) continue;
    release_socket(*session);
    session->closed = true;
    if (dispatch_depth == 0) sessions.erase(it);
    return 1;
  }
  return 0;
}

long snmp_track(SnmpSession *session, netsnmp_pdu *pdu, std::unique_ptr<ProbeContext> context) {
  // Frees the PDU and its variables on every return; the request keeps only the encoded bytes.
  std::unique_ptr<netsnmp_pdu, PduDeleter> owned(pdu);
  pdu->version = SNMP_VERSION_1;
  pdu->reqid = take_request_id();
  // The library encodes from the end of the buffer backwards: the message
  // is the last `offset` bytes of it.
  size_t length = kMaxDatagram, offset = 0;
  auto *buffer = static_cast<u_char *>(qn_malloc(length));
  int rc = snmp_build(&buffer, &length, &offset, &session->codec, pdu);
  if (rc != 0 || offset == 0 || offset > length) {
    std::free(buffer);
    return 0;
  }
  SnmpRequest request;
  request.reqid = pdu->reqid;
  request.timeout = session->params.timeout;
  request.time_sent = now();
  request.deadline = request.time_sent + request.timeout;
  // With length 8000 and offset 40 the message is bytes 7960 to 7999. Buffer and length are read
  // after the call because snmp_build may have enlarged the buffer.
  request.packet.assign(buffer + length - offset, buffer + length);
  request.context = std::move(context);
  std::free(buffer);
  session->requests.push_back(std::move(request));
  return session->requests.back().reqid;
}

long snmp_send(SnmpSession *session, netsnmp_pdu *pdu, std::unique_ptr<ProbeContext> context) {
  long id = snmp_track(session, pdu, std::move(context));
  if (id == 0) return 0;
  // snmp_track put the new request last, so back() is the one sent and pop_back() the one
  // withdrawn.
  if (!transmit(*session, session->requests.back().packet)) {
    session->requests.pop_back();
    return 0;
  }
  return id;
}

bool snmp_deliver(SnmpSession *session, std::span<const u_char> datagram) {
  std::vector<u_char> data(datagram.begin(), datagram.end());
  std::unique_ptr<netsnmp_pdu, PduDeleter> pdu(
      static_cast<netsnmp_pdu *>(qn_calloc(1, sizeof(netsnmp_pdu))));
  if (snmp_parse(nullptr, &session->codec, pdu.get(), data.data(), data.size()) !=
      SNMP_ERR_NOERROR) {
    if (tracing(kTraceSnmp)) trace("Unrecognizable or unauthentic packet received\n");
    return false;
  }
  // Requests and traps sent to us answer nothing we asked.
  if (pdu->command != SNMP_MSG_RESPONSE) return true;
  auto request = session->requests.begin();
  while (request != session->requests.end() && request->reqid != pdu->reqid) ++request;
  // Resends carry the same id, so an answer to any of them fits; a second answer finds its request
  // gone and is dropped, but still counts as decoded.
  if (request == session->requests.end()) return true;

  Dispatch dispatch;
  int result = session->params.callback(kSnmpReceived, session, request->reqid, pdu.get(),
                                        request->context.get());
  // A session closed by its callback goes with all it held.
  if (session->closed) return true;
  // Any other result leaves the request pending. The iterator is still good if the callback added
  // requests to this session, since a list does not move its elements.
  if (result == kSnmpKeepSession || result == kSnmpCloseSession) session->requests.erase(request);
  if (result == kSnmpCloseSession) snmp_close(session);
  return true;
}

void snmp_read(ReadSet &readable) {
  Dispatch dispatch;
  for (auto it = sessions.begin(); it != sessions.end(); ++it) {
    SnmpSession *s = it->get();
    if (s->closed || !readable.contains(s->socket)) continue;
    // Taken out before the callback runs: it may close this session and open another that gets the
    // same descriptor number and is still ahead in this loop.
    readable.remove(s->socket);
    u_char buffer[kMaxDatagram];
    sockaddr_in from{};
    socklen_t from_length = sizeof from;
    ssize_t n = recvfrom(s->socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from),
                         &from_length);
    if (n < 0 || !from_peer(*s, from)) continue;
    if (!snmp_deliver(s, {buffer, static_cast<std::size_t>(n)})) return;
  }
}

void snmp_timeout() {
  Dispatch dispatch;
  Micros t = now();
  for (auto &owned : sessions) {
    SnmpSession *s = owned.get();
    if (s->closed) continue;
    for (auto r = s->requests.begin(); r != s->requests.end();) {
      if (t < r->deadline) {
        ++r;
        continue;
      }
      if (r->tries < s->params.retries) {
        ++r->tries;
        // The first three waits are equal, later ones double up to the cap. With a 3 s time-out
        // and 4 tries, served promptly, the sends are at 0, 3, 6 and 9 s, the last waits 6 s, and
        // the time-out is reported at 15 s.
        if (r->tries > 3) r->timeout = std::min(r->timeout * 2, kTimeoutCap);
        transmit(*s, r->packet);
        r->time_sent = t;
        r->deadline = t + r->timeout;
        ++r;
        continue;
      }
      int result = s->params.callback(kSnmpTimedOut, s, r->reqid, nullptr, r->context.get());
      if (s->closed) return;
      r = s->requests.erase(r);
      if (result == kSnmpCloseSession) {
        snmp_close(s);
        return;
      }
    }
  }
}

int snmp_select_info(int &numfds, ReadSet &readable, Micros &timeout, bool &block) {
  int count = 0;
  bool pending = false;
  Micros nearest = 0;
  for (const auto &s : sessions) {
    if (s->closed) continue;
    ++count;
    readable.add(s->socket);
    numfds = std::max(numfds, s->socket + 1);
    for (const SnmpRequest &r : s->requests) {
      if (!pending || r.deadline < nearest) nearest = r.deadline;
      pending = true;
    }
  }
  if (pending) {
    Micros left = std::max<Micros>(0, nearest - now());
    // With 2 s left, a limit of 5 s becomes 2 s, one of 1 s stays, and an unlimited wait becomes 2
    // s.
    if (block || left < timeout) timeout = left;
    block = false;
  }
  return count;
}

int snmp_select(Micros timeout) {
  ReadSet readable;
  int numfds = 0;
  // A negative timeout means no limit of the caller's; a pending request still bounds the wait, as
  // snmp_select_info then clears block.
  bool block = timeout < 0;
  if (block) timeout = 0;
  snmp_select_info(numfds, readable, timeout, block);
  int n = wait_readable(readable, block ? -1 : timeout);
  if (n > 0)
    snmp_read(readable);
  else if (n == 0)
    snmp_timeout();
  return n;
}

std::size_t snmp_open_sessions() {
  // Closed sessions stay listed during a dispatch, so the list's size could count too many.
  std::size_t n = 0;
  for (const auto &s : sessions) n += !s->closed;
  return n;
}

void snmp_set_next_request_id(long id) {
  next_id = id;
  ids_chosen = true;
}

}  // namespace netscout
