// What the graphic view's cards show, without a display: the lines of the
// information tree made from the general information, and the supplies
// card's pictures, levels and percentages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/info_tree.h"
#include "Programs/quorlin/motif/supply_plan.h"
#include "Programs/quorlin/motif/tests/general_info_builder.h"
#include "protocol/qn_response.h"

namespace {

using cards::InfoBuilder;

// Builds the data behind the two cards without widgets, turns it into text and compares that with
// literal expectations. The tree cases fill a GeneralInfo through InfoBuilder, hand it with a
// PrinterEntry to PrintGeneralInfo and read the TreeNode it fills. The supplies cases give
// planSupplies a look-up of SupplyFields by slot and read the items it returns. The printer type
// selects variations in both, while the adapter type decides the print server line; its default
// here, 9, is the one shown as "Pelrix Gryn 2 Port".
PrinterEntry entryOf(uint16_t printerType, uint16_t adapterType = 9) {
  PrinterEntry entry{};
  entry.printer_type = printerType;
  entry.adapter_type = adapterType;
  return entry;
}

// The shown tree as text, one line per node with its depth and picture,
// every folder opened.
void render(const TreeNode &node, int depth, std::string *out) {
  // The node passed in is not printed itself, so the root's children stand at depth 0 without
  // indent, and a capacity two levels below them gets four spaces.
  for (const auto &child : node.children) {
    *out += std::string(2 * depth, ' ') + child->text + " [" + child->picture + "]\n";
    render(*child, depth + 1, out);
  }
}

// A null info is allowed and stands for a printer that gave no general information.
std::string treeOf(uint16_t printerType, GeneralInfo *info, uint16_t adapterType = 9) {
  const PrinterEntry entry = entryOf(printerType, adapterType);
  TreeNode root;
  PrintGeneralInfo(&entry, info, &root);
  std::string out;
  render(root, 0, &out);
  return out;
}

// The texts of the root's lines, or of the lines of the folder named.
std::vector<std::string> linesOf(uint16_t printerType, GeneralInfo *info,
                                 const std::string &folder = "") {
  const PrinterEntry entry = entryOf(printerType);
  TreeNode root;
  PrintGeneralInfo(&entry, info, &root);
  const TreeNode *shown = &root;
  // A name that matches no child leaves shown at the root, so asking for an absent folder returns
  // the root's lines, not an empty list. The default "" relies on this.
  for (const auto &child : root.children)
    if (child->text == folder) shown = child.get();
  std::vector<std::string> texts;
  for (const auto &child : shown->children) texts.push_back(child->text);
  return texts;
}

// Information tree.

TEST(InformationTree, AWholePrinterInDisplayOrderWithOnlyTheRootOpen) {
  InfoBuilder b;
  b.colour().duplex().serial("SN-0042");
  // The arguments are kind, number, paper size code and capacity: 1, 1, 22, 250 becomes "Tray 1"
  // with "Capacity 250" and "Size: A4".
  b.input(1, 1, 22, 250).input(3, 2, 1, 100).input(4, 3, 84, 50);
  b.output(1, 500).output(3, 150);
  b.option("FLASH 4MB").option("INA card");
  b.supply(1, "TONER:black");
  // The text of "Output Bin 2 " ends in a space of its own; with the one render puts before the
  // picture, two are expected there.
  EXPECT_EQ(treeOf(8, b.info()),
            "Print Server: Pelrix Gryn 2 Port [file_open]\n"
            "Color [color_tree_icon]\n"
            "Duplex [duplex_tree_icon]\n"
            "Serial No: SN-0042 [serial_tree_icon]\n"
            "Inputs [in_tree_icon]\n"
            "  Tray 1 [tray_tree_icon]\n"
            "    Capacity 250 [paper_tree_icon]\n"
            "    Size: A4 [paper_tree_icon]\n"
            "  Manual Paper 2 [manual_tree_icon]\n"
            "    Capacity 100 [paper_tree_icon]\n"
            "    Size: Letter [paper_tree_icon]\n"
            "  Manual Envelope 3 [env_tree_icon]\n"
            "    Capacity 50 [paper_tree_icon]\n"
            "    Size: C5 Envelope [paper_tree_icon]\n"
            "Outputs [out_tree_icon]\n"
            "  Standard Bin [bin_tree_icon]\n"
            "    Capacity 500 [paper_tree_icon]\n"
            "  Output Bin 2  [bin_tree_icon]\n"
            "    Capacity 150 [paper_tree_icon]\n"
            "Options [options_tree_icon]\n"
            "  FLASH 4MB [flash_tree_icon]\n"
            "  INA card [ina_tree_icon]\n"
            "Supplies [ink_tree_icon]\n"
            "  TONER:black [ink_tree_icon]\n");
  const PrinterEntry entry = entryOf(8);
  TreeNode root;
  PrintGeneralInfo(&entry, b.info(), &root);
  // treeOf drops its root, so the tree is built again to read the flags. The loops cover the
  // folders and their entries; the capacity and size lines below those have no children to open.
  EXPECT_EQ(root.expanded, 1);
  for (const auto &child : root.children) {
    EXPECT_EQ(child->expanded, 0) << child->text;
    for (const auto &below : child->children) EXPECT_EQ(below->expanded, 0) << below->text;
  }
}

TEST(InformationTree, WithoutGeneralInformationOnlyThePrintServerShows) {
  EXPECT_EQ(treeOf(8, nullptr), "Print Server: Pelrix Gryn 2 Port [file_open]\n");
  InfoBuilder none;
  // An empty serial leaves "Serial No: " with its trailing space, hence the two spaces before the
  // picture. Folders without rows do not appear.
  EXPECT_EQ(treeOf(8, none.info()),
            "Print Server: Pelrix Gryn 2 Port [file_open]\nSerial No:  [serial_tree_icon]\n")
      << "information without tables still has its serial line";
}

TEST(InformationTree, PrintServerLineByItsType) {
  struct Case {
    uint16_t type;
    const char *line;
  };
  // Types 0, 21 and 65535 have no name of their own and fall back to "Unknown", still with the
  // file_open picture; only 11 to 14 switch to noinfo. Type 9 is covered by the cases that use the
  // default adapter.
  const Case cases[] = {
      {0, "Print Server: Unknown [file_open]"},
      {1, "Print Server: Pelrix Dorv - Small Card [file_open]"},
      {2, "Print Server: Pelrix Dorv - Large Card [file_open]"},
      {3, "Print Server: Pelrix Hesk [file_open]"},
      {4, "Print Server: Pelrix Hesk 3 port [file_open]"},
      {5, "Print Server: HP JetDirect [file_open]"},
      {6, "Print Server: HP JetDirect 3 Port [file_open]"},
      {7, "Print Server: Pelrix Tolm [file_open]"},
      {8, "Print Server: Pelrix Gryn 1 Port [file_open]"},
      {10, "Print Server: Pelrix Gryn 3 Port [file_open]"},
      {11, "Print Server: IBM Print Server [noinfo]"},
      {12, "Print Server: Tektronix Print Server [noinfo]"},
      {13, "Print Server: Xerox Print Server [noinfo]"},
      {14, "Print Server: Kyocera Print Server [noinfo]"},
      {15, "Print Server: Pelrix JT71XX [file_open]"},
      {16, "Print Server: Pelrix JT86XX [file_open]"},
      {17, "Print Server: Pelrix WQ35XX 1PAR [file_open]"},
      {18, "Print Server: Pelrix WQ35XX 2PAR 1SER [file_open]"},
      {19, "Print Server: Pelrix WQ38XX 1PAR [file_open]"},
      {20, "Print Server: Pelrix WQ38XX 2PAR 1SER [file_open]"},
      {21, "Print Server: Unknown [file_open]"},
      {65535, "Print Server: Unknown [file_open]"},
  };
  // Without general information the tree is this single line, so the whole text can be compared.
  for (const Case &c : cases) EXPECT_EQ(treeOf(8, nullptr, c.type), std::string(c.line) + "\n");
}

TEST(InformationTree, Types7And251HideTheColourLineAndTheLastOption) {
  struct Case {
    uint16_t type;
    std::vector<std::string> root;
    std::vector<std::string> options;
  };
  const std::vector<std::string> shownAll = {"Print Server: Pelrix Gryn 2 Port", "Color",
                                             "Serial No: ", "Options"};
  const std::vector<std::string> hidden = {"Print Server: Pelrix Gryn 2 Port",
                                           "Serial No: ", "Options"};
  // The builder sets colour and adds three options for each type. Types 7 and 251 lose the Color
  // line and the third option, and type 8 keeps both.
  const Case cases[] = {
      {7, hidden, {"DUPLEX", "MEMORY 8MB"}},
      {251, hidden, {"DUPLEX", "MEMORY 8MB"}},
      {8, shownAll, {"DUPLEX", "MEMORY 8MB", "COLOR KIT"}},
  };
  for (const Case &c : cases) {
    InfoBuilder b;
    b.colour().option("DUPLEX").option("MEMORY 8MB").option("COLOR KIT");
    EXPECT_EQ(linesOf(c.type, b.info()), c.root) << c.type;
    EXPECT_EQ(linesOf(c.type, b.info(), "Options"), c.options) << c.type;
    // The last option has to be skipped while the tree is built, not by lowering the stored count:
    // otherwise each build would take one more away, three options showing two lines, then one.
    EXPECT_EQ(b.info()->options->count, 3) << "the information itself is left as it is";
    EXPECT_EQ(linesOf(c.type, b.info(), "Options"), c.options) << "the same on every build";
  }
}

TEST(InformationTree, InputTextsAndCapacities) {
  struct Case {
    const char *label;
    uint8_t kind;
    uint16_t capacity;
    const char *name;
    std::vector<std::string> lines;  // the input's, then its capacity's
  };
  // The number 4 appears for the feeder and the trays but not for kinds 0 and 9. Kind 9 shows the
  // name given by the printer, and an empty text when there is none. Capacities are printed up to
  // 65500; from 65501 the line reads N/A.
  const Case cases[] = {
      {"unknown kind", 0, 10, nullptr, {"Unknown", "Capacity 10"}},
      {"feeder", 2, 10, nullptr, {"Feeder 4", "Capacity 10"}},
      {"multi-purpose tray", 5, 10, nullptr, {"Multi Purpose Tray 4", "Capacity 10"}},
      {"kind 9 without a name", 9, 10, nullptr, {"", "Capacity 10"}},
      {"kind 9 with its name", 9, 10, "Bulk Feeder", {"Bulk Feeder", "Capacity 10"}},
      {"the largest count", 1, 65500, nullptr, {"Tray 4", "Capacity 65500"}},
      {"above it", 1, 65501, nullptr, {"Tray 4", "Capacity N/A"}},
  };
  for (const Case &c : cases) {
    InfoBuilder b;
    b.input(c.kind, 4, 1, c.capacity, c.name);
    const PrinterEntry entry = entryOf(8);
    TreeNode root;
    PrintGeneralInfo(&entry, b.info(), &root);
    // Only inputs were added, so the last child of the root is the Inputs folder. A missing row
    // makes at() throw instead of reading past the end.
    const TreeNode &input = *root.children.back()->children.at(0);
    EXPECT_EQ((std::vector<std::string>{input.text, input.children.at(0)->text}), c.lines)
        << c.label;
  }
}

TEST(InformationTree, PaperSizesByCode) {
  struct Case {
    int code;
    uint16_t printerType;
    const char *text;
  };
  // The text of code 255 depends on the printer type: up to 1000 it is "other Envelope", from 1001
  // "Unknown Envelope". Codes without a name, such as 0, 3 and 254, give "Size N/A" without the
  // colon, whatever the type.
  const Case cases[] = {
      {1, 8, "Size: Letter"},
      {2, 8, "Size: B"},
      {7, 8, "Size: Legal"},
      {9, 8, "Size: Executive"},
      {10, 8, "Size: Universal"},
      {21, 8, "Size: A3"},
      {22, 8, "Size: A4"},
      {23, 8, "Size: A5"},
      {53, 8, "Size: B5"},
      {83, 8, "Size: B5 Envelope"},
      {84, 8, "Size: C5 Envelope"},
      {88, 8, "Size: DL Envelope"},
      {128, 8, "Size: 7 THREE_FORTHS Envelope"},
      {129, 8, "Size: COM 9 Envelope"},
      {130, 8, "Size: COM 10 Envelope"},
      {255, 8, "Size: other Envelope"},
      {255, 1000, "Size: other Envelope"},
      {255, 1001, "Size: Unknown Envelope"},
      {0, 8, "Size N/A"},
      {3, 8, "Size N/A"},
      {254, 1001, "Size N/A"},
  };
  for (const Case &c : cases) {
    InfoBuilder b;
    b.input(1, 1, static_cast<uint8_t>(c.code), 100);
    const PrinterEntry entry = entryOf(c.printerType);
    TreeNode root;
    PrintGeneralInfo(&entry, b.info(), &root);
    // Below an input the capacity comes first and the size second, hence index 1.
    EXPECT_EQ(root.children.back()->children.at(0)->children.at(1)->text, c.text)
        << c.code << " on type " << c.printerType;
  }
}

TEST(InformationTree, OptionPicturesByTheNamesFirstTwoLetters) {
  // Two letters are needed to tell "DISK DRIVE" from "DUPLEX", and their case counts: "FLASH" has
  // a picture of its own, "Flash" gets file_open. "F" and "" are too short for a match and must
  // take the same fallback.
  const std::map<std::string, std::string> cases = {
      {"FLASH", "flash_tree_icon"},
      {"DISK DRIVE", "driver_tree_icon"},
      {"DUPLEX", "duplex_tree_icon"},
      {"MEMORY", "ram_tree_icon"},
      {"COLOR", "color_tree_icon"},
      {"INA", "ina_tree_icon"},
      {"Flash", "file_open"},
      {"F", "file_open"},
      {"", "file_open"},
      {"TRAY", "file_open"},
  };
  for (const auto &[name, picture] : cases) {
    InfoBuilder b;
    b.option(name);
    const PrinterEntry entry = entryOf(8);
    TreeNode root;
    PrintGeneralInfo(&entry, b.info(), &root);
    // With options as the only table filled, the last child of the root is the Options folder.
    const TreeNode &line = *root.children.back()->children.at(0);
    EXPECT_EQ(line.text, name);
    EXPECT_EQ(line.picture, picture) << name;
  }
}

// Under ASan: texts and counts from the printer are taken whole, within the
// tables' rows.
TEST(InformationTree, LongTextsAndClaimedCountsFromThePrinter) {
  InfoBuilder b;
  const std::string serial(300, 'S');
  const std::string name(500, 'N');
  b.serial(serial);
  // Kind 9 is used because its line is the name itself, so the long text reaches the tree. The
  // table is filled to its last row, which leaves no spare row for a count that is too high.
  for (int i = 0; i < QN_MAX_INPUTS; ++i) b.input(9, static_cast<uint8_t>(i), 1, 10, name.c_str());
  b.claimInputs(255);
  const std::vector<std::string> root = linesOf(8, b.info());
  // The three lines are the print server, the serial number and the Inputs folder; the assertion
  // stops the test before root[1] is read from a shorter list.
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root[1], "Serial No: " + serial);
  const std::vector<std::string> inputs = linesOf(8, b.info(), "Inputs");
  ASSERT_EQ(inputs.size(), static_cast<size_t>(QN_MAX_INPUTS)) << "the rows the table holds";
  EXPECT_EQ(inputs.back(), name);
}

TEST(InformationTree, ABuildReplacesWhatTheRootHeld) {
  InfoBuilder b;
  b.option("FLASH");
  const PrinterEntry entry = entryOf(8);
  TreeNode root;
  PrintGeneralInfo(&entry, b.info(), &root);
  PrintGeneralInfo(&entry, nullptr, &root);
  // The first build leaves three lines: print server, serial number and Options. The second must
  // clear them before adding its own, or four would remain.
  EXPECT_EQ(root.count(), 1);
}

// Supplies.

TEST(SupplyLevels, TonerStepsAndTankLevels) {
  // The step rises as the toner falls: 10 and more give 1, 9 and 7 give 2, 6 and 5 give 3, 4 and 2
  // give 4, and 1 or less, negative values included, gives 5.
  const std::map<int, int> steps = {{15, 1}, {10, 1}, {9, 2}, {7, 2}, {6, 3}, {5, 3},
                                    {4, 4},  {2, 4},  {1, 5}, {0, 5}, {-4, 5}};
  for (const auto &[current, step] : steps) EXPECT_EQ(tonerStep(current), step) << current;
  // The ratio goes to the nearest tenth and is held between 1 and 10: 0.149 gives 1, 0.16 gives 2
  // and 0.75 gives 8, while 0.0 is raised to 1 and 3.0 cut to 10.
  const std::vector<std::pair<double, int>> levels = {{0.0, 1},   {0.04, 1}, {0.149, 1}, {0.16, 2},
                                                      {0.625, 6}, {0.75, 8}, {0.94, 9},  {0.96, 10},
                                                      {1.0, 10},  {3.0, 10}};
  for (const auto &[ratio, level] : levels) EXPECT_EQ(supplyLevel(ratio), level) << ratio;
  EXPECT_EQ(percentText(0.75), "75.0%");
  EXPECT_EQ(percentText(0.0), "0.0%");
  EXPECT_EQ(percentText(1.0), "100.0%");
}

// The plan of a type from the fields of its supplies, as "picture x,y
// bubble | label x,y" lines.
std::vector<std::string> planOf(int type, const std::map<int, SupplyFields> &reported) {
  // A slot the case does not list answers "Not Available" in its four fields, which is how a
  // supply that was not reported looks to planSupplies.
  const auto fields = [&](int slot) {
    auto found = reported.find(slot);
    return found == reported.end()
               ? SupplyFields{"Not Available", "Not Available", "Not Available", "Not Available"}
               : found->second;
  };
  // Only slot 2 has a colour text, so the ink plans show both a filled bubble and empty ones; an
  // empty one leaves two spaces in the line.
  const auto colour = [](int slot) { return slot == 2 ? std::string("Ink: CYAN") : ""; };
  std::vector<std::string> lines;
  for (const SupplyItem &item : planSupplies(type, fields, colour)) {
    std::string line = item.picture + " " + std::to_string(item.x) + "," + std::to_string(item.y) +
                       " " + item.bubble;
    // The label and its position are written only for items that have one, so the toner lines end
    // after the bubble.
    if (!item.label.empty())
      line += " | " + item.label + " " + std::to_string(item.labelX) + "," +
              std::to_string(item.labelY);
    lines.push_back(line);
  }
  return lines;
}

SupplyFields level(const char *current, const char *total) {
  // The fields start with the total, then the current level, the reverse of the parameters;
  // swapping them would turn the ratios in the plans upside down.
  return {total, current, "8000", "1234"};
}

// The number ending a picture's name is the level drawn. A single toner uses tonerStep, so 8 gives
// toner_2 and a full 10 gives toner_1. The others use supplyLevel: 5 of 8 is 0.625 and gives 6,
// and 12 of 10 is held at 10. Types 13 and 14 report what was used, so 250 of 1000 leaves 75.0%
// and level 8, and 1500 of 1000 stops at 0.0%.
TEST(SupplyLevels, PlansByType) {
  // In the ink plans the columns lie 106 apart from x 15, and a label stands 10 right of its
  // picture and 80 below it: the picture at 121,30 has its label at 131,110. The fifth ink of type
  // 14 starts the second row at y 170.
  struct Case {
    const char *label;
    int type;
    std::map<int, SupplyFields> reported;
    std::vector<std::string> plan;
  };
  // A supply with a total of 0 gives no ratio and is not drawn; for type 19 a zero in the second
  // slot also drops the third and fourth, although theirs are 10. Reported slots beyond a type's
  // own are ignored: type 14 draws seven of eight, type 15 four of five.
  const Case cases[] = {
      {"one toner", 8, {{1, level("8", "10")}}, {"toner_2 123,60 Current Level:8"}},
      {"one toner, type 20 full",
       20,
       {{1, level("10", "10")}},
       {"toner_1 123,60 Current Level:10"}},
      {"one toner not reported", 18, {}, {}},
      {"one toner, total 0", 8, {{1, level("5", "0")}}, {}},
      {"four toners",
       9,
       {{1, level("5", "10")}, {2, level("5", "8")}, {3, level("0", "10")}, {4, level("12", "10")}},
       {"toners_b_5 25,30 Current Level=5 Total Levels=10",
        "toners_c_6 237,30 Current Level=5 Total Levels=8",
        "toners_m_1 25,170 Current Level=0 Total Levels=10",
        "toners_y_10 237,170 Current Level=12 Total Levels=10"}},
      {"four toners, the second's total 0: black only",
       19,
       {{1, level("5", "10")}, {2, level("5", "0")}, {3, level("5", "10")}, {4, level("5", "10")}},
       {"toners_b_5 25,30 Current Level=5 Total Levels=10"}},
      {"inks: dots used of the maximum",
       13,
       {{1, level("250", "1000")}, {2, level("1000", "1000")}, {3, level("1500", "1000")}},
       {"tonerc_b_8 15,30  | 75.0% 25,110", "tonerc_c_1 121,30 Ink: CYAN | 0.0% 131,110",
        "tonerc_y_1 227,30  | 0.0% 237,110"}},
      {"seven inks, two rows",
       14,
       {{1, level("0", "9")},
        {2, level("0", "9")},
        {3, level("0", "9")},
        {4, level("0", "9")},
        {5, level("9", "9")},
        {6, level("0", "9")},
        {7, level("0", "9")},
        {8, level("0", "9")}},
       {"tonerc_b_10 15,30  | 100.0% 25,110", "tonerc_c_10 121,30 Ink: CYAN | 100.0% 131,110",
        "tonerc_y_10 227,30  | 100.0% 237,110", "tonerc_m_10 333,30  | 100.0% 343,110",
        "tonerc_b_1 15,170  | 0.0% 25,250", "tonerc_c_10 121,170  | 100.0% 131,250",
        "tonerc_m_10 227,170  | 100.0% 237,250"}},
      {"photo inks: the level left, one row lower",
       15,
       {{1, level("12", "10")}, {2, level("3", "8")}, {3, level("1", "10")}},
       {"tonerc_b_10 15,80 Current Level=12 Total Levels=10 | 100.0% 25,160",
        "tonerc_c_4 121,80 Current Level=3 Total Levels=8 | 37.5% 131,160",
        "tonerc_y_1 227,80 Current Level=1 Total Levels=10 | 10.0% 237,160"}},
      {"photo inks: four slots only",
       15,
       {{1, level("5", "10")},
        {2, level("5", "10")},
        {3, level("5", "10")},
        {4, level("5", "10")},
        {5, level("5", "10")}},
       {"tonerc_b_5 15,80 Current Level=5 Total Levels=10 | 50.0% 25,160",
        "tonerc_c_5 121,80 Current Level=5 Total Levels=10 | 50.0% 131,160",
        "tonerc_y_5 227,80 Current Level=5 Total Levels=10 | 50.0% 237,160",
        "tonerc_m_5 333,80 Current Level=5 Total Levels=10 | 50.0% 343,160"}},
      {"a type without supplies", 5, {{1, level("5", "10")}}, {}},
  };
  // Whole lists are compared, so an extra item, a missing one or a changed order fails as well as
  // a wrong picture.
  for (const Case &c : cases) EXPECT_EQ(planOf(c.type, c.reported), c.plan) << c.label;
}

}  // namespace
