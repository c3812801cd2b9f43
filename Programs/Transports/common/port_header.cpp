/*
 * Builds the port header as one byte string and sends it, resuming after partial sends.
 */
#include "Programs/Transports/common/port_header.h"

#include <sys/socket.h>

#include <cerrno>

#include "Programs/Transports/common/info_log.h"
#include "protocol/qn_hexdump.h"

std::string raw_job_trailer() { return std::string(6, '\xff') + std::string(1, '\0'); }

std::string port_header(const PortHeader &h) {
  // Room for the length, which is known only when the fields and trailer are in place.
  std::string bytes(2, '\0');
  bytes += '\x00';
  bytes += '\x08';
  // The port goes out as a character: port 1 is sent as '1'.
  bytes += static_cast<char>('0' + h.adapter_port);
  bytes += '\x00';
  bytes += static_cast<char>(h.kind);
  bytes += '\x00';
  for (const std::string &field :
       {h.hostname, h.job_name, h.user.empty() ? std::string(" ") : h.user,
        h.printer_name.empty() ? std::string(" ") : h.printer_name}) {
    bytes += field;
    bytes += '\0';
  }
  bytes += h.trailer;
  // With host "h", job "j", no user, no printer and the raw trailer, 4 + 8 + 7 = 19 bytes follow
  // the first four, so the header starts 0x00 0x13.
  const size_t after_first_four = bytes.size() - 4;
  bytes[0] = static_cast<char>((after_first_four >> 8) & 0xff);
  bytes[1] = static_cast<char>(after_first_four & 0xff);
  return bytes;
}

bool send_port_header(int fd, const PortHeader &h) {
  transport_trace("Open a harrok port %d:\n", h.adapter_port);
  transport_trace("\thostname : %s\n\tjob name : %s\n\tuser     : %s\n\tprinter  : %s\n",
                  h.hostname.c_str(), h.job_name.c_str(), h.user.c_str(), h.printer_name.c_str());
  const std::string bytes = port_header(h);
  print_hex(reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()),
            1);
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // The header may be partly sent by then, so the connection cannot be used for another try.
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}
