/*
 * Turns a printer's entry and general information into a tree of text lines with picture names.
 * PrintGeneralInfo empties the root and then adds lines in a fixed order, making a folder for each
 * table that is present and passing input and output rows to addInput and addOutput. Everything
 * hangs on the node that TreeNode::add returns, which becomes the parent of the next level.
 * Printer and adapter types choose texts and pictures and hide some lines, while the source tables
 * are only read.
 */
#include "Programs/quorlin/motif/info_tree.h"

#include <algorithm>
#include <cstring>

#include "Programs/quorlin/motif/message_text.h"
#include "common_libraries/NLS/message_numbers.h"
#include "protocol/qn_response.h"

namespace {

// Above this a capacity is not a count of sheets.
constexpr int kLargestCapacity = 65500;
// The paper-size code of an envelope the printer cannot name.
constexpr int kUnknownEnvelope = 255;
// Compared with "greater than" in paperSizeText: for code 255, type 1001 gets message 2774, while
// type 1000 still gets 2549.
constexpr int kPrintServerTypes = 1000;

// These are the values of an input's first field. A value outside the list is no error: addInput
// then shows the input's own name.
enum InputKind : int {
  kUnknownInput = 0,
  kTray = 1,
  kFeeder = 2,
  kManualPaper = 3,
  kManualEnvelope = 4,
  kMultiPurposeTray = 5,
};

// Types whose last option and colour flag describe no installed part.
bool hidesColourAndLastOption(int type) { return type == 7 || type == 251; }

std::string printServerText(int adapterType) {
  // The adapter type is the index, so the order carries meaning: type 11 gives message 2780. With
  // 21 entries, types -1 and 21 both fall back to message 2511. foreignPrintServer's range of 11
  // to 14 depends on these positions, so new entries belong at the end.
  static const int kServers[] = {
      msg::HLPTreeAdaptertypeUnknown_2511,
      msg::HLPTreeSmallCard_2512,
      msg::HLPTreeLargeCard_2513,
      msg::HLPTreeHeskAdapter_2514,
      msg::HLPTree3portAdapter_2515,
      msg::HLPTreeJetDirectAdapter_2516,
      msg::HLPTreeJetDirect3PortAdapter_2517,
      msg::HLPTreePelrixTolmAdapter_2518,
      msg::HLPTree1PortAdapter_2519,
      msg::HLPTree2PortAdapter_2520,
      msg::HLPTreePelrixGryn3PortAdapter_2521,
      msg::HLPTreeIbmAdapter_2780,
      msg::HLPTreeTektronixAdapter_2781,
      msg::HLPTreeXeroxAdapter_2782,
      msg::HLPTreeKyoceraAdapter_2779,
      msg::HLPTreePelrixJT71_2827,
      msg::HLPTreePelrixJT86_2828,
      msg::HLPTreeSelvaneQuenlowENA_2842,
      msg::HLPTreeWQ35XX_2PAR_1SER_2843,
      msg::HLPTreeWQ38XX_1PAR_2844,
      msg::HLPTreeWQ38XX_2PAR_1SER_2845,
  };
  constexpr int kKnown = sizeof kServers / sizeof kServers[0];
  return messageText(adapterType >= 0 && adapterType < kKnown
                         ? kServers[adapterType]
                         : msg::HLPTreeAdaptertypeUnknown_2511);
}

// The print servers of other makers, of which nothing more is known.
bool foreignPrintServer(int adapterType) { return adapterType >= 11 && adapterType <= 14; }

// Code 255 is handled before the table because its text depends on the printer type as well. A
// code in neither place, such as 3, gives the fixed text "Size N/A", which does not come from the
// message catalogue.
std::string paperSizeText(int code, int printerType) {
  struct Size {
    int code;
    int message;
  };
  static const Size kSizes[] = {
      {1, msg::HLPTreeSizeLetter_2534},
      {2, msg::HLPTreeSizeB_2535},
      {7, msg::HLPTreeSizeLegal_2536},
      {9, msg::HLPTreeSizeExecutive_2537},
      {10, msg::HLPTreeSizeUniversal_2538},
      {21, msg::HLPTreeSizeA3_2539},
      {22, msg::HLPTreeSizeA4_2540},
      {23, msg::HLPTreeSizeA5_2541},
      {53, msg::HLPTreeSizeB5_2542},
      {83, msg::HLPTreeSizeB5Envelope_2543},
      {84, msg::HLPTreeSizeC5Envelope_2544},
      {88, msg::HLPTreeSizeDLEnvelope_2545},
      {128, msg::HLPTreeSize7THREE_FORTHSEnvelope_2546},
      {129, msg::HLPTreeSizeCOM9Envelope_2547},
      {130, msg::HLPTreeSizeCOM10Envelope_2548},
  };
  if (code == kUnknownEnvelope) {
    return messageText(printerType > kPrintServerTypes ? msg::HLPTreeSizeUnknownEnvelope_2774
                                                       : msg::HLPTreeSizeotherEnvelope_2549);
  }
  for (const Size &size : kSizes)
    if (size.code == code) return messageText(size.message);
  return "Size N/A";
}

// Adds one line for the input with two children beneath it, the capacity and then the paper size.
void addInput(TreeNode *folder, const GeneralInput &input, int printerType) {
  std::string text;
  const char *picture = "tray_tree_icon";
  const int number = input.third;
  switch (input.first) {
    case kUnknownInput:
      text = messageText(msg::HLPTreeUnknown_2526);
      break;
    case kTray:
      text = messageText(msg::HLPTreeTray_2527, number);
      break;
    case kFeeder:
      text = messageText(msg::HLPTreeFeeder_2528, number);
      break;
    case kManualPaper:
      text = messageText(msg::HLPTreeManualPaper_2529, number);
      picture = "manual_tree_icon";
      break;
    case kManualEnvelope:
      text = messageText(msg::HLPTreeManualEnvelope_2530, number);
      picture = "env_tree_icon";
      break;
    case kMultiPurposeTray:
      text = messageText(msg::HLPTreeMultiPurposeTray_2531, number);
      break;
    default:
      // A null name leaves the text empty, but the line and its two children are still added.
      if (input.name) text = input.name;
      break;
  }
  TreeNode *line = folder->add(std::move(text), picture);
  // The limit itself still counts as a number of sheets: 65500 is printed, 65501 gives the "not
  // available" text.
  line->add(input.capacity > kLargestCapacity
                ? messageText(msg::HLPTreeCapacityNA_2532)
                : messageText(msg::HLPTreeCapacity_2533, input.capacity),
            "paper_tree_icon");
  line->add(paperSizeText(input.fourth, printerType), "paper_tree_icon");
}

// The caller decides which bin is the standard one; the output's number is not consulted for that.
// The other bins are shown one lower than their number, so an output numbered 3 reads as bin 2.
void addOutput(TreeNode *folder, const GeneralOutput &output, bool first) {
  TreeNode *line = folder->add(first ? messageText(msg::HLPTreeStandardBin_2551)
                                     : messageText(msg::HLPTreeOutputBin_2552, output.number - 1),
                               "bin_tree_icon");
  line->add(messageText(msg::HLPTreeCapacityd_2553, output.capacity), "paper_tree_icon");
}

const char *optionPicture(const char *name) {
  struct Prefix {
    const char *letters;
    const char *picture;
  };
  static const Prefix kPrefixes[] = {
      {"FL", "flash_tree_icon"}, {"DI", "driver_tree_icon"}, {"DU", "duplex_tree_icon"},
      {"ME", "ram_tree_icon"},   {"CO", "color_tree_icon"},  {"IN", "ina_tree_icon"},
  };
  // Only the first two letters count, and their case matters: "DUPLEX" matches "DU", "Duplex"
  // matches nothing. A null name matches no prefix and ends at the general picture.
  for (const Prefix &prefix : kPrefixes)
    if (name && std::strncmp(name, prefix.letters, 2) == 0) return prefix.picture;
  return "file_open";
}

// The shown rows of a table: at most its capacity, whatever its count says.
template <typename Table>
int rowsOf(const Table &table) {
  // This needs rows to be a true array inside the table; with a pointer the division would not
  // give the row count. A negative count passes through, and the callers' loops then run zero
  // times.
  constexpr int capacity = sizeof table.rows / sizeof table.rows[0];
  return std::min<int>(table.count, capacity);
}
// The option table keeps names rather than rows, so its limit is a constant instead of rowsOf's
// array size.
int optionsOf(const GeneralOptionTable &table) {
  return std::min<int>(table.count, QN_MAX_OPTIONS);
}

}  // namespace

TreeNode *TreeNode::add(std::string text, std::string picture) {
  auto child = std::make_unique<TreeNode>();
  child->text = std::move(text);
  child->picture = std::move(picture);
  children.push_back(std::move(child));
  // Each child has its own heap block, so this pointer stays good while more siblings are added
  // and the vector grows. It ends when the parent's children are cleared or the parent goes.
  return children.back().get();
}

void PrintGeneralInfo(const PrinterEntry *entry, const GeneralInfo *info, TreeNode *root) {
  root->expanded = 1;
  // Frees the nodes of an earlier fill, so pointers into the old tree must no longer be in use.
  root->children.clear();
  // A missing entry counts as type 0 for both, which gives the "Unknown" print-server line and
  // hides nothing.
  const int adapterType = entry ? entry->adapter_type : 0;
  const int printerType = entry ? entry->printer_type : 0;
  root->add(printServerText(adapterType), foreignPrintServer(adapterType) ? "noinfo" : "file_open");
  if (!info) return;
  const bool hidden = hidesColourAndLastOption(printerType);
  if (info->color && !hidden) root->add(messageText(msg::HLPTreeColor_2522), "color_tree_icon");
  if (info->duplex) root->add(messageText(msg::HLPTreeDuplex_2523), "duplex_tree_icon");
  // Unlike colour and duplex, this line is added even when there is no value; a null serial number
  // is shown as empty text.
  root->add(messageText(msg::HLPTreeSerial_2524, info->serial_number ? info->serial_number : ""),
            "serial_tree_icon");
  if (info->inputs) {
    TreeNode *folder = root->add(messageText(msg::HLPTreeInputs_2525), "in_tree_icon");
    for (int i = 0; i < rowsOf(*info->inputs); ++i)
      if (info->inputs->rows[i]) addInput(folder, *info->inputs->rows[i], printerType);
  }
  if (info->outputs) {
    TreeNode *folder = root->add(messageText(msg::HLPTreeOutputs_2550), "out_tree_icon");
    // Cleared only after a row has really been added: if rows 0 and 1 are missing, row 2 becomes
    // the standard bin.
    bool first = true;
    for (int i = 0; i < rowsOf(*info->outputs); ++i) {
      if (!info->outputs->rows[i]) continue;
      addOutput(folder, *info->outputs->rows[i], first);
      first = false;
    }
  }
  if (info->options) {
    TreeNode *folder = root->add(messageText(msg::HLPTreeOptions_2554), "options_tree_icon");
    // The count is capped before the last option is dropped, so what goes is the last one that
    // would have been shown: a type 7 printer with 5 options shows 4. With no options the count
    // stays at 0.
    int shown = optionsOf(*info->options);
    if (hidden && shown > 0) --shown;
    for (int i = 0; i < shown; ++i) {
      const char *name = info->options->names[i];
      folder->add(name ? name : "", optionPicture(name));
    }
  }
  if (info->supplies) {
    TreeNode *folder = root->add(messageText(msg::HLPTreeSupplies_2555), "ink_tree_icon");
    for (int i = 0; i < rowsOf(*info->supplies); ++i) {
      const GeneralSupply *supply = info->supplies->rows[i];
      // A missing supply is skipped, but a supply without a name still takes a line with empty
      // text.
      if (supply) folder->add(supply->name ? supply->name : "", "ink_tree_icon");
    }
  }
}
