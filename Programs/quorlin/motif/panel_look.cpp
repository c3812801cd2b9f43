/*
 * Turns the raw contents of an operator panel into plain values that can be drawn: characters with
 * attributes, runs of like characters, LED states and a title. cutScreen produces the text and
 * attributes that buildScreenRuns then groups, while cutLedAttribute yields the value that ledLook
 * splits and mixLedColours colours. Attribute bytes go through a zero-padded copy before they are
 * parsed, and the buffers the parsers return are freed here once copied.
 */
#include "Programs/quorlin/motif/panel_look.h"

#include <algorithm>
#include <cstdio>

#include "datamodel/gengui_oppanel.h"
#include "datamodel/gengui_panel.h"
#include "datamodel/memory.h"
#include "datamodel/printer.h"

namespace {

// No panel has screens near this size; a definition that asks for more is
// drawn cut to it rather than trusted with the allocation.
constexpr long kMaxScreenCells = 1L << 16;

// The product is formed as a long before it is capped: 300 by 300 gives 90,000 and is cut to
// 65,536. A zero or negative side gives no cells.
int screenCells(int rows, int columns) {
  if (rows <= 0 || columns <= 0) return 0;
  return static_cast<int>(std::min(static_cast<long>(rows) * columns, kMaxScreenCells));
}

// The attribute bytes of the span that the panel holds, zero (no value) for
// the rest: the cut never reads past what was received.
std::vector<unsigned char> spanBytes(const PrinterOpPanel &panel, const PanelSpan &span) {
  std::vector<unsigned char> bytes(static_cast<size_t>(std::max(span.length, 0)), 0);
  if (!panel.attributes || span.offset < 0) return bytes;
  // With 14 bytes held, a span at offset 10 of length 8 copies 4 bytes and leaves 4 zeros.
  const long available = static_cast<long>(panel.attributeLength) - span.offset;
  const long count = std::min<long>(available, span.length);
  if (count > 0) std::copy_n(panel.attributes + span.offset, count, bytes.begin());
  return bytes;
}

}  // namespace

ScreenContents cutScreen(const PrinterOpPanel &panel, const PanelScreen &screen) {
  const int cells = screenCells(screen.rows, screen.columns);
  ScreenContents contents;
  PanelSpan textSpan = screen.text;
  char *text = OPparseScreen(panel.screen, &textSpan);
  contents.text.assign(text ? text : "");
  Free(text);
  // Short text is padded with blanks and long text cut, so text and attributes have the same
  // length.
  contents.text.resize(static_cast<size_t>(cells), ' ');

  PanelSpan attributeSpan = screen.attribute;
  std::vector<unsigned char> bytes = spanBytes(panel, attributeSpan);
  // The copied bytes begin at the span's start, so the original offset would be counted twice.
  attributeSpan.offset = 0;
  int *values = OPparseAttribute(bytes.data(), &attributeSpan, cells);
  if (values)
    contents.attributes.assign(values, values + cells);
  else
    contents.attributes.assign(static_cast<size_t>(cells), kScreenNormal);
  Free(values);
  return contents;
}

ScreenRuns buildScreenRuns(std::string_view text, const std::vector<int> &attributes, int rows,
                           int columns) {
  ScreenRuns result;
  result.runs.push_back({kNormalTag, "", ""});
  int previous = kScreenNormal;
  const size_t cells =
      std::min({static_cast<size_t>(screenCells(rows, columns)), text.size(), attributes.size()});
  for (size_t i = 0; i < cells; ++i) {
    // The row break is added before the attribute is examined, so it ends up in the old run even
    // when the new row starts another.
    if (i > 0 && i % static_cast<size_t>(columns) == 0) {
      result.runs.back().text += '\n';
      result.runs.back().blinkOff += '\n';
    }
    const int attribute = attributes[i];
    if (attribute != previous) {
      // A change from 0x1 to 0x2 has neither bit and continues the current run; a change to 0x5
      // opens two runs, and the characters go to the underlined one.
      if (attribute & kScreenNormal) result.runs.push_back({kNormalTag, "", ""});
      if (attribute & kScreenUnderline) result.runs.push_back({kUnderlineTag, "", ""});
    }
    previous = attribute;
    const bool blinking = attribute & kScreenBlink;
    result.blinks |= blinking;
    result.runs.back().text += text[i];
    result.runs.back().blinkOff += blinking ? ' ' : text[i];
  }
  return result;
}

LedLook ledLook(int attribute) {
  LedLook look;
  look.blink = attribute & kLedBlink;
  look.on = !(attribute & kLedOff);
  if (look.on)
    for (int bit : kLedColourBits) look.colours |= attribute & bit;
  return look;
}

// Colours 0xA0, for example, combine entries 1 and 3, red and blue.
Rgb mixLedColours(int colours, const Rgb (&named)[kLedColourCount]) {
  Rgb mix;
  for (int i = 0; i < kLedColourCount; ++i) {
    if (!(colours & kLedColourBits[i])) continue;
    mix.red |= named[i].red;
    mix.green |= named[i].green;
    mix.blue |= named[i].blue;
  }
  return mix;
}

// The port is a character code: "lab" with 65 becomes "lab-A".
std::string opPanelTitle(const char *name, int port) {
  std::string title = name ? name : "";
  title += '-';
  if (port) title += static_cast<char>(port);
  return title;
}

int cutLedAttribute(const PrinterOpPanel &panel, const PanelLed &led) {
  PanelSpan span = led.attribute;
  std::vector<unsigned char> bytes = spanBytes(panel, span);
  span.offset = 0;
  int *value = OPparseAttribute(bytes.data(), &span, 1);
  const int attribute = value ? *value : kLedOff;
  Free(value);
  return attribute;
}
