#include "Programs/quorlin/motif/bubble_help.h"

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <Xm/Label.h>

#include <cstring>

#include "Programs/quorlin/motif/status_line_font.h"
#include "Programs/quorlin/motif/xclient.h"

Widget BHelp = nullptr;
XmFontList bubble_font_list = nullptr;

namespace {

constexpr const char *kRemoveAll = "D";

bool font_list_looked_up = false;

// Once per run: the bubbles' fonts are kept for the rest of it.
void lookUpFontList() {
  if (font_list_looked_up) return;
  font_list_looked_up = true;
  bubble_font_list = statusLineFontList();
}

bool beingDestroyed(Widget w) { return w->core.being_destroyed; }

void removeBubble() {
  if (BHelp && !beingDestroyed(BHelp)) XtDestroyWidget(BHelp);
  BHelp = nullptr;
}

// The bubble dies with the widget it hangs under; only the bubble shown now
// clears BHelp, as an older one may be destroyed after its successor exists.
void forgetBubble(Widget shell, XtPointer, XtPointer) {
  if (BHelp == shell) BHelp = nullptr;
}

void showBubble(Widget w, const char *text, int left, int top, const char *background) {
  removeBubble();
  Widget shell = XtCreatePopupShell("Bubble_Help", overrideShellWidgetClass, w, nullptr, 0);
  XtAddCallback(shell, XtNdestroyCallback, forgetBubble, nullptr);
  BHelp = shell;

  Window child = 0;
  int x = 0;
  int y = 0;
  XTranslateCoordinates(XtDisplay(w), XtWindow(w), RootWindowOfScreen(XtScreen(w)), left, top, &x,
                        &y, &child);

  Arg args[2];
  Cardinal count = 0;
  XtSetArg(args[count], XmNalignment, XmALIGNMENT_BEGINNING);
  ++count;
  // Measured in the font it is shown in.
  if (bubble_font_list) {
    XtSetArg(args[count], XmNfontList, bubble_font_list);
    ++count;
  }
  Widget label = XtCreateWidget(text, xmLabelWidgetClass, shell, args, count);
  XtVaSetValues(label, XtVaTypedArg, XmNforeground, XmRString, "black", sizeof "black",
                XtVaTypedArg, XmNbackground, XmRString, background, strlen(background) + 1,
                nullptr);
  XtManageChild(label);

  const int label_width = label->core.width;
  const int screen_width = WidthOfScreen(XtScreen(w));
  // Moved left by the overflow; a bubble wider than the screen starts at
  // its left edge.
  if (x + label_width > screen_width)
    x = screen_width > label_width ? screen_width - label_width : 0;
  XtVaSetValues(shell, XtNx, static_cast<Position>(x), XtNy, static_cast<Position>(y), nullptr);
  XtPopup(shell, XtGrabNone);
}

}  // namespace

void BubbleHelp(Widget w, XtPointer text, XEvent *event, Boolean *) {
  lookUpFontList();
  char *words = static_cast<char *>(text);
  if (strcmp(words, kRemoveAll) == 0) {
    removeBubble();
    return;
  }
  if (!event) return;
  switch (event->type) {
    case EnterNotify:
      showBubble(w, words, 0, w->core.height, "yellow");
      break;
    case LeaveNotify:
    case ButtonPress:
      removeBubble();
      break;
    default:
      break;
  }
}

void showBubbleHelpAt(Widget w, const char *text, int left, int top, const char *background) {
  lookUpFontList();
  if (w && text && background && XtIsRealized(w)) showBubble(w, text, left, top, background);
}

void removeBubbleHelp() { removeBubble(); }

Widget GetTopShell(Widget w) {
  while (w && !XtIsWMShell(w)) w = XtParent(w);
  return w;
}
