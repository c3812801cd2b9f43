// The About dialog: made once with the core's about text, and kept.
#include <Xm/MessageB.h>

#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

// Null until the first showAboutDialog call. Later calls reuse the dialog, so their parent has no
// effect and the message is not fetched again.
Widget aboutDialog = nullptr;

Widget makeAboutDialog(Widget parent) {
  XmString message = xztCreateString(getAboutMessage());
  char *ok = NLSText(msg::GENOk_357);
  XmString okLabel = xztCreateString(ok);
  FRee(ok);
  XmString title = xztCreateString(" ");
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNmessageAlignment, XmALIGNMENT_CENTER), ++n;
  XtSetArg(args[n], XmNmessageString, message), ++n;
  XtSetArg(args[n], XmNokLabelString, okLabel), ++n;
  XtSetArg(args[n], XmNdialogTitle, title), ++n;
  Widget dialog = XmCreateInformationDialog(parent, const_cast<char *>("aboutDialog"), args, n);
  // The message box keeps its own copies of the compound strings, so these can be freed once it
  // exists.
  XmStringFree(message);
  XmStringFree(okLabel);
  XmStringFree(title);
  // An information dialog is created with OK, Cancel and Help; only OK is left.
  XtDestroyWidget(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  XtDestroyWidget(XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
  return dialog;
}

}  // namespace

void showAboutDialog(Widget parent, int show) {
  if (!aboutDialog) aboutDialog = makeAboutDialog(parent);
  if (show) {
    // Set on every show, because a call with show 0 leaves the style at full application modal.
    XtVaSetValues(aboutDialog, XmNdialogStyle, XmDIALOG_MODELESS, nullptr);
    XtManageChild(aboutDialog);
    XtPopup(XtParent(aboutDialog), XtGrabNone);
  } else {
    XtVaSetValues(aboutDialog, XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  }
}
