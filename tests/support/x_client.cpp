// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "tests/support/x_client.h"

#include <Xm/Xm.h>

#include <chrono>
#include <thread>

namespace testsupport {

namespace {

// Xlib ignores the return value; that the handler returns at all keeps the process alive, where
// the default one would exit. ADD_FAILURE marks the test as failed without leaving it.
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

// The handler is global to the process, so the one in place is kept for the destructor; nested
// traps must end in reverse order.
XErrorTrap::XErrorTrap() : previous_(XSetErrorHandler(fail_on_error)) {}

XErrorTrap::~XErrorTrap() { XSetErrorHandler(previous_); }

bool pump(XtAppContext context, const std::function<bool()> &done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    // One last look at the limit, so a condition met by the latest event still counts.
    if (std::chrono::steady_clock::now() >= deadline) return done();
    if (XtAppPending(context)) {
      XtAppProcessEvent(context, XtIMAll);
    } else {
      // With nothing pending a short sleep is taken, because XtAppProcessEvent would block and
      // could pass the deadline.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return true;
}

void pump_pending(XtAppContext context, Display *display) {
  // The round trip brings the server's answers to earlier requests into the queue; False keeps the
  // events queued.
  XSync(display, False);
  while (XtAppPending(context)) XtAppProcessEvent(context, XtIMAll);
}

void send_crossing(Widget w, int type) {
  XEvent event = {};
  event.xcrossing.type = type;
  event.xcrossing.display = XtDisplay(w);
  event.xcrossing.window = XtWindow(w);
  event.xcrossing.mode = NotifyNormal;
  event.xcrossing.detail = NotifyAncestor;
  XtDispatchEvent(&event);
}

void send_press(Widget w, unsigned button) {
  XEvent event = {};
  event.xbutton.type = ButtonPress;
  event.xbutton.display = XtDisplay(w);
  event.xbutton.window = XtWindow(w);
  event.xbutton.button = button;
  XtDispatchEvent(&event);
}

bool stacked_above(Widget a, Widget b) {
  Window root = 0;
  Window parent = 0;
  Window *children = nullptr;
  unsigned count = 0;
  // XQueryTree lists children from bottom to top, so a higher index means nearer the viewer.
  XQueryTree(XtDisplay(a), RootWindowOfScreen(XtScreen(a)), &root, &parent, &children, &count);
  int at = -1;
  int bt = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == XtWindow(a)) at = static_cast<int>(i);
    if (children[i] == XtWindow(b)) bt = static_cast<int>(i);
  }
  XFree(children);
  // Both must be found: a missing first window leaves -1, which cannot exceed a second index of 0
  // or more.
  return at > bt && bt >= 0;
}

std::string label_text(Widget w) {
  XmString string = nullptr;
  if (w) XtVaGetValues(w, XmNlabelString, &string, nullptr);
  XmStringContext context = nullptr;
  std::string text;
  if (!string || !XmStringInitContext(&context, string)) return text;
  unsigned int length = 0;
  XtPointer value = nullptr;
  XmStringComponentType type;
  while ((type = XmStringGetNextTriple(context, &length, &value)) != XmSTRING_COMPONENT_END) {
    if (type == XmSTRING_COMPONENT_TEXT || type == XmSTRING_COMPONENT_LOCALE_TEXT)
      text.append(static_cast<char *>(value), length);
    else if (type == XmSTRING_COMPONENT_SEPARATOR)
      text += '\n';
    // Each triple's value is allocated for the caller; XtFree accepts the null of a component
    // without one.
    XtFree(static_cast<char *>(value));
  }
  XmStringFreeContext(context);
  XmStringFree(string);
  return text;
}

}  // namespace testsupport
