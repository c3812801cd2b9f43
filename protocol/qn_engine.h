// The protocol engine: commands to the management server and its responses
// over one UDP socket, reliably. A command is split into numbered packets and
// kept until the server has acknowledged each; what is not acknowledged goes
// out again; every response is acknowledged, reassembled and closed with a
// FIN/DONE handshake before its callback runs.
//
// Three tables keyed by 16-bit idents hold the state: the sessions (which
// callback owns a command), the sent queue (commands on their way out) and
// the active table (responses on their way in, keyed by the server's ident).
// The engine does nothing by itself; qn_select and qn_poll_timeouts
// (qn_timeout.h) drive it, and every callback runs inside one of them.
#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "protocol/qn_codec.h"
#include "protocol/qn_commands.h"

struct ResponseRecord;
struct ActiveEntry;

// The two forms of callback. A decoded callback receives the response as a
// record and the user word of its request; the record lives only while the
// callback runs. A raw callback receives the completed response itself, or
// null when the command failed or timed out.
using QnDecodedCallback = void (*)(ResponseRecord *record, int user);
using QnRawCallback = void (*)(ActiveEntry *entry);

// The callback a request names, of either form; empty for none.
struct QnCallback {
  QnDecodedCallback decoded = nullptr;
  QnRawCallback raw = nullptr;

  QnCallback() = default;
  QnCallback(std::nullptr_t) {}
  QnCallback(QnDecodedCallback callback) : decoded(callback) {}
  QnCallback(QnRawCallback callback) : raw(callback) {}
  bool empty() const { return decoded == nullptr && raw == nullptr; }
};

// Bit 0 of the persistent word: a registration whose session outlives one
// response.
constexpr uint16_t QN_PERSISTENT = 1;

// The life of a sent command, of a command the server has FINed, and of a
// response being received, in seconds.
constexpr int QN_COMMAND_TIMEOUT = 180;

// Largest datagram the engine reads.
constexpr size_t QN_RECEIVE_BUFFER_SIZE = 8210;

struct SessionEntry {
  uint8_t command = 0;
  uint8_t subcommand = 0;
  uint16_t persistent = 0;
  uint16_t client_ident = 0;
  QnCallback callback;
  int user = 0;
  // A panel or status registration: the printer it is for.
  bool has_target = false;
  NetAddress target{};
  // An unregistration: the client idents of the registrations it ends.
  std::vector<uint16_t> ends;
};

struct SentQueueEntry {
  uint8_t command = 0;
  uint8_t subcommand = 0;
  uint16_t persistent = 0;
  uint16_t client_ident = 0;
  int32_t length = 0;
  std::vector<unsigned char> data;  // the entry's own copy of the command's data
  uint16_t acked_count = 0;
  uint16_t packet_count = 0;
  time_t command_deadline = 0;
  time_t ack_deadline = 0;
  std::vector<uint8_t> acked;  // one flag per packet, 1 once acknowledged
  time_t fin_deadline = 0;
};

// One received packet's data.
struct DataBlock {
  uint32_t length = 0;
  uint16_t sequence = 0;
  unsigned char *data = nullptr;  // owned, null when the length is 0
  DataBlock *next = nullptr;
};

struct ActiveEntry {
  uint8_t command = 0;     // command, subcommand and flags of the response's
  uint8_t subcommand = 0;  // first arriving data packet
  uint16_t flags = 0;
  uint16_t client_ident = 0;
  uint16_t server_ident = 0;
  uint16_t received_count = 0;      // distinct packets received
  uint16_t last_sequence = 0xFFFF;  // of the packet without CONTINUE
  DataBlock *blocks = nullptr;      // owned; one block with all the data once complete
  QnCallback callback;
  int user = 0;
  time_t deadline = 0;
  time_t fin_deadline = 0;
  std::vector<bool> received;  // by sequence number, to spot repeated packets

  ActiveEntry() = default;
  ActiveEntry(const ActiveEntry &) = delete;
  ActiveEntry &operator=(const ActiveEntry &) = delete;
  ~ActiveEntry();
};

// Module state.
extern int qn_cli_sd;
extern struct sockaddr_in qn_serv_addr;
extern int qn_packet_size;  // data bytes per packet
extern int qn_ack_timeout;
extern int qn_done_timeout;
extern int qnpc_limit_commands;
extern int qnpc_limit_commands_to;
extern int outstanding_qnp_commands;

// Sends a command: 1 when every packet went out whole, 0 when a datagram
// could not be sent whole (the command stays and is resent) or when the
// command cannot be carried at all (its length field or sequence numbers
// would overflow; then no state is made). The data is copied.
int qn_send_packet(uint8_t command, uint8_t subcommand, uint16_t persistent, const void *data,
                   int length, QnCallback callback, int user);
// The same for a named command (qn_commands.h).
inline int qn_send_packet(qn::Command command, uint16_t persistent, const void *data, int length,
                          QnCallback callback, int user) {
  return qn_send_packet(command.command, command.subcommand, persistent, data, length, callback,
                        user);
}
// The same, giving the client ident of the command when it was taken on.
int qn_send_command(uint8_t command, uint8_t subcommand, uint16_t persistent, const void *data,
                    int length, QnCallback callback, int user, uint16_t *client_ident);
int qn_resend_packet(SentQueueEntry *entry);
void qn_cli_recv_packet();
int qn_cli_resend_fin(uint8_t command, uint8_t subcommand, uint16_t client_ident,
                      uint16_t server_ident);

// Marks one packet acknowledged: -1 for a sequence outside the command, 1
// when already set or more remain, 0 when this was the last one.
int received_ack(SentQueueEntry *entry, uint16_t sequence);

// Blocks of a response.
int add_data(DataBlock **list, const unsigned char *data, uint32_t length, uint16_t sequence);
void compute_data(const DataBlock *list, uint32_t *total, uint32_t *count);
int combine_data(DataBlock **list);
void free_data(DataBlock *list);

// The tables. The session and sent-queue tables are keyed by the client
// ident, the active table by the server ident.
SessionEntry *cli_mk_session(uint16_t client_ident, uint16_t persistent, QnCallback callback,
                             int user);
SessionEntry *cli_session(uint16_t client_ident);
int cli_rm_session(uint16_t client_ident, int force);
int cli_find_session(uint16_t client_ident, int *index);

SentQueueEntry *cli_mk_sentq(uint16_t client_ident);
SentQueueEntry *cli_sentq(uint16_t client_ident);
int cli_rm_sentq(uint16_t client_ident);
int cli_find_sentq(uint16_t client_ident, int *index);

ActiveEntry *cli_mk_active(uint16_t server_ident);
ActiveEntry *cli_active_session(uint16_t server_ident);
// Removes the entry and first the sent-queue entry of its client ident.
int cli_rm_active(uint16_t server_ident);
int cli_find_active(uint16_t server_ident, int *index);
// Takes the entry out of the active table, with the sent-queue entry of its
// client ident, and hands it to the caller. Null when there is none.
std::unique_ptr<ActiveEntry> cli_take_active(uint16_t server_ident);
std::unique_ptr<SentQueueEntry> cli_take_sentq(uint16_t client_ident);

// The entries in key order.
SessionEntry *cli_session_at(int index);
SentQueueEntry *cli_sentq_at(int index);
ActiveEntry *cli_active_at(int index);

int get_sentq_size();
int get_session_count();
int get_active_count();
void print_session_table();
void print_sentq_table();
void print_active_table();

// Provided by every program: called at the start of every command sent,
// every resend pass and every resent FIN, so that a poll timer can be re-armed
// from qn_poll_timeouts.
void startTimeOut();

#ifdef QUORLIN_TEST_SEAMS
// Removes every entry of every table.
void qn_clear_tables();
// Where the client-ident counter goes on from.
void qn_set_next_client_ident(uint16_t ident);
#endif
