// The handle table: one slot per menu id, holding the menu item of that id,
// so that any window can grey or restore it, or the dialog that is open for
// the id.
#pragma once

#include <X11/Intrinsic.h>

// Menu ids run from 0 to 68.
constexpr int kMenuHandleSlots = 69;

// Empties every slot; the X start-up does it before any menu is built.
void initMenuBarHandles();
// The table itself, kMenuHandleSlots slots.
Widget *getMenuBarHandles();
// Stores widget (an open dialog, or null once it is gone) in the slot of id.
void setHandle(int id, Widget widget);
// The slot of id; null when it is empty or id is out of range.
Widget getHandle(int id);
// Make the widget in the slot of id insensitive or sensitive; an empty slot
// is ignored.
void setMenuBarIDInsensitive(int id);
void setMenuBarIDSensitive(int id);

// What building an item does to its slot: an item kept (noHandle 0) takes
// the slot until it is destroyed; any other item empties the slot unless an
// open dialog holds it.
void keepMenuItem(int id, Widget item);
void releaseMenuSlot(int id);
