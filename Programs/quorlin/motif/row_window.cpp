/*
 * Shows a long list of rows by managing only those in view and unmanaging the rest. Scrolling,
 * resizing and changes to the rows all end in show, which clamps the first row, swaps rows in and
 * out and brings the scroll bar into line. The state is the work area, the bar and the index of
 * the top row; startRowWindow sets it up and must run first.
 */
#include "Programs/quorlin/motif/row_window.h"

#include <X11/IntrinsicP.h>
#include <Xm/Form.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>

#include <algorithm>
#include <vector>

#include "Programs/quorlin/motif/main_window.h"

namespace {

Widget area = nullptr;
Widget bar = nullptr;
int top = 0;

// The rows in order, without those whose destruction is pending.
std::vector<Widget> rows() {
  std::vector<Widget> list;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(area, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  list.reserve(count);
  for (Cardinal i = 0; i < count; ++i)
    if (!children[i]->core.being_destroyed) list.push_back(children[i]);
  return list;
}

// How many rows the scrolled window shows, measured on the managed ones;
// at least one.
int rowsThatFit(const std::vector<Widget> &list) {
  // The tallest managed row counts, and the division drops a partly visible one: a clip height of
  // 250 with rows of 30 gives 8.
  Dimension tallest = 0;
  for (Widget row : list)
    if (XtIsManaged(row)) tallest = std::max(tallest, row->core.height);
  Widget clip = nullptr;
  XtVaGetValues(getScrolledWindowHandle(), XmNclipWindow, &clip, nullptr);
  if (!tallest || !clip) return 1;
  return std::max(1, clip->core.height / tallest);
}

void show(int first) {
  // A work area implies a scroll bar, since startRowWindow makes both, so this one test covers the
  // bar too.
  if (!area) return;
  const std::vector<Widget> list = rows();
  const int total = static_cast<int>(list.size());
  const int shown = rowsThatFit(list);
  // With 100 rows of which 12 fit, the top is at most 88, so asking for row 95 shows rows 88 to
  // 99. When all rows fit, it is 0.
  top = std::clamp(first, 0, std::max(0, total - shown));
  std::vector<Widget> on;
  std::vector<Widget> off;
  for (int i = 0; i < total; ++i) {
    const bool inView = i >= top && i < top + shown;
    if (inView && !XtIsManaged(list[i])) on.push_back(list[i]);
    if (!inView && XtIsManaged(list[i])) off.push_back(list[i]);
  }
  // One change of the managed set: the row-column lays its rows out once.
  if (!off.empty() || !on.empty()) {
    XtChangeManagedSet(off.data(), static_cast<Cardinal>(off.size()), nullptr, nullptr, on.data(),
                       static_cast<Cardinal>(on.size()));
  }
  // The slider stands for the rows shown: of 100 rows with 12 in view, it is 12 long and its
  // highest value is 88, the same limit as above. With no rows the range is still 1, as the slider
  // needs some room.
  XtVaSetValues(bar, XmNmaximum, std::max(total, 1), XmNsliderSize,
                std::max(1, std::min(shown, total)), XmNvalue, top, XmNpageIncrement, shown,
                nullptr);
}

void scrolled(Widget, XtPointer, XtPointer data) {
  show(static_cast<XmScrollBarCallbackStruct *>(data)->value);
}

// A taller or shorter window shows more or fewer rows.
void resized(Widget, XtPointer, XEvent *event, Boolean *) {
  if (event->type == ConfigureNotify) show(top);
}

void makeBar() {
  Widget scrolledWindow = getScrolledWindowHandle();
  bar = XtVaCreateManagedWidget(
      "rowScrollBar", xmScrollBarWidgetClass, XtParent(scrolledWindow), XmNorientation, XmVERTICAL,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, getTitleBarHandle(), XmNbottomAttachment,
      XmATTACH_WIDGET, XmNbottomWidget, getActionBarHandle(), XmNrightAttachment, XmATTACH_FORM,
      XmNminimum, 0, XmNmaximum, 1, XmNsliderSize, 1, nullptr);
  // The bar has to exist before the scrolled window can be attached to its left side.
  XtVaSetValues(scrolledWindow, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, bar, nullptr);
  // With the drag callback the rows follow the slider while it is moved, not just on release.
  for (const char *callback : {XmNvalueChangedCallback, XmNdragCallback})
    XtAddCallback(bar, callback, scrolled, nullptr);
  Widget clip = nullptr;
  XtVaGetValues(scrolledWindow, XmNclipWindow, &clip, nullptr);
  if (clip) XtAddEventHandler(clip, StructureNotifyMask, False, resized, nullptr);
}

}  // namespace

void startRowWindow(Widget workArea) {
  area = workArea;
  // The bar is made once and kept when the window is started again.
  if (!bar) makeBar();
  // One row is laid out first, for the height of a row.
  std::vector<Widget> list = rows();
  if (list.size() > 1) XtUnmanageChildren(list.data() + 1, static_cast<Cardinal>(list.size() - 1));
  XtManageChild(area);
  top = 0;
  show(0);
}

// Goes through the clamp again, so the view moves up when rows at the end have gone.
void showRowWindow() { show(top); }

void scrollRowsTo(int first) { show(first); }

#ifdef QUORLIN_TEST_SEAMS
Widget rowScrollBar() { return bar; }
int rowWindowTop() { return top; }
void resetRowWindow() {
  area = nullptr;
  top = 0;
}
#endif
