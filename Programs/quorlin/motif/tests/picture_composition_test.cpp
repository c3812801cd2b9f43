// Composing the printer picture of one area from the configuration and the
// status of a printer held in memory.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/picture_composition.h"
#include "Programs/quorlin/motif/tests/fullgui_fixture.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "protocol/qn_response.h"

namespace {

using fullgui_test::defFile;
using fullgui_test::kLaser;
using fullgui_test::kNetbox;
using Keys = std::vector<std::string>;

// One input row in readable form. Kind 1 is a tray; kinds 2 and 5 count as envelope feeders in the
// TENV key; kind 3 gives an MP key.
struct Input {
  int kind, position, paper, capacity;
};

// A printer with its general information, "Full GUI" and "STATUS" records,
// all on the test's own storage.
class Printer {
 public:
  // Builds the records that the composition finds by name in the host's parts. The status starts
  // without a highest condition and the tables are not attached until inputs, outputs or heads is
  // called.
  explicit Printer(uint16_t type) {
    entry_.printer_type = type;
    host_.entry = &entry_;
    host_.parts = createNodeArray(4);
    fullGui_.info = &info_;
    fullGui_.pictures = createNodeArray(10);
    status_.mainList = createNodeArray(4);
    status_.infoList = createNodeArray(4);
    parts_.push_back({dup("Full GUI"), NODE_FULL_GUI, &fullGui_});
    parts_.push_back({dup("STATUS"), NODE_STATUS, &status_});
    for (NodePtr &part : parts_) pushNodeArray(host_.parts, &part);
  }
  // Gives back only the arrays made by createNodeArray; the nodes and records they point to are
  // members of this object.
  ~Printer() {
    for (NodeArray *a : {host_.parts, fullGui_.pictures, status_.mainList, status_.infoList})
      freeNodeArray(a);
  }

  void inputs(const std::vector<Input> &rows) {
    // The table is attached even for an empty list, so inputs({}) means a printer known to have no
    // inputs, which differs from one without any information.
    info_.inputs = &inputTable_;
    for (const Input &r : rows) {
      GeneralInput &in = inputRows_.emplace_back();
      in.first = static_cast<uint8_t>(r.kind);
      in.third = static_cast<uint8_t>(r.position);
      in.fourth = static_cast<uint8_t>(r.paper);
      in.capacity = static_cast<uint16_t>(r.capacity);
      inputTable_.rows[inputTable_.count++] = &in;
    }
  }
  void outputs(const std::vector<int> &capacities) {
    info_.outputs = &outputTable_;
    for (int c : capacities) {
      GeneralOutput &out = outputRows_.emplace_back();
      out.capacity = static_cast<uint16_t>(c);
      outputTable_.rows[outputTable_.count++] = &out;
    }
  }
  void heads(const std::vector<std::pair<int, int>> &rows) {
    info_.print_heads = &headTable_;
    for (auto [id, location] : rows) {
      GeneralPrintHead &h = headRows_.emplace_back();
      h.id = static_cast<uint8_t>(id);
      h.location = static_cast<uint8_t>(location);
      headTable_.rows[headTable_.count++] = &h;
    }
  }
  void duplex() { info_.duplex = 1; }
  // Models a printer whose configuration has not been received: getPictureSize then has nothing to
  // choose by.
  void noInformation() { fullGui_.info = nullptr; }
  // Extended keys go to the main list and informational ones to the info list. The graphic flag
  // sits on the one record they all share, so it holds for the printer as a whole.
  void status(const Keys &extended, const Keys &informational, bool graphic) {
    for (const std::string &key : extended) pushNodeArray(status_.mainList, statusNode(key));
    for (const std::string &key : informational) pushNodeArray(status_.infoList, statusNode(key));
    highest_.graphicError = graphic;
    status_.highest = &highest_;
  }

  PrinterHost *host() { return &host_; }
  PrinterFullGUI *fullGui() { return &fullGui_; }
  Keys pictures() const {
    Keys keys;
    // The field last is an index, not a count: -1 for an empty array, hence the <= in the loop.
    for (int i = 0; i <= fullGui_.pictures->last; ++i)
      keys.push_back(fullGui_.pictures->items[i]->name);
    return keys;
  }

 private:
  // Node names are plain char pointers, so the string has to stay where it is. In a vector, growth
  // could move a short string together with its characters.
  char *dup(const std::string &text) { return names_.emplace_back(text).data(); }
  NodePtr *statusNode(const std::string &key) {
    return &statusNodes_.emplace_back(NodePtr{dup(key), NODE_STATUS_DEF, &highest_});
  }

  PrinterEntry entry_{};
  PrinterHost host_{};
  GeneralInfo info_{};
  PrinterFullGUI fullGui_{};
  PrinterStatus status_{};
  StatusNode highest_{};
  GeneralInputTable inputTable_{};
  GeneralOutputTable outputTable_{};
  GeneralPrintHeadTable headTable_{};
  // Deques, because the tables and node arrays keep addresses of these elements, and adding at the
  // end of a deque does not move the existing ones.
  std::deque<GeneralInput> inputRows_;
  std::deque<GeneralOutput> outputRows_;
  std::deque<GeneralPrintHead> headRows_;
  std::deque<std::string> names_;
  std::deque<NodePtr> parts_;
  std::deque<NodePtr> statusNodes_;
};

// A picture area of base count `base` whose one picture line holds a
// group per size, each with the same key.
std::string areaLines(int base, const std::vector<int> &sizes, const std::vector<std::string> &keys,
                      std::vector<std::string> &lines) {
  // The header tells the reader how many key lines follow and how many size groups each holds, so
  // both counts come from the lists themselves; the base count comes after them.
  lines.push_back("0 0 100 100 NO 0 0 0 0 " + std::to_string(keys.size()) + " " +
                  std::to_string(sizes.size()) + " " + std::to_string(base) +
                  " 0 0 0 0 0 0 n font");
  // Key O250 with sizes 10 and 15 gives "O250 s10 0 0 O250_10 s15 0 0 O250_15". The file name ends
  // in the size, which shows a test which group was chosen.
  for (const std::string &key : keys) {
    std::string line = key;
    for (int size : sizes)
      line += " s" + std::to_string(size) + " 0 0 " + key + "_" + std::to_string(size);
    lines.push_back(line);
  }
  return "";
}

class CompositionTest : public fullgui_test::FullGuiTest {
 protected:
  void define(int base, const std::vector<int> &sizes, const Keys &keys) {
    std::vector<std::string> lines = {"100 100 0 0 0 1 0"};
    areaLines(base, sizes, keys, lines);
    write(defFile(lines));
  }
  // Names the chosen group by the file of its first picture; a null or an empty group both read as
  // "none".
  std::string chosenSize(Printer &printer) {
    NodeArray *group = getPictureSize(printer.host(), printer.fullGui(), 0);
    if (!group || group->last < 0) return "none";
    return static_cast<PictureNode *>(group->items[0]->record)->file;
  }
};

// The base count less the outputs and trays gives a number, and the largest size not above it
// wins: 27 chooses 25. The envelope feeder of kind 2 is not subtracted, or the result would be 26.
TEST_F(CompositionTest, TheSizeGroupFitsTheConfiguration) {
  define(30, {10, 15, 20, 25, 30}, {"BASE_PRINTER"});
  Printer printer(kLaser);
  printer.inputs({{1, 1, 0, 250}, {1, 2, 0, 500}, {2, 1, 0, 50}});
  printer.outputs({250});
  EXPECT_EQ(chosenSize(printer), "BASE_PRINTER_25") << "30 - 1 output - 2 trays = 27";

  define(12, {10, 15, 20, 25, 30}, {"BASE_PRINTER"});
  // The definition file has just been rewritten, so what was loaded from the old one must be
  // dropped before the next choice.
  forget();
  EXPECT_EQ(chosenSize(printer), "BASE_PRINTER_10") << "9 is below every size: the smallest";

  printer.noInformation();
  EXPECT_EQ(chosenSize(printer), "none") << "several sizes and nothing to choose by";

  define(12, {20}, {"BASE_PRINTER"});
  forget();
  EXPECT_EQ(chosenSize(printer), "BASE_PRINTER_20") << "one group needs no configuration";
}

TEST_F(CompositionTest, ConfigurationKeys) {
  // The F key joins position, feeder flag and capacity of each tray: 1, 0, 250, then 2, 1, 500,
  // then DUP for the duplex unit. The S key leaves the flags out. Paper 7 becomes flag 1, as in
  // T2F1C500. TENV1 is defined but not chosen.
  define(30, {20},
         {"BASE_PRINTER", "F1025021500DUP", "S12502500", "TENV1", "O250", "DUPLEX", "T1F0C250",
          "T2F1C500", "MP3F0C100", "O1C250", "PH7L1", "TENV0"});
  Printer printer(kLaser);
  printer.inputs({{1, 1, 0, 250}, {1, 2, 7, 500}, {3, 3, 0, 100}, {9, 4, 0, 10}});
  printer.outputs({250});
  printer.heads({{7, 1}});
  printer.duplex();
  buildGraphicPicture(printer.host(), 0);
  EXPECT_EQ(printer.pictures(),
            (Keys{"BASE_PRINTER", "F1025021500DUP", "S12502500", "TENV0", "O250", "DUPLEX",
                  "T1F0C250", "T2F1C500", "MP3F0C100", "O1C250", "PH7L1"}))
      << "no envelope feeder: TENV0; an input of kind 9 adds nothing";
}

// Tray 2 comes first in the table, but the keys start with tray 1. Kinds 2 and 5 both count as
// envelope feeders, giving TENV2. The definition has no body picture, so none appears.
TEST_F(CompositionTest, TheFeederCountAndTrayOrderOfTheKeys) {
  define(30, {20}, {"F1025021500", "S12502500", "TENV2"});
  Printer printer(kLaser);
  printer.inputs({{1, 2, 7, 500}, {2, 1, 0, 50}, {1, 1, 0, 250}, {5, 1, 0, 100}});
  printer.outputs({});
  buildGraphicPicture(printer.host(), 0);
  EXPECT_EQ(printer.pictures(), (Keys{"F1025021500", "S12502500", "TENV2"}))
      << "trays in position order, whatever their order in the table";
}

// The definition offers pictures for the output and the feeder and the printer has an output, so
// their absence comes from the printer type alone.
TEST_F(CompositionTest, PrintServersShowOnlyTheirBody) {
  writeFor("netbox", [] {
    std::vector<std::string> lines = {"100 100 0 0 0 1 0"};
    areaLines(30, {20}, {"BASE_PRINTER", "O250", "TENV0"}, lines);
    return defFile(lines);
  }());
  Printer printer(kNetbox);
  printer.inputs({});
  printer.outputs({250});
  buildGraphicPicture(printer.host(), 0);
  EXPECT_EQ(printer.pictures(), (Keys{"BASE_PRINTER"}));
}

// E99 has no picture and is passed over. In E20IIT2X the letters after II name tray 2, whose
// capacity of 500 completes the key to E20IIT2X#500. Z names no kind, so nothing is added.
TEST_F(CompositionTest, StatusPictures) {
  define(30, {20}, {"BASE_PRINTER", "SIDEVIEW", "E10", "E20IIT2X#500", "I5"});
  struct Case {
    const char *label;
    bool graphic;
    Keys extended, informational, expected;
  };
  const Case cases[] = {
      {"no graphic condition: the body only", false, {"E10"}, {}, {"BASE_PRINTER"}},
      {"a graphic condition: side view, then status pictures",
       true,
       {"E10", "E99"},
       {"I5"},
       {"SIDEVIEW", "E10", "I5"}},
      {"a tray's capacity variant", true, {"E20IIT2X"}, {}, {"SIDEVIEW", "E20IIT2X#500"}},
      {"letters naming no kind", true, {"E20IIZ2X"}, {}, {"SIDEVIEW"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // A new printer for each case, because status adds to the lists and would carry keys over from
    // the case before.
    Printer printer(kLaser);
    printer.inputs({{1, 1, 0, 250}, {1, 2, 0, 500}});
    printer.outputs({});
    printer.status(c.extended, c.informational, c.graphic);
    buildGraphicPicture(printer.host(), 0);
    EXPECT_EQ(printer.pictures(), c.expected);
  }
}

TEST_F(CompositionTest, WithoutASideViewTheBodyStands) {
  define(30, {20}, {"BASE_PRINTER", "E10"});
  Printer printer(kLaser);
  printer.inputs({});
  printer.outputs({});
  printer.status({"E10"}, {}, true);
  buildGraphicPicture(printer.host(), 0);
  EXPECT_EQ(printer.pictures(), (Keys{"BASE_PRINTER", "E10"}));
}

// The number after o is the drawing order, lowest first. TENV0 and DUPLEX both have 1 and keep the
// order in which they were composed, not the order of the file, where DUPLEX comes first.
TEST_F(CompositionTest, DrawOrderIsStable) {
  write(defFile({"100 100 0 0 0 1 0", "0 0 1 1 NO 0 0 0 0 4 1 30 0 0 0 0 0 0 n f",
                 "BASE_PRINTER s20o3 0 0 a", "DUPLEX s20o1 0 0 b", "O250 s20o2 0 0 c",
                 "TENV0 s20o1 0 0 d"}));
  Printer printer(kLaser);
  printer.inputs({});
  printer.outputs({250});
  printer.duplex();
  buildGraphicPicture(printer.host(), 0);
  EXPECT_EQ(printer.pictures(), (Keys{"TENV0", "DUPLEX", "O250", "BASE_PRINTER"}));
}

// In the definition h is a height, c- stacks a piece above the body and c+ below it, and f is the
// overlap with its neighbour. The keys O150250 and T10F0C99 begin like those of bin 1 and tray 1,
// so a bare prefix search would pick the wrong piece.
TEST_F(CompositionTest, StackingAboveAndBelowTheBody) {
  write(defFile({"100 100 0 0 0 1 0", "0 0 1 1 NO 0 0 0 0 6 1 30 0 0 0 0 0 0 n f",
                 "BASE_PRINTER s20h200 10 100 base", "O150250 s20 0 0 bins",
                 "O1C150 s20h30 p5o2 c- bin1", "O2C250 s20h40 0 f5c-o1 bin2",
                 "T1F0C250 s20h50 0 f4c+ tray1", "T10F0C99 s20h70 0 c+ tray10"}));
  Printer printer(kLaser);
  printer.inputs({{1, 1, 0, 250}, {1, 10, 0, 99}});
  printer.outputs({150, 250});
  buildGraphicPicture(printer.host(), 0);
  NodeArray *pictures = printer.fullGui()->pictures;
  // A stacked piece's place depends on the others, so calcYCoord needs the whole list, while
  // calcXCoord manages with the picture alone. A missing key yields -1 and lets the remaining
  // checks run.
  auto y = [&](const char *key) {
    const NodePtr *node = findNodePtr(pictures, key);
    EXPECT_NE(node, nullptr) << key;
    return node ? calcYCoord(static_cast<PictureNode *>(node->record), pictures) : -1;
  };
  auto x = [&](const char *key) {
    return calcXCoord(static_cast<PictureNode *>(findNodePtr(pictures, key)->record));
  };
  EXPECT_EQ(y("BASE_PRINTER"), 100);
  EXPECT_EQ(y("O1C150"), 70) << "100 - 30; the bins' key O150250 is not bin 1";
  EXPECT_EQ(y("O2C250"), 35 + 1) << "70 - (40 - 5), plus its offset";
  EXPECT_EQ(x("O1C150"), 5 + 2);
  EXPECT_EQ(y("T1F0C250"), 296) << "100 + 200 - 4";
  // Tray 1 adds its height of 50 plus its overlap of 4, so the overlap moves only tray 1 itself
  // and tray 10 starts at 100 + 200 + 50 = 350.
  EXPECT_EQ(y("T10F0C99"), 296 + 54) << "tray 1 is not taken for tray 10's prefix";
}

TEST_F(CompositionTest, TheDuplexUnitHangsBetweenBodyAndTrays) {
  write(defFile({"100 100 0 0 0 1 0", "0 0 1 1 NO 0 0 0 0 3 1 30 0 0 0 0 0 0 n f",
                 "BASE_PRINTER s20h200 0 100 base", "DUPLEX s20h20 0 f2c+ dup",
                 "T1F0C250 s20h50 0 f4c+ tray1"}));
  Printer printer(kLaser);
  printer.inputs({{1, 1, 0, 250}});
  printer.outputs({});
  printer.duplex();
  buildGraphicPicture(printer.host(), 0);
  NodeArray *pictures = printer.fullGui()->pictures;
  const auto *tray = static_cast<PictureNode *>(findNodePtr(pictures, "T1F0C250")->record);
  // The duplex unit starts 2 above the body's lower edge at 300 and counts as 20 + 2, so its own
  // overlap cancels out for the tray, which ends at 316.
  EXPECT_EQ(calcYCoord(tray, pictures), 300 - 2 + 22 - 4);
}

TEST(CompositionHelpers, FindMatchAndKindLetters) {
  // The result is a position counted from 0. An empty search text counts as not found, unlike with
  // strstr, and so does one longer than the key.
  EXPECT_EQ(FindMatch("E20IIT2", "II"), 3);
  EXPECT_EQ(FindMatch("E20", "II"), -1);
  EXPECT_EQ(FindMatch("E20", ""), -1);
  EXPECT_EQ(FindMatch("II", "IIII"), -1);
  struct Case {
    const char *key;
    int ok, kind, number;
  };
  // The kinds are numbered 0 to 5 in the order U, T, F, MP, ME, MT. The number ends at the first
  // character that is not a digit, so ME1x gives 1.
  const Case cases[] = {{"U3", 1, 0, 3},   {"T12", 1, 1, 12}, {"F1", 1, 2, 1}, {"MP2", 1, 3, 2},
                        {"ME1x", 1, 4, 1}, {"MT4", 1, 5, 4},  {"Z1", 0, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    int kind = 0, number = 0;
    EXPECT_EQ(GetTypeAndNumber(c.key, 0, &kind, &number), c.ok);
    // After a failure the two results are left unchecked, since Z1 promises only the return value
    // 0.
    if (c.ok) EXPECT_EQ(std::vector<int>({kind, number}), std::vector<int>({c.kind, c.number}));
  }
}

TEST_F(CompositionTest, NothingWithoutTheRecords) {
  define(30, {20}, {"BASE_PRINTER"});
  Printer printer(kLaser);
  // Setting last to -1 hides both records from the lookup by name, while the nodes and arrays stay
  // in place for the destructor.
  printer.host()->parts->last = -1;
  buildGraphicPicture(printer.host(), 0);
  EXPECT_TRUE(printer.pictures().empty());
}

}  // namespace
