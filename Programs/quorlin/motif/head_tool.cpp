/*
 * Puts a picture button on a board for the printer types in a small table, and starts the head
 * tool when it is pressed. headToolModel decides both steps: no button is made for a type without
 * a model word, and the callback looks the word up again before starting anything. The printer
 * pointer travels as the callback's client data, so it must stay valid for as long as the button
 * can be pressed.
 */
#include "Programs/quorlin/motif/head_tool.h"

#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/companions.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/printer.h"

namespace {

struct HeadToolType {
  int type;
  const char *model;
};
constexpr HeadToolType kHeadToolTypes[] = {{13, "ink13"}, {14, "ink14"}};

constexpr Position kButtonX = 312;
constexpr Position kButtonY = 420;
constexpr Dimension kButtonSize = 55;
constexpr const char *kPicture = "cart1";

}  // namespace

const char *headToolModel(int printerType) {
  for (const HeadToolType &head : kHeadToolTypes)
    if (head.type == printerType) return head.model;
  return nullptr;
}

void Toner_head_Button(Widget board, int printerType, PrinterHost *printer) {
  if (!board || !headToolModel(printerType)) return;
  const char *directory = GenGuiGetDirectory(static_cast<short>(printerType));
  int height = 0;
  int width = 0;
  // Without a picture directory all three pixmaps keep this value, and the button is still made
  // and still works.
  Pixmap picture = XmUNSPECIFIED_PIXMAP;
  Pixmap armed = XmUNSPECIFIED_PIXMAP;
  Pixmap insensitive = XmUNSPECIFIED_PIXMAP;
  if (directory) {
    picture = LoadXpmPixmap(board, directory, kPicture, &height, &width);
    armed = LoadXpmArmedPixmap(board, directory, kPicture, &height, &width);
    insensitive = LoadXpmInsensitivePixmap(board, directory, kPicture, &height, &width);
  }
  Widget button = XtVaCreateManagedWidget(
      "TonerHead", xmPushButtonWidgetClass, board, XmNx, kButtonX, XmNy, kButtonY, XmNwidth,
      kButtonSize, XmNheight, kButtonSize, XmNrecomputeSize, False, XmNlabelType, XmPIXMAP,
      XmNlabelPixmap, picture ? picture : XmUNSPECIFIED_PIXMAP, XmNarmPixmap, armed,
      XmNlabelInsensitivePixmap, insensitive, nullptr);
  XtAddCallback(button, XmNactivateCallback, Show_Toner_HeadTool, printer);
  char *text = NLSText(msg::HLPZentrokCartridgeUtility_2509);
  addBubbleHelp(button, text, EnterWindowMask | LeaveWindowMask | ButtonPressMask);
  FRee(text);
}

void Show_Toner_HeadTool(Widget, XtPointer data, XtPointer) {
  auto *printer = static_cast<PrinterHost *>(data);
  if (!printer || !printer->entry) return;
  // The type comes from the printer's entry at the time of the press, not from the type the button
  // was made with; if it has no model word by then, nothing starts.
  const char *model = headToolModel(printer->entry->printer_type);
  if (model) startHeadTool(printer, model);
}
