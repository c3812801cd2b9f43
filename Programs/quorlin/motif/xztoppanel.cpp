// The panel window and its boards: the shell, the icon, the board of either
// form and its elements, the key and LED callbacks, the type change, the
// sensitivity and the closing.
#include "Programs/quorlin/motif/xztoppanel.h"

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/Xresource.h>
#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/MwmUtil.h>
#include <Xm/PushBG.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/panel_look.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztbutton.h"
#include "Programs/quorlin/motif/xztfont.h"
#include "Programs/quorlin/motif/xzticon.h"
#include "Programs/quorlin/motif/xztoppanel_internal.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_requests.h"

namespace {

// Window-manager functions: move, minimize, close; decorations: border,
// title, window menu, minimize button.
constexpr int kPanelFunctions = MWM_FUNC_MOVE | MWM_FUNC_MINIMIZE | MWM_FUNC_CLOSE;
constexpr int kPanelDecorations =
    MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU | MWM_DECOR_MINIMIZE;
constexpr const char *kBoardName = "FrontPanel";
constexpr const char *kPanelPicture = "oppanel_GUI";
constexpr int kCodeLine = 1785;

// The printer's number travels in the pointer value itself, so a callback holds no address of a
// record that may be gone by the time it runs.
XtPointer numberData(const PrinterHost *printer) {
  return reinterpret_cast<XtPointer>(static_cast<intptr_t>(printer->number));
}

PrinterHost *printerOf(XtPointer number) {
  return findPrinter(static_cast<int>(reinterpret_cast<intptr_t>(number)), clientAllPrinters());
}

short typeOf(const PrinterOpPanel *panel) { return static_cast<short>(panel->printerType); }

// The middle of a character cell.
Position cellMiddle(int cell, int extent) {
  // Multiplying before halving keeps the half cell: cell 2 of extent 9 gives 9 * 5 / 2 = 22,
  // rounded down.
  return static_cast<Position>(extent * (2 * cell + 1) / 2);
}

Dimension percentOf(int extent, int percent) {
  // Sizes are given in percent of a cell: 150 percent of 12 is 18. A result of 0, such as 5
  // percent of 12, becomes 1, because a widget needs a size above zero.
  const int size = extent * percent / 100;
  return static_cast<Dimension>(size > 0 ? size : 1);
}

// The shell's destroy callback names the printer by number: the window may
// outlive a printer removed by another path.
void shellDestroyed(Widget widget, XtPointer number, XtPointer) {
  if (PrinterHost *printer = printerOf(number)) CBdestroyOpPanel(widget, printer);
}

// The first font of a font-list resource value: up to the first comma,
// trailing blanks dropped.
std::string firstFont(const char *value) {
  // The value "k14 , a14" gives "k14"; a value of blanks alone gives an empty name.
  std::string font(value, std::strcspn(value, ","));
  const size_t end = font.find_last_not_of(" \t");
  font.erase(end == std::string::npos ? 0 : end + 1);
  return font;
}

// The picture form's fonts of a screen: the Japanese resource font, else
// the screen's two fonts under the type's name.
XmFontList screenFonts(PrinterHost *printer, const PanelScreen *screen) {
  // The Japanese font is cached under its own name, so printers of different types share it.
  // Without the resource, Japanese uses the type's fonts like other languages.
  if (std::strcmp(getLanguageVar(), "ja") == 0) {
    const std::string name = std::string(QuorlinResourceName) + "*FrontPanelGUI.fontList";
    char *type = nullptr;
    XrmValue value = {};
    if (XrmGetResource(XtDatabase(XtDisplay(topLevel)), name.c_str(), "XmFontList", &type,
                       &value) &&
        value.addr)
      return getFontList(firstFont(value.addr).c_str());
  }
  // The cache goes by this name alone, so screens of one printer type share the list made for the
  // first of them.
  char name[32];
  std::snprintf(name, sizeof name, "Printer#%d", printer->entry->printer_type);
  return getFontsList(name, screen->normalFont, kNormalTag, screen->underlineFont, kUnderlineTag,
                      nullptr);
}

char iconState(PrinterHost *printer) {
  PrinterStatus *status = findStatus(printer);
  return status && isAnError(status) == 1;
}

}  // namespace

// The shell comes first because the icon window and the board are made on it. The icon button is
// stored in the panel record here, unlike the board.
Widget xCreateOpPanel(PrinterHost *printer) {
  const std::string title = opPanelTitle(getPrinterName(printer), getPort(printer->entry));
  // XmDESTROY lets the window manager's close destroy the shell, so the clean-up hangs on the
  // destroy callback added below.
  Widget shell = XtVaCreatePopupShell(
      title.c_str(), vendorShellWidgetClass, getScrolledWindowHandle(), XmNtitle, title.c_str(),
      XmNdeleteResponse, XmDESTROY, XmNmwmFunctions, kPanelFunctions, XmNmwmDecorations,
      kPanelDecorations, XmNborderWidth, 0, nullptr);
  PrinterOpPanel *panel = findPanel(printer);
  if (panel) {
    int height = 0;
    int width = 0;
    Pixmap picture = LoadXpmPixmap(shell, GenGuiGetIconDir(),
                                   iconState(printer) ? "fperror" : "fpicon", &height, &width);
    // An icon that cannot be read leaves the icon window without picture.
    panel->panelHandle = setIconWindow(shell, nullptr, picture ? picture : XmUNSPECIFIED_PIXMAP);
  } else {
    // Without a record xBuildOpPanel returns null as well, so this case ends in the failure branch
    // below.
    std::fprintf(stderr, "Init the POPP first! At line %d file %s.\n", kCodeLine, "xztoppanel");
  }
  Widget board = xBuildOpPanel(shell, printer, getFrontPanelType() != 0, -1, -1);
  if (!board) {
    NLSCreateErrorNode(msg::QNbuildOpPanel_773, NLSInformationType, "Building OpPanel", nullptr);
    // The icon shell is a popup child of this shell and goes with it, so the stored button must be
    // forgotten. The destroy callback is not added yet, so CBdestroyOpPanel does not run.
    if (panel) panel->panelHandle = nullptr;
    XtDestroyWidget(shell);
    return nullptr;
  }
  XtAddCallback(shell, XmNdestroyCallback, shellDestroyed, numberData(printer));
  return board;
}

// Both checks come before the first widget is made, so a null result leaves nothing to destroy.
// The type is the panel record's, not the printer entry's; xChangeOpPanel therefore updates the
// record before it rebuilds.
Widget xBuildOpPanel(Widget parent, PrinterHost *printer, int textForm, int x, int y) {
  PrinterOpPanel *panel = findPanel(printer);
  if (!panel) return nullptr;
  const short type = typeOf(panel);
  if (!OPgetDefinition(type)) return nullptr;
  Widget board =
      XtVaCreateWidget(kBoardName, xmBulletinBoardWidgetClass, parent, XmNborderWidth, 0,
                       XmNmarginWidth, 0, XmNmarginHeight, 0, XmNshadowThickness, 0, nullptr);
  if (!textForm) {
    int height = 0;
    int width = 0;
    Pixmap picture = LoadXpmPixmap(board, GenGuiGetDirectory(type), kPanelPicture, &height, &width);
    // A size that is still 0 after loading becomes 1, and XmRESIZE_GROW lets the board grow around
    // its elements. The first nullptr at the end is the user data, the second closes the list.
    XtVaSetValues(board, XmNwidth, static_cast<Dimension>(width > 0 ? width : 1), XmNheight,
                  static_cast<Dimension>(height > 0 ? height : 1), XmNbackgroundPixmap,
                  picture ? picture : XmUNSPECIFIED_PIXMAP, XmNresizePolicy, XmRESIZE_GROW,
                  XmNuserData, nullptr, nullptr);
    // The values of x and y are not used beyond their sign: a picture of 205 by 180 goes to (405 -
    // 205) / 2 = 100 and (280 - 180) / 2 = 50.
    if (x >= 0 && y >= 0)
      XtVaSetValues(board, XmNx, static_cast<Position>((kPanelAreaWidth - width) / 2), XmNy,
                    static_cast<Position>((kPanelAreaHeight - height) / 2), nullptr);
  }
  for (int i = 0; i < OPgetScreens(type); ++i)
    xCreateScreenWidget(board, textForm, printer, OPgetScreen(type, i));
  for (int i = 0; i < OPgetLEDs(type); ++i)
    xCreateLEDWidget(board, textForm, printer, OPgetLED(type, i));
  for (int i = 0; i < OPgetButtons(type); ++i)
    xCreateButtonWidget(board, textForm, printer, OPgetButton(type, i));
  for (int i = 0; i < OPgetSounds(type); ++i)
    xCreateSoundWidget(board, textForm, printer, OPgetSound(type, i));
  XtManageChild(board);
  return board;
}

void xCreateScreenWidget(Widget board, int textForm, PrinterHost *printer, PanelScreen *screen) {
  XmString blank = xztCreateString(" ");
  Widget label = XtVaCreateWidget(kBoardName, xmLabelWidgetClass, board, XmNforeground,
                                  xGetColorPixel("black"), XmNbackground, xGetColorPixel("green"),
                                  XmNlabelString, blank, XmNborderWidth, 0, XmNmarginWidth, 2,
                                  XmNmarginHeight, 2, XmNhighlightThickness, 0, XmNshadowThickness,
                                  0, XmNuserData, screen, nullptr);
  XmStringFree(blank);
  if (textForm) {
    // Screens and keys start in the middle of their cell, LEDs at its corner: column 3 of width 10
    // gives 35 here and 30 for an LED.
    XtVaSetValues(label, XmNx, cellMiddle(screen->column, getFPCharWidth()), XmNy,
                  cellMiddle(screen->row, getFPCharHeight()), nullptr);
  } else {
    XtVaSetValues(label, XmNx, static_cast<Position>(screen->x), XmNy,
                  static_cast<Position>(screen->y), nullptr);
    if (XmFontList fonts = screenFonts(printer, screen))
      XtVaSetValues(label, XmNfontList, fonts, nullptr);
  }
  XtManageChild(label);
}

// The toggle is made before its text label. Both carry led as user data, and xFindChild returns
// the first match, so the other order would find the label.
void xCreateLEDWidget(Widget board, int textForm, PrinterHost *, PanelLed *led) {
  XmString blank = xztCreateString(" ");
  Widget toggle = XtVaCreateWidget(textForm ? kBoardName : "LED", xmToggleButtonGadgetClass, board,
                                   XmNlabelString, blank, XmNindicatorType,
                                   led->shape ? XmONE_OF_MANY : XmN_OF_MANY, XmNfillOnSelect, True,
                                   XmNuserData, led, XmNborderWidth, 0, XmNhighlightThickness, 0,
                                   XmNshadowThickness, 0, XmNsensitive, False, nullptr);
  XmStringFree(blank);
  XtAddCallback(toggle, XmNvalueChangedCallback, CBledPressed, nullptr);
  const int cellWidth = getFPCharWidth();
  const int cellHeight = getFPCharHeight();
  if (textForm)
    XtVaSetValues(toggle, XmNx, static_cast<Position>(cellWidth * led->column), XmNy,
                  static_cast<Position>(cellHeight * led->row), XmNwidth,
                  percentOf(cellWidth, led->width), XmNheight, percentOf(cellHeight, led->width),
                  nullptr);
  else
    XtVaSetValues(toggle, XmNx, static_cast<Position>(led->x), XmNy, static_cast<Position>(led->y),
                  nullptr);
  XtManageChild(toggle);
  // The picture form gets no label text. An asterisk in the first place suppresses an LED's label,
  // whereas a key's label must be exactly one asterisk for that.
  if (!textForm || !led->label || led->label[0] == '*') return;
  XmString text = xztCreateString(led->label);
  XtVaCreateManagedWidget(kBoardName, xmLabelGadgetClass, board, XmNlabelString, text, XmNx,
                          static_cast<Position>(cellWidth * led->labelColumn), XmNy,
                          static_cast<Position>(cellHeight * led->labelRow), XmNwidth,
                          percentOf(cellWidth, led->height), XmNheight,
                          percentOf(cellHeight, led->width), XmNuserData, led, XmNborderWidth, 0,
                          XmNhighlightThickness, 0, XmNshadowThickness, 0, nullptr);
  XmStringFree(text);
}

// The key carries two numbers: its key code as client data of the callback and the printer's
// number as user data, which CBbuttonPressed reads back.
void xCreateButtonWidget(Widget board, int textForm, PrinterHost *printer, PanelButton *button) {
  const bool noLabel = !textForm || !button->label || std::strcmp(button->label, "*") == 0;
  XmString text = xztCreateString(noLabel ? " " : button->label);
  Widget key = XtVaCreateWidget(kBoardName, xmPushButtonGadgetClass, board, XmNuserData,
                                numberData(printer), XmNlabelString, text, nullptr);
  XmStringFree(text);
  XtAddCallback(key, XmNactivateCallback, CBbuttonPressed,
                reinterpret_cast<XtPointer>(static_cast<intptr_t>(button->code)));
  if (textForm) {
    const int cellWidth = getFPCharWidth();
    const int cellHeight = getFPCharHeight();
    XtVaSetValues(key, XmNx, cellMiddle(button->column, cellWidth), XmNy,
                  cellMiddle(button->row, cellHeight), XmNheight,
                  percentOf(cellHeight, button->height), XmNwidth,
                  percentOf(cellWidth, button->width), nullptr);
  } else {
    XtVaSetValues(
        key, XmNx, static_cast<Position>(button->x), XmNy, static_cast<Position>(button->y),
        XmNheight, static_cast<Dimension>(button->pixelHeight > 0 ? button->pixelHeight : 1),
        XmNwidth, static_cast<Dimension>(button->pixelWidth > 0 ? button->pixelWidth : 1), nullptr);
  }
  XtManageChild(key);
}

void xCreateSoundWidget(Widget, int, PrinterHost *, PanelSound *) {
  NLSCreateErrorNode(msg::QNnoSound_778, NLSInformationType, "No Sounds", nullptr);
}

void CBbuttonPressed(Widget key, XtPointer code, XtPointer) {
  XtPointer number = nullptr;
  XtVaGetValues(key, XmNuserData, &number, nullptr);
  if (PrinterHost *printer = printerOf(number))
    pressButton(printer, static_cast<int>(reinterpret_cast<intptr_t>(code)));
}

void CBledPressed(Widget toggle, XtPointer, XtPointer callData) {
  const auto *change = static_cast<XmToggleButtonCallbackStruct *>(callData);
  const Boolean set = change ? change->set : XmToggleButtonGadgetGetState(toggle);
  // False keeps this change from calling the callback again.
  XmToggleButtonGadgetSetState(toggle, !set, False);
}

// Rebuilds the boards in place when the printer's type differs from the one in the panel record,
// then redraws in either case. The order matters: the record's type is set first because
// xBuildOpPanel reads it from there.
void xChangeOpPanel(PrinterHost *printer) {
  PrinterOpPanel *panel = findPanel(printer);
  if (!panel) return;
  const short type = static_cast<short>(printer->entry->printer_type);
  if (panel->printerType != printer->entry->printer_type) {
    panel->printerType = printer->entry->printer_type;
    // The contents have the old type's size, so they are dropped before the lengths change; the
    // null pointers mark them as absent.
    Free(panel->screen);
    panel->screen = nullptr;
    Free(panel->attributes);
    panel->attributes = nullptr;
    panel->screenLength = OPgetScrLength(type);
    panel->attributeLength = OPgetAttLength(type);
    PrinterFullGUI *view = findFullGUI(printer);
    if (panel->viewPanel && view && view->board) {
      auto parent = static_cast<Widget>(view->board);
      XtDestroyWidget(static_cast<Widget>(panel->viewPanel));
      // The 0 and -1 serve as a switch: 0 has xBuildOpPanel centre the board and -1 leaves its
      // position alone.
      const bool centred = viewPanelCentred(type);
      panel->viewPanel = xBuildOpPanel(parent, printer, 0, centred ? 0 : -1, centred ? 0 : -1);
    }
    if (panel->panelWindow) {
      // The shell is fetched while the old board is still there and stays open, keeping its icon
      // window, title and destroy callback.
      Widget shell = XtParent(static_cast<Widget>(panel->panelWindow));
      XtDestroyWidget(static_cast<Widget>(panel->panelWindow));
      panel->panelWindow = xBuildOpPanel(shell, printer, 1, -1, -1);
    }
  }
  panel->changed = 1;
  xShowOpPanel(printer);
}

void xOpPanelSetSensitive(PrinterHost *printer, int sensitive) {
  PrinterOpPanel *panel = printer ? findPanel(printer) : nullptr;
  if (panel && panel->panelWindow)
    XtSetSensitive(static_cast<Widget>(panel->panelWindow), sensitive ? True : False);
}

// Closes the panel window from either side: a direct call destroys the shell, and a shell already
// being destroyed reaches this through shellDestroyed. It can therefore run twice for one closing,
// and the second run must find nothing left to destroy or unregister.
void CBdestroyOpPanel(void *, PrinterHost *printer) {
  if (!printer) return;
  if (PrinterOpPanel *panel = findPanel(printer)) {
    // popup may have destroyed and forgotten both already; a shell being
    // destroyed runs this as its callback.
    auto *icon = static_cast<Widget>(panel->panelHandle);
    auto *board = static_cast<Widget>(panel->panelWindow);
    // Forgotten before XtDestroyWidget, since that runs the shell's destroy callback and with it
    // this function again.
    panel->panelHandle = nullptr;
    panel->panelWindow = nullptr;
    if (icon && !icon->core.being_destroyed) XtDestroyWidget(icon);
    // The record holds the board, so its parent is the shell to destroy; the flag tells whether Xt
    // is already doing so.
    if (board && !XtParent(board)->core.being_destroyed) XtDestroyWidget(XtParent(board));
    // The graphic view shares the contents and the registration, so both stay while it has a
    // panel.
    if (!panel->viewPanel) {
      forgetPanelContents(printer);
      if (panel->registered) {
        // Cleared before the request, so a second run sends none.
        panel->registered = 0;
        qn_unreg_panel(&printer->entry->address, qnCallback, printer->number);
      }
    }
    if (printer->panelToggle) xSetButton(static_cast<Widget>(printer->panelToggle), 0);
  }
  // The status is marked as changed even for a printer without a panel record.
  if (PrinterStatus *status = findStatus(printer)) status->changed = 1;
}
