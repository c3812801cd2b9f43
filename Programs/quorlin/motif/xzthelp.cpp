/*
 * Shows help lines in a scrolled, read-only text window with an OK button. ShowHelp takes a darray
 * of lines, has buildHelpWindow make the widgets if helpShell is still null, refills the text and
 * pops the shell up; ShowHelp_OK merely pops it down. The two static widgets tie these steps
 * together and are never reset, so later calls reuse the same window and replace its text.
 */
#include "Programs/quorlin/motif/xzthelp.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/MwmUtil.h>
#include <Xm/PanedW.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/darray.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 24;
constexpr int kTextWidth = 650;
// The button sits between positions 3 and 4 of 7.
constexpr int kButtonBase = 7;
constexpr int kButtonLeft = 3;
constexpr int kButtonRight = 4;
constexpr int kButtonSpacing = 3;
constexpr const char *kNoHelp = "No Help is Available";

Widget helpShell = nullptr;
Widget helpText = nullptr;

void buildHelpWindow() {
  XmString title = xztCreateString(" ");
  // The window manager is given no close function and a delete request does nothing, which leaves
  // OK as the way to dismiss the window.
  helpShell =
      XtVaCreatePopupShell("Quorlin_Help", xmDialogShellWidgetClass, getScrolledWindowHandle(),
                           XmNdialogTitle, title, XmNtitle, " ", XmNdeleteResponse, XmDO_NOTHING,
                           XmNmwmFunctions, MWM_FUNC_RESIZE | MWM_FUNC_MOVE, XmNmwmDecorations,
                           MWM_DECOR_BORDER | MWM_DECOR_RESIZEH | MWM_DECOR_TITLE, nullptr);
  XmStringFree(title);
  Widget pane = XtVaCreateWidget("pane", xmPanedWindowWidgetClass, helpShell, XmNsashWidth, 1,
                                 XmNsashHeight, 1, XmNsashIndent, 0, nullptr);
  // The nine settings below fill the array exactly, so another one needs a larger array. XtSetArg
  // is a macro that uses its first argument twice, hence the increment outside it.
  Arg args[9];
  Cardinal n = 0;
  XtSetArg(args[n], XmNeditable, False), ++n;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT), ++n;
  XtSetArg(args[n], XmNcursorPositionVisible, False), ++n;
  XtSetArg(args[n], XmNcolumns, kColumns), ++n;
  XtSetArg(args[n], XmNrows, kRows), ++n;
  XtSetArg(args[n], XmNwidth, kTextWidth), ++n;
  XtSetArg(args[n], XmNscrollHorizontal, True), ++n;
  XtSetArg(args[n], XmNscrollVertical, True), ++n;
  XtSetArg(args[n], XmNwordWrap, False), ++n;
  helpText = XmCreateScrolledText(pane, const_cast<char *>("scroll"), args, n);
  XtManageChild(helpText);
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, pane, XmNfractionBase, kButtonBase,
                                 XmNverticalSpacing, kButtonSpacing, nullptr);
  char *ok = NLSText(msg::GENOk_357);
  XmString okLabel = xztCreateString(ok);
  FRee(ok);
  Widget button = XtVaCreateManagedWidget(
      "OK", xmPushButtonWidgetClass, form, XmNlabelString, okLabel, XmNtopAttachment, XmATTACH_FORM,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, kButtonLeft, XmNrightAttachment,
      XmATTACH_POSITION, XmNrightPosition, kButtonRight, XmNshowAsDefault, True,
      XmNdefaultButtonShadowThickness, 1, XmNborderWidth, 0, nullptr);
  XmStringFree(okLabel);
  XtAddCallback(button, XmNactivateCallback, ShowHelp_OK, nullptr);
  XtVaSetValues(form, XmNdefaultButton, button, nullptr);
  XtManageChild(form);
  Dimension height = 0;
  XtVaGetValues(button, XmNheight, &height, nullptr);
  // Equal minimum and maximum pin the button's pane at one and a half button heights, 45 for a
  // button of 30, so extra window height goes to the text.
  const auto fixed = static_cast<Dimension>(height + height / 2);
  XtVaSetValues(form, XmNpaneMinimum, fixed, XmNpaneMaximum, fixed, nullptr);
  // Managing the child of a dialog shell pops the shell up, so the pane comes last, when its
  // contents are complete.
  XtManageChild(pane);
}

}  // namespace

int ShowHelp(void *help) {
  const auto *lines = static_cast<const darray *>(help);
  if (!helpShell) buildHelpWindow();
  // The text is hidden while it refills.
  const bool realized = XtIsRealized(helpText);
  if (realized) XtUnmapWidget(helpText);
  XmTextSetString(helpText, const_cast<char *>(""));
  const bool none = !lines || lines->count == 0;
  if (none) {
    XmTextInsert(helpText, 0, const_cast<char *>(kNoHelp));
  } else {
    for (int i = 0; i < lines->count; ++i) {
      // Each line goes in at the current end: ab and cd land at 0 and 3, with newlines at 2 and 5.
      XmTextInsert(helpText, XmTextGetLastPosition(helpText), lines->items[i]);
      XmTextInsert(helpText, XmTextGetLastPosition(helpText), const_cast<char *>("\n"));
    }
  }
  XmTextShowPosition(helpText, 0);
  XmTextSetTopCharacter(helpText, 0);
  if (realized) XtMapWidget(helpText);
  XtPopup(helpShell, XtGrabNone);
  return none ? 1 : 0;
}

void ShowHelp_OK(Widget, XtPointer, XtPointer) {
  if (helpShell) XtPopdown(helpShell);
}

Widget getHelpShell() { return helpShell; }
Widget getHelpText() { return helpText; }
