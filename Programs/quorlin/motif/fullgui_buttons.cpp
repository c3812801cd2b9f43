// The view's button bar: picture buttons at the places the definition gives,
// insensitive where the user or the print server lacks what the action
// needs.
#include <Xm/BulletinB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/fullgui_callbacks.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/panel_lock.h"
#include "Programs/quorlin/motif/xztbutton.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/gengui.h"
#include "datamodel/memory.h"
#include "datamodel/privilege.h"
#include "datamodel/qnclientutils.h"
#include "protocol/qn_response.h"

namespace {

// These names serve both the bubble table and the tests below, so a picture renamed in the
// definition file would lose its help and its special handling together.
constexpr const char *kLockPicture = "lock_icon";
constexpr const char *kUnlockPicture = "unlock_icon";
constexpr const char *kZtkprtPicture = "ztkprt_icon1";

struct Bubble {
  const char *picture;
  int message;
};
constexpr Bubble kBubbles[] = {
    {"chztkprt_icon", msg::HLPDetailedSettings_2463},
    {"resource_icon1", msg::HLPResourceManagement_2464},
    {"quickup1_icon", msg::HLPQuickSetup_2465},
    {kZtkprtPicture, msg::HLPZtkprt_2466},
    {"exitup_icon", msg::HLPClosePrinterWindow_2467},
    {kLockPicture, msg::HLPLockOppanel_2468},
    {kUnlockPicture, msg::HLPUnlockOppanel_2469},
    {"reset_printer_icon", msg::HLPResetPrinter_2470},
    {"reset_adapter_icon", msg::HLPResetAdapter_2471},
};

// A button without a picture name matches nothing, so it gets no bubble and needs no capability.
bool is(const char *picture, const char *name) { return picture && strcmp(picture, name) == 0; }

int bubbleOf(const char *picture) {
  for (const Bubble &bubble : kBubbles) {
    if (is(picture, bubble.picture)) return bubble.message;
  }
  return 0;
}

// The capability a print server needs for the button's action; 0 for none.
uint16_t neededCapability(const char *picture) {
  // Locking and unlocking depend on the same feature bit, so a server offers both or neither.
  if (is(picture, kLockPicture) || is(picture, kUnlockPicture)) return kFeaturePanelLock;
  if (is(picture, "reset_adapter_icon")) return kFeatureAdapterReset;
  if (is(picture, "reset_printer_icon")) return kFeaturePrinterReset;
  return 0;
}

bool ztkprtInstalled() {
  // With the error code passed in, a path that cannot be examined counts as not installed instead
  // of throwing.
  std::error_code error;
  return std::filesystem::exists(paths::install_path("/bin/ztkprt"), error);
}

// Returns the widget that takes the buttons. For a plain bar that is the named child of the view's
// board; for a scrolled one it is a second bulletin board inside the scrolled window, while place,
// number and mapping stay with the window outside.
Widget barBoard(Widget parent, const FullGuiButtonBar *bar, int index, int shown) {
  // Exactly the twelve settings below fit. The two for scrolling are appended, which may move the
  // array, so data() is taken only in the create calls.
  std::vector<Arg> args(12);
  Cardinal n = 0;
  XtSetArg(args[n], XmNborderWidth, 0), ++n;
  XtSetArg(args[n], XmNmarginWidth, 0), ++n;
  XtSetArg(args[n], XmNmarginHeight, 0), ++n;
  XtSetArg(args[n], XmNx, bar->x), ++n;
  XtSetArg(args[n], XmNy, bar->y), ++n;
  XtSetArg(args[n], XmNwidth, bar->width), ++n;
  XtSetArg(args[n], XmNheight, bar->height), ++n;
  XtSetArg(args[n], XmNnoResize, True), ++n;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE), ++n;
  XtSetArg(args[n], XmNshadowThickness, 0), ++n;
  // Numbered from 1, so bar 0 carries 1 and a child without user data, which reads as 0, can't be
  // taken for a bar.
  XtSetArg(args[n], XmNuserData, static_cast<intptr_t>(index + 1)), ++n;
  // A bar that is not shown is still managed but has no window on screen, which lets the bar
  // callbacks switch bars by mapping and unmapping alone.
  XtSetArg(args[n], XmNmappedWhenManaged, shown ? True : False), ++n;
  if (!bar->scrolled) {
    return XtCreateWidget("BUTTON_BAR", xmBulletinBoardWidgetClass, parent, args.data(), n);
  }
  Arg more;
  XtSetArg(more, XmNscrollBarDisplayPolicy, XmSTATIC);
  args.push_back(more), ++n;
  XtSetArg(more, XmNscrollingPolicy, XmAUTOMATIC);
  args.push_back(more), ++n;
  Widget scrolled =
      XtCreateManagedWidget("BUTTON_BAR", xmScrolledWindowWidgetClass, parent, args.data(), n);
  // Left unmanaged until createFGButtonBar has filled it, so its geometry is settled once for all
  // buttons.
  return XtCreateWidget("BUTTON_BAR", xmBulletinBoardWidgetClass, scrolled, nullptr, 0);
}

void makeButton(Widget bar, PrinterHost *printer, const FullGuiButton &button, bool ztkprt) {
  const char *directory = GenGuiGetIconDir();
  int height = 0;
  int width = 0;
  // Only this picture's height and width are kept for the button; the sizes of the armed and
  // insensitive ones are discarded.
  const Pixmap picture = LoadXpmPixmap(bar, directory, button.picture, &height, &width);
  int ignored = 0;
  const Pixmap armed = button.armed
                           ? LoadXpmPixmap(bar, directory, button.armed, &ignored, &ignored)
                           : LoadXpmArmedPixmap(bar, directory, button.picture, &ignored, &ignored);
  const Pixmap insensitive =
      button.insensitive
          ? LoadXpmPixmap(bar, directory, button.insensitive, &ignored, &ignored)
          : LoadXpmInsensitivePixmap(bar, directory, button.picture, &ignored, &ignored);

  const int type = printer->entry->printer_type;
  bool sensitive = !(is(button.picture, kZtkprtPicture) && !ztkprt);
  bool offered = true;
  // Privilege is tested first, and for any type. The feature bits count only for types above
  // kPrintServerTypes, so other printers are never refused for a missing capability.
  if (button.privileged && !isPrivilidged()) {
    offered = false;
  } else if (type > kPrintServerTypes) {
    const uint16_t needed = neededCapability(button.picture);
    // All needed bits must be present. For a picture that needs none, needed is 0 and the test
    // reads 0 == 0, so the button stays offered.
    offered = (printer->entry->features & needed) == needed;
  }
  if (!offered) sensitive = false;
  // A refused button gets no callback at all, so making it sensitive later would not make it act.
  // The ztkprt button of a missing program is only insensitive and keeps its callback.
  XtCallbackProc callback = offered ? findCallback(button.callback) : nullptr;

  std::vector<Arg> args;
  auto add = [&args](const char *name, XtArgVal value) {
    Arg arg;
    XtSetArg(arg, const_cast<String>(name), value);
    args.push_back(arg);
  };
  add(XmNlabelType, XmPIXMAP);
  add(XmNx, button.x);
  add(XmNy, button.y);
  // When the picture did not load, no pixmap or size is set: width and height would not describe a
  // picture.
  if (picture) {
    add(XmNlabelPixmap, picture);
    add(XmNarmPixmap, armed);
    add(XmNlabelInsensitivePixmap, insensitive);
    add(XmNwidth, width);
    add(XmNheight, height);
  }
  // The printer travels as client data, which the named callbacks cast back to PrinterHost.
  Widget made = createXButton(bar, "ButtonBar", "", nullptr, args.data(),
                              static_cast<Cardinal>(args.size()), callback, printer);
  XtSetSensitive(made, sensitive ? True : False);

  if (type > kPrintServerTypes) {
    // The entry is not looked up by printer, so the one returned must already belong to this view
    // when its bar is built.
    if (LockPanelEntry *entry = lastLockPanelEntry()) {
      if (is(button.picture, kLockPicture)) entry->lock = made;
      if (is(button.picture, kUnlockPicture)) entry->unlock = made;
    }
  }
  const int bubble = bubbleOf(button.picture);
  // An insensitive button gets no bubble, even when its picture is in the table.
  if (sensitive && bubble) {
    char *text = NLSText(bubble);
    addBubbleHelp(made, text, EnterWindowMask | LeaveWindowMask | ButtonPressMask);
    Free(text);
  }
}

}  // namespace

// The view's record and its board must exist before this is called; otherwise no bar is made. The
// board is managed last, once all its buttons are in place.
void createFGButtonBar(PrinterHost *printer, FullGuiButtonBar *bar, int index, int shown) {
  PrinterFullGUI *record = findFullGUI(printer);
  if (!record || !record->board || !bar) return;
  Widget board = barBoard(static_cast<Widget>(record->board), bar, index, shown);
  // Looked up once per bar, so the file system is not asked again for each button.
  const bool ztkprt = ztkprtInstalled();
  for (int i = 0; i < bar->count; ++i) makeButton(board, printer, bar->buttons[i], ztkprt);
  XtManageChild(board);
}
