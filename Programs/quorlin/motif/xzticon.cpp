/*
 * Gives a shell a picture button as its icon window and reopens the shell on a double click.
 * setIconWindow makes or reuses the icon shell and hands the main shell to deiconifyCallback as
 * client data, so that shell must still exist when the button is clicked.
 */
#include "Programs/quorlin/motif/xzticon.h"

#include <X11/Shell.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>

namespace {

constexpr Dimension kIconWidth = 50;
constexpr Dimension kIconHeight = 48;

}  // namespace

Widget setIconWindow(Widget shell, Widget oldButton, Pixmap picture) {
  Widget iconShell = nullptr;
  Widget toRaise = nullptr;
  if (oldButton) {
    iconShell = XtParent(oldButton);
    XtDestroyWidget(oldButton);
    // The icon shell is a popup child of the shell it stands for, so its parent is the window to
    // raise.
    toRaise = XtParent(iconShell);
  } else {
    iconShell = XtVaCreatePopupShell("iconwindow", transientShellWidgetClass, shell, XmNwidth,
                                     kIconWidth, XmNheight, kIconHeight, nullptr);
    // XmNiconWindow takes a window id, which exists once the icon shell is realized.
    XtRealizeWidget(iconShell);
    XtVaSetValues(shell, XmNiconWindow, XtWindow(iconShell), nullptr);
    toRaise = shell;
  }
  Widget button = XtVaCreateManagedWidget(
      "ICONWINDOW", xmPushButtonWidgetClass, iconShell, XmNhighlightThickness, 0,
      XmNshadowThickness, 0, XmNborderWidth, 0, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNlabelType,
      XmPIXMAP, XmNarmPixmap, picture, XmNheight, kIconHeight, XmNwidth, kIconWidth, XmNmultiClick,
      XmMULTICLICK_KEEP, nullptr);
  XtAddCallback(button, XmNactivateCallback, deiconifyCallback, toRaise);
  return button;
}

void deiconifyCallback(Widget, XtPointer shell, XtPointer callData) {
  const auto *click = static_cast<XmPushButtonCallbackStruct *>(callData);
  if (!click || click->click_count < 2) return;
  Widget window = static_cast<Widget>(shell);
  XMapRaised(XtDisplay(window), XtWindow(window));
}
