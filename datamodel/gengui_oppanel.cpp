// The panel definitions of the printer types: read on first use and cached
// in the type's entry, or with caching off read again on every request.
#include <algorithm>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"

namespace {

// With caching off every request reads the file again. The front ends keep
// pointers into the definitions they were given (the records of the panel's
// LEDs and screens), so none is ever freed; instead a read whose strings
// equal those of a definition already made gives that definition, and
// memory grows only when the file itself changes during the run.
struct UncachedRead {
  std::string strings;
  OpPanelDefinition *definition;
};
std::map<uint16_t, std::vector<UncachedRead>> uncachedReads;

std::string joined(char **strings) {
  std::string all;
  for (; **strings; ++strings) {
    all += *strings;
    all += '\0';
  }
  return all;
}

OpPanelDefinition *readUncached(const PrinterTypeEntry &entry) {
  const std::string path = OPdefinitionPath(entry.directory);
  char **strings = GenGuiReadFile(path.c_str());
  if (!strings) return nullptr;
  std::string key = joined(strings);
  std::vector<UncachedRead> &reads = uncachedReads[entry.type];
  for (const UncachedRead &read : reads)
    if (read.strings == key) return read.definition;
  auto *definition = static_cast<OpPanelDefinition *>(Malloc(sizeof(OpPanelDefinition)));
  if (!definition) return nullptr;
  if (!OPparseDefinition(definition, strings, path.c_str())) {
    Free(definition);
    return nullptr;
  }
  reads.push_back({std::move(key), definition});
  return definition;
}

OpPanelDefinition *readCached(PrinterTypeEntry &entry) {
  if (entry.panel) return entry.panel;
  auto *definition = static_cast<OpPanelDefinition *>(Malloc(sizeof(OpPanelDefinition)));
  if (definition && !OPreadDefinition(definition, entry.directory)) {
    Free(definition);
    definition = nullptr;
  }
  entry.panel = definition;
  return definition;
}

int spanEnd(const PanelSpan &span) { return span.offset + span.length; }

template <int OpPanelDefinition::*Count>
int countOf(short type) {
  const OpPanelDefinition *d = OPgetDefinition(type);
  return d ? d->*Count : 0;
}

// A pointer to element i of one of the type's arrays, or null.
template <auto Array, int OpPanelDefinition::*Count>
auto elementOf(short type, int i)
    -> std::remove_reference_t<decltype(OPgetDefinition(type)->*Array)> {
  OpPanelDefinition *d = OPgetDefinition(type);
  return d && i >= 0 && i < d->*Count ? d->*Array + i : nullptr;
}

}  // namespace

OpPanelDefinition *OPgetDefinition(short type) {
  PrinterTypeList *list = GenGuiGetTypeList();
  int i = GenGuiIndex(list, static_cast<uint16_t>(type));
  if (i < 0) {
    NLSCreateErrorNode(msg::GENprintertype_440, NLSInformationType, "Unknown Printer", nullptr,
                       static_cast<int>(type));
    return nullptr;
  }
  return noCache() ? readUncached(list->entries[i]) : readCached(list->entries[i]);
}

OpPanelDefinition *OPgetSize(short type) { return OPgetDefinition(type); }

int OPgetScreens(short type) { return countOf<&OpPanelDefinition::screenCount>(type); }
int OPgetLEDs(short type) { return countOf<&OpPanelDefinition::ledCount>(type); }
int OPgetButtons(short type) { return countOf<&OpPanelDefinition::buttonCount>(type); }
int OPgetSounds(short type) { return countOf<&OpPanelDefinition::soundCount>(type); }

PanelScreen *OPgetScreen(short type, int i) {
  return elementOf<&OpPanelDefinition::screens, &OpPanelDefinition::screenCount>(type, i);
}

PanelLed *OPgetLED(short type, int i) {
  return elementOf<&OpPanelDefinition::leds, &OpPanelDefinition::ledCount>(type, i);
}

PanelButton *OPgetButton(short type, int i) {
  return elementOf<&OpPanelDefinition::buttons, &OpPanelDefinition::buttonCount>(type, i);
}

PanelSound *OPgetSound(short type, int i) {
  PanelSound **sound =
      elementOf<&OpPanelDefinition::sounds, &OpPanelDefinition::soundCount>(type, i);
  return sound ? *sound : nullptr;
}

int OPgetScrLength(short type) {
  const OpPanelDefinition *d = OPgetDefinition(type);
  int length = 0;
  for (int i = 0; d && i < d->screenCount; ++i)
    length = std::max(length, spanEnd(d->screens[i].text));
  return length;
}

// The sounds' spans count as well: their values are read from the same
// attribute bytes, which must reach that far.
int OPgetAttLength(short type) {
  const OpPanelDefinition *d = OPgetDefinition(type);
  int length = 0;
  for (int i = 0; d && i < d->screenCount; ++i)
    length = std::max(length, spanEnd(d->screens[i].attribute));
  for (int i = 0; d && i < d->ledCount; ++i)
    length = std::max(length, spanEnd(d->leds[i].attribute));
  for (int i = 0; d && i < d->soundCount; ++i)
    length = std::max(length, spanEnd(d->sounds[i]->attribute));
  return length;
}

#ifdef QUORLIN_TEST_SEAMS
void OPforgetUncachedDefinitions() {
  for (auto &[type, reads] : uncachedReads)
    for (UncachedRead &read : reads) {
      OPfreeDefinition(read.definition);
      Free(read.definition);
    }
  uncachedReads.clear();
}
#endif
