// The tabbed cards of a printer's graphic view: forms framed by hand-drawn
// lines with a notch for their tab, and picture tabs above them; a press on a
// tab shows its card and hides the one shown.
#pragma once

#include <X11/Intrinsic.h>

#include <map>

constexpr int kMaxCards = 10;
// CardRecord::open once a view has been built for the row.
constexpr int kCardsOpen = 12345;

enum CardIndex : int { kPanelCard = 0, kOptionsCard = 1, kStatusCard = 2, kSuppliesCard = 3 };

// One view's cards.
struct CardRecord {
  int count;
  Widget forms[kMaxCards];
  Widget tabs[kMaxCards];  // tabs[kStatusCard] is the Status tab
  int shown;
  int open;
};

// The cards of every open view, by the printer's whole number; a row goes
// when its view closes, so no two views share a row and no tab reaches a
// destroyed form.
extern std::map<int, CardRecord> CardsArray;

// Builds count cards (at most kMaxCards) of width by height on board, the
// tabs along y and the forms below them from x, and fills the row of the
// printer number row (keeping its open mark). Card 0 is shown. names is not
// used for the widgets. Tab pictures come from the icon directory; a picture
// that cannot be read leaves its tab bare.
CardRecord xmCreateSelectionCards(Widget board, int x, int y, int width, int height, int count,
                                  char **names, int row, int printerType);

// Button-press handler of a tab; code is cardCode(row, card). Shows the
// card in place of the one shown and colours its tab blue. Nothing for a row
// without cards or a card it does not have.
void cardFormCB(Widget tab, XtPointer code, XEvent *event, Boolean *more);
// The handler's code of a row's card.
XtPointer cardCode(int row, int card);

// The row's cards, or null.
CardRecord *findCards(int row);
// Forgets the row (the widgets are the view's, destroyed with it).
void forgetCards(int row);
