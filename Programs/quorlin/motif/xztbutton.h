// Push buttons and arrow buttons with their callbacks, the pressed look of
// toggling picture buttons, the choices of single-choice lists, and
// sensitivity.
#pragma once

#include <X11/Intrinsic.h>

struct ListNode;

// The client data of the arrow buttons that step through a tool's forms.
constexpr int kNextArrow = 46;
constexpr int kPreviousArrow = 47;

// A managed push button named name in parent with the caller's arguments,
// labelled label when it is given; callback, when given, is its activate
// callback with clientData. picture is not used.
Widget createXButton(Widget parent, const char *name, const char *label, const char *picture,
                     ArgList args, Cardinal argCount, XtCallbackProc callback,
                     XtPointer clientData);
// A managed arrow button: pointing right for clientData kNextArrow, left for
// kPreviousArrow, the default direction otherwise.
Widget createXArrowButton(Widget parent, const char *name, ArgList args, Cardinal argCount,
                          XtCallbackProc callback, XtPointer clientData);
// Activate callback of a list's choice buttons (client data: the ListNode):
// the button's user data, the item's index, becomes the current item.
void listCallback(Widget button, XtPointer list, XtPointer callData);
// pressed 1: the sunken look, 0: the raised look, any other value: no
// change. The shadow colours are those of the first button ever passed here,
// kept for all buttons.
void xSetButton(Widget button, int pressed);
// A null widget is ignored.
void setSensitive(Widget widget);
void setInsensitive(Widget widget);

#ifdef QUORLIN_TEST_SEAMS
// Forgets the kept shadow colours.
void resetButtonShadows();
#endif
