/*
 * Puts plain functions over a single NPA engine that the whole process shares. Opening a socket
 * attaches it to that engine, and the send, get, select and timeout calls then pass straight
 * through to it. Notices from the engine travel the other way, through two forwarders that look up
 * the program's current hooks at the moment of each call.
 */
#include "netscout/npa.h"

#include <cstdio>

#include "netscout/trace.h"
#include "protocol/qn_debug.h"

namespace netscout {

namespace {

// Under this trace bit the server socket takes any port instead of its own.
constexpr unsigned long kTraceNpaAnyPort = 0x1000;

NpaHooks program_hooks;

// The engine holds this forwarder, not the program's hook, so set_npa_hooks takes effect without
// touching the engine. An empty hook is skipped.
void mk_down_printer(const sockaddr_in &destination) {
  if (program_hooks.mk_down_printer) program_hooks.mk_down_printer(destination);
}

void refresh_a_printer(const sockaddr_in &destination) {
  if (program_hooks.refresh_a_printer) program_hooks.refresh_a_printer(destination);
}

// Built on first use and only once; later calls return the same engine, whichever function asks
// first.
NpaEngine &engine() {
  static NpaEngine instance(NpaHooks{mk_down_printer, refresh_a_printer});
  return instance;
}

int open_npa_socket(std::uint16_t port) {
  UdpNpaSocket::OpenError error = UdpNpaSocket::OpenError::none;
  auto socket = UdpNpaSocket::open(port, error);
  // On failure the engine is left as it was, and the error value only selects which message is
  // printed.
  if (!socket) {
    std::fputs(error == UdpNpaSocket::OpenError::socket ? "npa_init: can't open datagram socket\n"
                                                        : "npa_init: Can not bind NPA\n",
               stdout);
    return 3;
  }
  engine().attach(std::move(socket));
  return 0;
}

}  // namespace

void set_npa_hooks(const NpaHooks &hooks) { program_hooks = hooks; }

int npa_init() { return open_npa_socket(0); }

// Port 0 lets the system choose a free port.
int server_npa_init() { return open_npa_socket(tracing(kTraceNpaAnyPort) ? 0 : npa_net_port); }

int npa_descriptor() { return engine().descriptor(); }

void npa_send(const sockaddr_in &destination, std::uint8_t port_byte, std::uint8_t session_flags,
              std::uint8_t command, std::uint8_t subcommand, const std::uint8_t *data, int length,
              int reply_type, NpaCallback callback, void *context) {
  // Null data or a length of zero or less becomes an empty view. Without the test, a negative
  // length would turn into a huge unsigned size.
  const ByteView bytes =
      data && length > 0 ? ByteView(data, static_cast<std::size_t>(length)) : ByteView{};
  engine().send(destination, port_byte, session_flags, command, subcommand, bytes, reply_type,
                callback, context);
}

NpaSession *npa_get(const sockaddr_in &destination, std::uint8_t port_byte,
                    std::uint8_t session_flags, std::uint8_t command, std::uint8_t subcommand,
                    int reply_type, NpaCallback callback, void *context) {
  return engine().get(destination, port_byte, session_flags, command, subcommand, reply_type,
                      callback, context);
}

void *npa_unregister(NpaSession *session) { return engine().unregister(session); }

// All four pointers are dereferenced unconditionally, so none may be null.
void npa_select_info(int *nfds, fd_set *readset, timeval *timeout, int *block) {
  engine().select_info(*nfds, *readset, *timeout, *block);
}

int timeout_replies() { return engine().timeout_replies(); }

void read_npa_packet() { engine().read_packet(); }

int npa_select(int caller_fd, const timeval *limit) { return engine().select(caller_fd, limit); }

void npa_close() { engine().close(); }

void npa_open_debug(const char *name) { open_debug(name); }

void npa_close_debug() { close_debug(); }

}  // namespace netscout
