// Sending commands, acknowledging and reassembling responses, and the FIN and
// DONE handshakes that close every transfer.
#include "protocol/qn_engine.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "protocol/qn_clock.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"
#include "protocol/qn_trace_lines.h"

// Runs the client's half of each exchange on one UDP socket, whose descriptor and server address
// must be set before anything is sent. qn_send_command records a session and a sent-queue entry,
// then sends the data in packets; qn_resend_packet repeats those not yet acknowledged.
// qn_cli_recv_packet sorts incoming datagrams by their flags. The first data packet of a response
// moves the exchange from the sent queue to the active table, the last missing one brings out a
// FIN, and the server's DONE hands the joined data to the callback. Sending and resending share
// one buffer.
int qn_cli_sd = -1;
struct sockaddr_in qn_serv_addr;
// Must not change while commands wait in the sent queue: their packet count is fixed when they are
// sent, but build_packet works out offsets from the current size.
int qn_packet_size = 1474;
int qn_ack_timeout = 3;
int qn_done_timeout = 3;
// Zero switches the throttle off, whatever the limit below says.
int qnpc_limit_commands = 0;
int qnpc_limit_commands_to = 100;
int outstanding_qnp_commands = 0;

namespace {

// The most data one packet can carry (a packet size of 8192).
constexpr int MAX_PACKET_DATA = 8166;

uint16_t next_client_ident = 1;

// Every packet of a command is built here.
unsigned char send_buffer[QN_HEADER_SIZE + MAX_PACKET_DATA];

bool send_whole(const unsigned char *bytes, size_t size, const sockaddr_in &to) {
  ssize_t sent =
      sendto(qn_cli_sd, bytes, size, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
  return sent >= 0 && static_cast<size_t>(sent) == size;
}

// The active table is keyed by the server's ident, so it has to be searched entry by entry. It is
// needed as well because a response leaves the sent queue as soon as its first packet arrives.
bool ident_in_use(uint16_t ident) {
  if (cli_session(ident) || cli_sentq(ident)) return true;
  for (int i = 0; ActiveEntry *entry = cli_active_at(i); i++)
    if (entry->client_ident == ident) return true;
  return false;
}

// The next ident from the counter that no command or response still holds;
// false when every ident is held.
bool take_client_ident(uint16_t *ident) {
  // 65,536 tries test each ident once, as the 16-bit counter wraps from 65535 to 0.
  for (int tries = 0; tries <= 0xFFFF; tries++) {
    uint16_t candidate = next_client_ident++;
    if (!ident_in_use(candidate)) {
      *ident = candidate;
      return true;
    }
  }
  return false;
}

// An empty command still needs one packet for its header. With 1474 bytes per packet, 1474 bytes
// make one packet and 1475 make two.
int packet_count_for(int length) {
  return length == 0 ? 1 : (length + qn_packet_size - 1) / qn_packet_size;
}

// Builds packet `sequence` of the entry in the send buffer; its size.
size_t build_packet(const SentQueueEntry &entry, int sequence, uint16_t extra_flags) {
  int offset = sequence * qn_packet_size;
  int remaining = entry.length - offset;
  int carried = remaining < qn_packet_size ? remaining : qn_packet_size;
  PacketHeader header;
  // The length field covers the whole command, not this packet. A command of 3000 bytes at 1474
  // per packet goes out as 1474, 1474 and 52 bytes, the first two with CONTINUE and each with the
  // same length field.
  header.length = static_cast<uint16_t>(entry.length + QN_LENGTH_BIAS);
  header.flags =
      static_cast<uint16_t>(extra_flags | (remaining > qn_packet_size ? QN_CONTINUE : 0));
  header.sequence = static_cast<uint16_t>(sequence);
  header.client_ident = entry.client_ident;
  header.command = entry.command;
  header.subcommand = entry.subcommand;
  qn_write_header(send_buffer, header);
  if (carried > 0) memcpy(send_buffer + QN_HEADER_SIZE, entry.data.data() + offset, carried);
  return QN_HEADER_SIZE + (carried > 0 ? carried : 0);
}

void throttle(uint16_t persistent) {
  if (qnpc_limit_commands == 0 || (persistent & QN_PERSISTENT)) return;
  // With the limit at 100, the 101st outstanding command waits until the count has fallen to 50.
  // The wait drives the engine, so callbacks can run inside it.
  if (++outstanding_qnp_commands <= qnpc_limit_commands_to) return;
  while (outstanding_qnp_commands > qnpc_limit_commands_to / 2) qn_select(-1, 0, 0);
}

void reply_control(const unsigned char *datagram, size_t size, uint16_t flags,
                   const sockaddr_in &to) {
  const char *what = flags == QN_DONE ? "DONE" : flags == QN_FIN ? "FIN" : "ACK";
  qn_trace(QN_TRACE_PACKETS, "| qn_recv_packet:SEND %s:  %s (%d)\n", what, qn_dotted(to),
           ntohs(to.sin_port));
  // The reply is made from the received datagram with new flags and goes to the address and port
  // it came from. Whether it could be sent is not reported.
  ControlPacket packet = qn_control_from(datagram, size);
  qn_write_flags(packet.bytes, flags);
  send_whole(packet.bytes, sizeof packet.bytes, to);
}

// The server's DONE closes a response: it leaves the active table before its
// callback runs, so that a repeated DONE or a scan inside the callback finds
// nothing of it.
void complete_response(const PacketHeader &header) {
  qn_trace(QN_TRACE_PACKETS, "| Got a DONE\n");
  // The server's ident finds the entry, but the client's ident must match too before it counts as
  // the same exchange.
  ActiveEntry *found = cli_active_session(header.server_ident);
  if (found == nullptr || found->client_ident != header.client_ident) {
    qn_trace(QN_TRACE_PACKETS, "| No active session found.  Must have been alread processed\n");
    return;
  }
  // A DONE can only answer the FIN of a complete response; one that comes
  // earlier (a stray repeat of an older exchange) must not cut this one short.
  if (found->last_sequence == 0xFFFF || found->received_count != found->last_sequence + 1) return;
  qn_trace(QN_TRACE_PACKETS, "| Complete command found.  Combine the data now.\n");
  std::unique_ptr<ActiveEntry> entry = cli_take_active(header.server_ident);
  if (combine_data(&entry->blocks)) {
    process_response(entry.get());
  } else {
    // Numbered with a hole: nothing usable will come, so end it as a
    // time-out rather than leave a waiting request without an answer.
    qn_cli_transmit_timeout(entry->client_ident);
  }
  // The response data belongs to the entry and is freed only here, after the callback has
  // returned. The session goes last.
  entry.reset();
  cli_rm_session(header.client_ident, 0);
}

void receive_data(const unsigned char *datagram, size_t size, const PacketHeader &header,
                  const sockaddr_in &from) {
  qn_trace(QN_TRACE_PACKETS, "| This is a data packet so ack it and process data.\n");
  // The acknowledgement comes before every check, so a repeated packet whose first ACK was lost is
  // acknowledged again. It keeps the packet's own flags and adds ACK.
  reply_control(datagram, size, static_cast<uint16_t>(qn_read_flags(datagram) | QN_ACK), from);
  ActiveEntry *entry = cli_active_session(header.server_ident);
  if (entry != nullptr) {
    if (entry->client_ident != header.client_ident) return;
    // Dropping repeats here keeps received_count a count of distinct packets, on which the test
    // for completeness rests.
    if (header.sequence < entry->received.size() && entry->received[header.sequence]) {
      qn_trace(QN_TRACE_PACKETS, "| Already received this packet.  Ingoring data.\n");
      return;
    }
  } else {
    SessionEntry *session = cli_session(header.client_ident);
    if (session == nullptr) {
      qn_trace(QN_TRACE_PACKETS, "| No session wants this data\n");
      return;
    }
    qn_trace(QN_TRACE_PACKETS, "| Found session for data\n");
    // The active entry gets its own copy of the callback and user word, so it can be completed
    // even if the session goes first.
    QnCallback callback = session->callback;
    int user = session->user;
    entry = cli_mk_active(header.server_ident);
    // A response shows that the command arrived, so it is not resent even if some of its ACKs were
    // lost.
    cli_rm_sentq(header.client_ident);
    entry->callback = callback;
    entry->user = user;
    entry->command = header.command;
    entry->subcommand = header.subcommand;
    entry->flags = header.flags;
    entry->client_ident = header.client_ident;
    // 0xFFFF means that the packet without CONTINUE has not been seen yet.
    entry->last_sequence = 0xFFFF;
    entry->deadline = qn_now() + QN_COMMAND_TIMEOUT;
    entry->fin_deadline = 0;
  }
  qn_trace(QN_TRACE_PACKETS, "| adding data to active session\n");
  if (!add_data(&entry->blocks, datagram + QN_HEADER_SIZE,
                static_cast<uint32_t>(size - QN_HEADER_SIZE), header.sequence))
    return;
  // Packets may come in any order; if sequence 2 comes first, the flags grow to three with 0 and 1
  // unset.
  if (entry->received.size() <= header.sequence) entry->received.resize(header.sequence + 1u);
  entry->received[header.sequence] = true;
  if (!(header.flags & QN_CONTINUE)) entry->last_sequence = header.sequence;
  uint16_t before = entry->received_count++;
  // Complete once the count before this packet equals the last sequence number. For packets
  // arriving as 2, 0, 1 the last sequence is 2 and the counts before are 0, 1 and 2, so the third
  // arrival sends the FIN.
  if (entry->last_sequence != 0xFFFF && before == entry->last_sequence) {
    time_t now = qn_now();
    // The response's life starts anew for the wait for DONE; until now it ran from its first
    // packet, and later ones did not extend it.
    entry->deadline = now + QN_COMMAND_TIMEOUT;
    entry->fin_deadline = now + qn_done_timeout;
    qn_trace(QN_TRACE_PACKETS, "| Got all the data.  Send a FIN. \n");
    reply_control(datagram, size, QN_FIN, from);
  }
}

}  // namespace

int qn_send_command(uint8_t command, uint8_t subcommand, uint16_t persistent, const void *data,
                    int length, QnCallback callback, int user, uint16_t *client_ident) {
  // A command whose length field or sequence numbers would wrap cannot be
  // carried; refuse it before anything is made.
  if (length < 0 || length > 0xFFFF - QN_LENGTH_BIAS) return 0;
  // The packet size is checked first because packet_count_for divides by it.
  if (qn_packet_size < 1 || qn_packet_size > MAX_PACKET_DATA || packet_count_for(length) > 0xFFFF)
    return 0;
  // This and the hook below may run other code, so they come before the ident is taken and any
  // entry is made.
  throttle(persistent);
  startTimeOut();
  uint16_t ident;
  if (!take_client_ident(&ident)) return 0;
  // Given before sending, so the caller knows the ident even when a datagram fails and the result
  // is 0.
  if (client_ident) *client_ident = ident;

  // The session and the queue entry exist before the first packet goes out, so that an answer
  // finds them.
  SessionEntry *session = cli_mk_session(ident, persistent, callback, user);
  session->command = command;
  session->subcommand = subcommand;

  SentQueueEntry *entry = cli_mk_sentq(ident);
  entry->command = command;
  entry->subcommand = subcommand;
  entry->persistent = persistent;
  entry->length = length;
  if (length > 0)
    entry->data.assign(static_cast<const unsigned char *>(data),
                       static_cast<const unsigned char *>(data) + length);
  entry->packet_count = static_cast<uint16_t>(packet_count_for(length));
  entry->acked.assign(entry->packet_count, 0);
  time_t now = qn_now();
  entry->command_deadline = now + QN_COMMAND_TIMEOUT;
  entry->ack_deadline = now + qn_ack_timeout;

  for (int sequence = 0; sequence < entry->packet_count; sequence++) {
    size_t size = build_packet(*entry, sequence, 0);
    qn_trace_sent("QN_SEND", send_buffer, size);
    // Stops at the first failure; the packets from here on remain unacknowledged and go out with
    // the next resend.
    if (!send_whole(send_buffer, size, qn_serv_addr)) return 0;
  }
  return 1;
}

int qn_send_packet(uint8_t command, uint8_t subcommand, uint16_t persistent, const void *data,
                   int length, QnCallback callback, int user) {
  return qn_send_command(command, subcommand, persistent, data, length, callback, user, nullptr);
}

int qn_resend_packet(SentQueueEntry *entry) {
  uint16_t ident = entry->client_ident;
  startTimeOut();
  // The hook may have run the engine; work on the entry only if it is still there.
  entry = cli_sentq(ident);
  // An entry that has gone needs no resend, which counts as success.
  if (entry == nullptr) return 1;
  int result = 1;
  for (int sequence = 0; sequence < entry->packet_count; sequence++) {
    if (entry->acked[sequence]) continue;
    size_t size = build_packet(*entry, sequence, QN_RETRANSMIT);
    qn_trace_sent("QN_RESEND", send_buffer, size);
    if (!send_whole(send_buffer, size, qn_serv_addr)) {
      result = 0;
      break;
    }
  }
  // Set after a failed send as well, so the next try waits the full interval. The command deadline
  // stays, so resending does not prolong the command.
  entry->ack_deadline = qn_now() + qn_ack_timeout;
  return result;
}

int qn_cli_resend_fin(uint8_t command, uint8_t subcommand, uint16_t client_ident,
                      uint16_t server_ident) {
  startTimeOut();
  PacketHeader header;
  // The bias alone stands for a packet without data. The FIN is built anew from the idents, as no
  // received datagram is at hand; the caller has to move the FIN deadline.
  header.length = QN_LENGTH_BIAS;
  header.flags = QN_FIN;
  header.client_ident = client_ident;
  header.server_ident = server_ident;
  header.command = command;
  header.subcommand = subcommand;
  unsigned char packet[QN_CONTROL_SIZE] = {};
  qn_write_header(packet, header);
  qn_trace_sent("QN_RESEND_FIN", packet, sizeof packet);
  return send_whole(packet, sizeof packet, qn_serv_addr) ? 1 : 0;
}

int received_ack(SentQueueEntry *entry, uint16_t sequence) {
  if (sequence >= entry->packet_count) return -1;
  // A repeated ACK must not be counted, or the count could reach packet_count with packets still
  // missing.
  if (entry->acked[sequence]) return 1;
  entry->acked[sequence] = 1;
  entry->acked_count++;
  if (entry->acked_count != entry->packet_count) return 1;
  qn_trace(QN_TRACE_PACKETS, "| Got the last ACK\n");
  return 0;
}

void qn_cli_recv_packet() {
  // Shared by all calls, so a callback that drives the engine overwrites it. The DONE branch,
  // which runs callbacks, uses only the header already copied out.
  static unsigned char buffer[QN_RECEIVE_BUFFER_SIZE];
  sockaddr_in from{};
  socklen_t from_size = sizeof from;
  // MSG_TRUNC gives the datagram's real size, so a datagram larger than the
  // buffer is seen as such instead of being taken as a shorter one.
  ssize_t size = recvfrom(qn_cli_sd, buffer, sizeof buffer, MSG_TRUNC,
                          reinterpret_cast<sockaddr *>(&from), &from_size);
  if (size < 0) {
    qn_trace(QN_TRACE_PACKETS, "recv:error len = %d errno =%d\n", static_cast<int>(size), errno);
    return;
  }
  if (static_cast<size_t>(size) > sizeof buffer) return;
  qn_trace_received(buffer, static_cast<size_t>(size), from);
  PacketHeader header;
  if (!qn_read_header(buffer, static_cast<size_t>(size), header)) return;
  // Only the address is compared; the port may differ from the one commands are sent to. The trace
  // above has already shown the packet, even if it is dropped here.
  if (from.sin_family != AF_INET || from.sin_addr.s_addr != qn_serv_addr.sin_addr.s_addr) return;

  // The order decides when several flags are set: PING, then ACK, FIN and DONE. A packet with none
  // of them is data, with or without CONTINUE.
  if (header.flags & QN_PING) {
    qn_send_ping_response();
  } else if (header.flags & QN_ACK) {
    qn_trace(QN_TRACE_PACKETS, "| Got an ACK\n");
    if (SentQueueEntry *entry = cli_sentq(header.client_ident)) {
      // Any ACK for a waiting command, even a repeated one, puts off the next resend.
      entry->ack_deadline = qn_now() + qn_ack_timeout;
      received_ack(entry, header.sequence);
    }
  } else if (header.flags & QN_FIN) {
    qn_trace(QN_TRACE_PACKETS, "| GOT FIN\n");
    // A FIN is answered even when its command is no longer queued, so a repeated FIN still gets
    // its DONE.
    reply_control(buffer, static_cast<size_t>(size), QN_DONE, from);
    if (SentQueueEntry *entry = cli_sentq(header.client_ident))
      entry->fin_deadline = qn_now() + QN_COMMAND_TIMEOUT;
  } else if (header.flags & QN_DONE) {
    complete_response(header);
  } else {
    receive_data(buffer, static_cast<size_t>(size), header, from);
  }
}

#ifdef QUORLIN_TEST_SEAMS
// Starting at 65535 lets a test see the counter wrap: the next free idents are 65535 and then 0.
void qn_set_next_client_ident(uint16_t ident) { next_client_ident = ident; }
#endif
