/*
 * Creates managed push and arrow buttons and handles their pressed look, list choice and
 * sensitivity. The two kept shadow colours are shared by all buttons: the first valid call of
 * xSetButton reads them, and later calls only assign them one way round or the other.
 */
#include "Programs/quorlin/motif/xztbutton.h"

#include <Xm/ArrowB.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <vector>

#include "Programs/quorlin/motif/xzt_string.h"
#include "datamodel/nodes.h"

namespace {

// Kept from the first button that asks for a look; 0 until then.
Pixel keptTopShadow = 0;
Pixel keptBottomShadow = 0;

enum ButtonLook : int { kRaised = 0, kSunken = 1 };

}  // namespace

Widget createXButton(Widget parent, const char *name, const char *label, const char *, ArgList args,
                     Cardinal argCount, XtCallbackProc callback, XtPointer clientData) {
  // The caller's array is copied so that the label can be added without touching it.
  std::vector<Arg> all(args, args + argCount);
  XmString text = label ? xztCreateString(label) : nullptr;
  if (text) {
    Arg arg;
    XtSetArg(arg, XmNlabelString, text);
    all.push_back(arg);
  }
  Widget button = XtCreateManagedWidget(name, xmPushButtonWidgetClass, parent, all.data(),
                                        static_cast<Cardinal>(all.size()));
  if (text) XmStringFree(text);
  if (callback) XtAddCallback(button, XmNactivateCallback, callback, clientData);
  return button;
}

Widget createXArrowButton(Widget parent, const char *name, ArgList args, Cardinal argCount,
                          XtCallbackProc callback, XtPointer clientData) {
  Widget arrow = XtCreateManagedWidget(name, xmArrowButtonWidgetClass, parent, args, argCount);
  // The client data holds the number itself, not a pointer to it; the callback receives the same
  // value.
  const auto which = reinterpret_cast<intptr_t>(clientData);
  if (which == kNextArrow) XtVaSetValues(arrow, XmNarrowDirection, XmARROW_RIGHT, nullptr);
  if (which == kPreviousArrow) XtVaSetValues(arrow, XmNarrowDirection, XmARROW_LEFT, nullptr);
  if (callback) XtAddCallback(arrow, XmNactivateCallback, callback, clientData);
  return arrow;
}

void listCallback(Widget button, XtPointer list, XtPointer) {
  // The index is stored in the pointer's own value: item 3 has user data 3, and nothing is
  // dereferenced.
  XtPointer index = nullptr;
  XtVaGetValues(button, XmNuserData, &index, nullptr);
  static_cast<ListNode *>(list)->current = static_cast<int>(reinterpret_cast<intptr_t>(index));
}

void xSetButton(Widget button, int pressed) {
  if (pressed != kRaised && pressed != kSunken) return;
  // The first button must still look raised here, because its present colours become the raised
  // look of every button.
  if (!keptTopShadow && !keptBottomShadow) {
    XtVaGetValues(button, XmNtopShadowColor, &keptTopShadow, XmNbottomShadowColor,
                  &keptBottomShadow, nullptr);
  }
  const bool sunken = pressed == kSunken;
  // The look is set from the kept colours instead of exchanging the button's current ones, so
  // sinking a button twice leaves it sunken.
  XtVaSetValues(button, XmNtopShadowColor, sunken ? keptBottomShadow : keptTopShadow,
                XmNbottomShadowColor, sunken ? keptTopShadow : keptBottomShadow, nullptr);
}

void setSensitive(Widget widget) {
  if (widget) XtSetSensitive(widget, True);
}

void setInsensitive(Widget widget) {
  if (widget) XtSetSensitive(widget, False);
}

#ifdef QUORLIN_TEST_SEAMS
void resetButtonShadows() {
  keptTopShadow = 0;
  keptBottomShadow = 0;
}
#endif
