/*
 * Draws a printer view as a pile of equally sized forms under a row of picture tabs, and switches
 * between them. Building makes the forms first, then the tabs, and gives each tab's press handler
 * the printer's row and the card index packed into one pointer. The handler unpacks them, looks
 * the row up in CardsArray and swaps which form is managed. That map is the shared state: building
 * fills a row, a press updates its shown index, and the row must be forgotten when the view
 * closes, because it holds bare widget handles.
 */
#include "Programs/quorlin/motif/selection_cards.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/Separator.h>

#include <cstdint>

#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/xztoppanel.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/memory.h"

std::map<int, CardRecord> CardsArray;

namespace {

// The hand-drawn geometry: the tabs stand kTabInset from the left edge, one
// pitch apart; the forms start kFormDrop below y, the tabs kTabRise above it.
constexpr int kTabInset = 10;
constexpr int kTabWidth = 65;
constexpr int kTabHeight = 40;
constexpr int kTabOverlap = -3;
// 65 - 3 = 62, so tab i starts at x + 10 + 62 * i: tab 0 at x + 10, tab 1 at x + 72.
constexpr int kTabPitch = kTabWidth + kTabOverlap;
constexpr int kFormDrop = kTabHeight - 5;
constexpr int kTabRise = 5;
// The notch in a card's top line under its tab.
constexpr int kNotchLeft = kTabInset;
constexpr int kNotchRight = 70;

constexpr const char *kTabPictures[] = {"Taboppanel", "Taboption", "Tabstatus", "Tabink"};
constexpr int kTabPictureCount = 4;
constexpr int kTabBubbles[] = {msg::HLPRemoteOperatorPanel_2472, msg::HLPPrinterOption_2473,
                               msg::HLPPrinterStatus_2474, msg::HLPTonerLevelInformation_2475};

bool inkPrinter(int type) { return type == 13 || type == 14; }

void line(Widget form, int x, int y, int length, bool vertical) {
  XtVaCreateManagedWidget("Form", xmSeparatorWidgetClass, form, XmNx, x, XmNy, y,
                          vertical ? XmNheight : XmNwidth, length, XmNorientation,
                          vertical ? XmVERTICAL : XmHORIZONTAL, XmNbottomShadowColor,
                          xGetColorPixel("black"), nullptr);
}

// The top edge is two lines with a gap for tab i. On card 0 the first covers 1 to 10 and the
// second starts at 70; on card 1 both limits move by 62, to 72 and 132. Tabs and notches stay
// aligned because both use kTabPitch.
Widget card(Widget board, int x, int y, int width, int height, int i) {
  Widget form = XtVaCreateManagedWidget("Form", xmFormWidgetClass, board, XmNx, x, XmNy,
                                        y + kFormDrop, XmNwidth, width, XmNheight, height, nullptr);
  line(form, 1, 0, kTabPitch * i + kNotchLeft, false);
  line(form, kTabPitch * i + kNotchRight, 0, width - kTabPitch * i - (kNotchRight - 1), false);
  line(form, width - 1, 0, height, true);
  line(form, 1, height - 1, width, false);
  line(form, 1, 0, height, true);
  return form;
}

Widget tab(Widget board, int x, int y, int i, int printerType) {
  // Cards past the fourth reuse the last picture; they get no bubble help, since kTabBubbles has
  // no entry for them.
  const char *picture = kTabPictures[i < kTabPictureCount ? i : kTabPictureCount - 1];
  const char *directory = GenGuiGetIconDir();
  int height = 0;
  int width = 0;
  const Pixmap normal = LoadXpmPixmap(board, directory, picture, &height, &width);
  const Pixmap insensitive = LoadXpmInsensitivePixmap(board, directory, picture, &height, &width);
  Widget label = XtVaCreateManagedWidget("pic", xmLabelWidgetClass, board, XmNx,
                                         x + kTabInset + kTabPitch * i, XmNy, y - kTabRise,
                                         XmNwidth, kTabWidth - 2, XmNheight, kTabHeight + 10,
                                         XmNrecomputeSize, False, XmNlabelType, XmPIXMAP, nullptr);
  if (normal) {
    XtVaSetValues(label, XmNlabelPixmap, normal, XmNlabelInsensitivePixmap, insensitive, nullptr);
  }
  if (i < kTabPictureCount) {
    const int bubble = i == kSuppliesCard && inkPrinter(printerType)
                           ? msg::HLPInkLevelInformation_2476
                           : kTabBubbles[i];
    char *text = NLSText(bubble);
    addBubbleHelp(label, text, ButtonPressMask | EnterWindowMask | LeaveWindowMask);
    Free(text);
  }
  return label;
}

}  // namespace

// The card takes the low 8 bits and the row the rest: row 5, card 2 gives 5 * 256 + 2 = 1282,
// which cardFormCB splits back into 5 and 2.
XtPointer cardCode(int row, int card) {
  return reinterpret_cast<XtPointer>((static_cast<intptr_t>(row) << 8) | (card & 0xff));
}

CardRecord xmCreateSelectionCards(Widget board, int x, int y, int width, int height, int count,
                                  char **, int row, int printerType) {
  // Indexing creates a zeroed record for a new row, so open reads 0 there; for a known row it
  // carries the earlier mark over.
  CardRecord &kept = CardsArray[row];
  CardRecord cards = {};
  cards.open = kept.open;
  cards.count = count < kMaxCards ? count : kMaxCards;
  for (int i = 0; i < cards.count; ++i) cards.forms[i] = card(board, x, y, width, height, i);
  for (int i = 0; i < cards.count; ++i) {
    cards.tabs[i] = tab(board, x, y, i, printerType);
    XtAddEventHandler(cards.tabs[i], ButtonPressMask, False, cardFormCB, cardCode(row, i));
  }
  // Card 0 stays managed, which agrees with shown being 0 in the zeroed record.
  for (int i = 1; i < cards.count; ++i) XtUnmanageChild(cards.forms[i]);
  kept = cards;
  return cards;
}

void cardFormCB(Widget, XtPointer code, XEvent *, Boolean *) {
  const auto packed = reinterpret_cast<intptr_t>(code);
  const int chosen = static_cast<int>(packed & 0xff);
  CardRecord *cards = findCards(static_cast<int>(packed >> 8));
  if (!cards || chosen >= cards->count || !cards->forms[chosen]) return;
  // The old form goes before the new one is managed, so pressing the tab of the shown card still
  // ends with that card managed.
  if (cards->shown >= 0 && cards->shown < cards->count && cards->forms[cards->shown]) {
    XtUnmanageChild(cards->forms[cards->shown]);
  }
  XtManageChild(cards->forms[chosen]);
  cards->shown = chosen;
  if (cards->tabs[chosen]) {
    XtVaSetValues(cards->tabs[chosen], XmNforeground, xGetColorPixel("blue"), nullptr);
  }
}

// Uses find rather than indexing, which would add an empty row for an unknown printer. The pointer
// holds until the row is erased.
CardRecord *findCards(int row) {
  auto found = CardsArray.find(row);
  return found == CardsArray.end() ? nullptr : &found->second;
}

void forgetCards(int row) { CardsArray.erase(row); }
