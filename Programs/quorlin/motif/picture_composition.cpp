// Composing a printer picture from its configuration and status keys.
#include "Programs/quorlin/motif/picture_composition.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Programs/quorlin/motif/fullgui.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_response.h"

namespace {

constexpr int kLastPrinterType = 1000;  // above: print servers and other devices
constexpr int kLegalPaper = 7;
constexpr int kTray = 1;

// Input kinds by their key letters; two-letter ones first, so that "MP" is
// not read as an unknown "M".
struct KindLetters {
  const char *letters;
  int kind;
};
constexpr KindLetters kKinds[] = {{"MP", 3}, {"ME", 4}, {"MT", 5}, {"U", 0}, {"T", 1}, {"F", 2}};

// Reverse lookup for building keys: kind 3 gives "MP", and a kind outside 0 to 5 gives null, which
// callers take as a reason to skip the input.
const char *lettersOf(int kind) {
  for (const KindLetters &k : kKinds)
    if (k.kind == kind) return k.letters;
  return nullptr;
}

// Caps the reported count at the table's limit so that loops stay within the rows, and counts a
// null table as empty. Single rows below the count may still be null, so the loops test each one.
template <typename Table>
int rowsOf(const Table *table, int limit) {
  return table ? std::min<int>(table->count, limit) : 0;
}

int inputCount(const GeneralInfo *info) { return info ? rowsOf(info->inputs, QN_MAX_INPUTS) : 0; }
int outputCount(const GeneralInfo *info) {
  return info ? rowsOf(info->outputs, QN_MAX_OUTPUTS) : 0;
}
int headCount(const GeneralInfo *info) {
  return info ? rowsOf(info->print_heads, QN_MAX_PRINT_HEADS) : 0;
}

// Kind, position and paper-size code of an input row.
int kindOf(const GeneralInput &input) { return input.first; }
int positionOf(const GeneralInput &input) { return input.third; }
bool isLegal(const GeneralInput &input) { return input.fourth == kLegalPaper; }

void append(NodeArray *pictures, NodePtr *picture) {
  if (pictures && picture) pushNodeArray(pictures, picture);
}

// Looks a key up in the group, with the trace of caching off, and appends
// what it finds.
bool appendKey(NodeArray *group, NodeArray *pictures, const std::string &key, const char *mark) {
  NodePtr *found = findNodePtr(group, key.c_str());
  if (noCache()) std::printf("%s Key %s %s\n", mark, key.c_str(), found ? "Found" : "Not Found");
  append(pictures, found);
  // The result tells whether the group has the key, even if there was no list to append to.
  return found != nullptr;
}

// Scanning the rows once per position puts the trays in position order, whatever their row order.
// A legal tray of 500 at position 1 and another paper size with 250 at position 2, with duplex,
// give "F1150020250DUP". A tray whose position exceeds the number of input rows is left out.
std::string configurationKeyF(const GeneralInfo &info) {
  std::string key = "F";
  const int inputs = inputCount(&info);
  for (int p = 1; p <= inputs; ++p)
    for (int i = 0; i < inputs; ++i) {
      const GeneralInput *in = info.inputs->rows[i];
      if (!in || kindOf(*in) != kTray || positionOf(*in) != p) continue;
      key += std::to_string(p) + (isLegal(*in) ? "1" : "0") + std::to_string(in->capacity);
    }
  if (info.duplex) key += "DUP";
  return key;
}

// Same order as the F key but without the paper digit and duplex suffix: those two trays give
// "S15002250".
std::string configurationKeyS(const GeneralInfo &info) {
  std::string key = "S";
  const int inputs = inputCount(&info);
  for (int p = 1; p <= inputs; ++p)
    for (int i = 0; i < inputs; ++i) {
      const GeneralInput *in = info.inputs->rows[i];
      if (!in || kindOf(*in) != kTray || positionOf(*in) != p) continue;
      key += std::to_string(p) + std::to_string(in->capacity);
    }
  return key;
}

// Counts inputs of kinds 2 and 5, the letters F and MT. Without any, the key is "TENV0", which is
// looked up like the others.
std::string envelopeKey(const GeneralInfo &info) {
  int feeders = 0;
  for (int i = 0; i < inputCount(&info); ++i) {
    const GeneralInput *in = info.inputs->rows[i];
    if (in && (kindOf(*in) == 2 || kindOf(*in) == 5)) ++feeders;
  }
  return "TENV" + std::to_string(feeders);
}

// Capacities are joined in row order without positions: 150 and 250 give "O150250".
std::string outputsKey(const GeneralInfo &info) {
  std::string key = "O";
  for (int i = 0; i < outputCount(&info); ++i)
    if (const GeneralOutput *out = info.outputs->rows[i]) key += std::to_string(out->capacity);
  return key;
}

const PictureNode *pictureOf(const NodePtr *node) {
  return static_cast<const PictureNode *>(node->record);
}

// The cast is there because findNodePtr takes a non-const array; the result is handed on as const.
const PictureNode *findPicture(const NodeArray *pictures, const char *key) {
  const NodePtr *node = findNodePtr(const_cast<NodeArray *>(pictures), key);
  return node ? pictureOf(node) : nullptr;
}

// The first picture whose key begins with the letter and the number, and
// no further digit: tray 1 is not tray 10, bin 1 not the bins' "O150250".
const PictureNode *stackedItem(const NodeArray *pictures, char letter, int k) {
  // For letter T and number 1, "T1F0C500" matches, while "T10F0C500" fails on the digit after the
  // prefix.
  const std::string prefix = letter + std::to_string(k);
  for (int i = 0; pictures && i <= pictures->last; ++i) {
    const char *key = pictures->items[i]->name;
    if (std::strncmp(key, prefix.c_str(), prefix.size()) == 0 &&
        !std::isdigit(static_cast<unsigned char>(key[prefix.size()])))
      return pictureOf(pictures->items[i]);
  }
  return nullptr;
}

// The number after the first occurrence of letter in key, 0 without one.
int numberAfter(const char *key, const char *letter) { return getSpecialInfo(key, letter); }

// Expects a name that starts with the five characters "SIZE#"; "SIZE#12" gives 12.
int sizeNumber(const NodePtr *group) { return std::atoi(group->name + std::strlen("SIZE#")); }

void traceNull(int line) {
  if (noCache()) std::printf("Returning NULL. File %s, Line %d\n", "picture_composition.cpp", line);
}

}  // namespace

// Returns the index of the first match, or -1. An empty pattern counts as no match, where strstr
// alone would report index 0.
int FindMatch(const char *text, const char *pattern) {
  if (!text || !pattern || !*pattern || std::strlen(pattern) > std::strlen(text)) return -1;
  const char *at = std::strstr(text, pattern);
  return at ? static_cast<int>(at - text) : -1;
}

// Reads an input's letters and number at the position: "T2" gives kind 1 and number 2. A position
// equal to the key's length is accepted but matches nothing. When the result is 0, kind and number
// are left untouched.
int GetTypeAndNumber(const char *key, int position, int *kind, int *number) {
  if (!key || position < 0 || position > static_cast<int>(std::strlen(key))) return 0;
  const char *p = key + position;
  for (const KindLetters &k : kKinds) {
    const size_t length = std::strlen(k.letters);
    if (std::strncmp(p, k.letters, length) != 0) continue;
    *kind = k.kind;
    *number = getSpecialInfo(p, k.letters);
    return 1;
  }
  return 0;
}

NodeArray *getPictureSize(PrinterHost *printer, PrinterFullGUI *fullGui, int area) {
  if (!printer || !printer->entry) return nullptr;
  const FullGuiGraphic *graphic = FullGuiGetGraphics(printer->entry->printer_type, area);
  // last is the index of the final element, so -1 means empty and 0 means a single element.
  if (!graphic || !graphic->sizes || graphic->sizes->last < 0) {
    traceNull(__LINE__);
    return nullptr;
  }
  const NodeArray *sizes = graphic->sizes;
  // A single size needs no choice, so it is returned even when the printer's configuration is not
  // known yet.
  if (sizes->last == 0) {
    if (noCache()) std::printf("Only One Possible Size: %d\n", sizeNumber(sizes->items[0]));
    return static_cast<NodeArray *>(sizes->items[0]->record);
  }
  const GeneralInfo *info = fullGui ? fullGui->info : nullptr;
  if (!info || !info->inputs || !info->outputs) {
    traceNull(__LINE__);
    return nullptr;
  }
  int trays = 0;
  for (int i = 0; i < inputCount(info); ++i)
    if (info->inputs->rows[i] && kindOf(*info->inputs->rows[i]) == kTray) ++trays;
  // Outputs and trays use up the base count: 10 with 2 outputs and 3 trays leaves 5. Among sizes
  // 2, 4 and 6 that selects 4.
  const int n = graphic->baseCount - outputCount(info) - trays;
  // The first size is the fallback when none fits. Each fitting size replaces the previous choice,
  // so the result is the largest only if the list is in ascending order.
  const NodePtr *chosen = sizes->items[0];
  for (int i = 0; i <= sizes->last; ++i)
    if (sizeNumber(sizes->items[i]) <= n) chosen = sizes->items[i];
  if (noCache()) std::printf("Using Size: %d Total Count: %d\n", sizeNumber(chosen), n);
  return static_cast<NodeArray *>(chosen->record);
}

void buildBasePicture(NodeArray *group, PrinterFullGUI *fullGui, int printerType) {
  NodeArray *pictures = fullGui ? fullGui->pictures : nullptr;
  appendKey(group, pictures, "BASE_PRINTER", " ");
  const GeneralInfo *info = fullGui ? fullGui->info : nullptr;
  if (printerType > kLastPrinterType || !info) return;
  // These are candidate keys: one that the group does not define adds nothing, so a graphic needs
  // entries only for the configurations it draws specially.
  for (const std::string &key :
       {configurationKeyF(*info), configurationKeyS(*info), envelopeKey(*info), outputsKey(*info)})
    appendKey(group, pictures, key, " ");
  if (info->duplex) appendKey(group, pictures, "DUPLEX", " ");
  // One key per input, from letters, position, legal flag and capacity: a tray at position 1 with
  // 500 sheets of another size than legal gives "T1F0C500".
  for (int i = 0; i < inputCount(info); ++i) {
    const GeneralInput *in = info->inputs->rows[i];
    const char *letters = in ? lettersOf(kindOf(*in)) : nullptr;
    if (!letters) continue;
    appendKey(group, pictures,
              letters + std::to_string(positionOf(*in)) + "F" + (isLegal(*in) ? "1" : "0") + "C" +
                  std::to_string(in->capacity),
              " ");
  }
  // Outputs are numbered by row from 1, and a null row still uses its number: capacity 250 in the
  // second row gives "O2C250".
  for (int i = 0; i < outputCount(info); ++i)
    if (const GeneralOutput *out = info->outputs->rows[i])
      appendKey(group, pictures, "O" + std::to_string(i + 1) + "C" + std::to_string(out->capacity),
                " ");
  // A head with id 2 at location 1 gives "PH2L1".
  for (int i = 0; i < headCount(info); ++i)
    if (const GeneralPrintHead *head = info->print_heads->rows[i])
      appendKey(group, pictures,
                "PH" + std::to_string(head->id) + "L" + std::to_string(head->location), " ");
}

void buildErrorPicture(NodeArray *group, PrinterFullGUI *fullGui, PrinterStatus *status) {
  if (!fullGui || !status) return;
  const GeneralInfo *info = fullGui->info;
  const struct {
    const NodeArray *list;
    const char *mark;
  } lists[] = {{status->mainList, "E"}, {status->infoList, "I"}};
  for (const auto &[list, mark] : lists)
    for (int i = 0; list && i <= list->last; ++i) {
      const char *key = list->items[i]->name;
      // A picture for the exact status key wins; the capacity variants below are tried only
      // without one.
      if (appendKey(group, fullGui->pictures, key, mark)) continue;
      const int marker = FindMatch(key, "II");
      int kind = 0, number = 0;
      // The input is named right after "II": a key ending in "IIT2" means kind 1, position 2. If
      // that tray holds 500, "#500" is added to the key and looked up again.
      if (marker < 0 || !GetTypeAndNumber(key, marker + 2, &kind, &number)) continue;
      // Without configuration data inputCount is 0, so info is not dereferenced.
      for (int k = 0; k < inputCount(info); ++k) {
        const GeneralInput *in = info->inputs->rows[k];
        if (in && kindOf(*in) == kind && positionOf(*in) == number)
          appendKey(group, fullGui->pictures, std::string(key) + "#" + std::to_string(in->capacity),
                    mark);
      }
    }
}

void sortPictures(NodeArray *pictures) {
  if (!pictures || pictures->last < 1) return;
  // The sort is stable, so pictures of equal order stay as appended, with base parts ahead of
  // status parts. The end pointer is last + 1 because last is an index.
  std::stable_sort(
      pictures->items, pictures->items + pictures->last + 1,
      [](const NodePtr *a, const NodePtr *b) { return pictureOf(a)->order < pictureOf(b)->order; });
}

void buildGraphicPicture(PrinterHost *printer, int area) {
  PrinterFullGUI *fullGui = findFullGUI(printer);
  PrinterStatus *status = findStatus(printer);
  if (!fullGui || !status || !fullGui->pictures) return;
  NodeArray *group = getPictureSize(printer, fullGui, area);
  if (!group) return;
  // Emptied only after a group was found, so an early return leaves the previous composition in
  // place.
  fullGui->pictures->last = -1;
  // entry cannot be null here, since getPictureSize returns no group without one.
  const int type = printer->entry->printer_type;
  if (status->highest && isGraphicError(status->highest)) {
    // A side view stands in for the whole base picture; the status pictures are added in either
    // case.
    if (!appendKey(group, fullGui->pictures, "SIDEVIEW", " "))
      buildBasePicture(group, fullGui, type);
    buildErrorPicture(group, fullGui, status);
  } else {
    buildBasePicture(group, fullGui, type);
  }
  sortPictures(fullGui->pictures);
}

int calcXCoord(const PictureNode *picture) { return picture->xPosition + picture->xOffset; }

// Finds the top of a picture from its yRelation: 0 uses its own position, -1 stacks outputs upward
// from the base, and 1 stacks trays downward below it. The number in the picture's key says how
// many items to pass, itself included. The list must already hold the composed base and stacked
// items; a missing item takes no room.
int calcYCoord(const PictureNode *picture, const NodeArray *pictures) {
  const PictureNode *base = findPicture(pictures, "BASE_PRINTER");
  const bool trace = noCache();
  if (trace) std::printf("Picture key %s\n", picture->key);
  int y = 0;
  int carry = 0;
  // One stacked item: below the one before it when it hangs under the body,
  // else above.
  auto stack = [&](const PictureNode *item) {
    if (item->yRelation == 1) {
      // carry is the depth of the item above, added only when another follows, so y stays at the
      // top of the latest item.
      y += carry - item->yOverlap;
      carry = item->height + item->yOverlap;
    } else {
      y -= item->height - item->yOverlap;
    }
    if (trace) std::printf("  %s: y %d carry %d\n", item->key, y, carry);
  };
  switch (picture->yRelation) {
    case 0:
      y = picture->yPosition;
      break;
    case -1: {
      // With the base at 100 and two outputs of height 30 and overlap 4, y goes to 74 and then 48.
      y = base ? base->yPosition : 0;
      const int n = std::strchr(picture->key, 'O') ? numberAfter(picture->key, "O") : 0;
      for (int k = 1; k <= n; ++k)
        if (const PictureNode *item = stackedItem(pictures, 'O', k)) stack(item);
      break;
    }
    case 1: {
      // A base at 100 with height 200 and overlap 5 starts at 305. A duplex unit of height 30 and
      // overlap 4 gives y 301 and carry 34; a tray of height 40 and overlap 6 then lands at 329,
      // and a second one like it at 369.
      y = base ? base->yPosition + base->yOverlap + base->height : 0;
      if (const PictureNode *duplex = findPicture(pictures, "DUPLEX")) {
        y -= duplex->yOverlap;
        carry = duplex->height + duplex->yOverlap;
      }
      const int n = numberAfter(picture->key, "T");
      for (int k = 1; k <= n; ++k)
        if (const PictureNode *item = stackedItem(pictures, 'T', k)) stack(item);
      break;
    }
    default:
      y = 0;
  }
  // The offset is applied last and in every case, so it shifts this picture without moving the
  // stack.
  return y + picture->yOffset;
}
