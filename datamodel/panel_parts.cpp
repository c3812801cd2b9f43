// The nodes of a printer's panel emulation: one per LED and screen label.
#include <cstdio>

#include "datamodel/printer.h"

namespace {

// Makes the record first and then its link, named from the number, so n = 3 gives "LED3" or
// "SCREEN3". The definition is only pointed to and must outlive the record.
template <typename Record>
NodePtr *newPartNode(int type, const char *format, int n, const void *definition) {
  auto *record = static_cast<Record *>(Malloc(sizeof(Record)));
  if (!record) return nullptr;
  record->definition = definition;
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  NodePtr *node = create_node_ptr(type, record, name);
  // Without a link nothing else refers to the record, so it is freed here.
  if (!node) Free(record);
  return node;
}

}  // namespace

NodePtr *createLedLight(const void *definition, int n) {
  return newPartNode<LedLight>(NODE_LED, "LED%d", n, definition);
}

NodePtr *createScreenLabel(const void *definition, int n) {
  return newPartNode<ScreenLabel>(NODE_SCREEN_LABEL, "SCREEN%d", n, definition);
}

void freeLedLight(LedLight *led) { Free(led); }

// Frees the label's two texts but not its definition, which it merely borrows.
void freeScreenLabel(ScreenLabel *label) {
  if (!label) return;
  Free(label->blinkOffText);
  Free(label->normalText);
  Free(label);
}
