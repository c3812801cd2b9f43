// The notification library of the network transports: the job's log, the
// collection of printer responses, and the reports of interventions and
// responses to the job's user and the administrator.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "datamodel/darray.h"

// Filled from the transport's command line.
struct NotifySettings {
  std::string user;          // "name", "name@host" or empty
  std::string admin;         // the administrator, in the same forms
  std::string printer_name;  // the queue (-n), may be empty
  std::string host;          // the printer host
  std::string logfile;       // may be empty
  int return_resp = 0;       // 1: interventions to stderr, responses to stdout
  int write_opts = 0;        // delivery bits below, to terminals
  int mail_opts = 0;         // the same bits, by mail
  std::string device_path;   // netfeed's device mode: "/dev/" + name, else empty
  int debug = 0;             // 1: trace on
};

// Delivery bits of write_opts and mail_opts.
constexpr int IR_TO_USER = 1;
constexpr int IR_TO_ADMIN = 2;
constexpr int RESP_TO_USER = 4;
constexpr int RESP_TO_ADMIN = 8;

// Report types of write_info.
constexpr int INFO_INTERVENTION = 1;
constexpr int INFO_RESPONSE = 2;

NotifySettings &notify_settings();

// -m and -w: adds the bits the value names. A value outside the syntax
// prints its message on standard output and ends the program with 255.
void set_delivery_bits(const char *value, int &bits);

// Starts the notification state: the response collection when responses are
// to be delivered, and the log, which is opened with the real user's rights.
void open_info();
// Logs the lines; echoes interventions with return_resp; collects responses;
// delivers interventions at once.
void write_info(int type, const darray *lines);
// Closes the log and delivers the collected responses, if any arrived.
void close_info();

// The trace stream: the log when one is open, else standard error.
FILE *debug_log();
// One trace line when the trace is on.
void transport_trace(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A catalogue message without arguments, as text.
std::string message_text(int number);
// The heading of an intervention report (messages 37 and 38).
std::string info_heading();
// The local time as ctime gives it, without its newline.
std::string curtime();
// 1 when the text holds a letter (a name to resolve), else 0.
int is_hostname(const char *text);
// Logs "name:value" when the environment variable is set.
void print_env(const char *name);

// A line list that frees itself; lines carry their own newlines.
class MessageLines {
 public:
  MessageLines();
  ~MessageLines();
  MessageLines(const MessageLines &) = delete;
  MessageLines &operator=(const MessageLines &) = delete;
  MessageLines &add(std::string_view line);
  // A catalogue message without arguments.
  MessageLines &add_message(int number);
  const darray *get() const { return lines_; }

 private:
  darray *lines_ = nullptr;
};
