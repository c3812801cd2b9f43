/*
 * Keeps the open views in one singly linked list that owns its entries. Appending walks to the
 * tail to preserve build order, so lookup and removal both settle on the oldest entry of a number.
 */
#include "Programs/quorlin/motif/panel_lock.h"

LockPanelEntry *LockOpPanel = nullptr;

LockPanelEntry *appendLockPanelEntry(Widget card, int number) {
  auto *entry = new LockPanelEntry{card, nullptr, nullptr, number, 0, nullptr, nullptr};
  // end is the link to fill: the head when the list is empty, else the last entry's next.
  LockPanelEntry **end = &LockOpPanel;
  while (*end) end = &(*end)->next;
  *end = entry;
  return entry;
}

LockPanelEntry *findLockPanelEntry(int number) {
  for (LockPanelEntry *entry = LockOpPanel; entry; entry = entry->next) {
    if (entry->number == number) return entry;
  }
  return nullptr;
}

LockPanelEntry *lastLockPanelEntry() {
  LockPanelEntry *entry = LockOpPanel;
  while (entry && entry->next) entry = entry->next;
  return entry;
}

void removeLockPanelEntry(int number) {
  for (LockPanelEntry **link = &LockOpPanel; *link; link = &(*link)->next) {
    if ((*link)->number != number) continue;
    LockPanelEntry *gone = *link;
    *link = gone->next;
    delete gone;
    return;
  }
}

void emptyLockPanelList() {
  while (LockOpPanel) {
    LockPanelEntry *gone = LockOpPanel;
    LockOpPanel = gone->next;
    delete gone;
  }
}
