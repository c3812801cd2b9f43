// Outside text through the rows and lines of the character screens: whatever
// the text, nothing but the layer's own line ends reaches the terminal as a
// control character, and no row is wider than the screen.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_test_seams.h"
#include "datamodel/nodes.h"

namespace {

std::string out;

bool setUp() {
  setenv("TERM", "tmux-256color", 1);
  setenv("COLUMNS", "80", 1);
  setenv("LINES", "24", 1);
  tiCaptureOutput(&out);
  setupCharWindow();
  return true;
}

bool isControl(unsigned char c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

void check() {
  std::size_t start = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == '\r' && i + 1 < out.size() && out[i + 1] == '\n') {
      if (start > 0 && i - start > static_cast<std::size_t>(getNumOfCols())) std::abort();
      start = ++i + 1;
    } else if (isControl(c) && c != '\t') {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = setUp();
  (void)ready;
  const std::string text(reinterpret_cast<const char *>(data), size);
  const int width = size ? data[0] : 0;
  out.clear();
  resetRow();
  resetCol();
  stringPutp(text.c_str(), 0);
  newLine();
  for (int style : {LINE_CENTRED, LINE_TITLE_BAR, LINE_PLAIN}) {
    printALine(text.c_str(), style);
    if (style == LINE_PLAIN) newLine();
  }
  printLineItem(1, text.c_str(), text.c_str());
  printListItem(2, text.c_str(), text.c_str(), width);
  if (StaticNode *row = create_static_node(text.c_str(), "s", text.c_str())) {
    printStaticLine(row, width);
    freeStaticNode(row);
  }
  check();
  return 0;
}
