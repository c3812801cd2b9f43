// One printer's row: made, redrawn and coloured.
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/panel_toggle.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/status_rows_internal.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztbutton.h"
#include "Programs/quorlin/motif/xztlabel.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "datamodel/gengui.h"
#include "datamodel/hooks.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "datamodel/status.h"

namespace {

constexpr int kPictureLeftOffset = 2;
constexpr int kStatusLeftOffset = 5;
constexpr int kPictureExtraWidth = 8;
constexpr int kPictureExtraHeight = 4;
constexpr int kMultiClickMilliseconds = 500;
// What the column title's offset adds to the pictures' widths.
constexpr int kTitleExtra = 7;
constexpr const char *kRowPartName = "workArea";
constexpr const char *kDown = "Down";

bool titleOffsetPending = true;

XtPointer asData(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

struct Picture {
  Pixmap pixmap = 0;
  int width = 0;
  int height = 0;
  bool loaded() const { return pixmap != 0 && pixmap != XmUNSPECIFIED_PIXMAP; }
};

Picture load(Widget widget, const char *directory, const char *name) {
  Picture picture;
  if (!directory || !name) return picture;
  // The height goes out before the width here. Both are plain int pointers, so the compiler would
  // not notice a swap.
  picture.pixmap = LoadXpmPixmap(widget, directory, name, &picture.height, &picture.width);
  return picture;
}

Picture printerPicture(Widget widget, PrinterHost *printer, int isError) {
  const auto type = static_cast<short>(printer->entry->printer_type);
  return load(widget, GenGuiGetDirectory(type),
              GenGuiGetPrinterIcon(type, static_cast<char>(isError)));
}

Picture bidiPicture(Widget widget, PrinterHost *printer) {
  return load(widget, GenGuiGetIconDir(), GenGuiGetBidiIcon(static_cast<char>(isBidi(printer))));
}

void showPicture(Widget widget, const Picture &picture, int extraWidth, int extraHeight) {
  // Without a loaded picture the widget is left alone: a new one keeps the label it was made with,
  // a redrawn one its previous picture.
  if (!picture.loaded()) return;
  // The size is set together with the pixmap: a printer picture of 32 by 20 with the extras 8 and
  // 4 gives a button of 40 by 24.
  XtVaSetValues(widget, XmNlabelType, XmPIXMAP, XmNlabelPixmap, picture.pixmap, XmNwidth,
                static_cast<Dimension>(picture.width + extraWidth), XmNheight,
                static_cast<Dimension>(picture.height + extraHeight), nullptr);
}

bool panelWindowOpen(PrinterHost *printer) {
  PrinterOpPanel *panel = findPanel(printer);
  return panel && panel->panelWindow;
}

void setText(Widget button, const std::string &text) {
  // The label widget copies the string it is given, so this one can be freed right after the call.
  XmString string = xztCreateString(text.c_str());
  XtVaSetValues(button, XmNlabelString, string, nullptr);
  XmStringFree(string);
}

// The column title starts above the status texts.
void alignTitle(Widget button, int bidiWidth) {
  // Cleared at once, so that only the first row made moves the title; later rows leave it where it
  // is.
  titleOffsetPending = false;
  // XtVaGetValues writes through these addresses in the size of the resource, so the variables
  // must be of type Dimension; an int would be written only in part.
  Dimension width = 0, border = 0, marginWidth = 0, marginLeft = 0, marginRight = 0;
  Dimension highlight = 0, shadow = 0, defaultShadow = 0;
  XtVaGetValues(button, XmNwidth, &width, XmNborderWidth, &border, XmNmarginWidth, &marginWidth,
                XmNmarginLeft, &marginLeft, XmNmarginRight, &marginRight, XmNhighlightThickness,
                &highlight, XmNshadowThickness, &shadow, XmNdefaultButtonShadowThickness,
                &defaultShadow, nullptr);
  // Adds up what lies to the left of the status text. A width of 40, no border, a margin width of
  // 2, no side margins, a highlight of 2 and a bidi width of 16 give 40 + 4 + 4 + 16 + 7 = 71. The
  // 7 equals kPictureLeftOffset plus kStatusLeftOffset, so a change to either of them needs
  // kTitleExtra changed as well.
  const int offset = width + 2 * border + 2 * marginWidth + marginLeft + marginRight +
                     2 * highlight + bidiWidth + kTitleExtra;
  XtVaSetValues(getTitleBarHandle(), XmNleftOffset, offset, nullptr);
  if (!noCache()) return;
  std::printf("Offset=%d\n", offset);
  std::printf("Form Width=%d\n", width);
  std::printf("Border Width=%d\n", 2 * border);
  std::printf("Margin Width=%d\n", 2 * marginWidth);
  std::printf("Margin Left=%d\n", marginLeft);
  std::printf("Margin Right=%d\n", marginRight);
  std::printf("Shadow Thickness=%d\n", shadow);
  std::printf("Highlight Thickness=%d\n", 2 * highlight);
  std::printf("Default Button Shadow Thickness=%d\n", defaultShadow);
  std::printf("Printer Offset=%d\n", kStatusLeftOffset);
  std::printf("Left Offset=%d\n", kPictureLeftOffset);
  std::printf("Bidi Width=%d\n", bidiWidth);
}

Widget makePictureForm(Widget row) {
  return XtVaCreateManagedWidget(kRowPartName, xmFormWidgetClass, row, XmNtopAttachment,
                                 XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                 XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
                                 kPictureLeftOffset, XmNshadowThickness, 0, nullptr);
}

Widget makePictureButton(Widget form, PrinterHost *printer, int isError) {
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM), ++n;
  Widget button = createXButton(form, kRowPartName, " ", nullptr, args, n, popup, printer);
  showPicture(button, printerPicture(button, printer, isError), kPictureExtraWidth,
              kPictureExtraHeight);
  return button;
}

Widget makeBidiLabel(Widget form, Widget button, PrinterHost *printer, int *width) {
  Widget label = XtVaCreateManagedWidget(kRowPartName, xmLabelWidgetClass, form, XmNtopAttachment,
                                         XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                         XmNrightAttachment, XmATTACH_FORM, XmNleftAttachment,
                                         XmATTACH_WIDGET, XmNleftWidget, button, nullptr);
  const Picture picture = bidiPicture(label, printer);
  showPicture(label, picture, 0, 0);
  *width = picture.loaded() ? picture.width : 0;
  return label;
}

Widget makeStatusButton(Widget row, Widget pictureForm, PrinterHost *printer,
                        const std::string &text) {
  // The resources below fill this array to its last slot; another one needs a larger array.
  Arg args[11];
  Cardinal n = 0;
  // With no border, margin, shadow or highlight the text begins at the button's edge, which the
  // sum in alignTitle relies on: it adds nothing for this button.
  XtSetArg(args[n], XmNborderWidth, 0), ++n;
  XtSetArg(args[n], XmNmarginHeight, 0), ++n;
  XtSetArg(args[n], XmNmarginWidth, 0), ++n;
  XtSetArg(args[n], XmNshadowThickness, 0), ++n;
  XtSetArg(args[n], XmNhighlightThickness, 0), ++n;
  // With this setting the second click of a double click also activates the button, instead of
  // being discarded.
  XtSetArg(args[n], XmNmultiClick, XmMULTICLICK_KEEP), ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_WIDGET), ++n;
  XtSetArg(args[n], XmNleftWidget, pictureForm), ++n;
  XtSetArg(args[n], XmNleftOffset, kStatusLeftOffset), ++n;
  Widget button =
      createXButton(row, kRowPartName, text.c_str(), nullptr, args, n, fullGUICallback, printer);
  // The time belongs to the display, not to this button alone, so the client's other widgets on it
  // follow the same half second.
  XtSetMultiClickTime(XtDisplay(button), kMultiClickMilliseconds);
  return button;
}

}  // namespace

namespace statusrows {

// The match with "Down" is exact and the alert text must not be empty; in other cases isError
// passes through unchanged. Making and redrawing a row both apply this before they choose the
// printer picture, so that picture and text colour agree.
int shownAsError(PrinterHost *printer, int isError) {
  const char *top = getTopDescription(findStatus(printer));
  if (top && std::strcmp(top, kDown) == 0 && printer->alertText && *printer->alertText) return 0;
  return isError;
}

void colourRow(PrinterHost *printer, Widget row, Widget statusButton, int isError) {
  // The active number is read afresh on each call, so a caller that changes the selection must set
  // it before colouring.
  const bool active = printer->number == getActivePrinterNumber();
  const Pixel background = active ? getFgColor() : getBgColor();
  const Pixel foreground = active ? getBgColor() : getFgColor();
  XtVaSetValues(row, XmNbackground, background, XmNforeground, foreground, nullptr);
  // An active printer in error keeps the error colour for its text, on the inverted background;
  // the row form itself does not take that colour.
  XtVaSetValues(statusButton, XmNbackground, background, XmNforeground,
                isError ? getErrorColor() : foreground, nullptr);
}

#ifdef QUORLIN_TEST_SEAMS
void forgetTitleAlignment() { titleOffsetPending = true; }
#endif

}  // namespace statusrows

Widget xMakeStatusLine(PrinterHost *printer, Widget workArea, int isError) {
  // The text is built first, so that a printer without one returns before any widget or node
  // exists.
  const std::string text = buildPrinterStatusLabel(printer);
  if (text.empty()) return nullptr;
  isError = statusrows::shownAsError(printer, isError);
  // The work area's insert procedure, statusOrderProc, runs while this form is being created and
  // reads the printer from the form's user data to find its place.
  Widget row = createFormChild(workArea, printer);
  Widget pictureForm = makePictureForm(row);
  Widget button = makePictureButton(pictureForm, printer, isError);
  int bidiWidth = 0;
  Widget bidi = makeBidiLabel(pictureForm, button, printer, &bidiWidth);
  if (titleOffsetPending) alignTitle(button, bidiWidth);
  if (panelWindowOpen(printer)) xSetButton(button, 1);
  Widget status = makeStatusButton(row, pictureForm, printer, text);
  if (printer->number == getActivePrinterNumber() || isError)
    statusrows::colourRow(printer, row, status, isError);

  // Each part is a widget with a window of its own, so a press on a picture or on the text does
  // not reach the row's handlers; with handlers on the row alone, only its uncovered areas would
  // react. The number is passed instead of the printer's address and looked up at each event, so a
  // press for a printer that is gone does nothing.
  for (Widget part : {row, pictureForm, button, bidi, status}) {
    XtAddEventHandler(part, ButtonPressMask, False, selectPrinter, asData(printer->number));
    XtAddEventHandler(part, ButtonPressMask | EnterWindowMask, False, rowPopupMenu,
                      asData(printer->number));
  }
  // The node holds the parts but not the row form; that one goes back to the caller, which keeps
  // it as the status's statusRow.
  appendNode(printer, button, bidi, status);
  return row;
}

void changeStatusLine(PrinterHost *printer, Widget, int isError) {
  StatusLineNode *node = findStatusLineNode(printer->number);
  if (!node) return;
  isError = statusrows::shownAsError(printer, isError);
  showPicture(node->icon, printerPicture(node->icon, printer, isError), kPictureExtraWidth,
              kPictureExtraHeight);
  showPicture(node->bidi, bidiPicture(node->bidi, printer), 0, 0);
  if (panelWindowOpen(printer)) xSetButton(node->icon, 1);
  const std::string text = buildPrinterStatusLabel(printer);
  // The pictures are already redrawn at this point; an empty text leaves the old text and colours
  // standing.
  if (text.empty()) return;
  PrinterStatus *status = findStatus(printer);
  // A new row is coloured only when it is active or in error, but a redraw does it each time,
  // because it may have to take back an earlier error colour.
  statusrows::colourRow(printer, static_cast<Widget>(status->statusRow), node->status, isError);
  setText(node->status, text);
}
