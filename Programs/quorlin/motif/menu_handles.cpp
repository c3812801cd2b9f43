#include "Programs/quorlin/motif/menu_handles.h"

#include <Xm/Xm.h>

#include <cstdint>

#include "Programs/quorlin/motif/xztbutton.h"

namespace {

Widget handles[kMenuHandleSlots] = {};
// Whether the slot's widget is a menu item (rather than a dialog).
bool holdsItem[kMenuHandleSlots] = {};

bool inRange(int id) { return id >= 0 && id < kMenuHandleSlots; }

// An item that goes leaves its slot empty, unless another widget has taken
// it since: the table never points at a destroyed widget.
void forgetItem(Widget item, XtPointer id, XtPointer) {
  const auto slot = static_cast<int>(reinterpret_cast<intptr_t>(id));
  if (handles[slot] == item) {
    handles[slot] = nullptr;
    holdsItem[slot] = false;
  }
}

}  // namespace

void initMenuBarHandles() {
  for (int id = 0; id < kMenuHandleSlots; ++id) {
    handles[id] = nullptr;
    holdsItem[id] = false;
  }
}

Widget *getMenuBarHandles() { return handles; }

void setHandle(int id, Widget widget) {
  if (!inRange(id)) return;
  handles[id] = widget;
  holdsItem[id] = false;
}

Widget getHandle(int id) { return inRange(id) ? handles[id] : nullptr; }

void setMenuBarIDInsensitive(int id) {
  if (Widget widget = getHandle(id)) setInsensitive(widget);
}

void setMenuBarIDSensitive(int id) {
  if (Widget widget = getHandle(id)) setSensitive(widget);
}

void keepMenuItem(int id, Widget item) {
  if (!inRange(id)) return;
  handles[id] = item;
  holdsItem[id] = true;
  XtAddCallback(item, XmNdestroyCallback, forgetItem, reinterpret_cast<XtPointer>(intptr_t{id}));
}

void releaseMenuSlot(int id) {
  if (!inRange(id) || (handles[id] && !holdsItem[id])) return;
  handles[id] = nullptr;
  holdsItem[id] = false;
}
