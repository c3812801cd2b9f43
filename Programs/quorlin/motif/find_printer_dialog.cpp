// The Find Printer dialog's widgets: the search kinds on the right, the
// entry and the display toggles on the left, Search and Cancel below them,
// the port under the kinds; and the state that lives as long as the dialog.
#include <X11/Shell.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <cstdio>
#include <new>

#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/find_printer.h"
#include "Programs/quorlin/motif/find_printer_internal.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztoppanel.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"

namespace {

using findprinter::Cell;
using findprinter::kPlaceArgs;
using findprinter::placeIn;

// These reach the shell as XmNx and XmNy, and they hold only because the form sets
// XmNdefaultPosition to False; otherwise Motif would centre the dialog over its parent.
constexpr Position kDialogX = 200;
constexpr Position kDialogY = 290;
constexpr Dimension kDialogWidth = 450;
constexpr Dimension kDialogHeight = 210;

// The fraction bases of the dialog's form, the entry form and the port form.
constexpr int kDialogBase = 40;
// Cell edges count in units of the enclosing form's base, so changing a base means rescaling the
// cells placed in that form. The address field's 0 to 8 of 20 takes the top 40% of the entry form,
// and the toggles share the rest.
constexpr int kEntryBase = 20;
constexpr int kPortBase = 10;

// In the dialog's form.
constexpr Cell kSearchByCell = {1, 6, 28, 39};
// With a base of 40 on a 450 by 210 dialog, this runs from 6/40 to 24/40 of the height, about 31
// to 126 pixels, and from 28/40 to 39/40 of the width, about 315 to 439 pixels.
constexpr Cell kKindCell = {6, 24, 28, 39};
constexpr Cell kPromptCell = {1, 6, 1, 27};
constexpr Cell kEntryCell = {6, 24, 1, 27};
constexpr Cell kSearchCell = {27, 37, 6, 11};
constexpr Cell kCancelCell = {27, 37, 17, 22};
constexpr Cell kPortCell = {25, 38, 28, 39};
// In the entry form.
constexpr Cell kAddressCell = {0, 8, 0, 20};
constexpr Cell kPanelToggleCell = {9, 14, 0, 17};
constexpr Cell kGraphicsToggleCell = {14, 19, 0, 17};
// In the port form.
constexpr Cell kPortLabelCell = {2, 5, 0, 10};
constexpr Cell kPortPictureCell = {5, 10, 0, 10};

constexpr const char *kSelectColour = "Red";
constexpr EventMask kPointerEvents =
    EnterWindowMask | LeaveWindowMask | ButtonPressMask | ButtonReleaseMask;

// Written on standard output before the client ends.
constexpr const char *kNoMemory = "Cannot allocate memory in PrinterSearchCallback function.\n";
// What the client ends with then: a failure.
constexpr int kNoMemoryStatus = -1;

#ifdef QUORLIN_TEST_SEAMS
bool statesFail = false;
#endif

// Null when memory runs out.
FindPrinterState *newState() {
#ifdef QUORLIN_TEST_SEAMS
  if (statesFail) return nullptr;
#endif
  // nothrow turns a failed allocation into the null that PrinterSearchCallback tests, instead of
  // an exception passing through Xt's C code. The empty braces zero each field, so widgets not yet
  // made read as null and flags as off.
  return new (std::nothrow) FindPrinterState{};
}

// The number itself travels in the pointer, so there is no storage to keep alive or free; asInt in
// the hover code reverses it.
XtPointer asData(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

XtArgVal pictureArg(Pixmap picture) { return static_cast<XtArgVal>(picture); }

// The dialog owns its state: it goes with the shell.
void forgetState(Widget, XtPointer state, XtPointer) {
  // Xt runs destroy callbacks of the descendants before the shell's own, so the state outlives the
  // widgets that carry it as user data.
  delete static_cast<FindPrinterState *>(state);
}

// A widget named by a catalogue message shows it; args has room for one
// more.
Widget messageWidget(WidgetClass kind, Widget parent, int message, Arg *args, Cardinal count) {
  // The same text serves as widget name and label. Xt and the label keep their own copies, so both
  // the text and the XmString are released once the widget exists. count comes by value, so the
  // caller's count does not include the added label.
  char *text = NLSText(message);
  XmString shown = xztCreateString(text);
  XtSetArg(args[count], XmNlabelString, shown), ++count;
  Widget widget = XtCreateManagedWidget(text, kind, parent, args, count);
  XmStringFree(shown);
  FRee(text);
  return widget;
}

Widget etchedFrame(Widget form, const Cell &cell) {
  Arg args[kPlaceArgs + 1];
  // placeIn fills the array from index 0, so it has to come before the other arguments. The
  // increment stays outside XtSetArg because that macro evaluates its first argument twice, and
  // n++ inside would skip slots.
  Cardinal n = placeIn(cell, args);
  XtSetArg(args[n], XmNshadowType, XmSHADOW_ETCHED_IN), ++n;
  return XtCreateManagedWidget("search_frame", xmFrameWidgetClass, form, args, n);
}

// A toggle of the radio box (no cell) or placed in the entry form.
Widget choiceToggle(Widget parent, const Cell *cell, int message, FindPrinterToggle which, bool set,
                    FindPrinterState *state) {
  // Four arguments are set here and messageWidget adds the label as the fifth, so another resource
  // needs a larger array.
  Arg args[kPlaceArgs + 5];
  // A radio box lays out its own children, so its toggles get no form attachments and their
  // arguments start at index 0.
  Cardinal n = cell ? placeIn(*cell, args) : 0;
  XtSetArg(args[n], XmNselectColor, xGetColorPixel(kSelectColour)), ++n;
  // This keeps the toggles out of keyboard traversal, so the focus stays with the text field.
  XtSetArg(args[n], XmNtraversalOn, False), ++n;
  XtSetArg(args[n], XmNset, set ? XmSET : XmUNSET), ++n;
  XtSetArg(args[n], XmNuserData, state), ++n;
  Widget toggle = messageWidget(xmToggleButtonWidgetClass, parent, message, args, n);
  // Setting XmNset at creation does not call Toggled. The initial values in the state therefore
  // have to agree with the toggles as built, which PrinterSearchCallback sees to.
  XtAddCallback(toggle, XmNvalueChangedCallback, Toggled, asData(which));
  return toggle;
}

void buildKinds(Widget form, FindPrinterState *state) {
  Arg args[kPlaceArgs + 1];
  Cardinal n = placeIn(kSearchByCell, args);
  messageWidget(xmLabelWidgetClass, form, msg::QNSearchBy_2599, args, n);
  // The radio box clears the old toggle when another is set, and both changes reach Toggled. It is
  // created unmanaged and managed after its three toggles, so it is laid out once with its full
  // contents.
  Widget box = XmCreateRadioBox(etchedFrame(form, kKindCell), const_cast<char *>("rb"), nullptr, 0);
  choiceToggle(box, nullptr, msg::QNByHostName_2600, kToggleHostName, true, state);
  choiceToggle(box, nullptr, msg::QNByNickName_2601, kToggleNickName, false, state);
  choiceToggle(box, nullptr, msg::QNByIPAddress_2602, kToggleIpAddress, false, state);
  XtManageChild(box);
}

void buildEntry(Widget form, FindPrinterState *state) {
  Arg args[kPlaceArgs + 2];
  Cardinal n = placeIn(kPromptCell, args);
  XtSetArg(args[n], XmNalignment, XmALIGNMENT_BEGINNING), ++n;
  state->promptLabel =
      messageWidget(xmLabelWidgetClass, form, msg::QNEnterPrinterHostName_2605, args, n);

  // Widgets have taken their values by the time creation returns, so one array serves three
  // widgets in turn, each restarting from index 0.
  n = 0;
  XtSetArg(args[n], XmNfractionBase, kEntryBase), ++n;
  state->entryForm = XtCreateManagedWidget("search_rowcol", xmFormWidgetClass,
                                           etchedFrame(form, kEntryCell), args, n);
  n = placeIn(kAddressCell, args);
  XtSetArg(args[n], XmNbackground, xGetColorPixel("white")), ++n;
  state->addressField =
      XtCreateManagedWidget("address", xmTextFieldWidgetClass, state->entryForm, args, n);
  // Initially set, matching showPanel = 1 in PrinterSearchCallback; the graphics toggle starts
  // unset, matching the zeroed showGraphics. Change each pair together.
  state->panelToggle = choiceToggle(state->entryForm, &kPanelToggleCell,
                                    msg::QNDisplayRemoteOpPanel_2603, kTogglePanel, true, state);
  state->graphicsToggle =
      choiceToggle(state->entryForm, &kGraphicsToggleCell, msg::QNDisplayPrinterGraphics_2604,
                   kToggleGraphics, false, state);
}

Widget pictureButton(Widget form, const char *name, const Cell &cell, Pixmap picture,
                     FindPrinterButton which, FindPrinterState *state) {
  Arg args[kPlaceArgs + 4];
  Cardinal n = placeIn(cell, args);
  XtSetArg(args[n], XmNlabelType, XmPIXMAP), ++n;
  XtSetArg(args[n], XmNlabelPixmap, pictureArg(picture)), ++n;
  XtSetArg(args[n], XmNtraversalOn, False), ++n;
  // Ok_cancel's client data already says which button it is, so the state has to travel as user
  // data, where stateOf finds it.
  XtSetArg(args[n], XmNuserData, state), ++n;
  Widget button = XtCreateManagedWidget(name, xmPushButtonWidgetClass, form, args, n);
  XtAddEventHandler(button, kPointerEvents, False, Ok_cancel, asData(which));
  return button;
}

void buildButtons(Widget form, FindPrinterState *state) {
  // The resting pictures are loaded before the buttons because they are passed at creation; the
  // highlighted ones wait in the state for Ok_cancel to swap in.
  state->searchNormal = findprinter::iconPicture(form, "search_idle");
  state->searchHighlighted = findprinter::iconPicture(form, "search_start");
  state->cancelNormal = findprinter::iconPicture(form, "search_cancel_red");
  state->cancelHighlighted = findprinter::iconPicture(form, "search_cancel_yellow");
  state->searchButton =
      pictureButton(form, "Search", kSearchCell, state->searchNormal, kSearchButton, state);
  XtAddCallback(state->searchButton, XmNactivateCallback, GetPrinterSearchText, state);
  // The name as the dialog has always had it.
  state->cancelButton =
      pictureButton(form, "Cancle", kCancelCell, state->cancelNormal, kCancelButton, state);
  XtAddCallback(state->cancelButton, XmNactivateCallback, DestroyFindPrinterBox, state);
}

void portEntry(Widget menu, const char *name, int port, FindPrinterState *state) {
  // No label string is given, so Motif shows the widget name as the entry's text.
  Widget entry =
      XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, menu, XmNuserData, state, nullptr);
  XtAddCallback(entry, XmNactivateCallback, Popupcallback, asData(port));
}

void buildPort(Widget form, FindPrinterState *state) {
  Arg args[kPlaceArgs + 3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNfractionBase, kPortBase), ++n;
  Widget port = XtCreateManagedWidget("main_window", xmFormWidgetClass,
                                      etchedFrame(form, kPortCell), args, n);
  n = placeIn(kPortLabelCell, args);
  // The name is again the visible text, and it has to agree with the initial port '1'.
  // Popupcallback later replaces it with a catalogue message.
  state->portLabel = XtCreateManagedWidget("Port# 1", xmLabelWidgetClass, port, args, n);

  state->portNormal = findprinter::iconPicture(port, "search_port_gray");
  state->portHighlighted = findprinter::iconPicture(port, "search_port_yellow");
  n = placeIn(kPortPictureCell, args);
  XtSetArg(args[n], XmNlabelType, XmPIXMAP), ++n;
  XtSetArg(args[n], XmNlabelPixmap, pictureArg(state->portNormal)), ++n;
  XtSetArg(args[n], XmNuserData, state), ++n;
  // A label has no activate callback, so clicks as well as hovering arrive through the event
  // handler. Changeport gets the state directly as client data.
  state->portPicture = XtCreateManagedWidget("pic", xmLabelWidgetClass, port, args, n);
  XtAddEventHandler(state->portPicture, kPointerEvents, False, Changeport, state);

  // The menu stays hidden until postPortMenu manages it, and as a descendant of the picture it is
  // destroyed with the dialog.
  state->portMenu =
      XmCreatePopupMenu(state->portPicture, const_cast<char *>("popup_m"), nullptr, 0);
  portEntry(state->portMenu, "Port# 1", 1, state);
  portEntry(state->portMenu, "Port# 2", 2, state);
  portEntry(state->portMenu, "Port# 9", 9, state);
}

}  // namespace

namespace findprinter {

// All four edges are attached by position, so the cell fixes the widget's size as well as its
// place. Eight entries are written, which kPlaceArgs must cover, and the returned count is where
// the caller appends its own. For kSearchCell, top 27 and bottom 37 of 40 give a button about 52
// pixels high in the 210-pixel dialog.
Cardinal placeIn(const Cell &cell, Arg *args) {
  Cardinal n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_POSITION), ++n;
  XtSetArg(args[n], XmNtopPosition, cell.top), ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_POSITION), ++n;
  XtSetArg(args[n], XmNbottomPosition, cell.bottom), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_POSITION), ++n;
  XtSetArg(args[n], XmNleftPosition, cell.left), ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_POSITION), ++n;
  XtSetArg(args[n], XmNrightPosition, cell.right), ++n;
  return n;
}

Pixmap iconPicture(Widget widget, const char *name) {
  int height = 0;
  int width = 0;
  Pixmap picture = LoadXpmPixmap(widget, GenGuiGetIconDir(), name, &height, &width);
  // A picture that fails to load becomes Motif's "no pixmap" value, so a missing icon leaves the
  // widget without a picture while the dialog still works. The size results are not needed.
  return picture ? picture : XmUNSPECIFIED_PIXMAP;
}

FindPrinterState *stateOf(Widget widget) {
  XtPointer state = nullptr;
  // state starts as null, so a null widget yields null; the hover handlers test for that before
  // using the result.
  if (widget) XtVaGetValues(widget, XmNuserData, &state, nullptr);
  return static_cast<FindPrinterState *>(state);
}

void showMessage(Widget label, int message) {
  char *text = NLSText(message);
  XmString shown = xztCreateString(text);
  FRee(text);
  // The label copies the string, so it is freed right after.
  XtVaSetValues(label, XmNlabelString, shown, nullptr);
  XmStringFree(shown);
}

}  // namespace findprinter

#ifdef QUORLIN_TEST_SEAMS
void failFindPrinterStates(bool fail) { statesFail = fail; }
#endif

void PrinterSearchCallback(Widget widget) {
  // The state is made before any widget, so a failure leaves no half-built dialog behind.
  FindPrinterState *state = newState();
  if (!state) {
    std::fputs(kNoMemory, stdout);
    // Flushed at once so that the message is out before the client ends. cleanUpAndExit must not
    // return, since state is used right below.
    std::fflush(stdout);
    cleanUpAndExit(kNoMemoryStatus);
  }
  state->port = '1';
  state->showPanel = 1;

  Widget parent = GetTopShell(widget);
  // Equal minimum and maximum sizes stop the window manager from resizing the dialog. XmDESTROY
  // makes its close action destroy the shell as Cancel does, so both ways out end in forgetState.
  Widget shell = XtVaCreatePopupShell(
      "popup", xmDialogShellWidgetClass, parent ? parent : topLevel, XmNtitle, "Find Printer", XmNx,
      kDialogX, XmNy, kDialogY, XmNwidth, kDialogWidth, XmNheight, kDialogHeight, XmNminWidth,
      kDialogWidth, XmNmaxWidth, kDialogWidth, XmNminHeight, kDialogHeight, XmNmaxHeight,
      kDialogHeight, XmNdeleteResponse, XmDESTROY, nullptr);
  // From here the shell owns the state, and no other code here may delete it.
  XtAddCallback(shell, XmNdestroyCallback, forgetState, state);
  // The form is left unmanaged while it is filled, because managing the child of a dialog shell is
  // what pops the dialog up.
  Widget form = XtVaCreateWidget("main_window", xmFormWidgetClass, shell, XmNfractionBase,
                                 kDialogBase, XmNwidth, kDialogWidth, XmNheight, kDialogHeight,
                                 XmNdefaultPosition, False, XmNnoResize, True,
                                 // Search leaves the dialog open for the next one.
                                 XmNautoUnmanage, False, nullptr);
  buildKinds(form, state);
  buildEntry(form, state);
  buildButtons(form, state);
  buildPort(form, state);
  XtManageChild(form);
  // Focus can only move to a widget that is managed and on view, so this follows XtManageChild;
  // the user can then type at once.
  XmProcessTraversal(state->addressField, XmTRAVERSE_CURRENT);
}
