/*
 * Turns X and toolkit errors into catalogue messages and appends them to the message window. X
 * errors take a detour: their handler only queues the line, and a zero-delay timer writes it from
 * the event loop. Toolkit errors and warnings are written directly.
 */
#include "Programs/quorlin/motif/x_errors.h"

#include <Xm/Text.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/text_rules.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/trace/trace_switch.h"

namespace {

constexpr int kErrorTextSize = 1024;
constexpr int kToolkitErrorStatus = 255;

// X error lines wait here until the toolkit runs again.
std::vector<std::string> pendingErrors;
// Nonzero while a flush is scheduled, so a burst of errors shares one timer.
XtIntervalId flushTimer = 0;

void flushPendingErrors(XtPointer, XtIntervalId *) {
  // The timer id is cleared and the list swapped out before anything is written: an error raised
  // meanwhile joins a fresh list and schedules its own flush.
  flushTimer = 0;
  std::vector<std::string> lines;
  lines.swap(pendingErrors);
  for (const std::string &line : lines) XErrorPrintf(line.c_str());
}

std::string catalogueLine(int number, const char *text) {
  char *line = NLSText(number, text ? text : "");
  std::string kept = line ? line : "";
  FRee(line);
  return kept;
}

}  // namespace

void XErrorPrintf(const char *text) {
  Widget window = getErrorWidgetHandle();
  if (!window || !text) return;
  // Taken before the insertion, as the new text starts here: with 100 characters present and a
  // last line at offset 6, the cursor goes to 106.
  const XmTextPosition end = XmTextGetLastPosition(window);
  XmTextInsert(window, end, const_cast<char *>(text));
  XmTextSetInsertionPosition(window, end + beginingOfLastLine(text));
}

int XWinError(Display *display, XErrorEvent *event) {
  if (!debug) return 0;
  char text[kErrorTextSize] = "";
  XGetErrorText(display, event->error_code, text, sizeof text);
  pendingErrors.push_back(catalogueLine(msg::QNXError_769, text));
  // Without an application context the line stays queued until a later error can start the timer.
  if (!flushTimer && getAppContext())
    flushTimer = XtAppAddTimeOut(getAppContext(), 0, flushPendingErrors, nullptr);
  return 0;
}

void XtWinError(String message) {
  const std::string line = catalogueLine(msg::QNXtError_770, message);
  std::fputs(line.c_str(), stderr);
  if (debug) XErrorPrintf(line.c_str());
  cleanUpAndExit(kToolkitErrorStatus);
}

void XtWinWarning(String message) {
  if (debug) XErrorPrintf(catalogueLine(msg::QNXtWarning_771, message).c_str());
}
