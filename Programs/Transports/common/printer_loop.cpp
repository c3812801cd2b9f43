/*
 * Moves the job to the printer one block at a time while select also watches for responses and
 * interventions. job_readable fills the block, and pending_ advances through it as send_pending
 * gets bytes away; more input is read only when the block is gone, so a slow printer holds back
 * the input. A closed or lost connection becomes -1 and is opened again when there are bytes to
 * send. run does not return: the program ends from inside it.
 */
#include "Programs/Transports/common/printer_loop.h"

#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/interventions.h"
#include "Programs/Transports/common/printer_socket.h"
#include "Programs/Transports/common/report_text.h"
#include "Programs/Transports/common/transport_signals.h"
#include "protocol/qn_hexdump.h"

namespace {

// A longer response is reported in several pieces.
constexpr size_t kResponseBlock = 1024;

// A failed write drops the rest quietly; the job goes on without it.
void write_all(int fd, const char *bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

// The job input failed: the job cannot be complete, so it is not reported
// as printed.
[[noreturn]] void input_failed(int error) {
  MessageLines lines;
  add_condition(lines, std::string(strerror(error)) + "\n");
  write_info(INFO_INTERVENTION, lines.get());
  close_info();
  exit_prog(255);
}

}  // namespace

// input_ is set up from hooks_, not from the parameter that was moved away, so hooks_ must stay
// declared before it. With read_framed no plain buffer is needed.
PrinterLoop::PrinterLoop(Hooks hooks, int job_input, const std::string &host, int ir_port,
                         int pty_master)
    : hooks_(std::move(hooks)),
      job_(job_input),
      host_(host),
      ir_port_(ir_port),
      pty_master_(pty_master),
      input_(hooks_.read_framed ? nullptr : new char[hooks_.input_block]) {}

void PrinterLoop::run() {
  for (;;) {
    // Bytes a lost connection left behind go first, before more input.
    if (printer_ < 0 && has_pending()) reopen_printer();
    if (!started_ && printer_ >= 0) {
      started_ = true;
      if (hooks_.first_pass) hooks_.first_pass(*this);
    }
    fd_set readable, writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    int top = -1;
    auto watch = [&top](int fd, fd_set &set) {
      FD_SET(fd, &set);
      top = std::max(top, fd);
    };
    // Ready input that is not going to be read would make select return at once, over and over.
    if (!has_pending()) watch(job_, readable);
    if (printer_ >= 0) watch(printer_, readable);
    if (intervention_ >= 0) watch(intervention_, readable);
    // A connection with room is writable nearly all the time, so it is watched for that only while
    // bytes wait.
    if (printer_ >= 0 && has_pending()) watch(printer_, writable);
    if (select(top + 1, &readable, &writable, nullptr, nullptr) < 0) {
      if (errno == EINTR) continue;
      exit_prog(255);
    }
    // Both answers are noted before a handler runs, because printer_readable can close the
    // connection and set printer_ to -1. The write branch below tests printer_ again for the same
    // reason.
    const bool printer_in = printer_ >= 0 && FD_ISSET(printer_, &readable);
    const bool printer_out = printer_ >= 0 && FD_ISSET(printer_, &writable);
    if (intervention_ >= 0 && FD_ISSET(intervention_, &readable)) intervention_readable();
    if (printer_in) printer_readable();
    if (!has_pending() && FD_ISSET(job_, &readable)) {
      // If this call opened the printer for the first time, started_ is still false and the block
      // waits for the next pass, where first_pass runs before any job byte is sent.
      job_readable();
      // The printer usually takes a block at once: no wait for it first.
      if (printer_ >= 0 && started_) send_pending();
    } else if (printer_out && printer_ >= 0) {
      send_pending();
    }
  }
}

void PrinterLoop::intervention_readable() {
  if (handle_intervention(intervention_) == 0) {
    close(intervention_);
    intervention_ = -1;
  }
}

void PrinterLoop::printer_readable() {
  char block[kResponseBlock];
  ssize_t n = read(printer_, block, sizeof block);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    // For a lost connection outside device mode this ends the program; when it returns, the loop
    // carries on with a new connection.
    printer_timeout(static_cast<int>(n), errno);
    lose_connection();
    return;
  }
  if (n == 0) {
    transport_trace("Printer closed the connection\n");
    // A plain close is not reported as a loss, and the intervention connection stays as it is.
    printer_gone();
    return;
  }
  print_hex(reinterpret_cast<unsigned char *>(block), static_cast<int>(n), 1);
  report_printer_response(block, static_cast<size_t>(n));
  if (pty_master_ >= 0) write_all(pty_master_, block, static_cast<size_t>(n));
}

void PrinterLoop::job_readable() {
  ssize_t n = hooks_.read_framed ? hooks_.read_framed(job_, framed_)
                                 : read(job_, input_.get(), hooks_.input_block);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    input_failed(errno);
  }
  if (n == 0) {
    if (hooks_.end_of_input) hooks_.end_of_input(*this);
    close_info();
    exit_prog(0);
  }
  // Opened only now that there is something to send; a connection closed between blocks stays
  // closed until then.
  if (printer_ < 0) reopen_printer();
  if (hooks_.read_framed) {
    // Taken after the read, which may have moved the string's storage. Its size counts too, not n,
    // which leaves out the framing.
    block_ = framed_.data();
    pending_size_ = framed_.size();
  } else {
    block_ = input_.get();
    pending_size_ = static_cast<size_t>(n);
  }
  pending_ = block_;
}

void PrinterLoop::send_pending() {
  ssize_t n = send(printer_, pending_, pending_size_, MSG_NOSIGNAL);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    printer_timeout(static_cast<int>(n), errno);
    lose_connection();
    return;
  }
  // The printer may take only part of the block; the rest waits until the connection is writable
  // again.
  pending_ += n;
  pending_size_ -= static_cast<size_t>(n);
}

void PrinterLoop::reopen_printer() { printer_ = hooks_.open_printer(); }

void PrinterLoop::printer_gone() {
  close(printer_);
  printer_ = -1;
  if (hooks_.frame_unit && has_pending()) {
    // Back to the start of the packet the printer took only part of.
    const size_t cut = static_cast<size_t>(pending_ - block_) % hooks_.frame_unit;
    // With packets of 1000 bytes and 2300 taken, cut is 300 and sending starts again at byte 2000.
    pending_ -= cut;
    pending_size_ += cut;
  }
}

void PrinterLoop::lose_connection() {
  transport_trace("Connection to the printer lost\n");
  printer_gone();
  if (intervention_ >= 0) close(intervention_);
  // The intervention connection is replaced along with the data connection. A negative result just
  // leaves it unwatched.
  intervention_ = open_socket(host_.c_str(), ir_port_, ONE_TRY);
}

void PrinterLoop::close_connections() {
  if (printer_ >= 0) close(printer_);
  if (intervention_ >= 0) close(intervention_);
  // Marked closed, so a second call closes nothing.
  printer_ = intervention_ = -1;
}
