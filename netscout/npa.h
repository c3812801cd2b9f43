// netscout's NPA library as the program calls it: one process-wide engine
// over one UDP socket.
#pragma once

#include <netinet/in.h>
#include <sys/select.h>

#include <cstdint>

#include "netscout/npa_engine.h"

namespace netscout {

// Opens the NPA socket on any local port: 0, or 3 after its message on
// standard output.
int npa_init();
// The same on the server port 9098 (any port with trace bit 0x1000).
int server_npa_init();
// The socket's descriptor, -1 before npa_init.
int npa_descriptor();

void npa_send(const sockaddr_in &destination, std::uint8_t port_byte, std::uint8_t session_flags,
              std::uint8_t command, std::uint8_t subcommand, const std::uint8_t *data, int length,
              int reply_type, NpaCallback callback, void *context);
NpaSession *npa_get(const sockaddr_in &destination, std::uint8_t port_byte,
                    std::uint8_t session_flags, std::uint8_t command, std::uint8_t subcommand,
                    int reply_type, NpaCallback callback, void *context);
void *npa_unregister(NpaSession *session);

void npa_select_info(int *nfds, fd_set *readset, timeval *timeout, int *block);
int timeout_replies();
void read_npa_packet();
int npa_select(int caller_fd, const timeval *limit);
void npa_close();

// The trace file, when the trace is on ("-": standard output), and its end.
void npa_open_debug(const char *name);
void npa_close_debug();

// What the program is told of its destinations: mk_down_printer when a
// command or reply timed out, refresh_a_printer when a reply completed.
// Both start empty (netscout needs neither); a null member is an empty hook.
// Replaces the hooks at once, for the commands already sent too.
void set_npa_hooks(const NpaHooks &hooks);

}  // namespace netscout
