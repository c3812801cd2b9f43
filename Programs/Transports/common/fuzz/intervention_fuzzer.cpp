// Printer data into the notification library: intervention packets on their
// connection, and printer responses made readable.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "Programs/Transports/common/interventions.h"

namespace {

// The printer's side reads the acknowledgements as a printer would, so that
// they keep fitting and every one is sent whole.
void drain_acknowledgements(int printer) {
  char ignored[4096];
  while (recv(printer, ignored, sizeof ignored, MSG_DONTWAIT) > 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The whole input goes in before it is handled: it must fit the buffers.
  if (size > 16384) return 0;
  format_response(reinterpret_cast<const char *>(data), size);
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return 0;
  int buffer = 1 << 18;
  setsockopt(pair[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  if (write(pair[0], data, size) == static_cast<ssize_t>(size)) {
    shutdown(pair[0], SHUT_WR);
    while (handle_intervention(pair[1]) == 1) drain_acknowledgements(pair[0]);
  }
  close(pair[0]);
  close(pair[1]);
  return 0;
}
