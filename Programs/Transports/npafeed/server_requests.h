// What npafeed asks of the management server: whether it knows the printer
// (adding it when it does not), and to tell the user when the job is done.
#pragma once

#include <string>

#include "protocol/qn_engine.h"

struct ResponseRecord;
struct PrinterEntry;

// What the answer to the printer look-up says.
struct PrinterCheck {
  enum class Result { pending, uses_npa, unknown, not_npa, error };
  Result result = Result::pending;
  std::string text;  // the server's error text
};

// The printer entry says that the printer is reached through NPA: by its
// flag, or, since the server's entry carries no such flag, by the NPA
// revision of its general information.
bool reached_through_npa(const PrinterEntry &entry);

// The look-up's answer as a check.
PrinterCheck check_printer_answer(const ResponseRecord &record);

// Callbacks: of the look-up (1/2) and of adding the printer (1/3), which
// store their answer for printer_check() and added_printer(); of the job
// notification, which only traces the kind of the answer.
void printtest(ResponseRecord *record, int user);
void add_printer_call(ResponseRecord *record, int user);
void printtest2(ResponseRecord *record, int user);

const PrinterCheck &printer_check();
// Pending until the answer to adding the printer is in; then error with the
// server's text, or uses_npa.
const PrinterCheck &added_printer();

// Asks the server to tell the user when the job ends (7/1): the printer, the
// job id and the user, job and printer names. The result of the send, or -1
// when the request cannot be encoded.
int qn_reg_job_notification(const NetAddress *address, int job_id, const char *user,
                            const char *job_name, const char *printer_name, QnCallback callback,
                            int user_data);
