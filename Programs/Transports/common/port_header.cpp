#include "port_header.h"

std::string raw_job_trailer() { return std::string(6, '\xff') + std::string(1, '\0'); }

std::string port_header(const PortHeader &h) {
  std::string bytes(2, '\0');
  bytes += '\x00';
  bytes += '\x08';
  bytes += static_cast<char>('0' + h.adapter_port);
  bytes += '\x00';
  bytes += static_cast<char>(h.kind);
  bytes += '\x00';
  for (const std::string &field : {h.hostname, h.job_name, h.user.empty() ? std::string(" ") : h.user,
                                   h.printer_name.empty() ? std::string(" ") : h.printer_name}) {
    bytes += field;
    bytes += '\0';
  }
  bytes += h.trailer;
  const size_t after_first_four = bytes.size() - 4;
  bytes[0] = static_cast<char>((after_first_four >> 8) & 0xff);
  bytes[1] = static_cast<char>(after_first_four & 0xff);
  return bytes;
}
