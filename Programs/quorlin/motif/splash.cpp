/*
 * Shows a picture in a popup shell of its own during start-up and takes it down again.
 * Popup_Splash_Screen loads the picture, builds the shell around it, pops it up and then works
 * through the event queue, so that the shell can be drawn before control returns.
 * Destroy_Splash_Screen ends it. Both rely on topLevel already existing and share waitwin, which
 * the shell's destroy callback sets back to null.
 */
#include "Programs/quorlin/motif/splash.h"

#include <X11/xpm.h>
#include <Xm/Label.h>
#include <Xm/Xm.h>

#include <string>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/xclient.h"
#include "datamodel/gengui.h"

Widget waitwin = nullptr;

namespace {

constexpr int kShowRounds = 400;

struct Picture {
  Pixmap pixmap = 0;
  unsigned width = 0;
  unsigned height = 0;
};

// The picture file "<icon directory>/<name>.xpm" on the top-level's screen.
Picture readPicture(const char *name) {
  Picture picture;
  const std::string path = std::string(GenGuiGetIconDir()) + "/" + name + ".xpm";
  XpmAttributes attributes = {};
  attributes.valuemask = XpmSize;
  Pixmap mask = 0;
  Display *display = XtDisplay(topLevel);
  if (XpmReadFileToPixmap(display, RootWindowOfScreen(XtScreen(topLevel)), path.c_str(),
                          &picture.pixmap, &mask, &attributes) != XpmSuccess) {
    return {};
  }
  if (mask) XFreePixmap(display, mask);
  picture.width = attributes.width;
  picture.height = attributes.height;
  XpmFreeAttributes(&attributes);
  return picture;
}

// A window manager may close the splash before the client does.
void forgetSplash(Widget, XtPointer, XtPointer) { waitwin = nullptr; }

}  // namespace

void flushPendingEvents() {
  while (XtAppPending(app_context)) XtAppProcessEvent(app_context, XtIMAll);
}

void Popup_Splash_Screen() {
  // Without its picture the splash would be an empty shell of no size,
  // which the toolkit refuses: the client starts without one.
  const Picture picture = readPicture("splash_screen");
  if (!picture.pixmap || waitwin) return;
  waitwin = XtVaCreatePopupShell("Quorlin", topLevelShellWidgetClass, topLevel, XmNmaxWidth,
                                 picture.width, XmNmaxHeight, picture.height, nullptr);
  XtAddCallback(waitwin, XmNdestroyCallback, forgetSplash, nullptr);
  XtVaCreateManagedWidget("pix_QN", xmLabelWidgetClass, waitwin, XmNwidth, picture.width, XmNheight,
                          picture.height, XmNlabelType, XmPIXMAP, XmNlabelPixmap, picture.pixmap,
                          nullptr);
  Screen *screen = XtScreen(topLevel);
  XtVaSetValues(waitwin, XmNx, WidthOfScreen(screen) / 3, XmNy, HeightOfScreen(screen) / 3,
                nullptr);
  XtPopup(waitwin, XtGrabNone);
  // The map and expose events of a new window come from the X server with some delay, so a single
  // drain of the queue may find nothing yet. The repeated rounds give them time to arrive and be
  // handled.
  for (int round = 0; round < kShowRounds; ++round) {
    flushPendingEvents();
    XmUpdateDisplay(topLevel);
  }
}

void Destroy_Splash_Screen() {
  // waitwin is not cleared here; the destroy callback does that.
  if (waitwin) XtDestroyWidget(waitwin);
}
