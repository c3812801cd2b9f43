/*
 * Shows a printer's status conditions in scrolled lists, either in a window of its own or on the
 * Status card of a graphic view. The widget handles in the printer's PrinterStatus name one such
 * place at a time, and updateExtStatus fills whichever place they name. createExtStatus builds the
 * window, while createNewExtStatus builds the lists on a card and points the handles there. The
 * windows map remembers the window meanwhile, so that forgetStatusCard can hand the handles back
 * to it when the card goes.
 */
#include "Programs/quorlin/motif/ext_status.h"

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <map>
#include <string>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/cursors.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/selection_cards.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztbutton.h"
#include "Programs/quorlin/motif/xzticon.h"
#include "Programs/quorlin/motif/xztlabel.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"

namespace {

// The window's form, by printer type.
constexpr Dimension kWindowSize = 400;
constexpr Dimension kTwoListWidth = 670;
constexpr Dimension kTwoListHeight = 430;
constexpr int kExitBottom = 40;
constexpr int kLabelLeft = 10;
constexpr int kLabelBottom = 12;
constexpr int kEdge = 10;
// This and the other positions below count in the form's fraction base of 100, so 50 is the middle
// and 100 the right edge.
constexpr int kMiddle = 50;
constexpr int kListGap = 5;
constexpr int kHeadingLeft = 35;
constexpr int kHeadingRight = 90;
constexpr int kFullWidth = 100;
// The lists on the Status card.
constexpr Position kCardListX = 10;
constexpr Position kCardListY = 30;
constexpr Dimension kCardListWidth = 385;
constexpr Dimension kCardListHeight = 220;
constexpr Dimension kCardShortListHeight = 100;
// The short list above ends at 30 + 100 = 130, which leaves a gap of 15 before this one.
constexpr Position kCardInfoY = 145;
constexpr Dimension kCardInfoHeight = 120;

// Types that report informational conditions in a list of their own.
bool twoLists(const PrinterHost *printer) {
  const int type = printer->entry->printer_type;
  return type == 7 || type == 251;
}

// A place that shows a printer's lists, as the status record's handles
// name it: a window of the printer's own (its shell) or a Status card.
struct ListPlace {
  Widget window;
  Widget label;
  Widget icon;
  Widget extended;
  Widget info;
};
// The printers' own windows, kept while a graphic view holds the handles.
std::map<int, ListPlace> windows;

// The number itself travels in the pointer, so a callback has no memory to free and depends on no
// record that may be gone; numberOf turns it back.
XtPointer asData(int number) { return reinterpret_cast<XtPointer>(static_cast<intptr_t>(number)); }
int numberOf(XtPointer data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

// All five handles are overwritten together, so none can be left over from the former place. What
// a place lacks, such as the icon and description on a card, becomes null, and updateExtStatus
// skips null handles.
void showIn(PrinterStatus *status, const ListPlace &place) {
  status->window = place.window;
  status->descriptionLabel = place.label;
  status->iconWindow = place.icon;
  status->extendedList = place.extended;
  status->infoListWidget = place.info;
}

void clearHandles(PrinterStatus *status) { showIn(status, ListPlace{}); }

// Closes the printer's window shell: the handles go when they are the
// window's; a Status card's stay with its view.
void closeWindow(int number, Widget shell) {
  // Destroying the shell runs the form's destroy callback, which leads back here. The entry is
  // erased before that, so the second call finds nothing and returns. The comparison with shell
  // protects a newer window opened for the same number before a deferred destruction runs.
  auto own = windows.find(number);
  if (own == windows.end() || own->second.window != shell) return;
  windows.erase(own);
  PrinterHost *printer = findPrinter(number, getAllPrinters());
  PrinterStatus *status = printer ? findStatus(printer) : nullptr;
  if (status && status->window == shell) clearHandles(status);
  // When the window manager closes the window, the destruction is already under way by the time
  // the form's callback gets here, and is not started again.
  if (!shell->core.being_destroyed) XtDestroyWidget(shell);
}

// The Exit button and the form's destroy callback; client data: the
// printer number, as the printer may be gone by then.
void exitPressed(Widget button, XtPointer number, XtPointer) {
  closeWindow(numberOf(number), GetTopShell(button));
}
// The form is a direct child of the shell, so its parent is the window that the map holds.
void formDestroyed(Widget form, XtPointer number, XtPointer) {
  closeWindow(numberOf(number), XtParent(form));
}

// A scrolled list "ext list" for reading only.
Widget readOnlyList(Widget parent) {
  Arg args[2];
  Cardinal n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT), ++n;
  // With the constant policy a long condition text gets a horizontal scroll bar instead of
  // widening the list.
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT), ++n;
  Widget list = XmCreateScrolledList(parent, const_cast<char *>("ext list"), args, n);
  XtAddCallback(list, XmNsingleSelectionCallback, turnOffSelection, nullptr);
  XtManageChild(list);
  return list;
}

// Place and size are set on the list's parent, the scrolled window that XmCreateScrolledList puts
// around it; set on the list itself they would not move the whole.
Widget listAt(Widget card, Position x, Position y, Dimension width, Dimension height) {
  Widget list = readOnlyList(card);
  XtVaSetValues(XtParent(list), XmNx, x, XmNy, y, XmNwidth, width, XmNheight, height, nullptr);
  return list;
}

Widget heading(Widget form, int message, ArgList args, Cardinal n) {
  char *text = NLSText(message);
  Widget label = createXLabel(form, text, 0, kAlignCentre, args, n);
  FRee(text);
  return label;
}

// The port is a character code: 49 makes the name "prt" into "prt:1", while port 0 leaves "prt:".
std::string windowTitle(PrinterHost *printer) {
  std::string title = getPrinterName(printer);
  title += ':';
  if (const int port = getPort(printer->entry)) title += static_cast<char>(port);
  return title;
}

Widget exitButton(Widget form, int number) {
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNbottomOffset, kExitBottom), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_POSITION), ++n;
  XtSetArg(args[n], XmNleftPosition, kMiddle), ++n;
  char *text = NLSText(msg::GENExit_272);
  Widget exit = createXButton(form, "Exit", text, nullptr, args, n, exitPressed, asData(number));
  FRee(text);
  // Centred under the middle of the form.
  Dimension width = 0;
  // The width is known only once the button exists. Its left edge is attached at the middle, so a
  // button 80 wide gets the offset -40.
  XtVaGetValues(exit, XmNwidth, &width, nullptr);
  XtVaSetValues(exit, XmNleftOffset, -static_cast<int>(width / 2), nullptr);
  return exit;
}

Widget descriptionLabel(Widget form, PrinterHost *printer) {
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNleftOffset, kLabelLeft), ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNbottomOffset, kLabelBottom), ++n;
  return createXLabel(form, getPrinterDescription(printer), 0, kAlignBeginning, args, n);
}

// The headings, the lists between them and the Exit button.
void windowLists(Widget form, PrinterHost *printer, Widget exit, ListPlace *own) {
  // The Exit button must exist before this runs, since the lists attach their lower edge to it; in
  // the same way a heading is made before the list below it.
  const bool two = twoLists(printer);
  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNtopOffset, kEdge), ++n;
  if (two) {
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM), ++n;
    XtSetArg(args[n], XmNleftOffset, kEdge), ++n;
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_POSITION), ++n;
    XtSetArg(args[n], XmNrightPosition, kMiddle), ++n;
  } else {
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_POSITION), ++n;
    XtSetArg(args[n], XmNleftPosition, kHeadingLeft), ++n;
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_POSITION), ++n;
    XtSetArg(args[n], XmNrightPosition, kHeadingRight), ++n;
  }
  Widget extendedHeading = heading(form, msg::STAExtStatusInformation_1729, args, n);
  // Both branches fill args to its six entries, so the further offset of the two-list case is set
  // afterwards.
  if (two) XtVaSetValues(extendedHeading, XmNrightOffset, kEdge, nullptr);

  own->extended = readOnlyList(form);
  // The attachments go to the scrolled window around the list. With two lists, this one ends 5
  // before the middle and the other starts 5 after it, which leaves 10 between them.
  XtVaSetValues(XtParent(own->extended), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                extendedHeading, XmNtopOffset, kEdge, XmNleftAttachment, XmATTACH_FORM,
                XmNleftOffset, kEdge, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, exit,
                XmNbottomOffset, kEdge, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition,
                two ? kMiddle : kFullWidth, XmNrightOffset, two ? kListGap : kEdge, nullptr);
  // For the other types own->info stays null, which later tells updateExtStatus that there is no
  // second list.
  if (!two) return;

  n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNtopOffset, kEdge), ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNrightOffset, kEdge), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_POSITION), ++n;
  XtSetArg(args[n], XmNleftPosition, kMiddle), ++n;
  Widget informationalHeading = heading(form, msg::STAInfoStatusInformation_1769, args, n);
  XtVaSetValues(informationalHeading, XmNleftOffset, kEdge, nullptr);

  own->info = readOnlyList(form);
  // The top hangs from the first heading, not from this list's own, so both lists start at the
  // same height even if the headings differ in height.
  XtVaSetValues(XtParent(own->info), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                extendedHeading, XmNtopOffset, kEdge, XmNrightAttachment, XmATTACH_FORM,
                XmNrightOffset, kEdge, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition,
                kMiddle, XmNleftOffset, kListGap, XmNbottomAttachment, XmATTACH_WIDGET,
                XmNbottomWidget, exit, XmNbottomOffset, kEdge, nullptr);
}

// Builds the window without showing it; the caller records it, fills its lists and then pops it
// up. XmDESTROY makes a close from the window manager destroy the shell, and the form's destroy
// callback then tidies up through closeWindow.
ListPlace buildWindow(PrinterHost *printer) {
  const std::string title = windowTitle(printer);
  ListPlace own{};
  own.window = XtVaCreatePopupShell(title.c_str(), vendorShellWidgetClass,
                                    getScrolledWindowHandle(), XmNtitle, title.c_str(),
                                    XmNborderWidth, 0, XmNdeleteResponse, XmDESTROY, nullptr);
  const bool two = twoLists(printer);
  Widget form = XtVaCreateWidget(title.c_str(), xmFormWidgetClass, own.window, XmNborderWidth, 2,
                                 XmNmarginWidth, 2, XmNmarginHeight, 2, XmNwidth,
                                 two ? kTwoListWidth : kWindowSize, XmNheight,
                                 two ? kTwoListHeight : kWindowSize, XmNshadowThickness, 5,
                                 XmNshadowType, XmSHADOW_ETCHED_OUT, XmNfractionBase, 100, nullptr);
  XtAddCallback(form, XmNdestroyCallback, formDestroyed, asData(printer->number));
  own.icon = setIconWindow(own.window, nullptr, viewIcon(printer, own.window));
  Widget exit = exitButton(form, printer->number);
  own.label = descriptionLabel(form, printer);
  windowLists(form, printer, exit, &own);
  // The form is managed last, so that it lays out its children in one go.
  XtManageChild(form);
  return own;
}

// The place that shows the lists, in front; a graphic view shows its
// Status card.
void raise(PrinterHost *printer, Widget place) {
  Widget shell = GetTopShell(place);
  // A shell that is not realized has no X window yet to raise.
  if (shell && XtIsRealized(shell)) XMapRaised(XtDisplay(shell), XtWindow(shell));
  CardRecord *cards = findCards(printer->number);
  // The count is tested before the tab is read, so a view with fewer cards is not indexed past its
  // end.
  if (cards && cards->count > kStatusCard && cards->tabs[kStatusCard]) {
    cardFormCB(cards->tabs[kStatusCard], cardCode(printer->number, kStatusCard), nullptr, nullptr);
  }
}

// last is an inclusive index, and a null array adds no rows. An entry without a record or text
// still gets an empty row, so the rows keep step with the array. Position 0 appends at the end of
// the list.
void setItems(Widget list, NodeArray *conditions) {
  for (int i = 0; conditions && i <= conditions->last; ++i) {
    const auto *condition =
        conditions->items[i] ? static_cast<StatusNode *>(conditions->items[i]->record) : nullptr;
    XmString item = xztCreateString(condition && condition->longText ? condition->longText : "");
    XmListAddItemUnselected(list, item, 0);
    XmStringFree(item);
  }
}

// The text is fetched on the first call and kept for the life of the process, so callers must not
// free it.
const char *downText() {
  static char *text = NLSText(msg::STAPrinterDown_2013);
  return text;
}

}  // namespace

void createExtStatus(Widget, PrinterHost *printer) {
  PrinterStatus *status = printer ? findStatus(printer) : nullptr;
  if (!status) return;
  // A printer whose lists already show somewhere, in its window or on a card, has that place
  // raised and gets no second window.
  if (status->window) {
    raise(printer, static_cast<Widget>(status->window));
    return;
  }
  Widget busy = getScrolledWindowHandle();
  setCursor(busy, kWatchCursorShape);
  const ListPlace own = buildWindow(printer);
  windows[printer->number] = own;
  // The handles must be set before updateExtStatus, which does nothing while status->window is
  // null. Filling before XtPopup makes the window appear with its rows in place.
  showIn(status, own);
  updateExtStatus(printer);
  XtPopup(own.window, XtGrabNone);
  unSetCursor(busy);
}

// Takes the handles over even while the printer's own window is open. That window stays in the
// map, but updates reach the card until forgetStatusCard runs.
void createNewExtStatus(Widget card, PrinterHost *printer) {
  PrinterStatus *status = printer ? findStatus(printer) : nullptr;
  if (!status) return;
  const bool two = twoLists(printer);
  ListPlace shown{};
  shown.window = card;
  shown.extended = listAt(card, kCardListX, kCardListY, kCardListWidth,
                          two ? kCardShortListHeight : kCardListHeight);
  if (two) shown.info = listAt(card, kCardListX, kCardInfoY, kCardListWidth, kCardInfoHeight);
  showIn(status, shown);
  updateExtStatus(printer);
}

// Empties and refills the widgets of the current place; a printer shown nowhere is left alone.
void updateExtStatus(PrinterHost *printer) {
  PrinterStatus *status = printer ? findStatus(printer) : nullptr;
  if (!status || !status->window) return;
  if (Widget list = static_cast<Widget>(status->extendedList)) {
    XmListDeleteAllItems(list);
    // An empty array has last at -1. The list then gets a single row, the alert or the down text,
    // instead of staying blank.
    if (!status->mainList || status->mainList->last < 0) {
      // A print server that is down tells why in its last alert.
      const bool alert = printer->entry->printer_type > kPrintServerTypes && printer->alertText;
      XmString item = xztCreateString(alert ? printer->alertText : downText());
      XmListAddItemUnselected(list, item, 0);
      XmStringFree(item);
    } else {
      setItems(list, status->mainList);
    }
  }
  if (Widget list = static_cast<Widget>(status->infoListWidget)) {
    XmListDeleteAllItems(list);
    // With no informational conditions this list stays blank; it has no substitute row like the
    // main one.
    setItems(list, status->infoList);
  }
  if (Widget label = static_cast<Widget>(status->descriptionLabel)) {
    XmString text = xztCreateString(getPrinterDescription(printer));
    XztLabelSetXmString(label, text);
    XmStringFree(text);
  }
}

// Closes the printer's own window if there is one. Otherwise the handles are cleared, except when
// they name a place and the printer still has cards: they then belong to the view, which gives
// them up through forgetStatusCard.
void extStatusDestroyCallback(void *, PrinterHost *printer) {
  if (!printer) return;
  auto own = windows.find(printer->number);
  if (own != windows.end()) {
    closeWindow(printer->number, own->second.window);
  } else if (PrinterStatus *status = findStatus(printer);
             status && !(status->window && findCards(printer->number))) {
    clearHandles(status);
  }
}

void forgetStatusCard(PrinterHost *printer) {
  PrinterStatus *status = printer ? findStatus(printer) : nullptr;
  if (!status) return;
  auto own = windows.find(printer->number);
  // A window already being destroyed must not get the handles back, as they would soon point to
  // freed widgets.
  if (own != windows.end() && !own->second.window->core.being_destroyed) {
    showIn(status, own->second);
  } else {
    clearHandles(status);
  }
}
