/*
 * Turns a printer's host name or dotted address into an IPv4 address and opens a TCP connection to
 * it, trying again after errors that can pass. open_socket resolves the name once, before its
 * loop, so every retry goes to the same address. The rules object is shared by the whole process:
 * set it through connect_rules() before connecting. Where a failure must end the job, give_up
 * reports it and exits instead of returning.
 */
#include "Programs/Transports/common/printer_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Programs/Transports/common/host_name.h"
#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/interventions.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/report_text.h"
#include "Programs/Transports/common/transport_signals.h"
#include "Programs/Transports/common/transport_wait.h"
#include "common_libraries/NLS/message_numbers.h"

namespace {

constexpr unsigned kTimeoutWait = 5;

ConnectRules rules;

// Reported to the administrator's terminal as well, whatever -w says.
[[noreturn]] void give_up(const MessageLines &lines) {
  notify_settings().write_opts |= IR_TO_ADMIN;
  write_info(INFO_INTERVENTION, lines.get());
  close_info();
  // The job did not reach the printer: the spooler must not count it printed.
  exit_prog(1);
}

void report_unreachable(const char *host) {
  MessageLines lines;
  lines.add(host).add_message(msg::CATSunreachable_72);
  if (rules.unreachable_ends) give_up(lines);
  write_info(INFO_INTERVENTION, lines.get());
}

}  // namespace

ConnectRules &connect_rules() { return rules; }

bool find_ipv4_address(const char *host, in_addr &address) {
  if (inet_pton(AF_INET, host, &address) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // With one socket type named, getaddrinfo does not list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
  address = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

in_addr resolve_printer(const char *host) {
  in_addr address{};
  // A text without a letter is never looked up: "10.0.0" fails in inet_pton and ends the job.
  if (is_hostname(host) ? find_ipv4_address(host, address)
                        : inet_pton(AF_INET, host, &address) == 1)
    return address;
  MessageLines lines;
  add_condition(
      lines, message_text(msg::CATSnotresolve_49) + host + message_text(msg::CATSdataflushed_15));
  give_up(lines);
}

int open_socket(const char *host, int port, int mode) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr = resolve_printer(host);
  int timeouts = 0;
  for (;;) {
    // Each attempt needs a new socket, because a socket's state after a failed connect is
    // unspecified.
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    if (connect(s, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0) {
      linger hold{1, 30};
      setsockopt(s, SOL_SOCKET, SO_LINGER, &hold, sizeof hold);
      return s;
    }
    // Saved at once, since close and the trace may change errno.
    const int error = errno;
    close(s);
    transport_trace("connect to %s port %d: %s\n", host, port, strerror(error));
    switch (error) {
      case EINTR:
        if (mode == ONE_TRY) return -1;
        continue;
      case EHOSTUNREACH:
        if (!rules.unreachable_ends) return -1;
        [[fallthrough]];
      case ENETUNREACH:
        report_unreachable(host);
        return -1;
      case ETIMEDOUT:
        if (mode == ONE_TRY) return -1;
        // With timeout_retries 2 the third time-out returns -1; a negative value skips the count.
        if (rules.timeout_retries >= 0 && ++timeouts > rules.timeout_retries) return -1;
        transport_wait(kTimeoutWait);
        continue;
      case ECONNREFUSED:
        // PROBE stops here as ONE_TRY does, but still retries after time-outs and interruptions.
        if (mode != RETRYING) return -1;
        transport_wait(rules.refused_wait);
        continue;
      default:
        return -1;
    }
  }
}
