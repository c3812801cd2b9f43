// Icon windows for shells: a picture button that a double click turns back
// into the shell's window.
#pragma once

#include <X11/Intrinsic.h>

// The icon button of shell's icon window showing picture. Without oldButton
// a small transient shell "iconwindow" is made and becomes shell's icon
// window; with it, oldButton is destroyed and its icon shell gets the new
// button.
Widget setIconWindow(Widget shell, Widget oldButton, Pixmap picture);
// The icon button's activate callback (client data: the shell): a click count
// of 2 or more maps the shell's window and raises it.
void deiconifyCallback(Widget button, XtPointer shell, XtPointer callData);
