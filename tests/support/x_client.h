// In-process helpers for the GoogleTest binaries that run the Motif client's
// code on a private X server. The toolkit starts once per process, so each
// binary makes one application context and its cases share it.
#pragma once

#include <X11/Intrinsic.h>

#include <functional>
#include <string>

namespace testsupport {

// While it lives, any X protocol error fails the running test (the client
// itself drops them).
class XErrorTrap {
 public:
  XErrorTrap();
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap &) = delete;
  XErrorTrap &operator=(const XErrorTrap &) = delete;

 private:
  int (*previous_)(Display *, XErrorEvent *);
};

// Processes the context's events until done() holds, at most timeout_ms;
// the last answer of done().
bool pump(XtAppContext context, const std::function<bool()> &done, int timeout_ms = 5000);

// Processes what is pending now and what the server answers to a round trip.
void pump_pending(XtAppContext context, Display *display);

// A pointer crossing (EnterNotify or LeaveNotify) or a press of button on
// w's window, dispatched as the toolkit hands it to w's handlers.
void send_crossing(Widget w, int type);
void send_press(Widget w, unsigned button);

// Whether a's window is stacked above b's among the root window's children.
bool stacked_above(Widget a, Widget b);

// The text a label or button shows, its line breaks as "\n"; "" for null.
std::string label_text(Widget w);

}  // namespace testsupport
