// A server's tag-variable reply of any content, against a table with a tag
// of every type, as a settings menu of the listing tool and of the changing
// tool; every entry of the changing tool's menu is then changed and the
// changes collected, which must encode again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/printer_settings.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/tag_forms.h"
#include "datamodel/nodes.h"
#include "datamodel/tag_entries.h"
#include "protocol/qn_response.h"
#include "protocol/tag_vars.h"
#include "protocol/tests/all_types_stream.h"

namespace {

void changeEverything(MenuNode *menu) {
  for (int i = 0; i < menu->count; ++i) {
    NodePtr &slot = menu->children[i];
    if (slot.type == NODE_NUMBER) {
      auto *field = static_cast<NumberNode *>(slot.record);
      field->current = field->current == field->maximum ? field->minimum : field->maximum;
    } else if (slot.type == NODE_LIST) {
      auto *list = static_cast<ListNode *>(slot.record);
      list->current = list->count - 1 - list->current;
    } else if (slot.type == NODE_STRING) {
      auto *field = static_cast<StringNode *>(slot.record);
      if (field->value && field->maxLength > 0) std::strncpy(field->value, "x", 2);
    }
  }
}

void showReply(ResponseRecord *record, int tool, bool change) {
  if (initFormStacks() != 1) return;
  setCurrentlyExecuting(tool);
  qnTagCallback(record, 1);
  NodePtr *top = getTopMenuNode();
  if (change && top && top->type == NODE_MENU) {
    auto *menu = static_cast<MenuNode *>(top->record);
    changeEverything(menu);
    TagEntryType *list = makeTagList(menu);
    doesAdapterNeedsResetting(list);
    std::vector<unsigned char> out(65536);
    int length = 0;
    // Whatever the server sent decodes within a wire form's limits, so its
    // changes encode again.
    if (list && put_tag_vars(list, out.data(), out.size(), &length) != 0) __builtin_trap();
    freeTagEntryType(list);
  }
  freeFormRoots();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  setToDisplayMode(DISPLAY_SILENT);
  setTempDisplay(DISPLAY_SILENT);
  const wire::Bytes stream = fixture::all_types_stream();
  return convert_ds_to_tag_table_array(stream.data(), stream.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TagEntryType *list = nullptr;
  if (get_tag_vars(&list, data, size) == 0) {
    ResponseRecord record{};
    record.kind = QN_TAG_VARS;
    record.tags = list;
    showReply(&record, TOOL_LSZTKPRT, false);
    showReply(&record, TOOL_CHZTKPRT, true);
  }
  free_tag_entries(list);
  return 0;
}
