/*
 * Judges whether the printer still takes the end of a job by comparing the send queue between
 * looks. The constructor notes the first size, so even the first look has something to compare;
 * the waiting between looks is the caller's.
 */
#include "Programs/Transports/common/job_drain.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/interventions.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/transport_signals.h"

int unacknowledged_bytes(int fd) {
  int queued = 0;
  if (fd < 0 || ioctl(fd, SIOCOUTQ, &queued) != 0) return 0;
  return queued;
}

JobDrain::JobDrain(int printer) : printer_(printer), left_(unacknowledged_bytes(printer)) {}

JobDrain::State JobDrain::look() {
  const int left = unacknowledged_bytes(printer_);
  if (left == 0) return State::taken;
  const bool progress = left < left_;
  // Each look compares with the one before: sizes 900, 400, 400 give taking, then stalled.
  left_ = left;
  return progress ? State::taking : State::stalled;
}

void report_job_not_taken() {
  notify_settings().write_opts |= IR_TO_ADMIN;
  report_lost_connection();
  transport_trace("The printer did not accept the whole job.  Exiting program.\n");
  close_info();
  exit_prog(255);
}
