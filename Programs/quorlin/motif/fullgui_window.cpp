// The view's window: its shell with title and icon, and the board inside it
// with the cards, the operator panel, the first button bar, the information
// areas and the picture areas.
#include <Xm/BulletinB.h>
#include <Xm/List.h>
#include <Xm/MwmUtil.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/cursors.h"
#include "Programs/quorlin/motif/ext_status.h"
#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/head_tool.h"
#include "Programs/quorlin/motif/info_tree_widgets.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/panel_lock.h"
#include "Programs/quorlin/motif/selection_cards.h"
#include "Programs/quorlin/motif/supplies.h"
#include "Programs/quorlin/motif/supplies_card.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xzticon.h"
#include "Programs/quorlin/motif/xztoppanel.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "datamodel/gengui.h"
#include "datamodel/hooks.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_requests.h"

namespace {

// Move, minimize and close; border, title, menu and minimize.
constexpr int kViewFunctions = MWM_FUNC_MOVE | MWM_FUNC_MINIMIZE | MWM_FUNC_CLOSE;
// The cards lie at fixed coordinates on the board, so neither these decorations nor the functions
// above offer resizing or maximizing.
constexpr int kViewDecorations =
    MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU | MWM_DECOR_MINIMIZE;

// The supplies name stands last, so a count of 3 leaves it out. The order has to agree with the
// card indexes (kPanelCard and the rest) that are used on cards.forms.
char *kCardNames[] = {const_cast<char *>("Oppanel"), const_cast<char *>("Options"),
                      const_cast<char *>("Status"), const_cast<char *>("Toner")};
char *kInkCardNames[] = {const_cast<char *>("Oppanel"), const_cast<char *>("Options"),
                         const_cast<char *>("Status"), const_cast<char *>("Ink")};

// Decides, together with inkType, whether the number of cards is asked of Toner_Status_Avail; a
// type in neither list, such as 10, gets three cards.
bool tonerType(int type) {
  return type == 8 || type == 9 || type == 15 || type == 18 || type == 19 || type == 20 ||
         type == 21;
}
bool inkType(int type) { return type == 13 || type == 14; }

// "name:port -- description"; without a port character the port position
// stays empty.
std::string viewTitle(PrinterHost *printer) {
  const int port = getPort(printer->entry);
  std::string title = getPrinterName(printer);
  title += ':';
  if (port) title += static_cast<char>(port);
  return title + " -- " + getPrinterDescription(printer);
}

}  // namespace

Pixmap viewIcon(PrinterHost *printer, Widget shell) {
  const short type = static_cast<short>(printer->entry->printer_type);
  const char *icon = GenGuiGetPrinterIcon(type, static_cast<char>(isAnError(findStatus(printer))));
  const char *directory = GenGuiGetDirectory(type);
  int height = 0;
  int width = 0;
  // A missing icon or directory name skips the load and gives 0, the same value as a failed load,
  // so one test below covers both.
  const Pixmap picture =
      icon && directory ? LoadXpmPixmap(shell, directory, icon, &height, &width) : 0;
  return picture ? picture : XmUNSPECIFIED_PIXMAP;
}

// The early return comes before the watch cursor is set, so it has nothing to undo. The card
// state, destroy callback and icon are in place before createFGChildren fills the shell, and
// XtPopup follows last, so the window appears with its contents already built.
Widget buildFullGUI(PrinterHost *printer) {
  PrinterFullGUI *record = findFullGUI(printer);
  if (!record) {
    if (noCache()) std::printf("Not building full GUI. No extra info\n");
    return nullptr;
  }
  if (noCache()) std::printf("Building full GUI.  Printer #%d.\n", printer->entry->printer_type);
  Widget busy = getScrolledWindowHandle();
  setCursor(busy, kWatchCursorShape);
  const std::string title = viewTitle(printer);
  // XmDESTROY makes the window manager's Close destroy the shell, which runs the destroy callback
  // added below. With allowShellResize False the window keeps its size when its children ask for
  // another, also during a rebuild.
  Widget shell = XtVaCreatePopupShell(
      title.c_str(), vendorShellWidgetClass, topLevel, XmNtitle, title.c_str(), XmNborderWidth, 0,
      XmNmwmFunctions, kViewFunctions, XmNmwmDecorations, kViewDecorations, XmNallowShellResize,
      False, XmNuserData, nullptr, XmNdeleteResponse, XmDESTROY, nullptr);
  CardsArray[printer->number].open = kCardsOpen;
  // The number travels by value inside the pointer, so the callback's client data does not depend
  // on this PrinterHost staying in place.
  XtAddCallback(shell, XmNdestroyCallback, fullGUIDestroyCallback,
                reinterpret_cast<XtPointer>(static_cast<intptr_t>(printer->number)));
  record->iconButton = setIconWindow(shell, nullptr, viewIcon(printer, shell));
  createFGChildren(printer, shell, printer->number);
  XtPopup(shell, XtGrabNone);
  unSetCursor(busy);
  return shell;
}

// Serves both the first build and a rebuild: the shell stays, while the board and everything on it
// are made anew. The board is created unmanaged and filled from the top down, cards first because
// the panel, lists and information tree need their forms as parents.
void createFGChildren(PrinterHost *printer, Widget shell, int row) {
  static bool firstCall = true;
  // The lock list is shared by all views, so it is emptied once per process; doing it on each call
  // would drop the entries of other open views.
  if (firstCall) {
    firstCall = false;
    emptyLockPanelList();
  }
  PrinterFullGUI *record = findFullGUI(printer);
  if (!record) return;
  // Destroying the board takes its child widgets with it. Both pointers are cleared at once,
  // because Xt may put off the actual destruction until the current event has been dispatched.
  if (record->board) {
    XtDestroyWidget(static_cast<Widget>(record->board));
    record->board = nullptr;
    record->tileBoard = nullptr;
  }
  const uint16_t type = printer->entry->printer_type;
  // At most nine of the ten slots are used: seven fixed resources plus width and height. Two more
  // resources would need a larger array.
  Arg args[10];
  Cardinal n = 0;
  XtSetArg(args[n], XmNborderWidth, 2), ++n;
  XtSetArg(args[n], XmNmarginWidth, 2), ++n;
  XtSetArg(args[n], XmNmarginHeight, 2), ++n;
  XtSetArg(args[n], XmNnoResize, True), ++n;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE), ++n;
  XtSetArg(args[n], XmNshadowThickness, 5), ++n;
  XtSetArg(args[n], XmNshadowType, XmSHADOW_ETCHED_OUT), ++n;
  // A type without definition has no size: its board takes that of its
  // cards, as a window cannot be made without one.
  const int width = FullGuiGetWidth(type);
  const int height = FullGuiGetHeight(type);
  if (width > 0 && height > 0) {
    XtSetArg(args[n], XmNwidth, width), ++n;
    XtSetArg(args[n], XmNheight, height), ++n;
  }
  Widget board = XtCreateWidget("fullGUIBoard", xmBulletinBoardWidgetClass, shell, args, n);
  record->board = board;
  // The old panel widget went with the old board. If this pointer stayed set, createFGOppanel
  // would return early and the new panel card would remain empty.
  if (PrinterOpPanel *panel = findPanel(printer)) panel->viewPanel = nullptr;

  int count = 3;
  char **names = kCardNames;
  if (tonerType(type) || inkType(type)) {
    count = Toner_Status_Avail(printer);
    if (inkType(type)) names = kInkCardNames;
  }
  const CardRecord cards = xmCreateSelectionCards(board, kCardsX, kCardsY, kCardsWidth,
                                                  kCardsHeight, count, names, row, type);
  createNewExtStatus(cards.forms[kStatusCard], printer);
  // The supplies form exists only when the count reaches past its index, so the test must come
  // before forms is read there.
  if (cards.count > kSuppliesCard) createTonerStatus(cards.forms[kSuppliesCard], printer);
  if (type > kPrintServerTypes) {
    // One entry per view: a rebuilt view's entry replaces the old one.
    removeLockPanelEntry(printer->number);
    printer->rebuild = 0;
    appendLockPanelEntry(cards.forms[kPanelCard], printer->number);
  }
  // createFGOppanel does nothing once viewPanel is set, so of several panel areas the first one
  // that yields a panel is used.
  for (int i = 0; i < FullGuiGetNumOppanels(type); ++i) {
    createFGOppanel(cards.forms[kPanelCard], printer, i);
  }
  // Only bar 0 is made here, and it is made shown.
  if (FullGuiGetNumButtonBars(type) > 0) {
    createFGButtonBar(printer, FullGuiGetButtonBars(type, 0), 0, 1);
  }
  Toner_head_Button(board, type, printer);
  // These areas go on the options card; the status card already holds the lists from
  // createNewExtStatus.
  for (int i = 0; i < FullGuiGetNumStatusArea(type); ++i) {
    createFGStatusArea(cards.forms[kOptionsCard], printer, FullGuiGetStatusArea(type, i));
  }
  for (int i = 0; i < FullGuiGetNumGraphics(type); ++i) {
    createFGGraphic(printer, FullGuiGetGraphics(type, i), i);
  }
  // Managing the board after its children lets it be laid out once with all of them, not again for
  // each one.
  XtManageChild(board);
}

void createFGOppanel(Widget card, PrinterHost *printer, int index) {
  PrinterOpPanel *panel = panelPart(printer);
  const FullGuiPanelArea *area = FullGuiGetOppanels(printer->entry->printer_type, index);
  if (!panel || !area || panel->viewPanel) return;
  // The definition gives the position within the card, not on the board.
  panel->viewPanel = xBuildOpPanel(card, printer, 0, area->x, area->y);
  // A panel window already holds the registration; so does a view rebuilt
  // after the core registered the panel again.
  if (!panel->panelWindow && !panel->registered) {
    // The flag records the request so that a later build does not register a second time;
    // qnCallback is given the printer number to find its printer again.
    panel->registered = 1;
    qn_reg_panel(&printer->entry->address, qnCallback, printer->number);
  }
  // Set before the call, so that xShowOpPanel finds the panel marked as changed even when no new
  // panel data has arrived since the last build.
  panel->changed = 1;
  xShowOpPanel(printer);
}

void createFGStatusArea(Widget card, PrinterHost *printer, FullGuiStatusArea *) {
  auto root = std::make_unique<TreeNode>();
  const PrinterFullGUI *record = findFullGUI(printer);
  // The general information comes from the view's record, not from the entry; without a record,
  // null is passed in its place.
  PrintGeneralInfo(printer->entry, record ? record->info : nullptr, root.get());
  // The tree passes to CreateListTree, so root is empty afterwards and must not be used here.
  CreateListTree(card, std::move(root));
}

void turnOffSelection(Widget list, XtPointer, XtPointer) { XmListDeselectAllItems(list); }
