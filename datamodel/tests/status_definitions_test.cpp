// Status definitions read from the status.def files, and their look-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_libraries/trace/trace_switch.h"
#include "datamodel/gengui.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/status.h"
#include "datamodel/status_internal.h"
#include "datamodel/tests/definition_tree.h"
#include "datamodel/tests/message_spy.h"

namespace {

using testsupport::DefinitionTree;
using testsupport::raisedNames;
using Strings = std::vector<std::string>;

// Null passes straight through, so a failed look-up can still be compared with nullptr. The tests
// that follow with -> rely on the node having been found.
const StatusNode *definitionOf(const NodePtr *node) {
  return node ? static_cast<const StatusNode *>(node->record) : nullptr;
}

// The outer array holds one node per list, whose name is the list's and whose record is an inner
// NodeArray. In both, last is the index of the last item, so the loop includes it and -1 means
// empty. Null means no such list, which is different from a list without definitions.
const NodeArray *listNamed(const char *name) {
  NodeArray *lists = getStatusArray();
  for (int i = 0; i <= lists->last; ++i)
    if (std::string(lists->items[i]->name) == name)
      return static_cast<NodeArray *>(lists->items[i]->record);
  return nullptr;
}

// Each test gets its own definition tree, and TearDown drops the lists read from it while the tree
// still exists. The next test therefore reads its own files.
class StatusDefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::clearMessages(); }
  void TearDown() override { forgetStatusArray(); }
  DefinitionTree tree;
};

// The first string holds five fields: key, class, priority, graphic error and error. A sixth word
// is ignored.
TEST_F(StatusDefinitionsTest, ADefinitionFromItsThreeStrings) {
  NodePtr *node = createStatusNode("R7 3 120 1 0 extra", "Short", "MSG#2090");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->type, NODE_STATUS_DEF);
  EXPECT_STREQ(node->name, "R7");
  const StatusNode *d = definitionOf(node);
  // Compares addresses, not text: the definition's key is the very string the node has as its
  // name.
  EXPECT_EQ(d->key, node->name);
  EXPECT_EQ(d->statusClass, 3);
  EXPECT_EQ(d->priority, 120);
  EXPECT_EQ(d->graphicError, 1);
  EXPECT_EQ(d->error, 0);
  EXPECT_STREQ(d->shortText, "Short");
  // The long text was given as MSG#2090 and comes back as the message's wording.
  EXPECT_STREQ(d->longText, "Toner Low");
  freeStatusDefinition(node);
}

// All five fields must be there and be readable. "R7 a 1 2 3" has enough words but a class that is
// not a number, so it makes none either, and a null definition is refused too.
TEST_F(StatusDefinitionsTest, ShortDefinitionsMakeNone) {
  // debug is shared with the other tests, so its old value is put back before the last
  // expectation.
  const int savedDebug = debug;
  debug = 1;
  testing::internal::CaptureStdout();
  for (const char *definition : {"R7 3 120 1", "R7", "", "R7 a 1 2 3"})
    EXPECT_EQ(createStatusNode(definition, "s", "l"), nullptr) << definition;
  EXPECT_EQ(createStatusNode(nullptr, "s", "l"), nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  debug = savedDebug;
  EXPECT_NE(out.find("Not enough parameters in file status at line"), std::string::npos);
}

TEST_F(StatusDefinitionsTest, TheSampleFiles) {
  initStatusArray();
  NodeArray *lists = getStatusArray();
  ASSERT_EQ(lists->last, 1);
  EXPECT_STREQ(lists->items[0]->name, "NORMAL");
  EXPECT_STREQ(lists->items[1]->name, "Printer#8");  // the only type with its own file
  EXPECT_EQ(listNamed("NORMAL")->last + 1, 14);
  EXPECT_EQ(listNamed("Printer#8")->last + 1, 2);
  // The general list is the same object as NORMAL, not a copy.
  EXPECT_EQ(listNamed("NORMAL"), generalStatusList());
  EXPECT_TRUE(raisedNames().empty());
  EXPECT_STREQ(definitionOf(findStatusNode("ESCS4G11I1C1101", 8))->shortText, "Toner Low");
}

// Type 8 has its own file: its R1 hides the general one, while R0, which that file lacks, comes
// from the general list. R5 is defined only for type 8, so type 13 finds nothing.
TEST_F(StatusDefinitionsTest, TheTypesOwnDefinitionsComeFirst) {
  initStatusArray();
  EXPECT_STREQ(definitionOf(findStatusNode("R1", 8))->shortText, "Paper jam in duplexer");
  EXPECT_STREQ(definitionOf(findStatusNode("R1", 13))->shortText, "Paper jam");
  EXPECT_STREQ(definitionOf(findStatusNode("R0", 8))->shortText, "Ready");
  EXPECT_STREQ(definitionOf(findStatusNode("R5", 8))->shortText, "Cover open");
  EXPECT_EQ(findStatusNode("R5", 13), nullptr);
  EXPECT_EQ(findStatusNode("R99", 8), nullptr);
  EXPECT_EQ(findStatusNode(nullptr, 8), nullptr);
  EXPECT_EQ(findUnknownStatusNode("R5", 8), findStatusNode("R5", 8));
}

// Type 251 has a directory and a file of its own here, yet the look-up answers "Seven", so its own
// file is not what it uses.
TEST_F(StatusDefinitionsTest, Type251UsesTheDefinitionsOfType7) {
  tree.write("printers.def", "{ \"2\" \"7 seven a b c\" \"251 other a b c\" }\n");
  tree.write("seven/status.def", "{ \"R1 1 1 0 0\" \"Seven\" \"l\" \"LAST\" }\n");
  tree.write("other/status.def", "{ \"R1 1 1 0 0\" \"Other\" \"l\" \"LAST\" }\n");
  initStatusArray();
  EXPECT_STREQ(definitionOf(findStatusNode("R1", 251))->shortText, "Seven");
  EXPECT_STREQ(definitionOf(findStatusNode("R1", 7))->shortText, "Seven");
}

// Strings are taken in threes, and LAST ends the reading where a key would stand. A three that is
// cut short is dropped, but those before it stay.
TEST_F(StatusDefinitionsTest, ReadingStopsAtLastOrAtTheEnd) {
  struct Case {
    const char *contents;
    int definitions;
  } cases[] = {
      {"{ \"R1 1 1 0 0\" \"a\" \"b\" \"LAST\" \"R2 1 1 0 0\" \"c\" \"d\" }\n", 1},
      {"{ \"R1 1 1 0 0\" \"a\" \"b\" \"R2 1 1 0 0\" \"c\" \"d\" }\n", 2},  // no LAST
      {"{ \"R1 1 1 0 0\" \"a\" \"b\" \"R2 1 1 0 0\" \"c\" }\n", 1},        // a three cut short
      {"{ \"LAST\" }\n", 0},
  };
  for (const Case &c : cases) {
    // TearDown runs only once, after the loop, so each round drops the lists of the round before
    // itself.
    forgetStatusArray();
    tree.write("status.def", c.contents);
    initStatusArray();
    EXPECT_EQ(listNamed("NORMAL")->last + 1, c.definitions) << c.contents;
  }
}

// "R1 1 1" has only three of the five fields. Its slot is null but still counted, so last is 1,
// and the look-up of R2 has to step over it.
TEST_F(StatusDefinitionsTest, ADefinitionThatCannotBeMadeLeavesAnEmptySlot) {
  tree.write("status.def", "{ \"R1 1 1\" \"a\" \"b\" \"R2 1 1 0 0\" \"c\" \"d\" \"LAST\" }\n");
  initStatusArray();
  ASSERT_EQ(listNamed("NORMAL")->last, 1);
  EXPECT_EQ(listNamed("NORMAL")->items[0], nullptr);
  EXPECT_STREQ(definitionOf(findStatusNode("R2", 0))->shortText, "c");
}

// The closing brace is missing, so even the complete R1 is lost. NORMAL is still listed, only
// empty.
TEST_F(StatusDefinitionsTest, AnUnreadableFileGivesAnEmptyList) {
  tree.write("status.def", "{ \"R1 1 1 0 0\" \"a\" \"b\" ");
  initStatusArray();
  EXPECT_EQ(listNamed("NORMAL")->last, -1);
  EXPECT_EQ(raisedNames(), (Strings{"GenGui is corrupt"}));
  EXPECT_EQ(findStatusNode("R1", 0), nullptr);
}

// With the noCache hook answering 1, reading the files prints one line per list. The numbers are
// counts, 14 and 2, not the values of last.
TEST_F(StatusDefinitionsTest, TracedWithoutCache) {
  ProgramHooks hooks{};
  hooks.noCache = [] { return 1; };
  setProgramHooks(hooks);
  testing::internal::CaptureStdout();
  initStatusArray();
  const std::string out = testing::internal::GetCapturedStdout();
  setProgramHooks(ProgramHooks{});
  EXPECT_EQ(out,
            "Last status item for the general area is: 14\n"
            "Last status item for printer #8 is: 2\n");
}

}  // namespace
