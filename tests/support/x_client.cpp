// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "tests/support/x_client.h"

#include <chrono>
#include <thread>

namespace testsupport {

namespace {

int fail_on_error(Display *display, XErrorEvent *event) {
  char text[256] = "";
  XGetErrorText(display, event->error_code, text, sizeof text);
  ADD_FAILURE() << "X error " << static_cast<int>(event->error_code) << " (" << text
                << ") on request " << static_cast<int>(event->request_code) << "."
                << static_cast<int>(event->minor_code) << " for resource 0x" << std::hex
                << event->resourceid;
  return 0;
}

}  // namespace

XErrorTrap::XErrorTrap() : previous_(XSetErrorHandler(fail_on_error)) {}

XErrorTrap::~XErrorTrap() { XSetErrorHandler(previous_); }

bool pump(XtAppContext context, const std::function<bool()> &done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    if (XtAppPending(context)) {
      XtAppProcessEvent(context, XtIMAll);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return true;
}

void pump_pending(XtAppContext context, Display *display) {
  XSync(display, False);
  while (XtAppPending(context)) XtAppProcessEvent(context, XtIMAll);
}

}  // namespace testsupport
