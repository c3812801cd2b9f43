// The action bar under the work area: the logo, and under a tool name the
// form buttons, every one calling the menu dispatcher with its menu id.
#include <Xm/Form.h>

#include <cstdint>

#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/xztbutton.h"
#include "Programs/quorlin/motif/xztlabel.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

// What the logo label shows when the picture table has no logo.
constexpr const char *kLogoText = "Zentrok";
constexpr int kButtonGap = 10;

XtPointer asData(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

// A text button of the bar, left of what follows it: attached at its top and
// bottom to the bar and beside neighbour (or by the side given).
Widget textButton(Widget bar, const char *name, int label, MenuId id, Widget neighbour,
                  bool leftOfNeighbour) {
  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
  if (leftOfNeighbour) {
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_WIDGET), ++n;
    XtSetArg(args[n], XmNrightWidget, neighbour), ++n;
  } else {
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_WIDGET), ++n;
    XtSetArg(args[n], XmNleftWidget, neighbour), ++n;
    XtSetArg(args[n], XmNleftOffset, kButtonGap), ++n;
  }
  char *text = NLSText(label);
  Widget button = createXButton(bar, name, text, nullptr, args, n, menuCallback, asData(id));
  FRee(text);
  return button;
}

Widget arrowButton(Widget bar, const char *name, MenuId id, Widget rightNeighbour) {
  const int offset = static_cast<int>(0.3 * getCharacterWidth());
  const auto width = static_cast<Dimension>(getCharacterWidth() + getCharacterHeight());
  Arg args[7];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNtopOffset, offset), ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNbottomOffset, offset), ++n;
  XtSetArg(args[n], XmNwidth, width), ++n;
  if (rightNeighbour) {
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_WIDGET), ++n;
    XtSetArg(args[n], XmNrightWidget, rightNeighbour), ++n;
  } else {
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM), ++n;
  }
  return createXArrowButton(bar, name, args, n, menuCallback, asData(id));
}

}  // namespace

void setupXQuorlinActionBar() {
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM), ++n;
  createXLabel(getActionBarHandle(), kLogoText, kLogoPicture, kAlignBeginning, args, n);
}

void setupXZtkprtActionBar() {
  Widget bar = getActionBarHandle();
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM), ++n;
  Widget logo = createXLabel(bar, kLogoText, kLogoPicture, kAlignBeginning, args, n);

  Widget apply = textButton(bar, "SetEntries", msg::ZTKSetEntries_562, kMenuApply, logo, false);
  setSetEntriesHandle(apply);
  Widget accept = textButton(bar, "Accept", msg::ZTKAccept_484, kMenuAccept, apply, false);
  setAcceptHandle(accept);
  setDoneHandle(textButton(bar, "Done", msg::ZTKDone_507, kMenuDone, accept, false));
  Widget next = arrowButton(bar, "NEXT", kMenuNext, nullptr);
  setNextHandle(next);
  Widget previous = arrowButton(bar, "PREV", kMenuPrevious, next);
  setPreviousHandle(previous);
  setCancelHandle(textButton(bar, "Cancel", msg::GENCancel_227, kMenuCancel, previous, true));
}
