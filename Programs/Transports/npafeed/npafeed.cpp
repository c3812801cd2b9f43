// npafeed: delivers a print job to a network printer that speaks NPA,
// through the print server's port 9400: the printer is checked with the
// management server, the job goes out in NPA job packets, and the server is
// asked to tell the user when the job is done.
#include <arpa/inet.h>

#include <string>

#include "Programs/Transports/common/identity.h"
#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/job_drain.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/printer_loop.h"
#include "Programs/Transports/common/printer_socket.h"
#include "Programs/Transports/common/report_text.h"
#include "Programs/Transports/common/transport_signals.h"
#include "Programs/Transports/common/transport_wait.h"
#include "Programs/Transports/npafeed/job_failure.h"
#include "Programs/Transports/npafeed/job_packets.h"
#include "Programs/Transports/npafeed/npa_connection.h"
#include "Programs/Transports/npafeed/npafeed_options.h"
#include "Programs/Transports/npafeed/server_host_file.h"
#include "Programs/Transports/npafeed/server_requests.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/trace/trace_switch.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_timeout.h"

namespace {

constexpr const char *kDefaultServer = "127.0.0.1";
constexpr unsigned kStartWait = 2;
constexpr unsigned kEndWait = 5;

// What the job's steps share.
struct Job {
  NpafeedOptions options;
  std::string server;  // the server's dotted address
  bool registered = false;
  NetAddress printer{};
  uint16_t job_id = 0;
};
Job job;

// The protocol's trace goes where the transport's trace goes.
void follow_trace_stream() {
  debug = notify_settings().debug ? -1 : 0;
  debug_file = debug ? debug_log() : nullptr;
}

void report(const MessageLines &lines) { write_info(INFO_INTERVENTION, lines.get()); }

// The server -S names, else the server host file's (a file in another form
// ends the job), else this host.
std::string choose_server(const ServerHostFile &file) {
  if (job.options.server[0]) return job.options.server;
  switch (file.state) {
    case ServerHostFile::State::missing:
      return kDefaultServer;
    case ServerHostFile::State::bad_format: {
      MessageLines lines;
      lines.add_message(msg::CATSincorrectformat_27).add_message(msg::CATShostnamefile_25);
      job_failed(lines);
    }
    case ServerHostFile::State::read:
      break;
  }
  return file.server;
}

std::string dotted_address(const std::string &server) {
  in_addr address{};
  if (!find_ipv4_address(server.c_str(), address)) {
    MessageLines lines;
    lines.add_message(msg::CATSunknownhost_68).add_message(msg::CATScantfindhostname_9);
    job_failed(lines);
  }
  char text[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

void register_with(const std::string &server) {
  char *version = nullptr;
  job.registered = qn_reg_client(job.server.c_str(), 0, &version) == 1;
  if (job.registered) return;
  MessageLines lines;
  lines.add_message(msg::CATScantconnect_8)
      .add_message(msg::CATScantconnect_8)
      .add(server)
      .add("\n\n")
      .add_message(msg::CATSprintanyway_55);
  report(lines);
}

NetAddress printer_address() {
  const NpafeedOptions &o = job.options;
  in_addr address{};
  if (!find_ipv4_address(o.host, address)) {
    MessageLines lines;
    lines.add_message(msg::CATSnofindadapter_42)
        .add_message(msg::CATSnotfindadapter_48)
        .add(o.host)
        .add("\n");
    job_failed(lines);
  }
  return {QN_ADDRESS_PORT_CHARACTER, address.s_addr, static_cast<uint16_t>('0' + o.adapter_port)};
}

void wait_for_answer(const PrinterCheck &check) {
  while (check.result == PrinterCheck::Result::pending) qn_select(-1, 0, 0);
}

// The server must know the printer as one that speaks NPA; one it does not
// know is added to its list.
void check_printer(const ServerHostFile &file) {
  qn_get_printer(&job.printer, printtest, 0);
  wait_for_answer(printer_check());
  const PrinterCheck &check = printer_check();
  MessageLines lines;
  switch (check.result) {
    case PrinterCheck::Result::uses_npa:
    case PrinterCheck::Result::pending:
      return;
    case PrinterCheck::Result::not_npa:
      lines.add_message(msg::CATSprinterror_60).add_message(msg::CATSprinternonpap_58);
      job_failed(lines);
    case PrinterCheck::Result::error:
      lines.add_message(msg::CATSprinterror_60)
          .add_message(msg::CATSerrorfromserver_18)
          .add(check.text);
      job_failed(lines);
    case PrinterCheck::Result::unknown:
      lines.add_message(msg::CATSattemptaddprinter_5)
          .add_message(msg::CATSerrorfromserver_18)
          .add(check.text)
          .add("\n");
      lines.add_message(msg::CATSserverattemptadd_63);
      report(lines);
      break;
  }
  qn_add_printer(&job.printer, job.options.host, file.read_community.c_str(),
                 file.write_community.c_str(), add_printer_call, 0);
  wait_for_answer(added_printer());
  if (added_printer().result == PrinterCheck::Result::error) {
    MessageLines failed;
    failed.add_message(msg::CATSfailaddprinter_23)
        .add_message(msg::CATSerrorfromserver_18)
        .add(added_printer().text)
        .add("\n");
    failed.add_message(msg::CATSservernotadd_64);
    job_failed(failed);
  }
}

// A user who is to hear of the job must be named; -c makes the user's
// address one on the mail host.
void settle_user() {
  NotifySettings &s = notify_settings();
  if (((s.write_opts | s.mail_opts) & (IR_TO_USER | RESP_TO_USER)) && s.user.empty()) {
    NLSfprintf(stderr, msg::CATSuserspec_73);
    close_info();
    exit_prog(255);
  }
  if (job.options.mail_daemon[0])
    s.user = s.user.substr(0, s.user.find('@')) + "@" + job.options.mail_daemon;
}

PortHeader job_header() {
  const NpafeedOptions &o = job.options;
  PortHeader h;
  h.adapter_port = o.adapter_port;
  h.kind = 0x11;
  h.hostname = o.hostname;
  h.job_name = o.job_name;
  h.user = notify_settings().user;
  h.printer_name = o.printer_name;
  in_addr server{};
  inet_pton(AF_INET, job.server.c_str(), &server);
  h.trailer.assign(reinterpret_cast<const char *>(&server), sizeof server);
  h.trailer += std::string("#\x8a\x00", 3);
  return h;
}

// The first pass with the printer open: the job is started and named, and
// the server asked to tell the user of its end.
void start_job(PrinterLoop &loop) {
  const NpafeedOptions &o = job.options;
  const std::string &user = notify_settings().user;
  send_startjob(loop.printer());
  job.job_id = read_startjob(loop.printer());
  send_namejob(loop.printer(), job.job_id,
               name_job_text(job.server, user, o.job_name, o.printer_name));
  if (job.registered)
    qn_reg_job_notification(&job.printer, job.job_id, user.c_str(), o.job_name, o.printer_name,
                            printtest2, 0);
}

// The job's last packets go, and the printer is given time to take them. A
// printer that stopped taking bytes did not get the job, whatever the writes
// said; one still taking them gets another wait.
void finish_job(PrinterLoop &loop) {
  if (loop.printer() >= 0) send_endjob(loop.printer(), job.job_id);
  if (job.registered) qn_unreg_client();
  close_info();
  follow_trace_stream();
  JobDrain drain(loop.printer());
  JobDrain::State state;
  do {
    transport_wait(kEndWait);
    state = drain.look();
  } while (state == JobDrain::State::taking);
  if (state == JobDrain::State::stalled) report_job_not_taken();
  loop.close_connections();
  exit_prog(0);
}

}  // namespace

int main(int argc, char **argv) {
  init_uids();
  openNLSMessageCatalogue(1);
  job.options = read_npafeed_options(argc, argv);
  follow_trace_stream();
  const NpafeedOptions &o = job.options;

  const ServerHostFile file = read_server_host_file();
  const std::string server = choose_server(file);
  job.server = dotted_address(server);
  register_with(server);

  setup_signals();
  open_info();
  follow_trace_stream();
  job.printer = printer_address();
  if (job.registered) check_printer(file);
  settle_user();

  const PortHeader header = job_header();
  PrinterLoop::Hooks hooks;
  hooks.open_printer = [&header] { return open_printer(o.host, header); };
  hooks.read_framed = read_data_packets;
  hooks.frame_unit = kDataPacketSize;
  hooks.first_pass = start_job;
  hooks.end_of_input = finish_job;
  const int ir_port = intervention_port(o.adapter_port);
  PrinterLoop loop(hooks, o.job, o.host, ir_port);
  loop.set_printer(open_printer(o.host, header));
  loop.set_intervention(open_socket(o.host, ir_port, ONE_TRY));
  transport_wait(kStartWait);
  loop.run();
}
