/*
 * Finds the port that takes the job: 9400 first, 9100 when the probe of 9400 fails, with a pause
 * between failed rounds. A successful probe is kept in the target, so a later reconnect goes
 * straight to 9400 with the header.
 */
#include "Programs/Transports/netfeed/netfeed_printer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Programs/Transports/common/printer_socket.h"
#include "Programs/Transports/common/transport_signals.h"
#include "Programs/Transports/common/transport_wait.h"

namespace {

constexpr int kHarrokPort = 9400;
constexpr int kRawPort = 9100;
constexpr unsigned kRoundWait = 5;

int connect_once(PrinterTarget &t) {
  const char *host = t.host.c_str();
  if (t.harrok) return open_socket(host, kHarrokPort, RETRYING);
  int fd = open_socket(host, kHarrokPort, PROBE);
  if (fd >= 0) {
    t.harrok = true;
    t.header.adapter_port = 1;
    return fd;
  }
  return open_socket(host, kRawPort, RETRYING);
}

}  // namespace

int open_printer(PrinterTarget &t) {
  for (;;) {
    int fd = connect_once(t);
    if (fd >= 0 && (!t.harrok || send_port_header(fd, t.header))) {
      tty_ndelay(fd, 1);
      return fd;
    }
    if (fd >= 0) close(fd);
    // Neither port could be had this round; no busy loop while it lasts.
    transport_wait(kRoundWait);
  }
}

size_t job_block(int fd) {
  int segment = 0;
  socklen_t length = sizeof segment;
  if (fd < 0 || getsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &segment, &length) != 0 || segment <= 0)
    return kMinJobBlock;
  const size_t unit = static_cast<size_t>(segment);
  // Rounds up to whole segments: for a segment of 1460, (262144 + 1459) / 1460 is 180, so the
  // block is 262800 bytes.
  return (kMinJobBlock + unit - 1) / unit * unit;
}
