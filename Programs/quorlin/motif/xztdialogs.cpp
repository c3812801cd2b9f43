/*
 * Shows the client's modal questions, fatal errors and waiting box over the scrolled window.
 * Questions and errors share messageDialog, which turns automatic unmanaging off, so their button
 * callbacks must take the box down through clearPopup; a question's answer then goes on to
 * menuCallback as a menu id. Two pieces of state outlive a call: the fatal error flag, cleared by
 * the error's OK, and the single waiting box, which stays until clearXWaiting.
 */
#include "Programs/quorlin/motif/xztdialogs.h"

#include <Xm/DialogS.h>
#include <Xm/MessageB.h>
#include <Xm/MwmUtil.h>

#include <cstdint>
#include <initializer_list>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"

namespace {

// The kind of question whose Cancel leaves the client.
constexpr int kExitQuestion = 3;
// Move and resize; border, resize handles and title.
constexpr int kDialogFunctions = MWM_FUNC_RESIZE | MWM_FUNC_MOVE;
constexpr int kDialogDecorations = MWM_DECOR_BORDER | MWM_DECOR_RESIZEH | MWM_DECOR_TITLE;

int fatalErrors = 0;
// Null while no waiting box exists, which makes a second display and a clear without a box do
// nothing.
Widget waitingDialog = nullptr;

XtPointer asData(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

// An XmString of message n.
class MessageString {
 public:
  explicit MessageString(int n) {
    char *text = NLSText(n);
    // The compound string is a copy, so the catalogue text can be freed straight away.
    string_ = xztCreateString(text);
    FRee(text);
  }
  explicit MessageString(const char *text) : string_(xztCreateString(text)) {}
  ~MessageString() { XmStringFree(string_); }
  // Each object frees its string once; a copy would free the same string again.
  MessageString(const MessageString &) = delete;
  MessageString &operator=(const MessageString &) = delete;
  // Lends the string without giving it away: the object must live until the widget that takes the
  // value has been created.
  XtArgVal value() const { return reinterpret_cast<XtArgVal>(string_); }

 private:
  XmString string_;
};

using Creator = Widget (*)(Widget, String, ArgList, Cardinal);

// A modal message box titled " " with centred text and OK, without Help.
Widget messageDialog(Creator create, const char *name, const char *text, int cancelLabel) {
  // These four objects last until the function returns, past the create call in which the dialog
  // copies their strings.
  MessageString message(text ? text : "");
  MessageString ok(msg::GENOk_357);
  MessageString title(" ");
  // A cancelLabel of 0 selects the ordinary Cancel text.
  MessageString cancel(cancelLabel ? cancelLabel : msg::GENCancel_227);
  // Nine of the ten slots are filled below; more than one further argument needs a larger array.
  Arg args[10];
  Cardinal n = 0;
  XtSetArg(args[n], XmNdialogTitle, title.value()), ++n;
  XtSetArg(args[n], XmNmessageString, message.value()), ++n;
  XtSetArg(args[n], XmNmessageAlignment, XmALIGNMENT_CENTER), ++n;
  XtSetArg(args[n], XmNokLabelString, ok.value()), ++n;
  XtSetArg(args[n], XmNcancelLabelString, cancel.value()), ++n;
  // The box would otherwise be unmanaged by any button; here the callbacks decide, and they
  // destroy it.
  XtSetArg(args[n], XmNautoUnmanage, False), ++n;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_PRIMARY_APPLICATION_MODAL), ++n;
  XtSetArg(args[n], XmNmwmFunctions, kDialogFunctions), ++n;
  XtSetArg(args[n], XmNmwmDecorations, kDialogDecorations), ++n;
  Widget dialog = create(getScrolledWindowHandle(), const_cast<char *>(name), args, n);
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  return dialog;
}

void popUp(Widget dialog) {
  XtManageChild(dialog);
  // The create functions wrap the box in a dialog shell, and this parent is what gets popped up.
  XtPopup(XtParent(dialog), XtGrabNone);
}

void questionOk(Widget, XtPointer dialog, XtPointer) {
  // The box is dismissed first, so it is no longer in use when the accepted action starts.
  clearPopup(static_cast<Widget>(dialog), nullptr, nullptr);
  menuCallback(nullptr, asData(kMenuAccept), nullptr);
}

void questionCancel(Widget, XtPointer dialog, XtPointer) {
  clearPopup(static_cast<Widget>(dialog), nullptr, nullptr);
  menuCallback(nullptr, asData(kMenuCancel), nullptr);
}

void errorOk(Widget, XtPointer dialog, XtPointer) {
  clearPopup(static_cast<Widget>(dialog), nullptr, nullptr);
  // From here on a new fatal error can be shown under the client's own name too.
  unSetFatalErrors();
}

}  // namespace

// Has a callback's signature but is also called directly by the button handlers here; a null
// widget is ignored.
void clearPopup(Widget widget, XtPointer, XtPointer) {
  if (!widget) return;
  // A dialog's box goes with its shell, which would otherwise stay behind.
  Widget parent = XtParent(widget);
  XtDestroyWidget(parent && XmIsDialogShell(parent) ? parent : widget);
}

void exitProgCallback(Widget, XtPointer, XtPointer) { cleanUpAndExit(0); }

void xShowQuestion(ErrorNode *error) {
  // For kind 3 the second button reads Exit and ends the client with status 0; for other kinds it
  // reads Cancel and sends kMenuCancel.
  const bool exits = error->kind == kExitQuestion;
  Widget dialog = messageDialog(XmCreateQuestionDialog, "Question", error->text,
                                exits ? msg::GENExit_272 : msg::GENCancel_227);
  XtAddCallback(dialog, XmNokCallback, questionOk, dialog);
  XtAddCallback(dialog, XmNcancelCallback, exits ? exitProgCallback : questionCancel, dialog);
  popUp(dialog);
}

void xShowFatalError(ErrorNode *error) {
  // When the real name is 0, a further error is dropped while the flag is set, so boxes do not
  // pile up. Under other names each error gets its own box.
  if (getRealName() == 0 && fatalErrors) return;
  setFatalErrors(1);
  Widget dialog = messageDialog(XmCreateErrorDialog, "ErrorD", error->text, 0);
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
  XtAddCallback(dialog, XmNokCallback, errorOk, dialog);
  popUp(dialog);
}

void displayXWaiting() {
  if (waitingDialog) return;
  char *text = NLSText(msg::GENWaiting_431);
  MessageString message(text);
  FRee(text);
  MessageString title(" ");
  Arg args[5];
  Cardinal n = 0;
  XtSetArg(args[n], XmNdialogTitle, title.value()), ++n;
  XtSetArg(args[n], XmNmessageString, message.value()), ++n;
  XtSetArg(args[n], XmNmessageAlignment, XmALIGNMENT_CENTER), ++n;
  XtSetArg(args[n], XmNautoUnmanage, False), ++n;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_PRIMARY_APPLICATION_MODAL), ++n;
  waitingDialog =
      XmCreateWorkingDialog(getScrolledWindowHandle(), const_cast<char *>("WorkingD"), args, n);
  // With all three buttons gone the user cannot dismiss the box; the program has to call
  // clearXWaiting.
  for (unsigned char child : {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON}) {
    XtUnmanageChild(XmMessageBoxGetChild(waitingDialog, child));
  }
  XtManageChild(waitingDialog);
  flushXEvents();
  flushXEvents();
  XtPopup(XtParent(waitingDialog), XtGrabNone);
}

void clearXWaiting() {
  if (waitingDialog) XtDestroyWidget(waitingDialog);
  // Reset so that the next displayXWaiting builds a new box instead of taking the destroyed one
  // for an open one.
  waitingDialog = nullptr;
}

Widget getXWaitingHandle() { return waitingDialog; }

void setFatalErrors(int flag) { fatalErrors = flag; }
int getFatalErrors() { return fatalErrors; }
void unSetFatalErrors() { fatalErrors = 0; }
