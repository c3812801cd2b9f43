// The notification settings of the network transports, filled from the
// command line: who is told of interventions and printer responses, how,
// and where the job's log and trace go.
#pragma once

#include <string>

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

// The process's settings.
NotifySettings &notify_settings();
