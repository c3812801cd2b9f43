/*
 * Answers from a fixed set of printer types and records status registrations in one list that
 * lasts for the whole run, also switching the printer's registered flag. Requests for printers
 * without a status are recorded too, but have no flag to switch.
 */
#include "status_stand_ins.h"

#include <string>

#include "printer.h"
#include "qn_engine.h"
#include "qnclientutils.h"

namespace testsupport {

std::vector<std::string> &statusCalls() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace testsupport

int GenGuiCheck(short type) { return type == 3 || type == 7 || type == 2001; }

void registerStatus(PrinterHost *printer, QnCallback) {
  testsupport::statusCalls().push_back("register " + std::to_string(printer->number));
  if (PrinterStatus *status = findStatus(printer)) status->registered = 1;
}

void unRegisterStatus(PrinterHost *printer, QnCallback) {
  testsupport::statusCalls().push_back("unregister " + std::to_string(printer->number));
  if (PrinterStatus *status = findStatus(printer)) status->registered = 0;
}
