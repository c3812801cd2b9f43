// The information tree over any printer entry the server may send: the
// entry decoded as the client decodes it, its general information copied
// into a "Full GUI" record as the client keeps it, and the tree made from
// the copy, every text read. Input: the entry's data.
#include <cstddef>
#include <cstdint>

#include "Programs/quorlin/motif/info_tree.h"
#include "datamodel/printer.h"
#include "protocol/qn_decoders.h"

namespace {

volatile size_t sink;

void touch(const TreeNode &node) {
  for (const auto &child : node.children) {
    sink = sink + child->text.size() + child->picture.size();
    touch(*child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  WireReader reader(data, size);
  PrinterEntry entry{};
  if (!decode_printer_entry(reader, entry)) return 0;
  TreeNode root;
  PrintGeneralInfo(&entry, entry.general_info, &root);
  touch(root);
  if (NodePtr *node = createPrinterFullGUI(entry.general_info, 1)) {
    const auto *record = static_cast<PrinterFullGUI *>(node->record);
    PrintGeneralInfo(&entry, record->info, &root);
    touch(root);
    freeNodePtr(node, 0);
  }
  release_printer_entry();
  return 0;
}
