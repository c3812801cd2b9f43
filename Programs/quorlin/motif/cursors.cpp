#include "Programs/quorlin/motif/cursors.h"

#include <map>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/main_window.h"

namespace {

// Font cursors are made once per shape and kept: the dispatcher sets one
// on every activation.
Cursor fontCursor(Display *display, unsigned shape) {
  static std::map<unsigned, Cursor> made;
  auto found = made.find(shape);
  if (found != made.end()) return found->second;
  const Cursor cursor = XCreateFontCursor(display, shape);
  made[shape] = cursor;
  return cursor;
}

}  // namespace

void WatchCursor(int on, void *widget) {
  // The core switches the start-up cursor off without naming a window: the
  // main window's.
  Widget w = widget ? static_cast<Widget>(widget) : shellWindow;
  if (!w || !XtIsManaged(w) || !XtIsRealized(w)) return;
  Display *display = XtDisplay(w);
  XSetWindowAttributes attributes = {};
  attributes.cursor = on ? fontCursor(display, kWatchCursorShape) : None;
  XChangeWindowAttributes(display, XtWindow(w), CWCursor, &attributes);
  XFlush(display);
}

void setCursor(Widget widget, unsigned shape) {
  if (!widget || !XtIsRealized(widget)) return;
  XDefineCursor(XtDisplay(widget), XtWindow(widget), fontCursor(XtDisplay(widget), shape));
}

void unSetCursor(Widget widget) {
  if (!widget || !XtIsRealized(widget)) return;
  XUndefineCursor(XtDisplay(widget), XtWindow(widget));
}
