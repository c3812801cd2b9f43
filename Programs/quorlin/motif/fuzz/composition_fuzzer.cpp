// The picture composition over any configuration and status keys, against
// a definition whose keys cover every kind of picture. Input: a duplex
// byte, counts of inputs, outputs and heads with their rows (kind,
// position, paper, capacity; capacity; id, location), then status keys, one
// a line.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/fullgui_internal.h"
#include "Programs/quorlin/motif/picture_composition.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "protocol/qn_response.h"

namespace {

// Each picture line holds a key, the general, x and y words and a file. For T1F0C250, "s20o2h50"
// gives size 20, order 2 and height 50, "p40" gives x position 40, and "f4c+" gives overlap 4 and
// relation 1 (below).
const char *const kLines[] = {
    "480 760 0 0 0 1 0",
    "0 0 420 290 NO 5 5 280 410 9 1 30 5 5 10 380 20 280 printer fixed",
    "BASE_PRINTER s20o1h200 p40 p60 base",
    "SIDEVIEW s20o1 p40 p60 side",
    "DUPLEX s20o2h20 p40 f2c+ duplex",
    "T1F0C250 s20o2h50 p40 f4c+ tray1",
    "T2F0C500 s20o2h50 p40 f4c+ tray2",
    "O1C250 s20o3h30 p60 c- bin1",
    "O2C100 s20o3h30 p60 f3c-o2 bin2",
    "E20IIT2#500 s20o4 p10 p10 jam",
    "PH1L1 s20o5h10 p1 c+ head",
    "",
};

// Parsed on the first call and kept for the whole process. A failed parse is remembered too, and
// then every input returns at once.
FullGuiDefinition *definition() {
  static FullGuiDefinition d{};
  static const bool parsed = fullGuiParse(&d, const_cast<char **>(kLines), "fuzz.def");
  return parsed ? &d : nullptr;
}

// Reads past the end give 0, so a short input still fills every row it has announced; more() is
// what ends the reading of keys.
class Bytes {
 public:
  Bytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  bool more() const { return at_ < size_; }

 private:
  const uint8_t *data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FullGuiDefinition *d = definition();
  if (!d) return 0;
  // Relies on the fixed definition having one picture area with at least one size. The group
  // belongs to that definition and is used again by later runs, so it is not freed here.
  auto *group = static_cast<NodeArray *>(d->graphics[0].sizes->items[0]->record);
  Bytes in(data, size);
  GeneralInfo info{};
  GeneralInputTable inputs{};
  GeneralOutputTable outputs{};
  GeneralPrintHeadTable heads{};
  // The tables keep pointers to these rows. A deque leaves existing elements in place when it
  // grows at the end, whereas a vector could move them and leave the pointers dangling.
  std::deque<GeneralInput> inputRows;
  std::deque<GeneralOutput> outputRows;
  std::deque<GeneralPrintHead> headRows;
  info.duplex = in.next() & 1;
  info.inputs = &inputs;
  info.outputs = &outputs;
  info.print_heads = &heads;
  // The remainder is at most QN_MAX_INPUTS - 1, which bounds the rows whatever the byte; outputs
  // and heads are limited in the same way.
  for (int n = in.next() % QN_MAX_INPUTS; n > 0; --n) {
    GeneralInput &row = inputRows.emplace_back();
    row.first = in.next();
    row.third = in.next();
    row.fourth = in.next();
    row.capacity = static_cast<uint16_t>(in.next() << 8 | in.next());
    inputs.rows[inputs.count++] = &row;
  }
  for (int n = in.next() % QN_MAX_OUTPUTS; n > 0; --n) {
    GeneralOutput &row = outputRows.emplace_back();
    row.capacity = static_cast<uint16_t>(in.next() << 8 | in.next());
    outputs.rows[outputs.count++] = &row;
  }
  for (int n = in.next() % QN_MAX_PRINT_HEADS; n > 0; --n) {
    GeneralPrintHead &row = headRows.emplace_back();
    row.id = in.next();
    row.location = in.next();
    heads.rows[heads.count++] = &row;
  }
  // Starting with one empty key keeps back() valid, so there is at least one key even without
  // input. "A", two newlines and "B" give three keys, the middle one empty.
  std::deque<std::string> keys(1);
  while (in.more()) {
    const uint8_t c = in.next();
    if (c == '\n')
      keys.emplace_back();
    else if (c != '\0')
      keys.back() += static_cast<char>(c);
  }
  // The nodes point into the key strings, so keys must be complete before this loop and must
  // outlive mainList.
  std::deque<NodePtr> statusNodes;
  NodeArray *mainList = createNodeArray(10);
  for (std::string &key : keys)
    pushNodeArray(mainList, &statusNodes.emplace_back(NodePtr{key.data(), 0, nullptr}));
  PrinterStatus status{};
  status.mainList = mainList;
  PrinterFullGUI fullGui{};
  fullGui.info = &info;
  fullGui.pictures = createNodeArray(10);
  // Base pictures go in before the error pictures, and sorting follows once both are present. The
  // coordinates come last, as calcYCoord also takes the whole list.
  buildBasePicture(group, &fullGui, 8);
  buildErrorPicture(group, &fullGui, &status);
  sortPictures(fullGui.pictures);
  // last is the index of the final item, not a count, hence the <=.
  for (int i = 0; i <= fullGui.pictures->last; ++i) {
    const auto *picture = static_cast<const PictureNode *>(fullGui.pictures->items[i]->record);
    calcXCoord(picture);
    calcYCoord(picture, fullGui.pictures);
  }
  freeNodeArray(fullGui.pictures);
  // The status nodes live in the deque above, so freeing this array must not free the nodes
  // themselves.
  freeNodeArray(mainList);
  return 0;
}
