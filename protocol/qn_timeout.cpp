#include "protocol/qn_timeout.h"

#include <cerrno>

#include "protocol/qn_clock.h"
#include "protocol/qn_debug.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_response.h"
#include "protocol/qn_trace_lines.h"

namespace {

void (*interrupt_hook)() = nullptr;
sigset_t interrupt_signals;

// Commands ended by time-out so far. A scan that ends one has run its
// callback, and the caller's "while pending" test must be looked at before
// any wait: the wait that follows could otherwise have nothing left to end it.
unsigned long commands_timed_out = 0;

// The earlier of two armed deadlines (0 is not armed).
time_t earlier(time_t nearest, time_t deadline) {
  if (deadline == 0) return nearest;
  return nearest == 0 || deadline < nearest ? deadline : nearest;
}

int seconds_until(time_t nearest) {
  if (nearest == 0) return 0;
  time_t left = nearest - qn_now();
  return left < 1 ? 1 : static_cast<int>(left);
}

bool reached(time_t deadline, time_t now) { return deadline != 0 && now >= deadline; }

// One action on the sent queue: an expiry or a resend pass. False when
// nothing was due. A callback may change the table, so the caller starts
// over after every action instead of going on from an index.
bool act_on_sent_queue() {
  time_t now = qn_now();
  for (int i = 0; SentQueueEntry *entry = cli_sentq_at(i); i++) {
    if (reached(entry->fin_deadline, now) || reached(entry->command_deadline, now)) {
      qn_trace(QN_TRACE_PACKETS, "| Timeout of entire command. \n");
      uint16_t ident = entry->client_ident;
      std::unique_ptr<SentQueueEntry> expired = cli_take_sentq(ident);
      qn_cli_transmit_timeout(ident);
      cli_rm_session(ident, 1);
      return true;
    }
    if (reached(entry->ack_deadline, now)) {
      qn_trace(QN_TRACE_PACKETS, "| Timeout of ACKS resend. \n");
      qn_resend_packet(entry);
      return true;
    }
  }
  return false;
}

bool act_on_active_table() {
  time_t now = qn_now();
  for (int i = 0; ActiveEntry *entry = cli_active_at(i); i++) {
    if (reached(entry->deadline, now)) {
      uint16_t ident = entry->client_ident;
      std::unique_ptr<ActiveEntry> expired = cli_take_active(entry->server_ident);
      qn_cli_transmit_timeout(ident);
      cli_rm_sentq(ident);
      cli_rm_session(ident, 0);
      return true;
    }
    // The FIN goes again in the first second after its deadline.
    if (entry->fin_deadline != 0 && entry->fin_deadline < now) {
      entry->fin_deadline = now + qn_done_timeout;
      qn_cli_resend_fin(entry->command, entry->subcommand, entry->client_ident,
                        entry->server_ident);
      return true;
    }
  }
  return false;
}

// Both scans, with the socket in the set and the wait to the nearest deadline.
struct ScanResult {
  fd_set set;
  int highest = 0;
  timeval nearest{};
  int none = 0;
};

ScanResult run_scans() {
  ScanResult result;
  FD_ZERO(&result.set);
  qn_cli_sentq_select_info(&result.highest, &result.set, &result.nearest, &result.none);
  return result;
}

int nearest_of(int a, int b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return a < b ? a : b;
}

}  // namespace

int qn_cli_timeout_sentq() {
  while (act_on_sent_queue()) {
  }
  time_t nearest = 0;
  for (int i = 0; SentQueueEntry *entry = cli_sentq_at(i); i++) {
    nearest = earlier(nearest, entry->fin_deadline);
    nearest = earlier(nearest, entry->command_deadline);
    nearest = earlier(nearest, entry->ack_deadline);
  }
  return seconds_until(nearest);
}

int qn_cli_timeout_active() {
  while (act_on_active_table()) {
  }
  time_t nearest = 0;
  for (int i = 0; ActiveEntry *entry = cli_active_at(i); i++) {
    nearest = earlier(nearest, entry->deadline);
    nearest = earlier(nearest, entry->fin_deadline);
  }
  return seconds_until(nearest);
}

void qn_cli_transmit_timeout(uint16_t client_ident) {
  outstanding_qnp_commands--;
  commands_timed_out++;
  SessionEntry *session = cli_session(client_ident);
  if (session == nullptr) return;
  qn_trace(QN_TRACE_PACKETS, "| Found session \n");
  qn_trace(QN_TRACE_TIMEOUTS, "TRANSMIT TIMEOUT OF %s\n",
           qn_command_to_string(session->command, session->subcommand));
  if (debug_file) fflush(debug_file);
  QnCallback callback = session->callback;
  int user = session->user;
  if (callback.raw) {
    callback.raw(nullptr);
  } else if (callback.decoded) {
    ResponseRecord record{};
    record.kind = QN_ERROR;
    record.code = 0;
    record.text = "Transmit timeout";
    callback.decoded(&record, user);
  }
}

void qn_cli_sentq_select_info(int *highest, fd_set *set, struct timeval *wait, int *none) {
  int nearest = nearest_of(qn_cli_timeout_sentq(), qn_cli_timeout_active());
  if (qn_cli_sd >= 0 && qn_cli_sd < FD_SETSIZE) {
    FD_SET(qn_cli_sd, set);
    if (*highest <= qn_cli_sd) *highest = qn_cli_sd + 1;
  }
  wait->tv_sec = nearest;
  wait->tv_usec = 0;
  *none = nearest == 0 ? 1 : 0;
}

void qn_set_interrupt_hook(void (*hook)(), const sigset_t *signals) {
  interrupt_hook = hook;
  if (signals) interrupt_signals = *signals;
}

int qn_select(int fd, int seconds, int microseconds) {
  const unsigned long timed_out_before = commands_timed_out;
  ScanResult scan = run_scans();
  if (commands_timed_out != timed_out_before) return 0;
  // After the scans, whose callbacks may wait here in turn.
  sigset_t wait_mask;
  const bool masked = interrupt_hook != nullptr;
  if (masked) {
    sigprocmask(SIG_BLOCK, &interrupt_signals, &wait_mask);
    interrupt_hook();
  }
  if (fd >= 0 && fd < FD_SETSIZE) {
    FD_SET(fd, &scan.set);
    if (scan.highest <= fd) scan.highest = fd + 1;
  }

  bool caller_limit = seconds != 0 || microseconds != 0;
  timeval limit{seconds, microseconds};
  timeval *timeout = &limit;
  if (scan.none) {
    if (!caller_limit) timeout = nullptr;
  } else if (!caller_limit || seconds >= scan.nearest.tv_sec) {
    limit = scan.nearest;
  }

  int ready = qn_wait(scan.highest, &scan.set, timeout, masked ? &wait_mask : nullptr);
  const int wait_error = errno;
  if (masked) sigprocmask(SIG_SETMASK, &wait_mask, nullptr);
  if (ready < 0) {
    if (wait_error == EINTR && masked) interrupt_hook();
    return -1;
  }
  if (ready == 0) {
    qn_cli_timeout_sentq();
    return 0;
  }
  if (qn_cli_sd >= 0 && qn_cli_sd < FD_SETSIZE && FD_ISSET(qn_cli_sd, &scan.set)) {
    qn_cli_recv_packet();
    return 1;
  }
  return 2;
}

int qn_poll_timeouts(int *milliseconds) {
  ScanResult scan = run_scans();
  if (milliseconds) *milliseconds = static_cast<int>(scan.nearest.tv_sec * 1000);
  return 1;
}
