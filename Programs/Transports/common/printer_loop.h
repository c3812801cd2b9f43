// The select loop of both network transports: the job input goes to the
// printer's data connection, the printer's responses and interventions are
// reported, and a connection the printer closes or loses is opened again.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class PrinterLoop {
 public:
  struct Hooks {
    // The most job input read at once, without read_framed.
    size_t input_block = 65536;
    // Opens the data connection, port header included; ends the program when
    // it cannot.
    std::function<int()> open_printer;
    // Reads the next block of the job from fd straight into the bytes that
    // carry it (out, replaced: npafeed reads into its data packets); the job
    // bytes read, 0 at the end of the input, -1 when the read fails (errno
    // tells). None: blocks of input_block, sent as they are.
    std::function<ssize_t(int fd, std::string &out)> read_framed;
    // The framed bytes are packets of this size, the last of a block shorter
    // (0: a plain stream). A packet cut short by a lost or closed connection
    // goes again whole on the next one: the printer cannot take its rest.
    size_t frame_unit = 0;
    // Once, on the first pass with the printer open (npafeed starts the job).
    std::function<void(PrinterLoop &loop)> first_pass;
    // The end of the job input; when it returns, the job ends with 0.
    std::function<void(PrinterLoop &loop)> end_of_input;
  };

  // host and ir_port name the intervention connection, which is opened again
  // after a lost connection. With a pty master (netfeed's device mode) every
  // printer response is also written to it.
  PrinterLoop(Hooks hooks, int job_input, const std::string &host, int ir_port,
              int pty_master = -1);

  // The connections as they stand before the loop (-1: closed).
  void set_printer(int fd) { printer_ = fd; }
  void set_intervention(int fd) { intervention_ = fd; }
  int printer() const { return printer_; }
  int intervention() const { return intervention_; }

  [[noreturn]] void run();

  // Reading one side: a response, the printer's close, or a loss.
  void printer_readable();
  // One intervention packet; the connection is dropped when it ends.
  void intervention_readable();
  void close_connections();

 private:
  void job_readable();
  void send_pending();
  void reopen_printer();
  void lose_connection();
  void printer_gone();

  Hooks hooks_;
  int job_;
  std::string host_;
  int ir_port_;
  int pty_master_;
  int printer_ = -1;
  int intervention_ = -1;
  bool has_pending() const { return pending_size_ > 0; }

  std::unique_ptr<char[]> input_;  // the last block of the job read
  std::string framed_;             // that block as sent, when the hooks frame it
  const char *block_ = nullptr;    // the start of the block on its way, in one of the two
  const char *pending_ = nullptr;  // what the printer has not taken of it yet
  size_t pending_size_ = 0;
  bool started_ = false;  // first_pass has run
};
