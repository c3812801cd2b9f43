// The open graphic views of print servers whose operator panel can be
// locked: one entry per view, in the order the views were built, with the
// view's panel card and its lock and unlock buttons, so that a panel reply
// can show the lock state in the right view.
#pragma once

#include <X11/Intrinsic.h>

struct LockPanelEntry {
  Widget card;    // the view's operator-panel card
  Widget lock;    // the view's lock button, or null
  Widget unlock;  // its unlock button, or null
  int number;     // the printer number
  int state;      // 0 when made
  LockPanelEntry *next;
};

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
