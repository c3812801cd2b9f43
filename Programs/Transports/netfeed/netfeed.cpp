// netfeed: delivers a print job to a network printer as raw data, through
// the print server's port 9400 with the port header where it takes that
// port, else on port 9100; or, in device mode, stands behind a device file.
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "Programs/Transports/common/identity.h"
#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/job_drain.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/printer_loop.h"
#include "Programs/Transports/common/printer_socket.h"
#include "Programs/Transports/common/transport_signals.h"
#include "Programs/Transports/common/transport_wait.h"
#include "Programs/Transports/netfeed/device_mode.h"
#include "Programs/Transports/netfeed/netfeed_options.h"
#include "Programs/Transports/netfeed/netfeed_printer.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "protocol/qn_hexdump.h"

namespace {

constexpr unsigned kCloseWait = 120;

bool device_mode = false;

// The print server's trace: to the trace stream, which the log's close moves.
void follow_trace_stream() {
  debug = notify_settings().debug;
  debug_file = debug ? debug_log() : nullptr;
}

// Waits for the printer to close its side (true), answering interventions
// and reading responses meanwhile; outside device mode at most the close
// wait (false when it is over).
bool wait_for_close(PrinterLoop &loop) {
  using namespace std::chrono;
  const timeval limit = transport_timeout(kCloseWait);
  const steady_clock::time_point until =
      steady_clock::now() + seconds(limit.tv_sec) + microseconds(limit.tv_usec);
  while (loop.printer() >= 0) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(loop.printer(), &readable);
    int top = loop.printer();
    if (loop.intervention() >= 0) {
      FD_SET(loop.intervention(), &readable);
      top = std::max(top, loop.intervention());
    }
    timeval left{};
    timeval *timeout = nullptr;
    if (!device_mode) {
      const long long us = duration_cast<microseconds>(until - steady_clock::now()).count();
      if (us <= 0) return false;
      left = {static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
      timeout = &left;
    }
    const int ready = select(top + 1, &readable, nullptr, nullptr, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      exit_prog(255);
    }
    if (ready == 0) return false;
    if (loop.intervention() >= 0 && FD_ISSET(loop.intervention(), &readable))
      loop.intervention_readable();
    if (FD_ISSET(loop.printer(), &readable)) loop.printer_readable();
  }
  return true;
}

// End of input: the printer gets the end of the stream and is given time to
// print what it has before it closes its side. A printer that never closes
// has the job when it acknowledged every byte of it; one that stopped taking
// bytes did not get it, whatever the writes said.
void finish_job(PrinterLoop &loop) {
  transport_trace("Got eof\n");
  close_info();
  follow_trace_stream();
  if (loop.printer() < 0) {
    loop.close_connections();
    exit_prog(0);
  }
  int result = shutdown(loop.printer(), SHUT_WR);
  transport_trace("shutdown returned : %d\n", result);
  JobDrain drain(loop.printer());
  while (!wait_for_close(loop)) {
    // A printer still taking the job's last bytes gets another wait.
    const JobDrain::State state = drain.look();
    if (state == JobDrain::State::taken) exit_prog(0);
    if (state == JobDrain::State::stalled) report_job_not_taken();
  }
  transport_trace("Connection closed, exiting.\n");
  exit_prog(0);
}

// The print server's trace shows every byte from 32 up as it stands.
void netfeed_char(unsigned char c) { fputc(c >= 32 ? c : '.', debug_file); }

}  // namespace

int main(int argc, char **argv) {
  set_print_char(netfeed_char);
  init_uids();
  openNLSMessageCatalogue(1);
  NetfeedOptions o = read_netfeed_options(argc, argv);
  device_mode = o.device_mode;
  const std::string device_path = device_mode ? device_path_for(o.device) : std::string();
  NotifySettings &s = notify_settings();
  ConnectRules &rules = connect_rules();
  rules.refused_wait = 15;
  rules.timeout_retries = device_mode ? -1 : 3;
  rules.unreachable_ends = true;

  setup_signals();
  open_info();
  follow_trace_stream();
  const int responses = RESP_TO_USER | RESP_TO_ADMIN;
  if (device_mode && ((s.write_opts | s.mail_opts) & responses)) {
    NLSprintf(msg::CATSrespignored_62);
    NLSprintf(msg::CATSinvalidindevice_31);
    fflush(stdout);
    s.write_opts &= ~responses;
    s.mail_opts &= ~responses;
  }
  if (((s.write_opts | s.mail_opts) & (IR_TO_USER | RESP_TO_USER)) && s.user.empty()) {
    NLSfprintf(stderr, msg::CATSuserspec_73);
    exit_prog(255);
  }

  PrinterTarget target;
  target.host = o.host;
  target.harrok = o.harrok;
  target.header.adapter_port = o.adapter_port;
  target.header.kind = 0x01;
  target.header.hostname = o.hostname;
  target.header.job_name = o.job_name;
  target.header.user = o.user;
  target.header.printer_name = o.printer_name;
  target.header.trailer = raw_job_trailer();

  int job = o.job;
  int pty_master = -1;
  int printer = -1;
  if (device_mode) {
    job = pty_master = start_device_mode(device_path, s.debug != 0);
  } else {
    printer = open_printer(target);
  }
  PrinterLoop::Hooks hooks;
  hooks.input_block = job_block(printer);
  hooks.open_printer = [&target] { return open_printer(target); };
  hooks.end_of_input = finish_job;
  PrinterLoop loop(hooks, job, o.host, o.ir_port, pty_master);
  loop.set_printer(printer);
  loop.set_intervention(open_socket(o.host, o.ir_port, ONE_TRY));
  loop.run();
}
