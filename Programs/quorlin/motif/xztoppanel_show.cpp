// Drawing the panel's latest contents into its boards: the screens'
// compound strings, the LEDs' states and colours, and the blink timer.
#include <X11/Intrinsic.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/sighand.h"
#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/panel_look.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztlabel.h"
#include "Programs/quorlin/motif/xztoppanel.h"
#include "Programs/quorlin/motif/xztoppanel_internal.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/qnclientutils.h"

namespace {

// Each phase lasts this long, so a full blink, off and on again, takes 2 x 400 = 800 ms.
constexpr unsigned long kBlinkMilliseconds = 400;
constexpr const char *kTimeoutNode = "SCREEN_TIMEOUT";

// The two boards that may show the panel; either may be null.
std::vector<Widget> boardsOf(const PrinterOpPanel *panel) {
  // An empty result means the panel is shown nowhere. The drawing loops then do nothing, and the
  // blink code takes it as a reason to stop the timer.
  std::vector<Widget> boards;
  if (panel->panelWindow) boards.push_back(static_cast<Widget>(panel->panelWindow));
  if (panel->viewPanel) boards.push_back(static_cast<Widget>(panel->viewPanel));
  return boards;
}

short typeOf(const PrinterOpPanel *panel) { return static_cast<short>(panel->printerType); }

// Finds or makes the printer's part name of the kind.
template <typename Record>
Record *partRecord(PrinterHost *printer, const char *format, int i, int type,
                   NodePtr *(*make)(const void *, int), const void *definition) {
  char name[32];
  std::snprintf(name, sizeof name, format, i);
  // Records are kept among the printer's parts under names such as SCREEN0 or LED3, so later
  // drawings and the blink timer find the same record again. A part of that name but of another
  // type doesn't count as a match.
  NodePtr *node = findNodePtr(printer->parts, name);
  if (!node || node->type != type) {
    node = make(definition, i);
    if (!node) return nullptr;
    if (pushNodeArray(printer->parts, node) != 0) {
      // The node is in no list yet, so it has to be freed here or it would leak.
      freeNodePtr(node, 0);
      return nullptr;
    }
  }
  auto *record = static_cast<Record *>(node->record);
  // Set on each call, not just for a new record, because an existing record may still point at
  // another definition. The pointer matters twice: it says what to cut from the panel, and it is
  // the key by which xFindChild finds the widget in a board.
  record->definition = definition;
  return record;
}

// With make false this is a plain lookup that may return null, for callers that only want to stop
// or clear a timer. With make true, null means that the node could not be made or added.
NodePtr *timeoutNode(PrinterHost *printer, bool make) {
  NodePtr *node = findNodePtr(printer->parts, kTimeoutNode);
  if (node || !make) return node;
  node = create_node_ptr(NODE_SCREEN_TIMEOUT, nullptr, kTimeoutNode);
  if (node && pushNodeArray(printer->parts, node) != 0) {
    freeNodePtr(node, 0);
    node = nullptr;
  }
  return node;
}

// The node's record pointer holds the timer's number itself and points at no memory, so it must
// not be dereferenced. 0, the same as a null record, means that no timer is pending.
XtIntervalId timerOf(const NodePtr *node) {
  return node ? static_cast<XtIntervalId>(reinterpret_cast<uintptr_t>(node->record)) : 0;
}

void storeTimer(NodePtr *node, XtIntervalId id) {
  node->record = reinterpret_cast<void *>(static_cast<uintptr_t>(id));
}

// The timer names its printer by number: a printer removed meanwhile
// simply ends the blinking.
void blinkTimer(XtPointer number, XtIntervalId *) {
  PrinterHost *printer =
      findPrinter(static_cast<int>(reinterpret_cast<intptr_t>(number)), clientAllPrinters());
  if (!printer) return;
  // An Xt timer fires once, so its id is spent by now. Clearing it first keeps stopTimer, which
  // blinkPanel calls, from removing a timer that no longer exists.
  if (NodePtr *node = timeoutNode(printer, false)) storeTimer(node, 0);
  blinkPanel(printer);
}

// Call this only when no timer is pending: the stored id is overwritten, and the older timer could
// then no longer be stopped. Signals are blocked so that no handler runs between adding the timer
// and storing its id.
void startTimer(NodePtr *node, PrinterHost *printer) {
  blockSignals();
  storeTimer(node,
             XtAppAddTimeOut(app_context, kBlinkMilliseconds, blinkTimer,
                             reinterpret_cast<XtPointer>(static_cast<intptr_t>(printer->number))));
  unblockSignals();
}

void stopTimer(NodePtr *node) {
  if (!timerOf(node)) return;
  blockSignals();
  XtRemoveTimeOut(timerOf(node));
  storeTimer(node, 0);
  unblockSignals();
}

// The record keeps each compound string as its byte stream: one heap
// block, which the data model frees with the printer like any other.
char *keep(XmString string) {
  unsigned char *stream = nullptr;
  XmCvtXmStringToByteStream(string, &stream);
  XmStringFree(string);
  return reinterpret_cast<char *>(stream);
}

// A new compound string of a kept one, which the caller frees.
XmString screenString(ScreenLabel *screen, bool blinkOff) {
  char *stream = blinkOff ? screen->blinkOffText : screen->normalText;
  return XmCvtByteStreamToXmString(reinterpret_cast<unsigned char *>(stream));
}

// The pointers are cleared as well as freed, because a non-null blinkOffText is what marks a
// screen as blinking, and a second call must find nothing left to free.
void freeScreenStrings(ScreenLabel *screen) {
  XtFree(screen->normalText);
  XtFree(screen->blinkOffText);
  screen->normalText = nullptr;
  screen->blinkOffText = nullptr;
}

// One version of the runs as a compound string: each run's text in its
// font tag, its line breaks as separators.
XmString compoundOf(const ScreenRuns &runs, bool blinkOff) {
  XmString result = XmStringCreate(const_cast<char *>(""), const_cast<char *>(kNormalTag));
  for (const ScreenRun &run : runs.runs) {
    const std::string &text = blinkOff ? run.blinkOff : run.text;
    size_t start = 0;
    // The text "AB\n\nC" gives AB, a separator, another separator and C: the empty middle line
    // adds no piece but keeps its line break. The test is <= so that a text ending in a line break
    // still makes its last pass, which finds nothing and leaves at the break.
    while (start <= text.size()) {
      const size_t end = std::min(text.find('\n', start), text.size());
      if (end > start) {
        const std::string piece = text.substr(start, end - start);
        result = XmStringConcatAndFree(result, XmStringCreate(const_cast<char *>(piece.c_str()),
                                                              const_cast<char *>(run.tag.c_str())));
      }
      if (end == text.size()) break;
      result = XmStringConcatAndFree(result, XmStringSeparatorCreate());
      start = end + 1;
    }
  }
  return result;
}

// Shows one of the record's strings (a new one: the caller frees it).
void setScreen(const PrinterOpPanel *panel, ScreenLabel *screen, XmString string) {
  for (Widget board : boardsOf(panel))
    if (Widget label = xFindChild(board, const_cast<void *>(screen->definition)))
      XztLabelSetXmString(label, string);
  XmStringFree(string);
}

// The last argument of the set call is False, so the toggle changes without running its
// value-changed callbacks.
void setLedState(const PrinterOpPanel *panel, LedLight *led, bool on) {
  for (Widget board : boardsOf(panel))
    if (Widget toggle = xFindChild(board, const_cast<void *>(led->definition)))
      if (XmIsToggleButtonGadget(toggle))
        XmToggleButtonGadgetSetState(toggle, on ? True : False, False);
}

bool anythingBlinks(PrinterHost *printer, const PrinterOpPanel *panel) {
  for (int i = 0; i < OPgetScreens(typeOf(panel)); ++i)
    if (ScreenLabel *screen = findScreenLabel(printer, i); screen && screen->blinkOffText)
      return true;
  for (int i = 0; i < OPgetLEDs(typeOf(panel)); ++i)
    if (LedLight *led = findLedLight(printer, i); led && led->state) return true;
  return false;
}

}  // namespace

void xShowOpPanel(PrinterHost *printer) {
  PrinterOpPanel *panel = printer ? findPanel(printer) : nullptr;
  if (!panel || !panel->changed) return;
  // Cleared before drawing, so a second call without new contents returns at once.
  panel->changed = 0;
  const short type = typeOf(panel);
  for (int i = 0; i < OPgetScreens(type); ++i)
    if (auto *screen = partRecord<ScreenLabel>(printer, "SCREEN%d", i, NODE_SCREEN_LABEL,
                                               createScreenLabel, OPgetScreen(type, i)))
      xShowScreen(panel, screen);
  for (int i = 0; i < OPgetLEDs(type); ++i)
    if (auto *led =
            partRecord<LedLight>(printer, "LED%d", i, NODE_LED, createLedLight, OPgetLED(type, i)))
      xShowLed(panel, led);
  // Must come last: it decides on the timer from the blinkOffText and state values that the two
  // loops have just set.
  addBlinkTimeOut(printer);
}

void xShowScreen(PrinterOpPanel *panel, ScreenLabel *screen) {
  const auto *definition = static_cast<const PanelScreen *>(screen->definition);
  if (!definition) return;
  const ScreenContents contents = cutScreen(*panel, *definition);
  setScreen(panel, screen,
            xScreenString(contents.text.c_str(), contents.attributes.data(), screen));
}

// The attributes run parallel to the text, one per character, so the array needs at least as many
// entries as the text has characters. The screen's definition must be set, since rows and columns
// are read from it. The caller owns the returned string.
XmString xScreenString(const char *text, const int *attributes, ScreenLabel *screen) {
  freeScreenStrings(screen);
  const auto *definition = static_cast<const PanelScreen *>(screen->definition);
  const ScreenRuns runs = buildScreenRuns(
      text, std::vector<int>(attributes, attributes + std::string_view(text).size()),
      definition->rows, definition->columns);
  screen->normalText = keep(compoundOf(runs, false));
  // Set only when some run blinks. Otherwise it stays null from freeScreenStrings, and blinkPanel
  // skips the screen.
  if (runs.blinks) screen->blinkOffText = keep(compoundOf(runs, true));
  return screenString(screen, false);
}

void xShowLed(PrinterOpPanel *panel, LedLight *led) {
  const auto *definition = static_cast<const PanelLed *>(led->definition);
  if (!definition) return;
  const int attribute = cutLedAttribute(*panel, *definition);
  // Reset first, because xSetLed sets it only for a toggle that is found. An LED with no toggle in
  // either board then can't keep the timer going.
  led->state = 0;
  for (Widget board : boardsOf(panel))
    if (Widget toggle = xFindChild(board, const_cast<void *>(led->definition)))
      if (XmIsToggleButtonGadget(toggle)) xSetLed(toggle, attribute, led);
}

void xSetLed(Widget toggle, int attribute, LedLight *led) {
  const LedLook look = ledLook(attribute);
  led->state = look.blink ? 1 : 0;
  if (!look.on) {
    XmToggleButtonGadgetSetState(toggle, False, False);
    return;
  }
  // The colour is set before the toggle is switched on, so it never lights up in the previous
  // colour. An LED that is off returns earlier and needs no colour.
  XtVaSetValues(toggle, XmNselectColor, ledPixel(look.colours), nullptr);
  XmToggleButtonGadgetSetState(toggle, True, False);
}

void addBlinkTimeOut(PrinterHost *printer) {
  PrinterOpPanel *panel = printer ? findPanel(printer) : nullptr;
  NodePtr *node = printer ? timeoutNode(printer, true) : nullptr;
  if (!panel || !node) return;
  const bool blinks = !boardsOf(panel).empty() && anythingBlinks(printer, panel);
  if (!blinks)
    stopTimer(node);
  else if (!timerOf(node))
    startTimer(node, printer);
}

// Draws one phase and arranges the next. With blink 0 it shows the blink-off texts and turns
// blinking LEDs off; with blink 1 it brings back the normal texts and turns them on. The printer
// must not be null.
void blinkPanel(PrinterHost *printer) {
  PrinterOpPanel *panel = findPanel(printer);
  NodePtr *node = timeoutNode(printer, true);
  if (!panel || !node) return;
  const bool phase = panel->blink;
  bool blinked = false;
  if (!boardsOf(panel).empty()) {
    for (int i = 0; i < OPgetScreens(typeOf(panel)); ++i) {
      ScreenLabel *screen = findScreenLabel(printer, i);
      if (!screen || !screen->blinkOffText) continue;
      setScreen(panel, screen, screenString(screen, !phase));
      blinked = true;
    }
    for (int i = 0; i < OPgetLEDs(typeOf(panel)); ++i) {
      LedLight *led = findLedLight(printer, i);
      if (!led || !led->state) continue;
      setLedState(panel, led, phase);
      blinked = true;
    }
  }
  // A direct call may find a timer still pending, so it is removed before a new one starts; two
  // timers would double the pace. When nothing blinked, none is started and the blinking ends.
  stopTimer(node);
  if (blinked) startTimer(node, printer);
  panel->blink = !phase;
}

ScreenLabel *findScreenLabel(PrinterHost *printer, int i) {
  char name[32];
  std::snprintf(name, sizeof name, "SCREEN%d", i);
  NodePtr *node = printer ? findNodePtr(printer->parts, name) : nullptr;
  // The type is checked as well as the name, because the record is cast without any other test.
  return node && node->type == NODE_SCREEN_LABEL ? static_cast<ScreenLabel *>(node->record)
                                                 : nullptr;
}

LedLight *findLedLight(PrinterHost *printer, int i) {
  char name[32];
  std::snprintf(name, sizeof name, "LED%d", i);
  NodePtr *node = printer ? findNodePtr(printer->parts, name) : nullptr;
  return node && node->type == NODE_LED ? static_cast<LedLight *>(node->record) : nullptr;
}

void forgetPanelContents(PrinterHost *printer) {
  PrinterOpPanel *panel = findPanel(printer);
  // Looked up without making it: a printer that never had a timer node needs none just to stop it.
  // The printer must not be null.
  if (NodePtr *node = timeoutNode(printer, false)) stopTimer(node);
  for (int i = 0; panel && i < OPgetScreens(typeOf(panel)); ++i)
    if (ScreenLabel *screen = findScreenLabel(printer, i)) freeScreenStrings(screen);
}

bool viewPanelCentred(short type) {
  // An area at 0,0 counts as centred, one at -1,0 doesn't, and a type without a panel area gives
  // false.
  const FullGuiPanelArea *area = FullGuiGetOppanels(static_cast<uint16_t>(type), 0);
  return area && area->x >= 0 && area->y >= 0;
}
