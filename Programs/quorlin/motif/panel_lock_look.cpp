// The lock state of a print server's operator panel in its graphic view.
#include <Xm/Label.h>
#include <Xm/Xm.h>

#include <cstdint>

#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/panel_lock.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "datamodel/printer.h"
#include "datamodel/privilege.h"

namespace {

constexpr int kUnlocked = 3;
constexpr int kLocked = 4;

constexpr Position kIndicatorX = 398;
constexpr Position kIndicatorY = 30;
constexpr Dimension kIndicatorSize = 25;
constexpr int kIndicatorIconSize = 20;
constexpr EventMask kBubbleEvents = EnterWindowMask | LeaveWindowMask | ButtonPressMask;

// The bubble texts are fixed, so the indicator's handler takes them as
// they stand and a change of state swaps one for the other.
char kUnlockedText[] = "Op Panel is Unlocked";
char kLockedText[] = "Op Panel is locked";
char kNoBubble[] = "D";

// Xt sends an insensitive widget no enter or leave events, so the bubble handler is called
// directly here instead of waiting for a leave event that would not arrive.
void greyAndQuiet(Widget button) {
  if (!button) return;
  XtSetSensitive(button, False);
  BubbleHelp(button, kNoBubble, nullptr, nullptr);
}

// The number is looked up afresh because the entry may be freed before the widget is destroyed.
// Comparing the widget keeps a late callback from clearing the indicator of another entry with the
// same number.
void forgetIndicator(Widget indicator, XtPointer number, XtPointer) {
  LockPanelEntry *entry = findLockPanelEntry(static_cast<int>(reinterpret_cast<intptr_t>(number)));
  if (entry && entry->indicator == indicator) entry->indicator = nullptr;
}

void showIndicator(LockPanelEntry *entry, bool locked) {
  if (!entry->card) return;
  char *text = locked ? kLockedText : kUnlockedText;
  int height = 0;
  int width = 0;
  const Pixmap picture = LoadXpmPixmap(entry->card, createPixmapPath(kIndicatorIconSize),
                                       locked ? "lock_oppanel" : "unlock_oppanel", &height, &width);
  if (!entry->indicator) {
    // With recomputeSize off the label stays 25 by 25 whatever picture is set later.
    entry->indicator = XtVaCreateManagedWidget(
        "TonerHead", xmLabelWidgetClass, entry->card, XmNx, kIndicatorX, XmNy, kIndicatorY,
        XmNwidth, kIndicatorSize, XmNheight, kIndicatorSize, XmNrecomputeSize, False, XmNlabelType,
        XmPIXMAP, nullptr);
    XtAddCallback(entry->indicator, XmNdestroyCallback, forgetIndicator,
                  reinterpret_cast<XtPointer>(static_cast<intptr_t>(entry->number)));
  } else {
    // Xt identifies a handler by procedure and client data together, and ignores the removal of
    // one that is not registered. Both texts are therefore removed without asking which was in
    // use; otherwise the old bubble would stay beside the new one.
    XtRemoveEventHandler(entry->indicator, kBubbleEvents, False, BubbleHelp, kLockedText);
    XtRemoveEventHandler(entry->indicator, kBubbleEvents, False, BubbleHelp, kUnlockedText);
  }
  // Without a picture the label keeps the one it had, though its bubble text still changes.
  if (picture) XtVaSetValues(entry->indicator, XmNlabelPixmap, picture, nullptr);
  XtAddEventHandler(entry->indicator, kBubbleEvents, False, BubbleHelp, text);
}

}  // namespace

void xPanelLock(int state, PrinterHost *printer) {
  if (!printer || !printer->entry || printer->entry->printer_type <= kPrintServerTypes) return;
  LockPanelEntry *entry = findLockPanelEntry(printer->number);
  if (!entry || entry->state == kLockDisplayKept) return;
  if ((state != kUnlocked && state != kLocked) || !isPrivilidged()) return;
  const bool locked = state == kLocked;
  // For state 4 the lock button is greyed and the unlock button made sensitive; state 3 does the
  // reverse.
  Widget current = locked ? entry->lock : entry->unlock;
  Widget other = locked ? entry->unlock : entry->lock;
  greyAndQuiet(current);
  if (other) XtSetSensitive(other, True);
  showIndicator(entry, locked);
}
