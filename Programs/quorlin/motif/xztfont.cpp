/*
 * Builds Motif font lists from X fonts and keeps them in a node array under a name the caller
 * chooses. getFontList is the one-font case and passes its name on to getFontsList as both key and
 * font name. getFontsList looks the key up first; on a miss makeRecord loads the fonts and the
 * record goes into the array as a new node. Callers get the cached list itself, so they must not
 * free it.
 */
#include "Programs/quorlin/motif/xztfont.h"

#include <cstdarg>

#include "Programs/quorlin/motif/xclient.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/qnclientutils.h"

namespace {

constexpr int kMostFonts = 3;
constexpr int kNLSMemoryError = 301;
constexpr int kErrorNode = 1;

struct FontRecord {
  XFontStruct *fonts[kMostFonts];
  XmFontList list;
};

NodeArray *cache = nullptr;

// The display the fonts are loaded on, taken once. The application's until
// a message window is made on another.
Display *fontDisplay() {
  static Display *const display = XtDisplay(topLevel);
  return display;
}

void memoryError(int line) {
  NLSCreateErrorNode(kNLSMemoryError, kErrorNode, "IME", nullptr, "xztfont", line);
}

FontRecord *makeRecord(va_list pairs) {
  auto *record = static_cast<FontRecord *>(Malloc(sizeof(FontRecord)));
  if (!record) return nullptr;
  int loaded = 0;
  for (int pair = 0; pair < kMostFonts; ++pair) {
    const char *fontName = va_arg(pairs, const char *);
    if (!fontName) break;
    // The tag is read before the font is tried, so a font that does not load still uses up its
    // whole pair and the next round starts at a font name.
    const char *tag = va_arg(pairs, const char *);
    XFontStruct *font = XLoadQueryFont(fontDisplay(), fontName);
    if (!font) continue;
    record->fonts[loaded++] = font;
    // Entries rather than XmFontListAdd, which leaks a piece of every
    // rendition it adds.
    XmFontListEntry entry = XmFontListEntryCreate(const_cast<char *>(tag), XmFONT_IS_FONT, font);
    record->list = XmFontListAppendEntry(record->list, entry);
    XmFontListEntryFree(&entry);
  }
  return record;
}

}  // namespace

XmFontList getFontList(const char *name) { return getFontsList(name, name, "normal", nullptr); }

XmFontList getFontsList(const char *name, ...) {
  if (!cache) cache = createNodeArray(10);
  if (!cache) {
    memoryError(__LINE__);
    return nullptr;
  }
  // A hit ignores the pairs: the fonts of the first request under a name stay in force.
  if (auto *kept = static_cast<FontRecord *>(findNode(cache, name))) return kept->list;
  va_list pairs;
  va_start(pairs, name);
  FontRecord *record = makeRecord(pairs);
  va_end(pairs);
  if (!record) {
    memoryError(__LINE__);
    return nullptr;
  }
  NodePtr *node = create_node_ptr(NODE_FONT, record, name);
  if (node && pushNodeArray(cache, node) != 0) freeNodePtr(node, 0);
  return record->list;
}
