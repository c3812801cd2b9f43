// Arbitrary datagrams from the server's address, handled by the engine as
// they come: header reading, acknowledgements, reassembly, the handshakes,
// and the callbacks of whatever completes, with the time-out scans between.
//
// Input: one byte choosing which commands are outstanding, then datagrams,
// each a length word followed by that many bytes; a length with the top bit
// set instead moves the clock by its low byte in seconds and runs the scans.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "protocol/qn_clock.h"
#include "protocol/qn_commands.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"

namespace {

int server_fd = -1;
sockaddr_in client_address{};
time_t fake_now = 1000;

const QnClockSeam fake_clock = {
    [] { return fake_now; },
    [](int, fd_set *readable, struct timeval *) {
      FD_ZERO(readable);
      return 0;
    },
};

volatile size_t sink;

// Reads everything a callback is handed, so that a bad pointer shows.
void decoded(ResponseRecord *record, int) {
  if (record->text) sink = sink + strlen(record->text);
}

void raw(ActiveEntry *entry) {
  if (entry == nullptr) return;
  for (const DataBlock *block = entry->blocks; block; block = block->next)
    for (uint32_t i = 0; i < block->length; i++) sink = sink + block->data[i];
}

int bound_socket(sockaddr_in *address) {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local);
  socklen_t size = sizeof *address;
  getsockname(fd, reinterpret_cast<sockaddr *>(address), &size);
  return fd;
}

void drain(int fd) {
  unsigned char buffer[9000];
  while (recv(fd, buffer, sizeof buffer, 0) >= 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  qn_set_clock_seam(&fake_clock);
  qn_cli_sd = bound_socket(&client_address);
  server_fd = bound_socket(&qn_serv_addr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  qn_clear_tables();
  qn_set_next_client_ident(1);
  qn_packet_size = 16;
  uint8_t commands = data[0];
  if (commands & 1) qn_send_packet(qn::kGetPrinterList, 0, nullptr, 0, raw, 0);
  if (commands & 2) qn_send_packet(qn::kGetPrinterEntry, 0, nullptr, 0, decoded, 0);
  if (commands & 4) qn_send_packet(qn::kRegisterPanel, QN_PERSISTENT, nullptr, 0, decoded, 0);
  if (commands & 8) qn_send_packet(qn::kRegisterClient, 0, "x", 1, raw, 0);
  size_t at = 1;
  while (at + 2 <= size) {
    size_t length = static_cast<size_t>(data[at] << 8 | data[at + 1]);
    at += 2;
    if (length & 0x8000) {
      fake_now += static_cast<time_t>(length & 0xFF);
      qn_poll_timeouts(nullptr);
      continue;
    }
    if (length > size - at) length = size - at;
    sendto(server_fd, data + at, length, 0, reinterpret_cast<sockaddr *>(&client_address),
           sizeof client_address);
    at += length;
    qn_cli_recv_packet();
    drain(server_fd);
  }
  return 0;
}
