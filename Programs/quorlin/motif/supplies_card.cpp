/*
 * Turns a printer's reported supply levels into Motif widgets on a card. createTonerStatus picks
 * the layout from the printer type and has planSupplies work out pictures, places and texts
 * through two callbacks, one reading the status table and one the colour names. It then creates
 * the separators, labels and pixmap labels in the order of that plan. Nothing is kept between
 * calls, so later changes in the table do not reach a card already built. The order of creation
 * matters where widgets overlap, since it decides which one stands on top.
 */
#include "Programs/quorlin/motif/supplies_card.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/Separator.h>

#include <string>

#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/message_text.h"
#include "Programs/quorlin/motif/supplies.h"
#include "Programs/quorlin/motif/supply_plan.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"

namespace {

constexpr int kIconSize = 20;
// The rules between the tanks of four toners, and between two rows of inks.
constexpr Position kRuleY = 140;
constexpr Dimension kRuleWidth = 424;
// Half of kRuleWidth and equal to the plan's kGridColumn, so the upright rule runs between the two
// columns of tanks.
constexpr Position kRuleX = 212;
constexpr Dimension kRuleHeight = 279;
// The one-toner card: its heading, its frame and the two lines in it.
constexpr Position kHeadingX = 40;
constexpr Position kHeadingY = 33;
constexpr Position kFrameX = 20;
constexpr Position kFrameY = 40;
constexpr Dimension kFrameWidth = 380;
constexpr Dimension kFrameHeight = 200;
// Measured from the frame's corner, not the card's: the capacity line at 120 stands 40 + 120 = 160
// below the card's top, before the frame's border is counted.
constexpr Position kLinesX = 90;
constexpr Position kCapacityY = 120;
constexpr Position kPagesY = 150;

SupplyFields fieldsOf(int printerNumber, int slot) {
  return {supplyField(printerNumber, slot, kTotalLevels),
          supplyField(printerNumber, slot, kCurrentLevel),
          supplyField(printerNumber, slot, kTonerCapacity),
          supplyField(printerNumber, slot, kPagesPrinted)};
}

// The supply's colour as its printer names it; "" when it names none.
std::string colourOf(PrinterHost *printer, int slot) {
  // The text is copied before FRee takes it, and a null result becomes "", which the plan passes
  // on as no bubble.
  char *text = GetColor(static_cast<uint8_t>(slot), findFullGUI(printer));
  std::string copy = text ? text : "";
  FRee(text);
  return copy;
}

void rule(Widget card, Position x, Position y, Dimension length, bool vertical) {
  XtVaCreateManagedWidget("ffs", xmSeparatorWidgetClass, card, XmNx, x, XmNy, y,
                          vertical ? XmNheight : XmNwidth, length, XmNorientation,
                          vertical ? XmVERTICAL : XmHORIZONTAL, nullptr);
}

// A label that shows its name.
Widget namedLabel(Widget parent, const std::string &name, Position x, Position y) {
  // No XmNlabelString is given, so XmLabel shows the widget's name and no XmString has to be made
  // and freed.
  return XtVaCreateManagedWidget(name.c_str(), xmLabelWidgetClass, parent, XmNx, x, XmNy, y,
                                 nullptr);
}

void picture(Widget card, const SupplyItem &item) {
  const std::string directory = createPixmapPath(kIconSize);
  int height = 0;
  int width = 0;
  const Pixmap normal =
      LoadXpmPixmap(card, directory.c_str(), item.picture.c_str(), &height, &width);
  const Pixmap insensitive =
      LoadXpmInsensitivePixmap(card, directory.c_str(), item.picture.c_str(), &height, &width);
  // Without shadow, border or margins the picture's own corner lands on item.x and item.y.
  Widget label = XtVaCreateManagedWidget(
      "LOGO", xmLabelWidgetClass, card, XmNx, item.x, XmNy, item.y, XmNshadowThickness, 0,
      XmNborderWidth, 0, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNlabelType, XmPIXMAP, nullptr);
  // If the normal picture cannot be loaded, neither pixmap is set; the label stays and still gets
  // its bubble.
  if (normal) {
    XtVaSetValues(label, XmNlabelPixmap, normal, XmNlabelInsensitivePixmap, insensitive, nullptr);
  }
  if (!item.bubble.empty()) {
    addBubbleHelp(label, item.bubble.c_str(), EnterWindowMask | LeaveWindowMask);
  }
}

// The frame with the toner's capacity and its pages printed. Made after the
// gauge and the heading: the toolkit stacks earlier siblings above later
// ones, so they stand over it.
void oneTonerFrame(Widget card, int printerNumber) {
  Widget frame =
      XtVaCreateManagedWidget("ff", xmFormWidgetClass, card, XmNx, kFrameX, XmNy, kFrameY, XmNwidth,
                              kFrameWidth, XmNheight, kFrameHeight, XmNshadowThickness, 1,
                              XmNshadowType, XmSHADOW_ETCHED_OUT, XmNborderWidth, 1, nullptr);
  const SupplyFields fields = fieldsOf(printerNumber, 1);
  namedLabel(frame, messageText(msg::HLPTonerCapacity_2586) + ":" + fields.capacity, kLinesX,
             kCapacityY);
  namedLabel(frame, messageText(msg::HLPPagesPrinted_2587) + ":" + fields.pages, kLinesX, kPagesY);
}

}  // namespace

void createTonerStatus(Widget card, PrinterHost *printer) {
  const int type = printer->entry->printer_type;
  const int number = printer->number;
  const SupplyLayout layout = supplyLayout(type);
  const std::vector<SupplyItem> plan = planSupplies(
      type, [number](int slot) { return fieldsOf(number, slot); },
      [printer](int slot) { return colourOf(printer, slot); });
  switch (layout) {
    case SupplyLayout::kOneToner:
      // A total of 0 or less leaves the card bare: no gauge, heading or frame.
      if (plan.empty()) return;
      picture(card, plan.front());
      namedLabel(card, messageText(msg::NLSToner_2557), kHeadingX, kHeadingY);
      oneTonerFrame(card, number);
      return;
    case SupplyLayout::kFourToners:
      // Drawn before the plan is looked at, so the cross appears even when the first toner has no
      // total.
      rule(card, 1, kRuleY, kRuleWidth, false);
      rule(card, kRuleX, 1, kRuleHeight, true);
      break;
    case SupplyLayout::kInks:
      // Types 13 and 14 have two rows to part; type 15 has a single one.
      if (inkRows(type) > 1) rule(card, 1, kRuleY, kRuleWidth, false);
      break;
    case SupplyLayout::kNone:
      return;
  }
  for (const SupplyItem &item : plan) {
    // Made before the picture, so the percentage stands above it should the two overlap.
    if (!item.label.empty()) namedLabel(card, item.label, item.labelX, item.labelY);
    picture(card, item);
  }
}
