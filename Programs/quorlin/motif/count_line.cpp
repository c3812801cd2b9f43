/*
 * Shows the loading progress as Motif labels in a form at the right end of the action bar. Each
 * call of setPrinterCount computes its texts through countLineTexts, creates the labels of its
 * mode when they are missing and rewrites the texts that change. The static slots hold the labels
 * now standing, and an empty first slot tells that a group must be made. A mode removes only the
 * groups expected before it, so the calls are meant to run receiving, sorting, rows, total.
 */
#include "Programs/quorlin/motif/count_line.h"

#include <Xm/Form.h>
#include <Xm/Label.h>

#include <string>
#include <vector>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/status_line_font.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"

namespace {

constexpr int kEdgeOffset = 25;

bool started = false;
Widget parentForm = nullptr;
XmFontList fonts = nullptr;
Widget zeroLabel = nullptr;
Widget statusLabels[3] = {};
Widget totalLabel = nullptr;
Widget sortingLabel = nullptr;
Widget entryLabels[5] = {};
#ifdef QUORLIN_TEST_SEAMS
void (*recordCall)(int k, int mode) = nullptr;
#endif

// last is the index of the final entry, so an array with last 4 holds 5 printers; a null array
// counts as none.
int printerCount() {
  NodeArray *all = getAllPrinters();
  return all ? all->last + 1 : 0;
}

// The form is attached at the top, bottom and right but not at the left, so its left edge follows
// the width of the labels inside.
void start() {
  if (started) return;
  started = true;
  fonts = statusLineFontList();
  parentForm =
      XtVaCreateManagedWidget("parent", xmFormWidgetClass, getActionBarHandle(), XmNtopAttachment,
                              XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment,
                              XmATTACH_FORM, XmNshadowThickness, 0, nullptr);
}

// A label destroyed from anywhere is forgotten, unless its slot holds a
// newer one by the time the deferred destruction runs.
void forget(Widget label, XtPointer slot, XtPointer) {
  auto *held = static_cast<Widget *>(slot);
  if (*held == label) *held = nullptr;
}

// The slot is emptied here and not left to forget, because Xt may put off the destroy callbacks
// until the current event is done, and the caller may fill the slot before that.
void destroy(Widget *slot) {
  if (*slot) XtDestroyWidget(*slot);
  *slot = nullptr;
}

void destroyAll(Widget *slots, int count) {
  for (int i = 0; i < count; ++i) destroy(&slots[i]);
}

void setText(Widget label, const std::string &text) {
  XmString string = xztCreateString(text.c_str());
  if (fonts) {
    XtVaSetValues(label, XmNlabelString, string, XmNfontList, fonts, nullptr);
  } else {
    XtVaSetValues(label, XmNlabelString, string, nullptr);
  }
  // The label widget keeps its own copy of the compound string, so this one is freed at once.
  XmStringFree(string);
}

// A label at the right edge (rightOf null) or left of rightOf.
void make(Widget *slot, const char *name, Widget rightOf, int offset, const std::string &text) {
  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNrightOffset, offset), ++n;
  if (rightOf) {
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_WIDGET), ++n;
    XtSetArg(args[n], XmNrightWidget, rightOf), ++n;
  } else {
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM), ++n;
  }
  *slot = XtCreateManagedWidget(name, xmLabelWidgetClass, parentForm, args, n);
  XtAddCallback(*slot, XmNdestroyCallback, forget, slot);
  setText(*slot, text);
}

}  // namespace

void setPrinterCount(int k, int mode) {
#ifdef QUORLIN_TEST_SEAMS
  if (recordCall) recordCall(k, mode);
#endif
  start();
  const int n = printerCount();
  const std::vector<std::string> texts = countLineTexts(k, mode, n);
  switch (mode) {
    case kCountZero:
      if (!zeroLabel) make(&zeroLabel, "zeroLabel", nullptr, kEdgeOffset, texts[0]);
      setText(zeroLabel, texts[0]);
      break;
    case kCountReceiving:
      destroy(&zeroLabel);
      // Labels are made from right to left, as each needs its right neighbour to attach to, while
      // the texts run left to right: statusLab0 takes texts[2] and statusLab2 takes texts[0].
      if (!statusLabels[0]) {
        make(&statusLabels[0], "statusLab0", nullptr, kEdgeOffset, texts[2]);
        make(&statusLabels[1], "statusLab1", statusLabels[0], 1, texts[1]);
        make(&statusLabels[2], "statusLab2", statusLabels[1], 1, texts[0]);
      }
      // Only the middle label, which shows k, is rewritten; the outer two keep the texts they were
      // made with.
      setText(statusLabels[1], texts[1]);
      break;
    case kCountTotal:
      if (!totalLabel) {
        destroyAll(entryLabels, 5);
        // The zero total stands at the same place.
        destroy(&zeroLabel);
        make(&totalLabel, "totalLabel", nullptr, kEdgeOffset, texts[0]);
      }
      setText(totalLabel, texts[0]);
      break;
    case kCountSorting:
      if (!sortingLabel) {
        destroyAll(statusLabels, 3);
        make(&sortingLabel, "sorintgLabel", nullptr, kEdgeOffset, texts[0]);
      }
      break;
    default:
      if (!entryLabels[0]) {
        // Whichever of the two stands there goes.
        destroy(&sortingLabel);
        destroyAll(statusLabels, 3);
        make(&entryLabels[0], "entryLab0", nullptr, kEdgeOffset, texts[4]);
        make(&entryLabels[1], "entryLab1", entryLabels[0], 0, texts[3]);
        make(&entryLabels[2], "entryLab2", entryLabels[1], 0, texts[2]);
        make(&entryLabels[3], "entryLab3", entryLabels[2], 0, texts[1]);
        make(&entryLabels[4], "entryLab4", entryLabels[3], 1, texts[0]);
      }
      // From call to call the percentage (texts[3]) and the count (texts[1]) move on, so just
      // these two labels are rewritten.
      setText(entryLabels[1], texts[3]);
      setText(entryLabels[3], texts[1]);
      break;
  }
}

#ifdef QUORLIN_TEST_SEAMS
void setCountLineRecorder(void (*recorder)(int k, int mode)) { recordCall = recorder; }

void resetCountLine() {
  // Destroying the form takes the labels inside it along, so their slots need only be emptied.
  if (parentForm) XtDestroyWidget(parentForm);
  parentForm = zeroLabel = totalLabel = sortingLabel = nullptr;
  for (Widget &label : statusLabels) label = nullptr;
  for (Widget &label : entryLabels) label = nullptr;
  started = false;
}

Widget countLineLabel(const std::string &name) {
  const std::pair<const char *, Widget> labels[] = {
      {"zeroLabel", zeroLabel},        {"statusLab0", statusLabels[0]},
      {"statusLab1", statusLabels[1]}, {"statusLab2", statusLabels[2]},
      {"totalLabel", totalLabel},      {"sorintgLabel", sortingLabel},
      {"entryLab0", entryLabels[0]},   {"entryLab1", entryLabels[1]},
      {"entryLab2", entryLabels[2]},   {"entryLab3", entryLabels[3]},
      {"entryLab4", entryLabels[4]}};
  for (const auto &[label, widget] : labels)
    if (name == label) return widget;
  return nullptr;
}
#endif
