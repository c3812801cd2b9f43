// Ordering the status lists, the highest status and what a printer shows;
// the supply table and the supplies' names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/status.h"
#include "datamodel/status_internal.h"
#include "protocol/qn_response.h"

namespace {

using Strings = std::vector<std::string>;

// Definitions made by a test, freed with it.
class Definitions {
 public:
  // Nodes are freed through made_, where each stands once, so it does not matter how a test has
  // reordered the lists. The arrays go after them.
  ~Definitions() {
    for (NodePtr *node : made_) freeStatusDefinition(node);
    for (NodeArray *list : lists_) freeNodeArray(list);
  }
  // "key:priority" for a definition, "key:priority!" for an error.
  NodeArray *list(const Strings &definitions) {
    NodeArray *list = createNodeArray(10);
    lists_.push_back(list);
    for (const std::string &definition : definitions) {
      const size_t colon = definition.find(':');
      const bool error = definition.back() == '!';
      // The number ends at the first character that is not a digit, so "900!" gives 900 and the
      // mark needs no cutting off.
      const int priority = std::stoi(definition.substr(colon + 1));
      // The whole definition doubles as the short text, which is why a shown description reads
      // "ready:5".
      NodePtr *node = makeStatusDefinition(definition.substr(0, colon).c_str(), 0, priority, 0,
                                           error, definition.c_str(), "long");
      made_.push_back(node);
      pushNodeArray(list, node);
    }
    return list;
  }

 private:
  std::vector<NodePtr *> made_;
  std::vector<NodeArray *> lists_;
};

// Reads the names in array order. For an empty list last is -1, so the result is empty too.
Strings keysOf(const NodeArray *list) {
  Strings keys;
  for (int i = 0; i <= list->last; ++i) keys.emplace_back(list->items[i]->name);
  return keys;
}

// Errors form the first group whatever their priority: err at 900 goes before warn at 800. Inside
// a group the lower number comes first and equal ones keep their order. In the last row the errors
// 50, 20, 50 become e2, e1, e3, followed by o2 at 5 and o1 at 10.
TEST(StatusOrdering, ErrorsFirstThenByPriorityKeepingEqualOnesInOrder) {
  struct Case {
    Strings list;
    Strings ordered;
  } cases[] = {
      {{}, {}},
      {{"a:5"}, {"a"}},
      {{"warn:800", "err:900!"}, {"err", "warn"}},
      {{"c:3", "b:2", "a:1"}, {"a", "b", "c"}},
      {{"x:5", "y:5", "z:1", "w:5"}, {"z", "x", "y", "w"}},
      {{"o1:10", "e1:50!", "o2:5", "e2:20!", "e3:50!"}, {"e2", "e1", "e3", "o2", "o1"}},
  };
  for (const Case &c : cases) {
    Definitions d;
    NodeArray *list = d.list(c.list);
    orderAndSortStatusList(list);
    EXPECT_EQ(keysOf(list), c.ordered);
  }
  // A null list is accepted; the call only has to return.
  orderAndSortStatusList(nullptr);
}

// Each list has at most one item, so the rows settle the choice between the lists, not the order
// within one. An error beats a non-error; otherwise the lower priority number wins, as 4 does over
// 5.
TEST(HighestStatus, Table) {
  struct Case {
    Strings main, info;
    const char *highest;  // null for none
  } cases[] = {
      {{}, {}, nullptr},          {{"m:5"}, {}, "m"},      {{}, {"i:5"}, "i"},
      {{"m:900!"}, {"i:1"}, "m"},  // the error wins whatever the priorities
      {{"m:1"}, {"i:900!"}, "i"}, {{"m:5"}, {"i:4"}, "i"}, {{"m:5!"}, {"i:4!"}, "i"},
      {{"m:5"}, {"i:5"}, "m"},  // equal: the main list's
  };
  for (const Case &c : cases) {
    Definitions d;
    PrinterStatus status{};
    status.mainList = d.list(c.main);
    status.infoList = d.list(c.info);
    StatusNode *highest = getHighestStatus(&status);
    if (!c.highest) {
      EXPECT_EQ(highest, nullptr);
    } else {
      ASSERT_NE(highest, nullptr) << c.highest;
      EXPECT_STREQ(highest->key, c.highest);
    }
  }
  EXPECT_EQ(getHighestStatus(nullptr), nullptr);
}

TEST(PrinterShown, ErrorStateAndText) {
  Definitions d;
  NodeArray *list = d.list({"jam:1!", "ready:5"});
  auto *jam = static_cast<StatusNode *>(list->items[0]->record);
  auto *ready = static_cast<StatusNode *>(list->items[1]->record);
  PrinterStatus status{};
  // -1 means not known yet: there is no status, or no alert has been seen. Once alertSeen is set
  // the answer is the error flag of the highest status, or 0 when there is none.
  EXPECT_EQ(isAnError(nullptr), -1);
  EXPECT_EQ(isAnError(&status), -1);
  status.alertSeen = 1;
  EXPECT_EQ(isAnError(&status), 0);
  status.highest = jam;
  EXPECT_EQ(isAnError(&status), 1);
  status.highest = ready;
  EXPECT_EQ(isAnError(&status), 0);

  EXPECT_STREQ(getTopDescription(nullptr), "Down");
  EXPECT_STREQ(getTopDescription(&status), "ready:5");
  status.retrieving = 1;  // just registered: an old highest status is not shown
  // retrieving is looked at before highest, which still points at ready here.
  EXPECT_STREQ(getTopDescription(&status), "Retrieving...");
  EXPECT_EQ(getTopDescription(&status), getTopDescription(&status));  // kept
  status.retrieving = 0;
  status.highest = nullptr;
  EXPECT_STREQ(getTopDescription(&status), "Down");

  EXPECT_EQ(isGraphicError(nullptr), 0);
  // The helper makes definitions with this flag at 0, so it is set by hand.
  jam->graphicError = 1;
  EXPECT_EQ(isGraphicError(jam), 1);
}

// The supply table is global, so it is zeroed before each test. An empty field then means that
// nothing was written, whereas "Not Available" means that a text was stored but lacked the key.
class SupplyTableTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(TonerStatusArray, 0, sizeof TonerStatusArray); }
  // Slots are numbered from 1 and the array from 0.
  static Strings slot(int printer, int slot) {
    Strings fields;
    for (const char *field : TonerStatusArray[printer][slot - 1]) fields.emplace_back(field);
    return fields;
  }
  const Strings empty{"", "", "", ""};
};

TEST_F(SupplyTableTest, LevelsByPrinterType) {
  const char *text = "TOTAL_LEVELS=100:CUR_LEVEL=40:COLOR=black:PAGES_PRINTED=1234";
  for (int type : {8, 9, 15, 18, 19, 20, 21}) {
    // Clears the table by hand for each type; otherwise a type that stored nothing would pass on
    // what the one before it left.
    SetUp();
    storeSupplyText(3, type, 2, text);
    // The third field is not filled from COLOR, although the text has that key.
    EXPECT_EQ(slot(3, 2), (Strings{"100", "40", "Not Available", "1234"})) << type;
  }
  // Types 13 and 14 take the two dot counts and leave the last two fields untouched. TOTAL_LEVELS
  // in the text is ignored for them.
  storeSupplyText(3, 13, 1, "MAX_DOT_COUNT=9000:CURR_DOT_COUNT=300:TOTAL_LEVELS=5");
  EXPECT_EQ(slot(3, 1), (Strings{"9000", "300", "", ""}));
  storeSupplyText(3, 14, 4, "");
  EXPECT_EQ(slot(3, 4), (Strings{"Not Available", "Not Available", "", ""}));
  // Type 7 stores nothing, even from a text that has all the level keys.
  storeSupplyText(3, 7, 3, text);
  EXPECT_EQ(slot(3, 3), empty);
}

// Six types in a row must leave slot 5 untouched; type 15 reads the same level keys but does use
// that slot.
TEST_F(SupplyTableTest, Slot5OfSomeTypesIsIgnored) {
  for (int type : {8, 9, 18, 19, 20, 21}) storeSupplyText(1, type, 5, "CUR_LEVEL=1");
  EXPECT_EQ(slot(1, 5), empty);
  storeSupplyText(1, 15, 5, "CUR_LEVEL=1");
  EXPECT_EQ(slot(1, 5), (Strings{"Not Available", "1", "Not Available", "Not Available"}));
}

// Printers run from 0 to 899 and slots from 1 to 10. A value is cut to 19 characters, so the 23
// digits lose their last four.
TEST_F(SupplyTableTest, BoundsAndCuts) {
  storeSupplyText(899, 8, 10, "CUR_LEVEL=12345678901234567890123");
  EXPECT_EQ(slot(899, 10)[1], "1234567890123456789");
  storeSupplyText(0, 8, 1, "CUR_LEVEL=1");
  EXPECT_EQ(slot(0, 1)[1], "1");
  // Each pair is one step outside a bound and has to be ignored.
  for (auto [printer, s] : {std::pair{900, 1}, {-1, 1}, {0, 0}, {0, 11}})
    storeSupplyText(printer, 8, s, "CUR_LEVEL=1");
  EXPECT_EQ(slot(0, 10), empty);
  EXPECT_EQ(slot(899, 1), empty);
  // A null text leaves the slot as it was, unlike the empty text for type 14 above, which wrote
  // "Not Available".
  storeSupplyText(0, 8, 2, nullptr);
  EXPECT_EQ(slot(0, 2), empty);
}

TEST_F(SupplyTableTest, PairsAsWritten) {
  // A key runs to the next "=", a value to the next ":".
  storeSupplyText(2, 8, 1, "CUR_LEVEL=:TOTAL_LEVELS=7:junk:PAGES_PRINTED=3");
  EXPECT_EQ(slot(2, 1), (Strings{"7", "", "Not Available", "Not Available"}));
}

// Both the prefix and the colour must match in case, and each prefix has its own set of colours:
// INK knows photocyan, TONER does not. DRUM colours are shown under their PHOTO names. A word in
// front of the prefix does not matter.
TEST(SupplyNames, ByPrefixAndColour) {
  struct Case {
    const char *name;
    const char *shown;  // null for none
  } cases[] = {
      {"INK:black", "Ink: BLACK"},
      {"INK:cyan", "Ink: CYAN"},
      {"INK:yellow", "Ink: YELLOW"},
      {"INK:magenta", "Ink: MAGENTA"},
      {"INK:photoblack", "Ink: PHOTOBLACK"},
      {"INK:photocyan", "Ink: PHOTOCYAN"},
      {"INK:photomagenta", "Ink: PHOTOMAGENTA"},
      {"TONER:black", "Toner: BLACK"},
      {"TONER:cyan", "Toner: CYAN"},
      {"TONER:yellow", "Toner: YELLOW"},
      {"TONER:magenta", "Toner: MAGENTA"},
      {"TONER:photocyan", nullptr},
      {"DRUM:black", "Drum: PHOTOBLACK"},
      {"DRUM:cyan", "Drum: PHOTOCYAN"},
      {"DRUM:magenta", "Drum: PHOTOMAGENTA"},
      {"DRUM:yellow", nullptr},
      {"INK:Black", nullptr},
      {"PAPER:black", nullptr},
      {"black", nullptr},
      {"HP INK:black", "Ink: BLACK"},
      {"A:b INK:black", nullptr},  // the text from the first ":" is compared
  };
  for (const Case &c : cases) {
    // A row with another number and a usable name stands first. A look-up that ignored the number
    // would answer "Toner: BLACK" for every case.
    GeneralSupply other{1, 0, const_cast<char *>("TONER:black")};
    GeneralSupply supply{4, 0, const_cast<char *>(c.name)};
    GeneralSupplyTable supplies{};
    supplies.count = 2;
    supplies.rows[0] = &other;
    supplies.rows[1] = &supply;
    GeneralInfo info{};
    info.supplies = &supplies;
    char *shown = supplyColorName(4, &info);
    if (c.shown) {
      EXPECT_STREQ(shown, c.shown) << c.name;
    } else {
      EXPECT_EQ(shown, nullptr) << c.name;
    }
    // The name is allocated for the caller, who releases it with Free. The rows without a name
    // pass null here.
    Free(shown);
  }
}

// Three ways to have no supply: no table, no info at all, and a table whose only row is number 2
// when 1 is asked for.
TEST(SupplyNames, WithoutTheSupply) {
  GeneralInfo info{};
  EXPECT_EQ(supplyColorName(1, &info), nullptr);
  EXPECT_EQ(supplyColorName(1, nullptr), nullptr);
  GeneralSupply supply{2, 0, const_cast<char *>("INK:black")};
  GeneralSupplyTable supplies{};
  supplies.count = 1;
  supplies.rows[0] = &supply;
  info.supplies = &supplies;
  EXPECT_EQ(supplyColorName(1, &info), nullptr);
}

}  // namespace
