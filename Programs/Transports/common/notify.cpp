/*
 * Keeps the log, the trace stream and the collected responses of one job, and delivers reports by
 * terminal message and mail. open_info comes first, once the settings are filled, since it decides
 * from them whether responses are collected and a log is opened. write_info then logs each report
 * and either delivers it at once or adds it to the collection, which close_info sends.
 */
#include "Programs/Transports/common/notify.h"

#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <ctime>

#include "Programs/Transports/common/delivery.h"
#include "Programs/Transports/common/identity.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

NotifySettings settings;
FILE *log_file = nullptr;
darray *pr_info = nullptr;  // the response collection, after its two heading lines
FILE *trace_stream = nullptr;

// Takes over the composed text and releases it after copying; null gives an empty string.
std::string owned_text(char *composed) {
  std::string text = composed ? composed : "";
  FRee(composed);
  return text;
}

void put_lines(FILE *stream, const darray *lines) {
  for (int i = 0; i < lines->count; ++i) fputs(lines->items[i], stream);
}

// The four tests are independent, so one person can get the same report both on the terminal and
// by mail. The caller picks the bit pair that fits the report type.
void deliver(int user_bit, int admin_bit, const darray *lines) {
  if (settings.write_opts & user_bit) write_message(settings.user, lines);
  if (settings.write_opts & admin_bit) write_message(settings.admin, lines);
  if (settings.mail_opts & user_bit) mail_message(settings.user, lines);
  if (settings.mail_opts & admin_bit) mail_message(settings.admin, lines);
}

// Needs an open log; both callers test log_file first.
void log_time_mark() { fprintf(log_file, "--- %s ---\n", curtime().c_str()); }

}  // namespace

NotifySettings &notify_settings() { return settings; }

MessageLines::MessageLines() { darray_new(&lines_); }

MessageLines::~MessageLines() { darray_free(&lines_); }

MessageLines &MessageLines::add(std::string_view line) {
  // The copy supplies the ending zero byte that a string_view does not promise.
  darray_add(lines_, std::string(line).c_str());
  return *this;
}

MessageLines &MessageLines::add_message(int number) { return add(message_text(number)); }

std::string message_text(int number) { return owned_text(NLSText(number)); }

std::string curtime() {
  time_t now = time(nullptr);
  char text[64] = "";
  ctime_r(&now, text);
  std::string result = text;
  // ctime_r ends its text with a newline, which would break the headings and time marks built from
  // it.
  if (!result.empty() && result.back() == '\n') result.pop_back();
  return result;
}

std::string info_heading() {
  const std::string now = curtime();
  if (settings.printer_name.empty())
    return owned_text(NLSText(msg::CATSmsgfromprinter_37, now.c_str()));
  return owned_text(NLSText(msg::CATSmsgfromqueue_38, settings.printer_name.c_str(), now.c_str()));
}

int is_hostname(const char *text) {
  for (const char *p = text; p && *p; ++p)
    if (isalpha(static_cast<unsigned char>(*p))) return 1;
  return 0;
}

FILE *debug_log() { return trace_stream ? trace_stream : stderr; }

void transport_trace(const char *format, ...) {
  if (!settings.debug) return;
  va_list args;
  va_start(args, format);
  vfprintf(debug_log(), format, args);
  va_end(args);
  // Flushed at once, so the trace is complete up to the last call even if the program ends
  // abruptly.
  fflush(debug_log());
}

void print_env(const char *name) {
  const char *value = getenv(name);
  if (log_file && value) fprintf(log_file, "%-11s:%s\n", name, value);
}

void open_info() {
  // One response bit in either option is enough to start the collection; without one pr_info stays
  // null and write_info only logs responses.
  if ((settings.write_opts | settings.mail_opts) & (RESP_TO_USER | RESP_TO_ADMIN)) {
    darray_new(&pr_info);
    darray_add(pr_info, info_heading().c_str());
    darray_add(pr_info, message_text(msg::CATSprinterresp_59).c_str());
  }
  if (!settings.logfile.empty()) {
    int fd = open_as_real_user(settings.logfile);
    // fdopen takes over the descriptor only when it succeeds, so after a failure it is closed
    // here.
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
  // Only interventions are echoed here; report_printer_response has already echoed a response
  // itself.
  if (settings.return_resp && type == INFO_INTERVENTION) put_lines(stderr, lines);
  if (type == INFO_RESPONSE && pr_info) darray_cat(pr_info, lines);
  if (type == INFO_INTERVENTION) deliver(IR_TO_USER, IR_TO_ADMIN, lines);
}

void close_info() {
  if (log_file) {
    log_time_mark();
    fclose(log_file);
    log_file = nullptr;
    // Later trace lines must not go to the closed file.
    trace_stream = stderr;
  }
  // The two heading lines from open_info are in the count, so 2 means that no response came.
  if (pr_info && pr_info->count > 2) deliver(RESP_TO_USER, RESP_TO_ADMIN, pr_info);
  darray_free(&pr_info);
}

void startTimeOut() {}
