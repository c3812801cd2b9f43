/*
 * Asks the management server about the printer and the job's end, and keeps what it answers. The
 * callbacks printtest and add_printer_call store their results in two file-wide checks, which a
 * caller polls through printer_check() and added_printer() until they are no longer pending. The
 * notification request is encoded into the shared cli_data_buff and sent from there.
 */
#include "Programs/Transports/npafeed/server_requests.h"

#include "Programs/Transports/common/info_log.h"
#include "protocol/qn_codec.h"
#include "protocol/qn_commands.h"
#include "protocol/qn_response.h"

namespace {

constexpr const char *kNotFound = "Printer not found";

// Both start as pending, the state a waiting caller loops on, and change only when their callback
// runs.
PrinterCheck lookup;
PrinterCheck adding;

}  // namespace

bool reached_through_npa(const PrinterEntry &entry) {
  if (entry.npa) return true;
  const GeneralInfo *info = entry.general_info;
  return info && info->npa_revision && info->npa_revision[0];
}

PrinterCheck check_printer_answer(const ResponseRecord &record) {
  PrinterCheck check;
  if (record.kind == QN_ERROR) {
    // A std::string cannot be made from a null pointer, so a missing text becomes empty and the
    // result is error.
    check.text = record.text ? record.text : "";
    // The whole text must match: "Printer not found." with a full stop is an error, not an unknown
    // printer.
    check.result =
        check.text == kNotFound ? PrinterCheck::Result::unknown : PrinterCheck::Result::error;
  } else if (record.kind == QN_PRINTER_ENTRY && reached_through_npa(record.printer)) {
    check.result = PrinterCheck::Result::uses_npa;
  } else {
    check.result = PrinterCheck::Result::not_npa;
  }
  return check;
}

void printtest(ResponseRecord *record, int) { lookup = check_printer_answer(*record); }

void add_printer_call(ResponseRecord *record, int) {
  // Starts afresh so that no text of an earlier answer remains beside a new result.
  adding = PrinterCheck{};
  if (record->kind == QN_ERROR) {
    adding.result = PrinterCheck::Result::error;
    adding.text = record->text ? record->text : "";
  } else {
    adding.result = PrinterCheck::Result::uses_npa;
  }
}

void printtest2(ResponseRecord *record, int) {
  transport_trace("Job notification answered: kind %d\n", record->kind);
}

const PrinterCheck &printer_check() { return lookup; }
const PrinterCheck &added_printer() { return adding; }

int qn_reg_job_notification(const NetAddress *address, int job_id, const char *user,
                            const char *job_name, const char *printer_name, QnCallback callback,
                            int user_data) {
  WireWriter out(cli_data_buff, QN_DATA_BUFF_SIZE);
  out.put_adapter(*address);
  out.put_word(static_cast<uint16_t>(job_id));
  out.put_string(user);
  out.put_string(job_name);
  out.put_string(printer_name);
  // Checked once after the last field and before sending, so a request that did not fit is not
  // sent in part.
  if (out.failed()) return -1;
  return qn_send_packet(qn::kJobNotification, 0, cli_data_buff, static_cast<int>(out.length()),
                        callback, user_data);
}
