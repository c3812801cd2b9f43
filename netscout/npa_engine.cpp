/*
 * Sends commands over UDP and hands each collected reply or time-out to a callback. A command
 * waits in its host's queue, and transmit_head sends the head and gives it a session if it expects
 * a reply. Incoming datagrams are decoded, matched to a reply in progress or a waiting session,
 * stored, and joined when complete. Deadlines act only when timeout_replies runs, which
 * select_info and so select do on each pass. Connections point to sessions and sessions to hosts,
 * so they are taken apart in that order. Callbacks may call back into the engine, so sessions are
 * looked up again after one has run.
 */
#include "netscout/npa_engine.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#include "netscout/trace.h"
#include "protocol/npa/npa_trace.h"

namespace netscout {

namespace {

bool same_address(const sockaddr_in &a, const sockaddr_in &b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// With port_byte_zero set, a session for port byte 3 takes replies marked 3 or 0; without it, only
// 3.
bool port_byte_matches(const NpaSession &session, std::uint8_t port_byte) {
  return port_byte == session.port_byte ||
         (port_byte == 0 && (session.flags & npa_session::port_byte_zero));
}

// A reply without a packet id (header length 5) matches any command's.
bool packet_id_matches(std::uint32_t expected, std::uint32_t received) {
  // An expected id of 0 belongs to a session made by get(), which sent no command and so has no id
  // to compare. Real ids are never 0, because send() skips that value.
  return expected == 0 || received == 0 || expected == received;
}

// Trace lines of the library's own steps.
template <typename... Args>
void trace_step(const char *format, Args... args) {
  if (tracing(kTraceNpaSteps)) std::fprintf(trace_stream(), format, args...);
}

void trace_packets(const char *text) {
  if (tracing(kTraceNpaPackets)) std::fputs(text, trace_stream());
}

// Needs a count that is not negative, or tv_usec would come out negative; both callers make sure
// of that. For example, 2,500,000 microseconds become 2 s and 500,000 us.
timeval to_timeval(Micros micros) {
  return timeval{static_cast<time_t>(micros / kMicrosPerSecond),
                 static_cast<suseconds_t>(micros % kMicrosPerSecond)};
}

}  // namespace

// One reply being collected. The packets go into a copy of the session, so a persistent session
// stays unchanged and ready for the next reply.
struct NpaEngine::Connection {
  // Not owned. remove_connections_of drops the connection whenever its session goes, so the
  // pointer holds while the connection is in the list.
  NpaSession *session = nullptr;
  NpaSession copy;  // collects the reply
  // Fixed when the reply opens; later packets do not extend it.
  Micros life_end = 0;
  std::size_t stored = 0;
  // One entry for each 16-bit Seq value, so a Seq taken from a packet can index it without a range
  // check.
  std::vector<bool> seen = std::vector<bool>(0x10000);  // by Seq
};

// Looks at the first block only. For an unassembled reply that is the packet that arrived first,
// so a callback for such a session must walk blocks itself. The view is valid only as long as the
// session it came from.
ByteView NpaSession::data() const {
  return blocks.empty() ? ByteView{} : ByteView(blocks.front().bytes);
}

NpaEngine::NpaEngine(NpaHooks hooks) : hooks_(hooks) {}

// Defined here because Connection is complete only in this file, and destroying the list of
// connections needs the full type.
NpaEngine::~NpaEngine() = default;

void NpaEngine::attach(std::unique_ptr<NpaSocket> socket) { socket_ = std::move(socket); }

int NpaEngine::descriptor() const { return socket_ ? socket_->descriptor() : -1; }

// Finds the queue for an address, port and port byte, or makes an empty one. Hosts are held by
// pointer, so the reference returned here and the host pointers in sessions stay valid when the
// vector grows. They last until close().
NpaSendHost &NpaEngine::host_for(const sockaddr_in &destination, std::uint8_t port_byte) {
  for (auto &host : hosts_) {
    if (same_address(host->destination, destination) &&
        host->destination.sin_port == destination.sin_port && host->port_byte == port_byte) {
      return *host;
    }
  }
  auto host = std::make_unique<NpaSendHost>();
  host->destination = destination;
  host->port_byte = port_byte;
  hosts_.push_back(std::move(host));
  return *hosts_.back();
}

void NpaEngine::send(const sockaddr_in &destination, std::uint8_t port_byte,
                     std::uint8_t session_flags, std::uint8_t command, std::uint8_t subcommand,
                     ByteView data, int reply_type, NpaCallback callback, void *context) {
  NpaSendHost &host = host_for(destination, port_byte);
  // Packet id 0 means "matches any", so the counter skips it when it wraps: 4294967295 is followed
  // by 1.
  if (++packet_counter_ == 0) ++packet_counter_;
  // The values follow the order of NpaCommand's fields. The data is copied, since the command may
  // wait in the queue and be resent long after the caller's buffer is gone.
  host.queue.push_back(NpaCommand{
      session_flags, command, subcommand, Bytes(data.begin(), data.end()), packet_counter_,
      static_cast<std::uint8_t>(reply_type ? 1 : 0), callback, context});
  trace_step("| npa_send: command %02x/%02x packet id %u, %zu queued\n", command, subcommand,
             packet_counter_, host.queue.size());
  // A longer queue already has a head in hand, and pump reaches this command when that one leaves.
  // If the command cannot be sent at all, its callback runs in here, before send() returns.
  if (host.queue.size() == 1) pump(host);
}

// The engine owns the session returned. Without the persistent flag it is freed once its first
// accepted or expired reply has been handed over, so the caller must not keep the pointer past
// that callback. Its packet id stays 0 and its host null: any id matches, and no resend or
// time-out applies.
NpaSession *NpaEngine::get(const sockaddr_in &destination, std::uint8_t port_byte,
                           std::uint8_t session_flags, std::uint8_t command,
                           std::uint8_t subcommand, int reply_type, NpaCallback callback,
                           void *context) {
  auto session = std::make_unique<NpaSession>();
  session->destination = destination;
  session->port_byte = port_byte;
  session->flags = session_flags;
  session->command = command;
  session->subcommand = subcommand;
  session->reply_type = static_cast<std::uint8_t>(reply_type ? 1 : 0);
  session->callback = callback;
  session->context = context;
  sessions_.push_back(std::move(session));
  return sessions_.back().get();
}

void *NpaEngine::unregister(NpaSession *session) {
  // The pointer is only compared with the list, so a session that has already ended gives nullptr
  // instead of being read.
  if (!session_alive(session)) return nullptr;
  // Read first, because finish_session frees the session. If the session's command was the head of
  // a queue, the next command is sent from there.
  void *context = session->context;
  finish_session(session);
  return context;
}

// Sends head commands until one stays to wait for its reply.
void NpaEngine::pump(NpaSendHost &host) {
  while (!host.queue.empty() && transmit_head(host)) {
  }
}

// Sends (or resends) the head command, counting a try. True when the command
// has left the queue: sent without waiting for a reply, or timed out.
bool NpaEngine::transmit_head(NpaSendHost &host) {
  NpaCommand &command = host.queue.front();
  // Only the first try makes a session. A resend finds host.session set and keeps the same session
  // and packet id, so an answer to an earlier try still matches.
  if (command.reply_type && !host.session) {
    auto session = std::make_unique<NpaSession>();
    session->destination = host.destination;
    session->port_byte = host.port_byte;
    session->flags = command.flags;
    session->command = command.command;
    session->subcommand = command.subcommand;
    session->callback = command.callback;
    session->context = command.context;
    session->reply_type = command.reply_type;
    session->packet_id = command.packet_id;
    session->host = &host;
    host.session = session.get();
    sessions_.push_back(std::move(session));
  }
  host.resend_deadline = now() + kNpaResendInterval;
  // Tries 1 to 4 send and the fifth times out. With 5 s between them, an unanswered command goes
  // out at about 0, 5, 10 and 15 s and ends at about 20 s.
  ++host.tries;
  // Without a socket, or with more data than a packet holds, nothing can
  // ever be sent: the command ends as if no reply had come.
  if (host.tries >= kNpaTries || !socket_ || command.data.size() > kNpaMaxData) {
    time_out_command(host);
    // A persistent session stays attached to the host after its time-out, which gives false and
    // stops pump; in the other cases the command has been popped and pump goes on.
    return host.session == nullptr;
  }

  const Bytes npa = npa_packet(npa_command_flags(command.reply_type), command.command,
                               command.subcommand, command.data);
  const Bytes datagram = ina_datagram(host.port_byte, command.packet_id, npa);
  if (tracing(kTraceNpaPackets)) {
    print_ina(trace_stream(), datagram);
    print_npa(trace_stream(), npa, NpaDirection::sent);
  }
  const ssize_t sent = socket_->send_to(host.destination, datagram);
  if (sent != static_cast<ssize_t>(datagram.size()) && tracing(kTraceNpaPackets)) {
    // The resend deadline covers a datagram that did not go out.
    std::fprintf(trace_stream(), "npa_send: ERROR-- sendto sent %d bytes out of %d.  errno = %d\n",
                 static_cast<int>(sent), static_cast<int>(datagram.size()), errno);
  }

  // A command that expects a reply stays at the head, so nothing else goes to this host until it
  // is answered or times out. One without a session, or with leave_when_sent, falls through and
  // makes room for the next.
  if (host.session && !(host.session->flags & npa_session::leave_when_sent)) return false;
  // The session, if any, waits for its reply on its own from now on.
  if (host.session) host.session->host = nullptr;
  // Once detached, the session has no resend and no time-out of its own; it stays until a reply
  // finishes it, or until unregister() or close().
  host.session = nullptr;
  next_command(host);
  return true;
}

void NpaEngine::time_out_command(NpaSendHost &host) {
  host.resend_deadline.reset();
  NpaSession *session = host.session;
  // A command that expects no reply has no session, so it is dropped without a callback or hook.
  if (!session) {
    next_command(host);
    return;
  }
  trace_step("| Command %02x/%02x timed out after %d tries\n", session->command,
             session->subcommand, host.tries);
  session->status = kNpaNoReply;
  remove_connections_of(session);
  const bool persistent = session->flags & npa_session::persistent;
  // A session that ends is taken out of the list before its callback runs,
  // so that nothing the callback does can reach it.
  std::unique_ptr<NpaSession> ending;
  if (!persistent) {
    // The session must be in the list, since the result is used without a check for the end.
    auto it = std::find_if(sessions_.begin(), sessions_.end(),
                           [session](const auto &s) { return s.get() == session; });
    ending = std::move(*it);
    sessions_.erase(it);
    host.session = nullptr;
  }
  // The callback gets the session itself here, not a copy, as no reply was collected. The command
  // is still at the head of the queue, so a send() to the same host from the callback only queues,
  // and pump's loop sends it afterwards.
  if (session->callback) session->callback(*session);
  if (hooks_.mk_down_printer) hooks_.mk_down_printer(session->destination);
  if (!persistent) next_command(host);
}

// The head command is done with: the next one may go.
void NpaEngine::next_command(NpaSendHost &host) {
  host.queue.pop_front();
  host.tries = 0;
  host.resend_deadline.reset();
}

// A session that has its answer leaves the list, and its command the queue.
void NpaEngine::finish_session(NpaSession *session) {
  // Kept before the session is freed below; host is null when the session came from get() or its
  // command has already left the queue.
  NpaSendHost *host = session->host;
  remove_connections_of(session);
  sessions_.remove_if([session](const auto &s) { return s.get() == session; });
  if (!host) return;
  // Cleared before pump, or transmit_head would take the freed session for that of the next
  // command.
  host->session = nullptr;
  next_command(*host);
  pump(*host);
}

bool NpaEngine::session_alive(const NpaSession *session) const {
  return std::any_of(sessions_.begin(), sessions_.end(),
                     [session](const auto &s) { return s.get() == session; });
}

void NpaEngine::remove_connections_of(const NpaSession *session) {
  connections_.remove_if([session](const auto &c) { return c->session == session; });
}

std::unique_ptr<NpaEngine::Connection> NpaEngine::take_connection(Connection *connection) {
  // The connection must be in the list; the result is not checked. The caller becomes the owner,
  // which keeps the reply alive through its callback even if the callback unregisters the session.
  auto it = std::find_if(connections_.begin(), connections_.end(),
                         [connection](const auto &c) { return c.get() == connection; });
  std::unique_ptr<Connection> taken = std::move(*it);
  connections_.erase(it);
  return taken;
}

// May return a point already past when a deadline is due but not yet served, so callers clamp the
// difference.
std::optional<Micros> NpaEngine::nearest_deadline() const {
  std::optional<Micros> nearest;
  auto consider = [&nearest](Micros deadline) {
    if (!nearest || deadline < *nearest) nearest = deadline;
  };
  for (const auto &host : hosts_) {
    if (host->resend_deadline) consider(*host->resend_deadline);
  }
  for (const auto &connection : connections_) consider(connection->life_end);
  return nearest;
}

int NpaEngine::timeout_replies() {
  // One fixed time for the whole scan. A resend sets its deadline 5 s past the current time, so it
  // is not due again in this scan and the loop ends.
  const Micros scan_time = now();
  for (;;) {
    // The search starts over after each host, and likewise for connections below, because
    // callbacks run in between may add or remove entries and spoil an iterator.
    auto due = std::find_if(hosts_.begin(), hosts_.end(), [scan_time](const auto &host) {
      return host->resend_deadline && *host->resend_deadline <= scan_time;
    });
    if (due == hosts_.end()) break;
    pump(**due);
  }
  for (;;) {
    auto due = std::find_if(connections_.begin(), connections_.end(),
                            [scan_time](const auto &c) { return c->life_end <= scan_time; });
    if (due == connections_.end()) break;
    end_connection(due->get(), kNpaIncomplete);
  }
  const std::optional<Micros> nearest = nearest_deadline();
  if (!nearest) return 0;
  // Rounded up: a deadline less than a second away still counts as pending.
  const Micros left = *nearest - now();
  // With 4.2 s left this gives 5. A deadline already past gives 1, because 0 is kept for "none
  // pending".
  return static_cast<int>(std::max<Micros>((left + kMicrosPerSecond - 1) / kMicrosPerSecond, 1));
}

void NpaEngine::select_info(int &nfds, fd_set &readset, timeval &timeout, int &block) {
  timeout_replies();
  const int fd = descriptor();
  if (fd >= 0) {
    // The read set and nfds are added to, not reset, so the caller can put its own descriptors in
    // first.
    FD_SET(fd, &readset);
    nfds = std::max(nfds, fd + 1);
  }
  const std::optional<Micros> nearest = nearest_deadline();
  if (!nearest) {
    // The time-out is left untouched in this case, so the caller must look at block before using
    // it.
    block = 1;
    return;
  }
  // To the microsecond: the wait ends when the deadline is due, not a whole
  // second early or late.
  timeout = to_timeval(std::max<Micros>(*nearest - now(), 0));
  block = 0;
}

void NpaEngine::read_packet() {
  if (!socket_) return;
  std::array<std::uint8_t, kNpaMaxDatagram> buffer;
  sockaddr_in sender{};
  const ssize_t length = socket_->receive(buffer, sender);
  if (length < 0) {
    if (tracing(kTraceNpaPackets)) {
      std::fprintf(trace_stream(), "recv:error len = %d errno =%d\n", static_cast<int>(length),
                   errno);
    }
    return;
  }
  // Must come before the view is built, which would otherwise reach past the end of the buffer.
  if (static_cast<std::size_t>(length) > buffer.size()) {
    trace_step("| Datagram of %d bytes is longer than %d.  DISCARDING\n", static_cast<int>(length),
               static_cast<int>(buffer.size()));
    return;
  }
  handle_datagram(ByteView(buffer.data(), static_cast<std::size_t>(length)), sender);
}

void NpaEngine::trace_discarded(const NpaDecodeResult &result, ByteView datagram) {
  switch (result.error) {
    case NpaDecodeError::short_datagram:
    case NpaDecodeError::missing_subcommand:
      trace_packets("| SHORT PACKET DETECTED.  DISCARDING\n");
      break;
    case NpaDecodeError::length_mismatch:
      if (tracing(kTraceNpaPackets)) {
        std::fprintf(trace_stream(),
                     "| NPA Length and packet length do not match.  NPA = %d, Packet = %d\n"
                     "Len = %d, ina_header_len = %d\nDISCARDING\n",
                     result.packet.npa_length, static_cast<int>(result.npa_bytes),
                     static_cast<int>(datagram.size()), result.header_length);
      }
      break;
    case NpaDecodeError::bad_header_length:
      trace_step("| INA header length %d.  DISCARDING\n", result.header_length);
      break;
    case NpaDecodeError::none:
      break;
  }
}

void NpaEngine::handle_datagram(ByteView datagram, const sockaddr_in &sender) {
  const NpaDecodeResult result = decode_ina_datagram(datagram);
  if (result.header_length > 10240 && tracing(~0ul)) {
    std::fprintf(trace_stream(), "BAD BAD --> ina count = %d.  bytes = %02x %02x\n",
                 result.header_length, datagram[0], datagram[1]);
  }
  if (result.error != NpaDecodeError::none) {
    trace_discarded(result, datagram);
    return;
  }
  const NpaReplyPacket &packet = result.packet;
  // The mask is applied before the ?: operator, so this is 1 when either the reply or the error
  // bit is set. An error reply therefore matches the session that waits for a normal one.
  const int reply_type = packet.flags & (npa_flags::reply | npa_flags::error) ? 1 : 0;
  if (reply_type && tracing(kTraceNpaPackets)) {
    print_ina_rec(trace_stream(), packet.ina);
    print_npa(trace_stream(), packet.npa, NpaDirection::received, packet.continuation());
  }

  // Replies in progress are tried first, because find_session passes over a session that is
  // already collecting; later packets of a reply find their place only through its connection.
  Connection *connection = find_connection(sender, packet, reply_type);
  if (!connection) {
    NpaSession *session = find_session(sender, packet, reply_type);
    if (!session) {
      trace_packets("No session wants this data!!!!!\n");
      return;
    }
    connection = open_connection(*session, packet);
  }
  // Acknowledged only once something wants the packet, and before it is stored. A repeated packet
  // of an open reply is thus acknowledged again although store_packet drops it, which helps when
  // the first acknowledgement was lost.
  if (packet.ina.ack != 0) send_ack(sender, packet.ina.ack);
  store_packet(connection, packet);
}

NpaEngine::Connection *NpaEngine::find_connection(const sockaddr_in &sender,
                                                  const NpaReplyPacket &packet, int reply_type) {
  // Compared with the copy, not the session, because the copy holds the ident and packet id of
  // this very reply. The subcommand is left out, as continuation packets carry none.
  for (auto &connection : connections_) {
    const NpaSession &copy = connection->copy;
    if (same_address(sender, copy.destination) && port_byte_matches(copy, packet.ina.port_byte) &&
        packet.command == copy.command && reply_type == copy.reply_type &&
        packet_id_matches(copy.packet_id, packet.ina.packet_id) &&
        packet.ina.reply_ident() == copy.reply_ident) {
      return connection.get();
    }
  }
  return nullptr;
}

NpaSession *NpaEngine::find_session(const sockaddr_in &sender, const NpaReplyPacket &packet,
                                    int reply_type) {
  for (auto &session : sessions_) {
    // Byte 5 of a continuation packet is data, not a subcommand: a reply
    // whose later packets come first is matched without it.
    const bool subcommand_matches = packet.continuation() ||
                                    (session->flags & npa_session::any_subcommand) ||
                                    packet.subcommand == session->subcommand;
    if (same_address(sender, session->destination) &&
        sender.sin_port == session->destination.sin_port &&
        port_byte_matches(*session, packet.ina.port_byte) && packet.command == session->command &&
        subcommand_matches && reply_type == session->reply_type &&
        packet_id_matches(session->packet_id, packet.ina.packet_id)) {
      // A session takes one reply at a time. Another ident while one is
      // being collected goes unacknowledged, so a device sends it again,
      // and a stranger cannot pile up replies in memory.
      const bool busy =
          std::any_of(connections_.begin(), connections_.end(),
                      [&session](const auto &c) { return c->session == session.get(); });
      if (!busy) return session.get();
    }
  }
  return nullptr;
}

NpaEngine::Connection *NpaEngine::open_connection(NpaSession &session,
                                                  const NpaReplyPacket &packet) {
  auto connection = std::make_unique<Connection>();
  connection->session = &session;
  NpaSession &copy = connection->copy;
  // Takes the callback and context along, so they are the ones used when the reply ends. The
  // collecting fields are cleared below in case the session holds old values.
  copy = session;
  copy.blocks.clear();
  copy.received = 0;
  copy.expected = 0;
  copy.status = kNpaComplete;
  copy.reply_ident = packet.ina.reply_ident();
  // Narrows a session that takes any id to the reply at hand: if the first packet has id 7, later
  // ones must have 7 or 0.
  if (packet.ina.packet_id != 0) copy.packet_id = packet.ina.packet_id;
  connection->life_end = now() + kNpaReplyLife;
  if (session.host) {
    // The reply has begun: no more resends, the reply's life rules now.
    session.host->resend_deadline.reset();
    session.host->tries = 0;
  }
  trace_step("| Reply %d opened for command %02x/%02x\n", copy.reply_ident, copy.command,
             copy.subcommand);
  connections_.push_back(std::move(connection));
  return connections_.back().get();
}

void NpaEngine::send_ack(const sockaddr_in &sender, std::uint16_t ack) {
  if (!socket_) return;
  sockaddr_in to = sender;
  // The acknowledgement goes to the sender's address but to the fixed ACK port, not to the port
  // the packet came from.
  to.sin_port = htons(kNpaAckPort);
  const auto bytes = npa_ack_datagram(ack);
  socket_->send_to(to, bytes);
  trace_step("| ACK %d sent\n", ack);
}

void NpaEngine::store_packet(Connection *connection, const NpaReplyPacket &packet) {
  NpaSession &copy = connection->copy;
  const std::uint16_t seq = packet.ina.seq;
  // Checked before the size limit and the count, so a repeated packet neither uses up room nor
  // makes the reply look complete.
  if (connection->seen[seq]) {
    trace_packets("| Already recieved this packet\n");
    return;
  }
  if (connection->stored + packet.data.size() > kNpaMaxReply) {
    trace_step("| Reply longer than %d bytes.  DISCARDING\n", static_cast<int>(kNpaMaxReply));
    // Destroys the connection, and copy with it, so nothing may touch either afterwards.
    end_connection(connection, kNpaIncomplete);
    return;
  }
  connection->seen[seq] = true;
  connection->stored += packet.data.size();
  copy.blocks.push_back(NpaBlock{seq, Bytes(packet.data.begin(), packet.data.end())});
  // Only the first packet carries the subcommand. It is noted in the copy, so the callback sees
  // the real one while the session goes on matching any.
  if (seq == 0 && (copy.flags & npa_session::any_subcommand)) copy.subcommand = packet.subcommand;
  ++copy.received;
  // Once an error packet has set the status, later packets without the error bit leave it as it
  // is.
  if (packet.flags & npa_flags::error) copy.status = packet.flags & npa_flags::error_bits;
  // The packet without the continued bit is the last, and its Seq gives the count. If Seq 2 is
  // last, expected becomes 3, even when it arrives before 0 and 1. The unsigned sum keeps Seq
  // 65535 from wrapping to 0.
  if (!(packet.flags & npa_flags::continued)) copy.expected = seq + 1u;
  // expected is 0 until the last packet is known, and received is at least 1 here, so the two
  // cannot match too early. The call may destroy the connection.
  if (copy.received == copy.expected) complete_reply(connection);
}

void NpaEngine::complete_reply(Connection *connection) {
  NpaSession &copy = connection->copy;
  if (!(copy.flags & npa_session::unassembled)) {
    std::sort(copy.blocks.begin(), copy.blocks.end(),
              [](const NpaBlock &a, const NpaBlock &b) { return a.seq < b.seq; });
    // The right count does not prove the right packets: 0, 2 and 5 with 2 marked last also make
    // three, yet 1 is missing.
    for (std::size_t i = 0; i < copy.blocks.size(); ++i) {
      if (copy.blocks[i].seq != i) {
        // Left to collect; its life ends it.
        std::fputs("Missing packet from response\n", stdout);
        return;
      }
    }
    NpaBlock joined;
    joined.bytes.reserve(connection->stored);
    for (const NpaBlock &block : copy.blocks) {
      joined.bytes.insert(joined.bytes.end(), block.bytes.begin(), block.bytes.end());
    }
    copy.blocks.assign(1, std::move(joined));
  }

  // Taken out of the list before the callback runs, so that unregistering the session there cannot
  // free the reply being read.
  const std::unique_ptr<Connection> done = take_connection(connection);
  NpaSession *session = done->session;
  // A stale reply reaches neither callback nor hook, and the session stays in the list.
  if (stale_reply(*session, done->copy)) {
    trace_packets("| GOT AN OUT OF DATE DSA.  DISCARDING IT\n");
    return;
  }
  if (done->copy.callback) done->copy.callback(done->copy);
  if (hooks_.refresh_a_printer) hooks_.refresh_a_printer(done->copy.destination);
  // The callback or hook may have removed the session, so it is looked up before its flags are
  // read.
  if (session_alive(session) && !(session->flags & npa_session::persistent)) {
    finish_session(session);
  }
}

// Idents grow with every reply a device sends; one at or a little below the
// last accepted is an old reply sent again.
bool NpaEngine::stale_reply(NpaSession &session, const NpaSession &reply) {
  // Clears the remembered idents, here and in the matching F0/E1 sessions for the same address and
  // port byte, so that the low idents after a restart are not taken for old ones.
  if (reply.command == 0xFF && (reply.subcommand & 0x01)) {
    // The device has started its idents again.
    session.last_ident = 0;
    for (auto &other : sessions_) {
      if (same_address(other->destination, session.destination) &&
          other->port_byte == session.port_byte && other->command == 0xF0 &&
          other->subcommand == 0xE1 && other->reply_type == 0) {
        other->last_ident = 0;
      }
    }
    return false;
  }
  const std::uint16_t ident = reply.reply_ident;
  // Ident 0 is accepted without being remembered, since a last_ident of 0 means that none has been
  // accepted yet.
  if (ident == 0) return false;
  const std::uint16_t last = session.last_ident;
  // After 100, idents 100 and 99 are stale and 101 is new. A gap of 32769 or more counts as a
  // wrap: after 65535, ident 1 is accepted, as 65534 is past the limit.
  if (last != 0 && last >= ident && last - ident < 32769) return true;
  session.last_ident = ident;
  return false;
}

// Ends a reply that expired or grew too long. The callback gets the copy with whatever blocks had
// arrived, not joined, so it must check the status before using the data.
void NpaEngine::end_connection(Connection *connection, std::uint8_t status) {
  const std::unique_ptr<Connection> done = take_connection(connection);
  done->copy.status = status;
  trace_step("| Reply %d ended with status %d\n", done->copy.reply_ident, status);
  if (hooks_.mk_down_printer) hooks_.mk_down_printer(done->copy.destination);
  if (done->copy.callback) done->copy.callback(done->copy);
  NpaSession *session = done->session;
  if (session_alive(session) && !(session->flags & npa_session::persistent)) {
    finish_session(session);
  }
}

int NpaEngine::select(int caller_fd, const timeval *limit) {
  std::optional<Micros> end;
  // Turned into a fixed end point once, so packets and resends served along the way do not
  // lengthen the caller's limit.
  if (limit) end = now() + limit->tv_sec * kMicrosPerSecond + limit->tv_usec;
  for (;;) {
    fd_set readset;
    FD_ZERO(&readset);
    int nfds = 0;
    timeval timeout{};
    int block = 1;
    select_info(nfds, readset, timeout, block);
    if (caller_fd >= 0) {
      FD_SET(caller_fd, &readset);
      nfds = std::max(nfds, caller_fd + 1);
    }
    if (end) {
      const Micros left = *end - now();
      if (left <= 0) return 0;
      // block is tested first because timeout is still zero when no deadline is pending, and the
      // comparison alone would then keep a wait of zero and spin.
      if (block || left < timeout.tv_sec * kMicrosPerSecond + timeout.tv_usec) {
        timeout = to_timeval(left);
      }
      block = 0;
    }
    // Nothing to wait for would be a wait for ever.
    if (nfds == 0 && block) return -1;
    const int ready = ::select(nfds, &readset, nullptr, nullptr, block ? nullptr : &timeout);
    // This includes a wait interrupted by a signal. A result of 0 goes round again, where the
    // deadline scan or the limit check deals with what has come due.
    if (ready < 0) return -1;
    const int fd = descriptor();
    // The engine's own socket is served before the caller's descriptor is reported, so when both
    // are ready one packet is handled before returning 1.
    if (ready > 0 && fd >= 0 && FD_ISSET(fd, &readset)) read_packet();
    if (ready > 0 && caller_fd >= 0 && FD_ISSET(caller_fd, &readset)) return 1;
  }
}

void NpaEngine::close() {
  // Cleared in the order of their pointers: connections refer to sessions, and sessions to hosts.
  // The packet counter is kept, so ids go on from where they were if a new socket is attached.
  connections_.clear();
  sessions_.clear();
  hosts_.clear();
  socket_.reset();
}

}  // namespace netscout
