// The panel in characters over any panel definition and any panel
// contents: the input is the definition's text, a line "%%", then the
// screen text and attribute bytes the server sent. Every grid has the
// definition's size, and every printed line stays within the width.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Programs/quorlin/core/char/oppanel.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/printer.h"

namespace {

int spanEnd(const PanelSpan &span) { return std::max(0, span.offset) + std::max(0, span.length); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  const size_t split = input.find("\n%%\n");
  if (split == std::string::npos) return 0;
  const std::string text = input.substr(0, split);
  std::string contents = input.substr(split + 4);
  const int fd = memfd_create("oppanel", 0);
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) abort();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  char **strings = GenGuiReadFile(path.c_str());
  OpPanelDefinition definition{};
  const int read = strings ? OPparseDefinition(&definition, strings, path.c_str()) : 0;
  close(fd);
  if (!read) {
    OPfreeDefinition(&definition);
    return 0;
  }
  // The contents as the PANEL record keeps them: as long as the spans reach,
  // the screen text ending in a NUL.
  int screenLength = 0;
  int attributeLength = 0;
  for (int i = 0; i < definition.screenCount; ++i) {
    screenLength = std::max(screenLength, spanEnd(definition.screens[i].text));
    attributeLength = std::max(attributeLength, spanEnd(definition.screens[i].attribute));
  }
  for (int i = 0; i < definition.ledCount; ++i)
    attributeLength = std::max(attributeLength, spanEnd(definition.leds[i].attribute));
  contents.resize(static_cast<size_t>(screenLength + attributeLength), ' ');
  std::string screen = contents.substr(0, static_cast<size_t>(screenLength));
  std::string attributes = contents.substr(static_cast<size_t>(screenLength));
  PrinterOpPanel panel{};
  panel.screen = screen.data();
  panel.attributes = reinterpret_cast<unsigned char *>(attributes.data());
  const PanelGrid grid = composePanelGrid(definition, panel);
  const size_t cells = static_cast<size_t>(std::max(0, definition.rows)) *
                       static_cast<size_t>(std::max(0, definition.columns));
  if (grid.cells.size() != cells || grid.attributes.size() != cells) abort();
  for (int width : {79, 20, 3}) {
    for (const PanelLine &line : panelLines(grid, width))
      if (line.text.size() > static_cast<size_t>(std::max(width, 4)) ||
          line.text.size() != line.attributes.size())
        abort();
  }
  OPfreeDefinition(&definition);
  return 0;
}
