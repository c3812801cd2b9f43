#include "netfeed_printer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "notify.h"
#include "printer_socket.h"
#include "qn_hexdump.h"
#include "transport_signals.h"
#include "transport_wait.h"

namespace {

constexpr int kHarrokPort = 9400;
constexpr int kRawPort = 9100;
constexpr unsigned kRoundWait = 5;

bool send_header(int fd, const PortHeader &h) {
  transport_trace("Open a harrok port %d:\n", h.adapter_port);
  transport_trace("\thostname : %s\n\tjob name : %s\n\tuser     : %s\n\tprinter  : %s\n",
                  h.hostname.c_str(), h.job_name.c_str(), h.user.c_str(), h.printer_name.c_str());
  const std::string bytes = port_header(h);
  print_hex(reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()), 1);
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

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
    if (fd >= 0 && (!t.harrok || send_header(fd, t.header))) {
      tty_ndelay(fd, 1);
      return fd;
    }
    if (fd >= 0) close(fd);
    // Neither port could be had this round; no busy loop while it lasts.
    transport_wait(kRoundWait);
  }
}
