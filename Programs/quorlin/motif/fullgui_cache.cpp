// The definitions of the printer types: read on first use and kept in the
// type's entry, or with caching off read again on every request; and the
// accessors over them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/fullgui_internal.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"

namespace {

// Takes an untyped pointer because it is also handed to the type list as its release hook.
// FullGuiFree gives up only what the record owns, so the record itself is freed after it.
void releaseDefinition(void *definition) {
  FullGuiFree(static_cast<FullGuiDefinition *>(definition));
  Free(definition);
}

struct Release {
  void operator()(FullGuiDefinition *definition) const { releaseDefinition(definition); }
};
using OwnedDefinition = std::unique_ptr<FullGuiDefinition, Release>;

// With caching off every request reads the file again, while the view keeps
// pointers into what it was given (buttons, areas, picture nodes). So none
// is freed during the run: a read whose strings equal those of one already
// made gives that one, and memory grows only when the file itself changes.
std::map<uint16_t, std::vector<std::pair<std::string, OwnedDefinition>>> uncachedReads;

// The list ends at its first empty string. Each string keeps a terminator in the result, so "ab",
// "c" and "a", "bc" give different keys although their letters are the same.
std::string joined(char **strings) {
  std::string all;
  for (; **strings; ++strings) (all += *strings) += '\0';
  return all;
}

// Null when memory runs out or the parse fails; in the second case the owner releases the record
// on the way out.
OwnedDefinition parsed(char **lines, const std::string &path) {
  OwnedDefinition definition(static_cast<FullGuiDefinition *>(Malloc(sizeof(FullGuiDefinition))));
  if (!definition || !fullGuiParse(definition.get(), lines, path.c_str())) return nullptr;
  return definition;
}

FullGuiDefinition *readUncached(const PrinterTypeEntry &entry) {
  const std::string path = fullGuiPath(entry.directory);
  char **lines = GenGuiReadFile(path.c_str());
  if (!lines) return nullptr;
  // The strings are copied out before GenGuiReadFile(nullptr), after which lines is no longer used
  // on any path.
  std::string contents = joined(lines);
  // Kept per type, so equal files of two types still give two separate definitions.
  auto &reads = uncachedReads[entry.type];
  OwnedDefinition definition;
  for (const auto &[strings, earlier] : reads)
    if (strings == contents) {
      GenGuiReadFile(nullptr);
      return earlier.get();
    }
  // Parsed only when no earlier read matches, and before the lines are given back, because the
  // parser reads them.
  definition = parsed(lines, path);
  GenGuiReadFile(nullptr);
  if (!definition) return nullptr;
  // Growing the vector moves only the owning pointers. The definitions stay where they are, so
  // addresses handed out earlier remain good.
  reads.emplace_back(std::move(contents), std::move(definition));
  return reads.back().second.get();
}

FullGuiDefinition *readCached(PrinterTypeEntry &entry) {
  if (!entry.fullGui) {
    // The initialiser of a static runs once, so the hook is registered by the first cached read,
    // before any entry holds a definition to release.
    static const bool registered = (GenGuiSetFullGuiRelease(releaseDefinition), true);
    (void)registered;
    const std::string path = fullGuiPath(entry.directory);
    char **lines = GenGuiReadFile(path.c_str());
    if (!lines) return nullptr;
    // Ownership passes to the entry, to be ended by the registered hook. A failed parse stores
    // null, which leaves the entry as if it had never been read.
    entry.fullGui = parsed(lines, path).release();
    GenGuiReadFile(nullptr);
  }
  return static_cast<FullGuiDefinition *>(entry.fullGui);
}

template <typename T>
T *at(T *items, int count, int i) {
  // With a count of 3, indexes 0 to 2 give an item; -1 and 3 give null, as does a missing array.
  return items && i >= 0 && i < count ? items + i : nullptr;
}

// Works for any record with the four fields. A null area becomes all zeros, which a caller cannot
// tell from an area defined that way.
template <typename T>
FullGuiSize sizeOf(const T *area) {
  return area ? FullGuiSize{area->x, area->y, area->height, area->width} : FullGuiSize{};
}

}  // namespace

FullGuiDefinition *FullGuiGetStruct(uint16_t type) {
  PrinterTypeList *list = GenGuiGetTypeList();
  const int i = GenGuiIndex(list, type);
  if (i < 0) {
    NLSCreateErrorNode(msg::GENprintertype_440, NLSInformationType, "Unknown Printer", nullptr,
                       static_cast<int>(type));
    return nullptr;
  }
  // Caching is asked about on each call, and the two ways keep separate stores: a definition held
  // by the entry is not consulted while caching is off.
  return noCache() ? readUncached(list->entries[i]) : readCached(list->entries[i]);
}

int FullGuiGetHeight(uint16_t type) {
  const FullGuiDefinition *d = FullGuiGetStruct(type);
  return d ? d->height : 0;
}

int FullGuiGetWidth(uint16_t type) {
  const FullGuiDefinition *d = FullGuiGetStruct(type);
  return d ? d->width : 0;
}

int FullGuiGetNumOppanels(uint16_t type) {
  const FullGuiDefinition *d = FullGuiGetStruct(type);
  return d ? d->panelCount : 0;
}

int FullGuiGetNumButtonBars(uint16_t type) {
  const FullGuiDefinition *d = FullGuiGetStruct(type);
  return d ? d->barCount : 0;
}

int FullGuiGetNumStatusArea(uint16_t type) {
  const FullGuiDefinition *d = FullGuiGetStruct(type);
  return d ? d->areaCount : 0;
}

int FullGuiGetNumGraphics(uint16_t type) {
  const FullGuiDefinition *d = FullGuiGetStruct(type);
  return d ? d->graphicCount : 0;
}

// Answers without fetching the definition, so an unknown type raises no message here.
int FullGuiGetNumSliders(uint16_t) { return 0; }

FullGuiPanelArea *FullGuiGetOppanels(uint16_t type, int i) {
  FullGuiDefinition *d = FullGuiGetStruct(type);
  return d ? at(d->panels, d->panelCount, i) : nullptr;
}

FullGuiButtonBar *FullGuiGetButtonBars(uint16_t type, int i) {
  FullGuiDefinition *d = FullGuiGetStruct(type);
  return d ? at(d->bars, d->barCount, i) : nullptr;
}

FullGuiStatusArea *FullGuiGetStatusArea(uint16_t type, int i) {
  FullGuiDefinition *d = FullGuiGetStruct(type);
  return d ? at(d->areas, d->areaCount, i) : nullptr;
}

FullGuiGraphic *FullGuiGetGraphics(uint16_t type, int i) {
  FullGuiDefinition *d = FullGuiGetStruct(type);
  return d ? at(d->graphics, d->graphicCount, i) : nullptr;
}

FullGuiSize FullGuiGetOppanelSize(uint16_t type, int i) {
  return sizeOf(FullGuiGetOppanels(type, i));
}

FullGuiSize FullGuiGetButtonBarSize(uint16_t type, int i) {
  return sizeOf(FullGuiGetButtonBars(type, i));
}

FullGuiSize FullGuiGetStatusAreaSize(uint16_t type, int i) {
  return sizeOf(FullGuiGetStatusArea(type, i));
}

FullGuiSize FullGuiGetGraphicsSize(uint16_t type, int i) {
  const FullGuiGraphic *g = FullGuiGetGraphics(type, i);
  return g ? FullGuiSize{0, 0, g->height, g->width} : FullGuiSize{};
}

FullGuiStatusItem *FullGuiGetStatusPict(uint16_t type, int area, const char *key) {
  // The area is fetched once, before the loop, so the search costs one read at most with caching
  // off. Keys are compared exactly, case included.
  FullGuiStatusArea *a = FullGuiGetStatusArea(type, area);
  for (int i = 0; a && key && i < a->count; ++i)
    if (a->items[i].key && std::string(a->items[i].key) == key) return &a->items[i];
  return nullptr;
}

#ifdef QUORLIN_TEST_SEAMS
// Every definition handed out with caching off dangles after this, so no view may still be using
// one.
void FullGuiForgetUncachedDefinitions() { uncachedReads.clear(); }
#endif
