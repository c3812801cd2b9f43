/*
 * Keeps the transport's log and passes printer reports on to user and administrator. open_info
 * comes first and prepares the log file and, if wanted, a response collection; write_info then
 * takes reports, and close_info finishes both. Interventions are delivered at once, while
 * responses are gathered and delivered together at the end. The traces share the log's stream
 * while it is open and use standard error otherwise.
 */
#include "Programs/Transports/common/info_log.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdlib>

#include "Programs/Transports/common/delivery.h"
#include "Programs/Transports/common/identity.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/report_text.h"
#include "common_libraries/NLS/message_numbers.h"

namespace {

FILE *log_file = nullptr;
darray *pr_info = nullptr;  // the response collection, after its two heading lines
// Null until open_info runs. It may be the same stream as log_file, so it has to be redirected
// whenever that one is closed.
FILE *trace_stream = nullptr;

void put_lines(FILE *stream, const darray *lines) {
  for (int i = 0; i < lines->count; ++i) fputs(lines->items[i], stream);
}

// The four tests are independent: someone whose bit is set in both write_opts and mail_opts gets
// the lines twice, by terminal and by mail.
void deliver(int user_bit, int admin_bit, const darray *lines) {
  const NotifySettings &settings = notify_settings();
  if (settings.write_opts & user_bit) write_message(settings.user, lines);
  if (settings.write_opts & admin_bit) write_message(settings.admin, lines);
  if (settings.mail_opts & user_bit) mail_message(settings.user, lines);
  if (settings.mail_opts & admin_bit) mail_message(settings.admin, lines);
}

// Needs an open log_file; both callers test for it.
void log_time_mark() { fprintf(log_file, "--- %s ---\n", curtime().c_str()); }

}  // namespace

FILE *debug_log() { return trace_stream ? trace_stream : stderr; }

void transport_trace(const char *format, ...) {
  if (!notify_settings().debug) return;
  va_list args;
  va_start(args, format);
  vfprintf(debug_log(), format, args);
  va_end(args);
  // Flushed at once, so that the trace is not lost if the program ends abruptly.
  fflush(debug_log());
}

void print_env(const char *name) {
  const char *value = getenv(name);
  // The name is padded to 11 columns to line up the colons: "user" is followed by seven blanks.
  // Unset variables are left out.
  if (log_file && value) fprintf(log_file, "%-11s:%s\n", name, value);
}

void open_info() {
  const NotifySettings &settings = notify_settings();
  // Without a response bit pr_info stays null, and write_info then collects nothing.
  if ((settings.write_opts | settings.mail_opts) & (RESP_TO_USER | RESP_TO_ADMIN)) {
    darray_new(&pr_info);
    darray_add(pr_info, info_heading().c_str());
    darray_add(pr_info, message_text(msg::CATSprinterresp_59).c_str());
  }
  if (!settings.logfile.empty()) {
    int fd = open_as_real_user(settings.logfile);
    // When no stream can be made, the descriptor is closed here and the transport goes on without
    // a log.
    if (fd >= 0 && !(log_file = fdopen(fd, "a"))) close(fd);
    if (log_file) log_time_mark();
  }
  trace_stream = log_file ? log_file : stderr;
  if (log_file) {
    for (const char *name : {"printer", "user", "title", "request_id"}) print_env(name);
    fflush(log_file);
  }
}

void write_info(int type, const darray *lines) {
  if (log_file) {
    fputs(message_text(msg::CATSprinterresp_59).c_str(), log_file);
    put_lines(log_file, lines);
    fputs("\n", log_file);
    fflush(log_file);
  }
  if (notify_settings().return_resp && type == INFO_INTERVENTION) put_lines(stderr, lines);
  // Responses only pile up here until close_info; interventions go out below without waiting for
  // the end of the job.
  if (type == INFO_RESPONSE && pr_info) darray_cat(pr_info, lines);
  if (type == INFO_INTERVENTION) deliver(IR_TO_USER, IR_TO_ADMIN, lines);
}

void close_info() {
  if (log_file) {
    log_time_mark();
    fclose(log_file);
    log_file = nullptr;
    // Must precede the delivery below: mail_message writes a trace, which would otherwise go to
    // the stream just closed.
    trace_stream = stderr;
  }
  // The two heading lines alone count as no response, so a count of 2 sends nothing and a count of
  // 3 is the first to be delivered.
  if (pr_info && pr_info->count > 2) deliver(RESP_TO_USER, RESP_TO_ADMIN, pr_info);
  darray_free(&pr_info);
}
