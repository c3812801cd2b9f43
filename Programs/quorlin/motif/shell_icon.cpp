// A shell's icon: the picture as the background of an icon window, which
// window managers show as it is.
#include <X11/Shell.h>

#include "Programs/quorlin/motif/main_window.h"

void SetIconPixmap(Widget shell, Pixmap picture) {
  Display *display = XtDisplay(shell);
  Window icon = 0;
  XtVaGetValues(shell, XtNiconWindow, &icon, nullptr);
  if (icon) {
    XSetWindowBackgroundPixmap(display, icon, picture);
    XClearWindow(display, icon);
    return;
  }
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (XGetGeometry(display, picture, &root, &x, &y, &width, &height, &border, &depth)) {
    icon = XCreateSimpleWindow(display, root, 0, 0, width, height, 0, 0, 0);
  }
  if (!icon) {
    XtVaSetValues(shell, XtNiconPixmap, picture, nullptr);
    return;
  }
  XtVaSetValues(shell, XtNiconWindow, icon, nullptr);
  XSetWindowBackgroundPixmap(display, icon, picture);
  XClearWindow(display, icon);
}
