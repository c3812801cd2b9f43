/*
 * Sends blocks to the parallel port through a writer that polls the port before it writes.
 */
#include "Programs/Transports/parfeed/bpp_write.h"

#include <unistd.h>

#include "Programs/Transports/common/device_feed.h"
#include "Programs/Transports/parfeed/parallel_port.h"

unsigned ready_wait_seconds(unsigned attempt) {
  if (attempt <= 4) return 0;
  if (attempt <= 15) return 5;
  if (attempt <= 31) return 30;
  return 60;
}

ssize_t bpp_write(int fd, const void *bytes, size_t count) {
  for (unsigned attempt = 1;; ++attempt) {
    // Attempt 5 is the first to pause, for 5 s. The test follows the pause, so the write acts on a
    // fresh answer.
    if (unsigned pause = ready_wait_seconds(attempt)) port_wait(pause);
    switch (port_ready(fd)) {
      case PortState::ready:
        return write(fd, bytes, count);
      case PortState::unsupported:
        // errno is still the one port_ready left.
        return -1;
      case PortState::not_ready:
        break;
    }
  }
}

bool write_buf(int fd, const char *bytes, size_t count) {
  return feed::write_whole(fd, bytes, count, bpp_write);
}
