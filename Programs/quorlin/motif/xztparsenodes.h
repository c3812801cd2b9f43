// The renderers of the tools' forms: each node the core shows in the Motif
// mode becomes widgets in the main window's work area (a menu form with one
// row per child, a list table, a one-field form, a static text) or a dialog
// or message-window line (error nodes). Also the tools' action-bar show and
// hide functions for the form engine, and the module state the other Motif
// units share: the work area, the previous widget of a menu form, the form
// width. The renderers and action-bar functions are the core's Motif
// services (core/motif_services.h).
#pragma once

#include <X11/Intrinsic.h>

struct NodePtr;

// Destroys the current work area (and with it every widget of the form),
// forgets the current text and selection fields and the previous widget,
// and makes a new "workArea" in the scrolled window with args and no
// shadow: a form when isForm is not 0 (horizontal spacing 0, vertical 5),
// else a row-column. Returned unmanaged; it is the work area from now on.
Widget newWorkArea(int isForm, ArgList args, Cardinal argCount);
void setWorkAreaHandle(Widget widget);
Widget getWorkAreaHandle();
void setPreviousWidgetHandle(Widget widget);
Widget getPreviousWidgetHandle();

// From the core's widest title, prompt and value of the last measured menu:
// (value + max(prompt, title) + 8) character widths, in pixels.
void setFormWidth();
int getFormWidth();
// A managed form (fraction base 100, no shadow, vertical spacing 2) in
// parent with userData when it is not 0, as wide as the form width under a
// tool name.
Widget createFormChild(Widget parent, XtPointer userData);

// Processes the application context's X events while any are pending.
void flushXEvents();

// The activate callback of a menu form's "..." buttons (client data: the
// child NodePtr): pushes the child on the core's menu stack and runs Accept.
// Does nothing inside itself or while a value of the form is in error.
void pushSubMenuCallback(Widget widget, XtPointer childNode, XtPointer callData);

// NEXT's or PREV's sensitivity alone.
void setNextSensitive();
void setNextInsensitive();
void setPreviousSensitive();
void setPreviousInsensitive();

#ifdef QUORLIN_TEST_SEAMS
// The pause before a menu of more than 100 rows is built, in seconds.
void setLongMenuPause(unsigned seconds);
#endif
