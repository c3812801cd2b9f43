// The "Contacting" notice that stands, full-application modal, while the core
// contacts a print server: a working dialog with neither buttons nor
// separator, so the user can only wait.
#include <Xm/MessageB.h>

#include <initializer_list>

#include "Programs/quorlin/motif/contacting_dialog.h"

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

Widget workingCreatingDialog = nullptr;

void CreatingDevice() {
  DestroyWindow();
  char *text = NLSText(msg::ZTKCreatingDevice_2823);
  XmString message = xztCreateString(text);
  FRee(text);
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNmessageString, message), ++n;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL), ++n;
  Widget dialog = XmCreateWorkingDialog(shellWindow, const_cast<char *>("working"), args, n);
  XmStringFree(message);
  XtVaSetValues(XtParent(dialog), XmNtitle, "Contacting", nullptr);
  for (unsigned char child :
       {XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON, XmDIALOG_OK_BUTTON, XmDIALOG_SEPARATOR}) {
    XtUnmanageChild(XmMessageBoxGetChild(dialog, child));
  }
  workingCreatingDialog = dialog;
  flushXEvents();
  XtManageChild(dialog);
  flushXEvents();
}

void DestroyWindow() {
  if (!workingCreatingDialog) return;
  XtDestroyWidget(XtParent(workingCreatingDialog));
  workingCreatingDialog = nullptr;
}
