// The operator panel's screen cut and run builder over any panel contents
// and maps: the cut never reads past the screen text and attribute bytes
// the panel holds, gives rows x columns of each, and the runs hold exactly
// those characters with a line break between rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/panel_look.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/printer.h"

namespace {

struct Input {
  const uint8_t *data;
  size_t size;
  int byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  // A signed value around the interesting sizes.
  int small() { return byte() - 16; }
  std::vector<unsigned char> bytes(size_t most) {
    const size_t n = std::min<size_t>(static_cast<size_t>(byte()) % (most + 1), size);
    std::vector<unsigned char> out(data, data + n);
    data += n;
    size -= n;
    return out;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Input in{data, size};
  const int rows = in.byte() % 6;
  const int columns = in.byte() % 42;
  PanelScreen screen{};
  screen.rows = rows;
  screen.columns = columns;
  screen.text = {in.small() * 4, in.small() * 4, 0, nullptr};
  int pairs[4][2];
  const int pairCount = in.byte() % 5;
  for (int i = 0; i < pairCount; ++i) {
    pairs[i][0] = in.byte();
    pairs[i][1] = in.byte();
  }
  screen.attribute = {in.small() * 4, in.small() * 4, pairCount, pairCount ? pairs : nullptr};
  PanelLed led{};
  led.attribute = {in.small(), in.small(), pairCount, pairCount ? pairs : nullptr};

  // The panel holds what the server sent, cut or padded to the lengths its
  // type's definition gives (never negative): a NUL-terminated text and the
  // attribute bytes, each on a heap block of exactly that size.
  std::vector<unsigned char> text = in.bytes(200);
  for (unsigned char &c : text)
    if (c == 0) c = ' ';
  std::vector<unsigned char> attributes = in.bytes(200);
  std::string screenText(text.begin(), text.end());
  PrinterOpPanel panel{};
  panel.screen = text.empty() ? nullptr : screenText.data();
  panel.screenLength = static_cast<int>(text.size());
  panel.attributes = attributes.empty() ? nullptr : attributes.data();
  panel.attributeLength = static_cast<int>(attributes.size());

  const ScreenContents contents = cutScreen(panel, screen);
  const size_t cells = static_cast<size_t>(rows * columns);
  if (contents.text.size() != cells || contents.attributes.size() != cells) std::abort();
  (void)cutLedAttribute(panel, led);

  const ScreenRuns runs = buildScreenRuns(contents.text, contents.attributes, rows, columns);
  std::string joined;
  std::string blinkOff;
  for (const ScreenRun &run : runs.runs) {
    if (run.text.size() != run.blinkOff.size()) std::abort();
    joined += run.text;
    blinkOff += run.blinkOff;
  }
  const size_t breaks = rows > 0 && columns > 0 ? static_cast<size_t>(rows - 1) : 0;
  if (joined.size() != cells + breaks) std::abort();
  if (runs.blinks != (joined != blinkOff)) {
    // A blinking blank looks the same either way.
    bool blankOnly = true;
    for (size_t i = 0; i < cells; ++i)
      if (contents.attributes[i] & kScreenBlink) blankOnly &= contents.text[i] == ' ';
    if (!blankOnly) std::abort();
  }
  return 0;
}
