// The values changed in a settings menu, as the list a set request sends.
#include <cstdint>
#include <string>

#include "Programs/quorlin/core/tag_forms.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/tag_entries.h"

namespace {

// The list being collected, with the index entry of the array now open while
// nothing of that array has changed.
class Changes {
 public:
  ~Changes() { freeTagEntryType(list_); }
  Changes() = default;
  Changes(const Changes &) = delete;
  Changes &operator=(const Changes &) = delete;

  void value(TagEntryType *entry) {
    if (!entry) return;
    append(entry);
    changed_ = true;
    openIndex_ = nullptr;
  }

  // An index that nothing followed gives way to the next one.
  void index(TagEntryType *entry) {
    dropOpenIndex();
    if (!entry) return;
    append(entry);
    openIndex_ = entry;
  }

  // An array none of whose values changed is left out whole, so that its
  // end marker does not close another array.
  void end(TagEntryType *entry) {
    if (openIndex_) {
      dropOpenIndex();
      freeTagEntryType(entry);
      return;
    }
    if (changed_ && entry)
      append(entry);
    else
      freeTagEntryType(entry);
  }

  // The list, or null when nothing changed; the caller owns it.
  TagEntryType *take() {
    dropOpenIndex();
    TagEntryType *list = changed_ ? list_ : nullptr;
    if (!changed_) freeTagEntryType(list_);
    list_ = nullptr;
    return list;
  }

 private:
  void append(TagEntryType *entry) {
    entry->next = nullptr;
    list_ = addTagEntry(entry, list_);
  }

  // The open index is always the last entry: any entry after it closes it.
  void dropOpenIndex() {
    if (!openIndex_) return;
    if (list_ == openIndex_) {
      list_ = nullptr;
    } else {
      TagEntryType *before = list_;
      while (before->next != openIndex_) before = before->next;
      before->next = nullptr;
    }
    freeTagEntryType(openIndex_);
    openIndex_ = nullptr;
  }

  TagEntryType *list_ = nullptr;
  TagEntryType *openIndex_ = nullptr;
  bool changed_ = false;
};

}  // namespace

TagEntryType *mapListNode(const void *record) {
  const auto *list = static_cast<const ListNode *>(record);
  if (!list || list->current == list->defaultItem || list->current < 0 ||
      list->current >= list->count)
    return nullptr;
  return createTagEntryType(list->tag, list->items[list->current].value, nullptr);
}

TagEntryType *mapStringNode(const void *record) {
  const auto *field = static_cast<const StringNode *>(record);
  if (!field) return nullptr;
  // A default of one blank is kept as such while the field starts empty.
  const char *built = cmpstr(field->defaultValue, " ") == 0 ? "" : field->defaultValue;
  if (cmpstr(field->value ? field->value : "", built ? built : "") == 0) return nullptr;
  return createTagEntryType(field->tag, field->value, nullptr);
}

TagEntryType *mapNumberNode(const void *record) {
  const auto *field = static_cast<const NumberNode *>(record);
  if (!field || field->current == field->defaultValue) return nullptr;
  return createTagEntryType(field->tag, std::to_string(field->current).c_str(), nullptr);
}

TagEntryType *mapIndexNode(const void *record) {
  const auto *index = static_cast<const IndexNode *>(record);
  if (!index) return nullptr;
  // The entry maker takes an index as the text pointer itself.
  const auto *value = reinterpret_cast<const char *>(static_cast<uintptr_t>(index->index));
  return createTagEntryType(index->tag, value, nullptr);
}

TagEntryType *mapEndArrayNode(const void *record) {
  const auto *end = static_cast<const EndArrayNode *>(record);
  return end ? createTagEntryType(end->tag, nullptr, nullptr) : nullptr;
}

TagEntryType *makeTagList(MenuNode *menu) {
  if (!menu) return nullptr;
  Changes changes;
  for (int i = 0; i < menu->count; ++i) {
    const NodePtr &slot = menu->children[i];
    switch (slot.type) {
      case NODE_LIST:
      case NODE_EXISTING_LIST:
        changes.value(mapListNode(slot.record));
        break;
      case NODE_STRING:
        changes.value(mapStringNode(slot.record));
        break;
      case NODE_NUMBER:
        changes.value(mapNumberNode(slot.record));
        break;
      case NODE_INDEX:
        changes.index(mapIndexNode(slot.record));
        break;
      case NODE_END_ARRAY:
        changes.end(mapEndArrayNode(slot.record));
        break;
      default:
        break;
    }
  }
  return changes.take();
}
