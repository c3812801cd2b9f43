/*
 * Opens the job's data connection and exchanges the control packets on it. The order is
 * open_printer, send_startjob, read_startjob for the job id, then send_namejob and, after the
 * data, send_endjob with that id. The socket is non-blocking, so sending and reading both wait in
 * select first. A send that fails or a reply that stays out ends in job_failed and does not return
 * to the caller.
 */
#include "Programs/Transports/npafeed/npa_connection.h"

#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/printer_socket.h"
#include "Programs/Transports/common/report_text.h"
#include "Programs/Transports/common/transport_signals.h"
#include "Programs/Transports/common/transport_wait.h"
#include "Programs/Transports/npafeed/job_failure.h"
#include "common_libraries/NLS/message_numbers.h"
#include "protocol/npa/npa_trace.h"

namespace {

constexpr int kDataPort = 9400;
constexpr unsigned kRetryWait = 5;
constexpr unsigned kReplyWait = 80;
constexpr int kReplyTries = 100;

void trace_packet(const uint8_t *bytes, size_t count, netscout::NpaDirection direction) {
  if (notify_settings().debug)
    netscout::print_npa(debug_log(), netscout::ByteView(bytes, count), direction);
}

[[noreturn]] void send_failed(int error) {
  MessageLines lines;
  lines.add(queue_heading())
      .add(message_text(msg::CATSerrorsendprinter_20) + std::to_string(error) + "\n");
  job_failed(lines);
}

// True when fd is ready, false when the limit runs out or a wait for reading fails. A null limit
// waits without end, and a failed wait for writing ends the job here.
bool wait_for(int fd, bool writing, timeval *limit) {
  for (;;) {
    // select overwrites the set, so it is built anew after each interrupted wait. On Linux limit
    // then holds the time left, so a signal does not start the wait over.
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    int ready = select(fd + 1, writing ? nullptr : &set, writing ? &set : nullptr, nullptr, limit);
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) {
      if (!writing) return false;
      MessageLines lines;
      lines.add(queue_heading()).add_message(msg::CATSerrorsendadapter_19);
      job_failed(lines);
    }
  }
}

void send_packet(int fd, const Bytes &packet) {
  trace_packet(packet.data(), packet.size(), netscout::NpaDirection::sent);
  size_t sent = 0;
  while (sent < packet.size()) {
    wait_for(fd, true, nullptr);
    // One call may take only part of the packet, hence the loop. MSG_NOSIGNAL makes a closed
    // connection an EPIPE error that can be reported, where SIGPIPE could end the program.
    ssize_t n = send(fd, packet.data() + sent, packet.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      // EAGAIN means the room select saw is gone, so the loop waits again.
      if (errno == EINTR || errno == EAGAIN) continue;
      send_failed(errno);
    }
    sent += static_cast<size_t>(n);
  }
}

[[noreturn]] void no_response() {
  MessageLines lines;
  lines.add(queue_heading()).add_message(msg::CATSnoresponse_46).add_message(msg::CATSadapter_4);
  job_failed(lines);
}

}  // namespace

int open_printer(const std::string &host, const PortHeader &header) {
  for (;;) {
    int fd = open_socket(host.c_str(), kDataPort, RETRYING);
    if (fd < 0) {
      close_info();
      exit_prog(1);
    }
    // The header goes out while the socket has not yet been made non-blocking. If it fails, the
    // socket is closed before the next try, so that retries do not use up descriptors.
    if (send_port_header(fd, header)) {
      tty_ndelay(fd, 1);
      return fd;
    }
    close(fd);
    transport_wait(kRetryWait);
  }
}

void send_startjob(int fd) { send_packet(fd, start_job_packet()); }

void send_namejob(int fd, uint16_t job_id, const std::string &text) {
  send_packet(fd, name_job_packet(job_id, text));
}

void send_endjob(int fd, uint16_t job_id) {
  send_packet(fd, end_of_data_packet());
  send_packet(fd, end_job_packet(job_id));
}

uint16_t read_startjob(int fd) {
  StartJobReply reply;
  for (int tries = 0; !reply.complete(); ++tries) {
    timeval limit = transport_timeout(kReplyWait);
    // Reads that bring nothing count as tries too. A closed connection is readable at once and
    // gives 0 bytes, so without the count this loop would not end.
    if (tries == kReplyTries || !wait_for(fd, false, &limit)) no_response();
    uint8_t bytes[kStartJobReplySize];
    // Asking for no more than is missing keeps the read inside bytes and leaves anything after the
    // reply in the socket.
    ssize_t n = read(fd, bytes, reply.missing());
    if (n > 0) reply.add(bytes, static_cast<size_t>(n));
  }
  trace_packet(reply.bytes(), kStartJobReplySize, netscout::NpaDirection::received);
  transport_trace("Start Job reply: job id %d\n", reply.job_id());
  return reply.job_id();
}
