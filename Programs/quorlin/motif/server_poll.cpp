#include "Programs/quorlin/motif/server_poll.h"

#include <cstdarg>
#include <cstdio>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/sighand.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "common_libraries/trace/trace_switch.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_timeout.h"

namespace {

constexpr int kXDisplayMode = 0;

enum class Polling { Undecided, Allowed, Refused };

Polling polling = Polling::Undecided;
int pollBusy = 0;
int pollCount = 0;
XtIntervalId timer = 0;
XtInputId input = 0;
// The pending re-arm after a send, 0 when none.
XtIntervalId rearm = 0;

__attribute__((format(printf, 1, 2))) void trace(const char *format, ...) {
  if (!debug) return;
  va_list values;
  va_start(values, format);
  std::vprintf(format, values);
  va_end(values);
  std::fflush(stdout);
}

int timerNumber() { return static_cast<int>(timer); }

void timerFired(XtPointer, XtIntervalId *) {
  // The toolkit has dropped the timer already: nothing to remove.
  timer = 0;
  pollServer(0);
}

void rearmAfterSend(XtPointer, XtIntervalId *) {
  rearm = 0;
  pollServer(1);
}

}  // namespace

void pollServer(int removePending) {
  if (polling == Polling::Undecided) {
    if (getRealName() != TOOL_QUORLIN) {
      // The tools wait for their replies in the core's own select loop.
      polling = Polling::Refused;
      pollBusy = 1;
      trace("The program is not quorlin don't allow polling\n");
    } else {
      polling = Polling::Allowed;
      trace("The program is quorlin allow polling\n");
    }
  }
  if (pollBusy) {
    trace("Time %d: In pollServer already. Proc %d Data %d\n", pollCount, timerNumber(),
          removePending);
    return;
  }
  pollBusy = 1;
  ++pollCount;
  trace("%d,1:Time Check. Proc %d Data %d\n", pollCount, timerNumber(), removePending);
  if (timer && removePending) {
    blockSignals();
    XtRemoveTimeOut(timer);
    unblockSignals();
    trace("%d: Time out removed. Proc: %d Data: %d\n", pollCount, timerNumber(), removePending);
    timer = 0;
  }
  int milliseconds = 0;
  qn_poll_timeouts(&milliseconds);
  if (milliseconds > 0) {
    const auto interval = static_cast<unsigned>(milliseconds);
    trace("%d,1:Time out changed to: %u Proc: %d\n", pollCount, interval, timerNumber());
    blockSignals();
    timer = XtAppAddTimeOut(getAppContext(), interval, timerFired, nullptr);
    unblockSignals();
    trace("%d,2:Time out changed to: %u Proc: %d\n", pollCount, interval, timerNumber());
  } else {
    timer = 0;
    trace("%d:Time out turned off\n", pollCount);
  }
  trace("%d,2:Time Check. Proc %d Data %d\n", pollCount, timerNumber(), removePending);
  pollBusy = 0;
}

// The protocol's hook on every send and resend. The protocol calls it
// before the new request or resend has its deadline, so the timer is re-armed
// once the send has returned, from a zero-length toolkit timer: re-armed at
// once, the first request of an idle client armed no timer and a lost packet
// of it was never sent again.
void startTimeOut() {
  if (getDisplayMode() != kXDisplayMode) return;
  XtAppContext context = getAppContext();
  if (!context) {
    pollServer(1);
    return;
  }
  if (!rearm) rearm = XtAppAddTimeOut(context, 0, rearmAfterSend, nullptr);
}

void setupQuor() {
  char *title = getPrinterLineTitle();
  setTitleBarText(title);
  Free(title);
  trace("Time Starting\n");
  pollServer(1);
  if (qn_cli_sd >= 0)
    input = XtAppAddInput(getAppContext(), qn_cli_sd, reinterpret_cast<XtPointer>(XtInputReadMask),
                          readClientInput, nullptr);
}

void readClientInput(XtPointer, int *, XtInputId *) { quorlinMainLoop(); }

#ifdef QUORLIN_TEST_SEAMS
XtIntervalId pollTimer() { return timer; }
void resetPolling() {
  if (timer) XtRemoveTimeOut(timer);
  if (rearm) XtRemoveTimeOut(rearm);
  timer = 0;
  rearm = 0;
  polling = Polling::Undecided;
  pollBusy = 0;
  pollCount = 0;
}
#endif
