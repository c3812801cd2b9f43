/*
 * Writes a failed job's lines to the info log, closes it and exits with 255; also builds the
 * time-stamped queue heading.
 */
#include "Programs/Transports/npafeed/job_failure.h"

#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/report_text.h"
#include "Programs/Transports/common/transport_signals.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

void job_failed(const MessageLines &lines) {
  write_info(INFO_INTERVENTION, lines.get());
  close_info();
  exit_prog(255);
}

std::string queue_heading() {
  char *text = NLSText(msg::CATSmsgfromqueue2_39, curtime().c_str());
  // A null text gives an empty heading.
  std::string heading = text ? text : "";
  FRee(text);
  return heading;
}
