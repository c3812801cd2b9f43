// The open graphic views of print servers whose operator panel can be
// locked: one entry per view, in the order the views were built, with the
// view's panel card and its lock and unlock buttons, so that a panel reply
// can show the lock state in the right view.
#pragma once

#include <X11/Intrinsic.h>

struct PrinterHost;

struct LockPanelEntry {
  Widget card;    // the view's operator-panel card
  Widget lock;    // the view's lock button, or null
  Widget unlock;  // its unlock button, or null
  int number;     // the printer number
  int state;      // 0 when made; kLockDisplayKept once the panel window toggled
  LockPanelEntry *next;
  Widget indicator;  // the lock state's picture on the card, or null
};

// The state of an entry whose printer's panel window was toggled: panel
// replies no longer change its lock display.
constexpr int kLockDisplayKept = 1;

// The head of the list; null when it is empty.
extern LockPanelEntry *LockOpPanel;

// A new entry at the end of the list, without buttons, state 0.
LockPanelEntry *appendLockPanelEntry(Widget card, int number);
// The first entry of the printer number, or null.
LockPanelEntry *findLockPanelEntry(int number);
// The last entry, or null.
LockPanelEntry *lastLockPanelEntry();
// Unlinks and frees the first entry of the printer number; nothing without
// one.
void removeLockPanelEntry(int number);
// Frees every entry.
void emptyLockPanelList();

// The panel-lock hook (the data model's Panel_Lock) for a panel reply's lock
// state, 3 unlocked or 4 locked: a privileged user's print-server view shows
// it with one picture on its panel card, changed in place, and greys the
// button of the state it is in. Nothing for other states, for printers up
// to type 1000, without an entry, or for an entry whose display is kept.
void xPanelLock(int state, PrinterHost *printer);
