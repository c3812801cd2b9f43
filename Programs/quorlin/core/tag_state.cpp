// The state that the tag requests of the tools share.
#include <cstdio>

#include "Programs/quorlin/core/tag_forms.h"
#include "datamodel/host.h"

namespace {

// Both numbers start at -1. An unset area is still written out, as "-1", while an unset index
// gives null.
constexpr int kNone = -1;
// The texts are handed out as buffers of this size that the next call
// overwrites.
constexpr int kNumberText = 100;

unsigned char tagsReturned = 0;
int currentArea = kNone;
int currentArrayIndex = kNone;
PrinterHost *currentPrinter = nullptr;
HostEntry *currentHost = nullptr;
int adapterType = 0;

// Separate buffers, so an area text and an index text can be held at the same time.
char areaText[kNumberText];
char indexText[kNumberText];

}  // namespace

void setTagsReturned(unsigned char flag) { tagsReturned = flag; }
unsigned char getTagsReturned() { return tagsReturned; }

void setCurrentArea(int area) { currentArea = area; }
char *getCurrentArea() {
  std::snprintf(areaText, sizeof areaText, "%d", currentArea);
  return areaText;
}

void setCurrentArrayIndex(int index) { currentArrayIndex = index; }
char *getCurrentArrayIndex() {
  if (currentArrayIndex == kNone) return nullptr;
  std::snprintf(indexText, sizeof indexText, "%d", currentArrayIndex);
  return indexText;
}

void setCurrentPrinterNode(PrinterHost *printer) { currentPrinter = printer; }
PrinterHost *getCurrentPrinterNode() { return currentPrinter; }

void clientSetCurrentHostEntry(HostEntry *host) {
  // A replaced entry is freed here, so a pointer taken from the getter is dead once a different
  // host is set. The comparison keeps an entry that is set again from being freed while still
  // current.
  if (currentHost != host) freeHostEntry(currentHost);
  currentHost = host;
}
HostEntry *getCurrentHostEntry() { return currentHost; }

void setAdapterType(int type) { adapterType = type; }
int getAdapterType() { return adapterType; }
