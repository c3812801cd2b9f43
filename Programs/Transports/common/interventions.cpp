/*
 * Turns what the printer sends back into reports for people. An intervention packet is read whole
 * and acknowledged, its code is looked up as text, and report_condition passes that to write_info;
 * response blocks are made readable and go to write_info as the other report type. Errors on the
 * printer connection come to printer_timeout, which separates a lost connection from the rest. The
 * shared notification settings decide whether responses are echoed and whether a loss ends the
 * program.
 */
#include "Programs/Transports/common/interventions.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/report_text.h"
#include "Programs/Transports/common/transport_signals.h"
#include "common_libraries/NLS/message_numbers.h"

namespace {

// Codes from first to last, both included, share one text.
struct CodeText {
  int first;
  int last;
  const char *text;
};

// The ranges do not overlap, so their order is free and they are grouped by text. A new range must
// keep clear of the others, because ir_error takes the first match.
constexpr CodeText kCodes[] = {
    {0, 0, "Clear"},
    {1, 14, "Service Printer"},
    {24, 24, "Service Printer"},
    {32, 32, "Service Printer"},
    {15, 15, "Job Error"},
    {19, 20, "Job Error"},
    {22, 23, "Job Error"},
    {26, 29, "Job Error"},
    {31, 31, "Job Error"},
    {37, 37, "Job Error"},
    {16, 16, "Paper Jam"},
    {39, 42, "Paper Jam"},
    {17, 17, "Change Paper"},
    {18, 18, "Output Full"},
    {21, 21, "Printer Error"},
    {25, 25, "Printer Error"},
    {30, 30, "Printer Error"},
    {38, 38, "Printer Error"},
    {64, 65, "Printer Error"},
    {33, 36, "Disk Failure"},
    {43, 43, "Load Paper"},
    {44, 44, "Toner Low"},
    {45, 46, "Cover Open"},
    {47, 47, "Off line"},
    {112, 112, "Busy"},
    {127, 127, "Port Timeout"},
};

// Reads exactly count bytes; false when the connection ends first.
bool read_exactly(int fd, unsigned char *bytes, size_t count) {
  while (count > 0) {
    ssize_t n = read(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    // An end of connection in the middle of a packet counts as a failure too; the bytes already
    // read are given up.
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// A connection the printer has closed must not end the transport with
// SIGPIPE, and one whose printer does not read its acknowledgements must not
// hold the job: what does not fit now is dropped.
void send_back(int fd, const unsigned char *bytes, size_t count) {
  while (count > 0) {
    // When the send buffer is full this fails with EAGAIN, and the test below then drops the rest.
    ssize_t n = send(fd, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    // send works on sockets only. Any other descriptor gets a plain write, to which the two flags
    // do not apply.
    if (n < 0 && errno == ENOTSOCK) n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

void report_condition(const std::string &condition) {
  MessageLines lines;
  add_condition(lines, condition);
  write_info(INFO_INTERVENTION, lines.get());
}

// Errors outside this list, EAGAIN for example, do not count as a loss.
bool connection_lost(int error_number) {
  switch (error_number) {
    case ENXIO:
    case ENETDOWN:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
    case ESHUTDOWN:
    case ETIMEDOUT:
      return true;
    default:
      return false;
  }
}

}  // namespace

void add_condition(MessageLines &lines, const std::string &condition) {
  lines.add(info_heading())
      .add_message(msg::CATSprinterinter_57)
      .add(notify_settings().host)
      .add("\n")
      .add_message(msg::CATSprintercond_56)
      .add(condition);
}

const char *ir_error(int code) {
  for (const CodeText &c : kCodes)
    if (code >= c.first && code <= c.last) return c.text;
  // Reached for codes in the gaps of the table, such as 48, and for negative ones.
  return "Unknown Problem";
}

int handle_intervention(int fd) {
  unsigned char packet[256];
  if (!read_exactly(fd, packet, 1)) return 0;
  const size_t length = packet[0];
  // The length counts its own byte: 4 means three more to read. As one byte it is at most 255, so
  // the packet fits the buffer.
  if (length > 1 && !read_exactly(fd, packet + 1, length - 1)) return 0;
  // Tested after the rest was read, so a dropped packet of 2 bytes leaves the next read at the
  // start of a packet.
  if (length < 3) return 1;
  packet[2] = 0xFF;
  send_back(fd, packet, length);
  // The code is a signed byte: 0xFF becomes -1 and is reported as an unknown problem.
  const int code = static_cast<signed char>(packet[1]);
  transport_trace("IR received:\n\tfrom : %s\n\t", notify_settings().printer_name.c_str());
  transport_trace("ir   : %s\n", ir_error(code));
  transport_trace("\tlen  :%d\n\n", static_cast<int>(length));
  if (code != 0) report_condition(std::string(ir_error(code)) + "\n");
  return 1;
}

std::string format_response(const char *bytes, size_t count) {
  std::string line;
  for (size_t i = 0; i < count; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // 0x85 becomes "M-^E": 0x85 - 0x80 + 64 is 69, the letter E. Bytes from 0xA0 up pass
    // unchanged.
    if (c >= 0x80 && c <= 0x9F) {
      line += "M-^";
      line += static_cast<char>(c - 0x80 + 64);
    } else if (c == '\n') {
      line += '\n';
    } else if (c < 32) {
      line += '^';
      // 0x1B becomes "^[" (27 + 64 = 91), and a zero byte "^@", so no zero byte is left to end the
      // line early.
      line += static_cast<char>(c + 64);
    } else if (c == 127) {
      line += "^?";
    } else {
      line += static_cast<char>(c);
    }
  }
  return line;
}

void report_printer_response(const char *bytes, size_t count) {
  // The echo carries the raw bytes; only the logged and collected copy is formatted.
  if (notify_settings().return_resp) {
    fwrite(bytes, 1, count, stdout);
    fflush(stdout);
  }
  MessageLines lines;
  lines.add(format_response(bytes, count));
  write_info(INFO_RESPONSE, lines.get());
}

void report_lost_connection() { report_condition(message_text(msg::CATSconnectlost_13)); }

int printer_timeout(int result, int error_number) {
  if (result >= 0) return 0;
  if (!connection_lost(error_number)) return 1;
  NotifySettings &settings = notify_settings();
  // Set before the report, because the delivery reads these bits while the report is being
  // written.
  settings.write_opts |= IR_TO_ADMIN;
  report_lost_connection();
  if (settings.device_path.empty()) {
    transport_trace("Connection was lost.  Exiting program.\n");
    // Comes before the exit so that the responses collected so far are still delivered.
    close_info();
    exit_prog(255);
  }
  transport_trace("Connection was lost.  Continuing program.\n");
  return 1;
}
