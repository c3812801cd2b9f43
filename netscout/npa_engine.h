// The NPA engine: commands queued per destination and port byte with one in
// flight, resends every 5 s, replies reassembled from their packets and
// acknowledged, duplicate and stale replies dropped, and each finished reply
// or time-out handed to its callback. One thread; nothing here blocks but
// select(). Time is netscout's clock, deadlines are absolute points on it.
#pragma once

#include <netinet/in.h>
#include <sys/select.h>

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "netscout/clock.h"
#include "netscout/npa_socket.h"
#include "protocol/npa/npa_packet.h"

namespace netscout {

// Session flags, the first byte given to npa_send and npa_get.
namespace npa_session {
inline constexpr std::uint8_t persistent = 0x80;       // stays after a reply
inline constexpr std::uint8_t any_subcommand = 0x40;   // a reply matches whatever its subcommand
inline constexpr std::uint8_t unassembled = 0x20;      // the packets are left as they came
inline constexpr std::uint8_t leave_when_sent = 0x08;  // the command leaves the queue once sent
inline constexpr std::uint8_t port_byte_zero = 0x04;   // a reply with port byte 0 matches too
}  // namespace npa_session

// The status byte a callback reads; error replies give their flags & 0x8C.
inline constexpr std::uint8_t kNpaComplete = 0;
inline constexpr std::uint8_t kNpaNoReply = 1;
inline constexpr std::uint8_t kNpaIncomplete = 2;

inline constexpr Micros kNpaResendInterval = 5 * kMicrosPerSecond;
inline constexpr int kNpaTries = 5;  // the fifth try is the time-out
inline constexpr Micros kNpaReplyLife = 30 * kMicrosPerSecond;
// A reply from a device is joined in memory; more than this is not a reply
// any command of this library asks for.
inline constexpr std::size_t kNpaMaxReply = 64 * 1024;

struct NpaBlock {
  std::uint16_t seq = 0;
  Bytes bytes;
};

struct NpaSession;
struct NpaSendHost;
using NpaCallback = void (*)(NpaSession &session);

struct NpaSession {
  sockaddr_in destination{};
  std::uint8_t port_byte = 0;
  std::uint8_t flags = 0;
  std::uint8_t command = 0;
  std::uint8_t subcommand = 0;
  unsigned received = 0;
  unsigned expected = 0;  // 0 until the last packet is known
  std::vector<NpaBlock> blocks;
  NpaCallback callback = nullptr;
  void *context = nullptr;
  std::uint8_t status = kNpaComplete;
  std::uint8_t reply_type = 0;
  std::uint32_t packet_id = 0;
  std::uint16_t reply_ident = 0;
  std::uint16_t last_ident = 0;  // the last reply accepted, against stale ones
  NpaSendHost *host = nullptr;   // the send host whose head command this answers

  // A complete reply's data, one block in Seq order (empty when none).
  ByteView data() const;
};

struct NpaCommand {
  std::uint8_t flags = 0;
  std::uint8_t command = 0;
  std::uint8_t subcommand = 0;
  Bytes data;
  std::uint32_t packet_id = 0;
  std::uint8_t reply_type = 0;
  NpaCallback callback = nullptr;
  void *context = nullptr;
};

struct NpaSendHost {
  sockaddr_in destination{};
  std::uint8_t port_byte = 0;
  std::deque<NpaCommand> queue;
  NpaSession *session = nullptr;  // the head command's
  std::optional<Micros> resend_deadline;
  int tries = 0;
};

// What the program is told of its destinations: a command or reply that
// timed out, and a completed reply.
struct NpaHooks {
  void (*mk_down_printer)(const sockaddr_in &destination) = nullptr;
  void (*refresh_a_printer)(const sockaddr_in &destination) = nullptr;
};

class NpaEngine {
 public:
  explicit NpaEngine(NpaHooks hooks);
  ~NpaEngine();
  NpaEngine(const NpaEngine &) = delete;
  NpaEngine &operator=(const NpaEngine &) = delete;

  // The shared socket; without one every command ends at once with status 1.
  void attach(std::unique_ptr<NpaSocket> socket);
  bool has_socket() const { return socket_ != nullptr; }
  int descriptor() const;

  // Queues a command for (destination, port byte) and sends it when it is
  // the only one queued there.
  void send(const sockaddr_in &destination, std::uint8_t port_byte, std::uint8_t session_flags,
            std::uint8_t command, std::uint8_t subcommand, ByteView data, int reply_type,
            NpaCallback callback, void *context);
  // A session that waits, without sending, for packets from the destination.
  NpaSession *get(const sockaddr_in &destination, std::uint8_t port_byte,
                  std::uint8_t session_flags, std::uint8_t command, std::uint8_t subcommand,
                  int reply_type, NpaCallback callback, void *context);
  // Removes a session and its reply in progress; returns its context.
  void *unregister(NpaSession *session);

  // Runs the deadline scan and adds the socket to the read set; with a
  // deadline pending the time-out becomes the time until it and block 0,
  // else block 1.
  void select_info(int &nfds, fd_set &readset, timeval &timeout, int &block);
  // The deadline scan: resends, expired replies. Returns the whole seconds to
  // the nearest deadline, rounded up, or 0 when none is pending.
  int timeout_replies();
  // Receives and handles one datagram from the socket.
  void read_packet();
  // Handles one datagram as if it had been received from the sender.
  void handle_datagram(ByteView datagram, const sockaddr_in &sender);
  // Waits on the socket and the caller's descriptor (-1: none), serving
  // packets and deadlines, until the descriptor is readable (1), the limit
  // has passed (0; none: no limit) or select fails (-1).
  int select(int caller_fd, const timeval *limit);
  // Ends everything: sessions, replies in progress, queued commands, the
  // socket. No callback runs.
  void close();

  std::optional<Micros> nearest_deadline() const;

 private:
  struct Connection;

  NpaSendHost &host_for(const sockaddr_in &destination, std::uint8_t port_byte);
  void pump(NpaSendHost &host);
  bool transmit_head(NpaSendHost &host);
  void time_out_command(NpaSendHost &host);
  void finish_session(NpaSession *session);
  void next_command(NpaSendHost &host);
  bool session_alive(const NpaSession *session) const;
  void remove_connections_of(const NpaSession *session);
  std::unique_ptr<Connection> take_connection(Connection *connection);

  Connection *find_connection(const sockaddr_in &sender, const NpaReplyPacket &packet,
                              int reply_type);
  NpaSession *find_session(const sockaddr_in &sender, const NpaReplyPacket &packet, int reply_type);
  Connection *open_connection(NpaSession &session, const NpaReplyPacket &packet);
  void store_packet(Connection *connection, const NpaReplyPacket &packet);
  void complete_reply(Connection *connection);
  void end_connection(Connection *connection, std::uint8_t status);
  bool stale_reply(NpaSession &session, const NpaSession &reply);
  void send_ack(const sockaddr_in &sender, std::uint16_t ack);
  void trace_discarded(const NpaDecodeResult &result, ByteView datagram);

  NpaHooks hooks_;
  std::unique_ptr<NpaSocket> socket_;
  std::uint32_t packet_counter_ = 0;
  std::vector<std::unique_ptr<NpaSendHost>> hosts_;
  std::list<std::unique_ptr<NpaSession>> sessions_;
  std::list<std::unique_ptr<Connection>> connections_;
};

}  // namespace netscout
