// A picture area of the view: a framed board with the logo, the caption and
// the tile board on which the composed pictures lie, one shaped IconLabel
// each, replaced as a whole at every status change.
#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/ScrolledW.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/IconLabel.h"
#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/picture_composition.h"
#include "Programs/quorlin/motif/restack.h"
#include "Programs/quorlin/motif/xztfont.h"
#include "Programs/quorlin/motif/xzticon.h"
#include "Programs/quorlin/motif/xztoppanel.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"

namespace {

// Builds a picture area once and then redraws it by replacement. createFGGraphic makes the frame,
// logo, caption and a first tile board, then calls changeStatus, which puts a new tile board with
// the current pictures in place of the old one; refreshFullGUI later takes the same path for a
// printer that answers. The board in use is found through the printer's view record, so a tile
// widget held across a call to changeStatus is stale. The printer type decides colours, logo,
// caption parent and some sizes.
constexpr int kLogoIconSize = 20;
constexpr int kCaptionWords = 4;
// The scrolled picture board's fixed size, wider for the wide printer and
// higher for the tower.
constexpr int kScrolledWidth = 270;
constexpr int kWideScrolledWidth = 370;
constexpr int kScrolledHeight = 570;
constexpr int kTowerScrolledHeight = 620;
constexpr int kWideType = 18;
constexpr int kTowerType = 20;
constexpr int kWideTileExtra = 100;

bool qnType(int type) { return type >= 8 && type <= 22; }
bool whiteType(int type) { return qnType(type) || type > kPrintServerTypes; }
// The caption's parent follows this test, not whiteType: type 22 passes qnType but lies outside
// the first range here, and the second range includes kPrintServerTypes itself.
bool captionOnView(int type) { return (type >= 8 && type <= 21) || type >= kPrintServerTypes; }
bool logoShownAgain(int type) { return type == 8 || (type >= 17 && type <= 21); }

const char *logoName(int type) { return qnType(type) ? "qn" : "zentrok"; }

void whiten(Widget w) { XtVaSetValues(w, XmNbackground, xGetColorPixel("white"), nullptr); }

// The board is returned unmanaged, so the caller decides when it appears. Its margins are 0, so
// picture coordinates count from its very corner.
Widget tileBoard(Widget parent, int type, Position x, Position y, Dimension width,
                 Dimension height) {
  Widget tile = XtVaCreateWidget("Tiled_PIX_board", xmBulletinBoardWidgetClass, parent, XmNx, x,
                                 XmNy, y, XmNresizePolicy, XmRESIZE_NONE, XmNshadowThickness, 0,
                                 XmNborderWidth, 0, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
  // A size of 0 means none was given, and the widget class is left to choose its own.
  if (width > 0) XtVaSetValues(tile, XmNwidth, width, nullptr);
  if (height > 0) XtVaSetValues(tile, XmNheight, height, nullptr);
  if (whiteType(type)) whiten(tile);
  return tile;
}

// The logo of the area's position on the picture board, in place of the one
// it had.
void placeLogo(Widget pictureBoard, int type, const FullGuiGraphic *area) {
  // The label is found again by its widget name, so the name here and in the creation below must
  // stay the same.
  if (Widget old = XtNameToWidget(pictureBoard, "LOGO")) XtDestroyWidget(old);
  const char *directory = createPixmapPath(kLogoIconSize);
  int height = 0;
  int width = 0;
  const Pixmap logo = LoadXpmPixmap(pictureBoard, directory, logoName(type), &height, &width);
  const Pixmap insensitive =
      LoadXpmInsensitivePixmap(pictureBoard, directory, logoName(type), &height, &width);
  Widget label =
      XtVaCreateManagedWidget("LOGO", xmLabelWidgetClass, pictureBoard, XmNx, area->logoX, XmNy,
                              area->logoY, XmNshadowThickness, 0, XmNborderWidth, 0, XmNmarginWidth,
                              0, XmNmarginHeight, 0, XmNlabelType, XmPIXMAP, nullptr);
  // Without a logo pixmap the label stays, but neither pixmap resource is set.
  if (logo)
    XtVaSetValues(label, XmNlabelPixmap, logo, XmNlabelInsensitivePixmap, insensitive, nullptr);
}

// The status entry whose key is the picture's, or whose key with a tray's
// sheet count is; null when none is.
StatusNode *entryOf(NodeArray *list, const char *key) {
  if (!list) return nullptr;
  // last is the index of the final entry, not a count, hence the inclusive bound.
  for (int i = 0; i <= list->last; ++i) {
    NodePtr *node = list->items[i];
    auto *entry = node ? static_cast<StatusNode *>(node->record) : nullptr;
    if (!entry || !entry->key) continue;
    if (strcmp(entry->key, key) == 0) return entry;
    for (const char *sheets : {"#250", "#500", "#2000"}) {
      // A picture key "I12#500" thus finds the status entry "I12". Only these three sheet counts
      // are tried; any other suffix finds nothing.
      if (std::string(entry->key) + sheets == key) return entry;
    }
  }
  return nullptr;
}

}  // namespace

void addPictureBubble(Widget picture, PrinterHost *printer, const char *key) {
  // Only keys beginning with one of these letters are looked up in the status lists; other
  // pictures get no bubble.
  if (key[0] != 'E' && key[0] != 'I' && key[0] != 'U') return;
  PrinterStatus *status = findStatus(printer);
  if (!status) return;
  // The main list is searched only while the extended list exists, and the info list only if that
  // gave no entry and its widget exists. An entry in the main list therefore wins over one with
  // the same key in the info list.
  StatusNode *entry = status->extendedList ? entryOf(status->mainList, key) : nullptr;
  if (!entry && status->infoListWidget) entry = entryOf(status->infoList, key);
  if (entry) addBubbleHelp(picture, entry->longText, EnterWindowMask | LeaveWindowMask);
}

namespace {

void showPicture(Widget tile, PrinterHost *printer, const char *directory,
                 const PictureNode *picture, const NodeArray *pictures) {
  int height = 0;
  int width = 0;
  const Pixmap pixmap = LoadXpmPixmap(tile, directory, picture->file, &height, &width);
  const Pixmap mask = LoadXpmShapeMask(tile, directory, picture->file, &height, &width);
  if (noCache()) std::printf("Displaying key: %s Picture: %s\n", picture->key, picture->file);
  // The widget is named after the picture's key and shaped by the mask, so pictures below it show
  // through where the mask is clear.
  Widget label = XtVaCreateManagedWidget(
      picture->key, iconLabelWidgetClass, tile, XtNx, calcXCoord(picture), XtNy,
      calcYCoord(picture, pictures), XtNwidth, width, XtNheight, height, XtNborderWidth, 0,
      XtNpixmap, pixmap, XtNmask, mask, XtNisBitmap, False, XtNshape, True, nullptr);
  addPictureBubble(label, printer, picture->key);
}

}  // namespace

// Returns a copy that the caller must release with Free; a missing text gives an empty caption.
char *pictureAreaCaption(PrinterHost *printer) {
  char *composed = NLSText(msg::QNAddInfo_584, getPrinterDescription(printer));
  std::string caption = composed ? composed : "";
  Free(composed);
  // Only the first line is kept. Without a newline, find gives npos, which min turns into the
  // length, so that nothing is erased.
  caption.erase(std::min(caption.find('\n'), caption.size()));
  if (printer->entry->printer_type > kPrintServerTypes) {
    size_t at = 0;
    // Each round moves at to just behind the blank after the next word. For "A B C D E" it goes 2,
    // 4, 6, 8, and the cut at 8 leaves "A B C D " with its last blank. With four words or fewer
    // and no blank behind them, at becomes npos and the caption stays whole.
    for (int word = 0; word < kCaptionWords && at != std::string::npos; ++word) {
      at = caption.find(' ', caption.find_first_not_of(' ', at));
      if (at != std::string::npos) ++at;
    }
    if (at != std::string::npos) caption.erase(at);
  }
  return dupstr(caption.c_str());
}

// area and index must name the same graphic: the frame is laid out from area, while changeStatus
// composes the pictures by index.
void createFGGraphic(PrinterHost *printer, FullGuiGraphic *area, int index) {
  PrinterFullGUI *record = findFullGUI(printer);
  if (!record || !record->board || !area) return;
  Widget board = static_cast<Widget>(record->board);
  const int type = printer->entry->printer_type;

  Widget pictureBoard = nullptr;
  if (area->scrolled) {
    Widget scrolled = XtVaCreateManagedWidget(
        "Printer_board1", xmScrolledWindowWidgetClass, board, XmNx, area->x, XmNy, area->y,
        XmNwidth, area->width, XmNheight, area->height, XmNscrollBarDisplayPolicy, XmAS_NEEDED,
        XmNscrollingPolicy, XmAUTOMATIC, nullptr);
    // This board has a fixed size whatever the area's, and the scrolled window shows bars when the
    // area is too small for it. It is white for every type, unlike the plain board below.
    pictureBoard =
        XtVaCreateWidget("Printer_board", xmBulletinBoardWidgetClass, scrolled, XmNx, 1, XmNy, 1,
                         XmNwidth, type == kWideType ? kWideScrolledWidth : kScrolledWidth,
                         XmNheight, type == kTowerType ? kTowerScrolledHeight : kScrolledHeight,
                         XmNresizePolicy, XmRESIZE_NONE, nullptr);
    whiten(pictureBoard);
  } else {
    pictureBoard = XtVaCreateWidget(
        "Printer_board", xmBulletinBoardWidgetClass, board, XmNx, area->x, XmNy, area->y,
        XmNshadowType, XmSHADOW_ETCHED_IN, XmNshadowThickness, 5, XmNborderWidth, 0, XmNmarginWidth,
        0, XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_NONE, XmNuserData, nullptr, nullptr);
    if (area->width > 0) XtVaSetValues(pictureBoard, XmNwidth, area->width, nullptr);
    if (area->height > 0) XtVaSetValues(pictureBoard, XmNheight, area->height, nullptr);
    if (whiteType(type)) whiten(pictureBoard);
  }

  if (type <= kPrintServerTypes) placeLogo(pictureBoard, type, area);

  char *caption = pictureAreaCaption(printer);
  std::vector<Arg> args;
  // The arguments are collected at run time because the width and the font are set only when the
  // definition provides them.
  auto add = [&args](const char *name, XtArgVal value) {
    Arg arg;
    XtSetArg(arg, const_cast<String>(name), value);
    args.push_back(arg);
  };
  add(XmNx, area->captionX);
  add(XmNy, area->captionY);
  if (area->captionWidth > 0) add(XmNwidth, area->captionWidth);
  // The label is 10 higher than the definition says: a captionHeight of 20 gives 30.
  add(XmNheight, area->captionHeight + 10);
  add(XmNmarginWidth, 0);
  add(XmNmarginHeight, 0);
  add(XmNborderWidth, 0);
  add(XmNalignment, XmALIGNMENT_CENTER);
  if (XmFontList fonts = area->captionFont ? getFontList(area->captionFont) : nullptr) {
    add(XmNfontList, reinterpret_cast<XtArgVal>(fonts));
  }
  // No label string is set, so Motif shows the widget's name, which is the caption. Xt keeps the
  // name in its own form, so the text can be freed right after.
  XtCreateManagedWidget(caption, xmLabelWidgetClass, captionOnView(type) ? board : pictureBoard,
                        args.data(), static_cast<Cardinal>(args.size()));
  Free(caption);

  // For type 18 a tileWidth of 300 becomes 400; changeStatus later copies the widened size from
  // the widget and must not add to it again.
  const int tileWidth = area->tileWidth + (type == kWideType ? kWideTileExtra : 0);
  Widget tile = tileBoard(pictureBoard, type, static_cast<Position>(area->tileX),
                          static_cast<Position>(area->tileY), static_cast<Dimension>(tileWidth),
                          static_cast<Dimension>(area->tileHeight));
  record->tileBoard = tile;
  changeStatus(printer, index);
  // Read from the record again, because changeStatus has destroyed the board that tile points to.
  XtManageChild(static_cast<Widget>(record->tileBoard));
  // changeStatus gave the tile board its exposure handler.
  XtManageChild(pictureBoard);
}

void changeStatus(PrinterHost *printer, int index) {
  PrinterFullGUI *record = findFullGUI(printer);
  if (!record || !record->tileBoard) return;
  const int type = printer->entry->printer_type;
  // The composition comes first, since the loop below draws from the record's picture list.
  buildGraphicPicture(printer, index);

  Widget old = static_cast<Widget>(record->tileBoard);
  Position x = 0;
  Position y = 0;
  Dimension width = 0;
  Dimension height = 0;
  // The new board takes its place and size from the old one, which therefore has to live until
  // they are read.
  XtVaGetValues(old, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
  Widget pictureBoard = XtParent(old);
  Widget tile = tileBoard(pictureBoard, type, x, y, width, height);
  record->tileBoard = tile;
  XtManageChild(tile);

  const FullGuiGraphic *area = FullGuiGetGraphics(static_cast<uint16_t>(type), index);
  // On a realized board a new window goes on top of its siblings, so the logo is made again after
  // the new tile board, which could otherwise cover it.
  if (logoShownAgain(type) && area) placeLogo(pictureBoard, type, area);

  const char *directory = GenGuiGetDirectory(static_cast<short>(type));
  NodeArray *pictures = record->pictures;
  for (int i = 0; directory && pictures && i <= pictures->last; ++i) {
    const auto *picture = static_cast<const PictureNode *>(pictures->items[i]->record);
    if (picture && picture->key && picture->file) {
      showPicture(tile, printer, directory, picture, pictures);
    }
  }
  // Event handlers go with their widget, so each new tile board needs its own.
  XtAddEventHandler(tile, ExposureMask, False, exposeEventHandler, nullptr);
  XtDestroyWidget(old);
}

void refreshFullGUI(PrinterHost *printer) {
  PrinterFullGUI *record = findFullGUI(printer);
  if (!record || !record->board) return;
  const int type = printer->entry->printer_type;
  // While the printer does not answer, the pictures stay as they were; the icon below is renewed
  // either way.
  if (isBidi(printer)) {
    for (int i = 0; i < FullGuiGetNumGraphics(static_cast<uint16_t>(type)); ++i) {
      changeStatus(printer, i);
    }
  }
  if (!record->iconButton) return;
  Widget shell = XtParent(static_cast<Widget>(record->board));
  // The returned button replaces the one in the record, which the closing code uses to find the
  // icon's shell.
  record->iconButton =
      setIconWindow(shell, static_cast<Widget>(record->iconButton), viewIcon(printer, shell));
}
