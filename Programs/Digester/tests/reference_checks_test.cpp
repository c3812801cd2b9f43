/*
 * Checks the Digester's tests on names that blocks use to refer to each other. find_sub_item looks
 * for one name and type, verify_node_blocks compares a list of wanted names with the found ones,
 * and verify_init_string does so for the two sequences of printer description blocks. Nodes builds
 * the null-ended link tables they read. Results are compared with the return value and the exact
 * captured text, which verify_node_blocks writes to stdout and the other two to stderr.
 */
#include "Programs/Digester/reference_checks.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Links of the given names and types, null-ended; records are not needed
// except for printer description blocks.
struct Nodes {
  // Deques, because push_back leaves existing elements in place: links hold pointers into pdds,
  // and table holds pointers into links. A vector could move them and leave those pointers
  // dangling.
  std::deque<NodePtr> links;
  std::deque<PddNode> pdds;
  std::vector<NodePtr *> table;

  // The name field is a plain char pointer, so the const of the literals is cast away; code under
  // test must not write to them. The record stays null.
  Nodes(std::initializer_list<std::pair<const char *, int>> nodes) {
    for (const auto &[name, type] : nodes)
      links.push_back({const_cast<char *>(name), type, nullptr});
  }
  // A printer description block with its two sequences.
  Nodes &pdd(const char *name, const char *init, const char *banner) {
    // The braces zero the remaining fields of the block, so only the tag and the two sequences are
    // set.
    pdds.push_back(PddNode{});
    pdds.back().tag = const_cast<char *>(name);
    pdds.back().init_sequence = const_cast<char *>(init);
    pdds.back().banner_init_sequence = const_cast<char *>(banner);
    links.push_back({const_cast<char *>(name), NODE_PDD, &pdds.back()});
    return *this;
  }
  // Rebuilds the table on each call, so links added since are included. The clear keeps a second
  // call from appending behind the earlier null, and the returned pointer holds until the next
  // call.
  NodePtr *const *get() {
    table.clear();
    for (NodePtr &l : links) table.push_back(&l);
    table.push_back(nullptr);
    return table.data();
  }
};

TEST(FindSubItem, FindsANameOfTheGivenType) {
  Nodes nodes{{"ps", NODE_PDD}, {"ps_copies", NODE_NUMBER}, {"ps_orient", NODE_LIST}};
  // Names accepted without a node. They count even when the node table itself is null, and without
  // this list "automatic" is not found.
  const char *const extra[] = {"automatic", "passthrough", "done()", nullptr};
  EXPECT_EQ(find_sub_item("ps_orient", nodes.get(), NODE_LIST, nullptr), 0);
  EXPECT_EQ(find_sub_item("ps", nodes.get(), NODE_PDD, extra), 0);
  EXPECT_EQ(find_sub_item("automatic", nodes.get(), NODE_PDD, extra), 0);
  EXPECT_EQ(find_sub_item("done()", nullptr, NODE_PDD, extra), 0);
  EXPECT_EQ(find_sub_item("missing", nodes.get(), NODE_LIST, extra), -1);
  EXPECT_EQ(find_sub_item("automatic", nodes.get(), NODE_PDD, nullptr), -1);
}

TEST(FindSubItem, WarnsOfANameOfAnotherType) {
  Nodes nodes{{"ps_copies", NODE_NUMBER}, {"m", NODE_MENU}};
  // The wanted type, not the type the node has: ps_copies is a NUMBER node, and asking for it as a
  // MENU prints MENU. A wanted type without a word of its own prints Unknown.
  const struct {
    int type;
    const char *word;
  } cases[] = {{NODE_MENU, "MENU\n"},
               {NODE_LIST, "LIST\n"},
               {NODE_STRING, "STRING\n"},
               {NODE_PDD, "Unknown\n"}};
  for (const auto &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(find_sub_item("ps_copies", nodes.get(), c.type, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("\n\n Warning: block 'ps_copies' seems to have incorrect TYPE,\n"
                          " I think it should be: ") +
                  c.word);
  }
}

TEST(VerifyNodeBlocks, ListsEachMissingNameOnceInOrder) {
  testing::internal::CaptureStdout();
  // zeta is asked for twice and listed once, behind alpha. ps_copies is found; names with
  // parentheses or containing "none", as "nonexistent" does, are not looked for.
  EXPECT_EQ(verify_node_blocks({"ps_copies"}, {"zeta", "ps_copies", "alpha", "zeta", "done()",
                                               "none", "nonexistent", "call_it()"}),
            -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n\nERROR: Unrefrenced blocks\nThe following blocks are reference by the next_ptr but "
            "not found:\n\n\talpha \n\tzeta \n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(verify_node_blocks({"a", "b"}, {"b", "a", "done()", "none"}), 0);
  EXPECT_EQ(verify_node_blocks({}, {}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(VerifyNodeBlocks, WorkingStepsKeepByteOrder) {
  std::vector<std::string> names = {"b", "B", "a", "b", "x()", "unknown", "B"};
  // Byte order puts capitals first, 'B' being 66 and 'a' 97. Sorting also brings equal names side
  // by side before uniq_array runs.
  sort_array(names);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "B", "a", "b", "b", "unknown", "x()"}));
  uniq_array(names);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", "unknown", "x()"}));
  remove_function_array(names);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", "unknown"}));
  // "none" anywhere in a name is enough to drop it. "unknown" above stays, since it does not
  // contain that run of letters.
  std::vector<std::string> none = {"nonexistent", "x_none_y"};
  remove_function_array(none);
  EXPECT_TRUE(none.empty());
}

TEST(VerifyInitString, AcceptsFoundNamesAndNone) {
  // Empty pieces, as in ",,", are skipped. In the last case both ps_y and ps_z are missing but
  // only ps_y is reported, so the check stops at the first failure.
  const struct {
    const char *init, *banner;
    std::vector<std::string> found;
    int result;
    const char *err;
  } cases[] = {
      {"ps_copies,none", "none", {"ps_copies"}, 0, ""},
      {"none", "none", {}, 0, ""},
      {"", ",,", {}, 0, ""},
      {"ps_copies,ps_x",
       "none",
       {"ps_copies"},
       -1,
       "Failed.\n\nERROR !! Block 'ps_x' is refrenced in 'init_sequence' field.\n"
       "This block is not found in this file.\n\n"},
      {"ps_copies",
       "ps_y,ps_z",
       {"ps_copies"},
       -1,
       "Failed.\n\nERROR !! Block 'ps_y' is refrenced in 'banner_init_sequence' field.\n"
       "This block is not found in this file.\n\n"},
  };
  for (const auto &c : cases) {
    Nodes nodes{{"ps_copies", NODE_NUMBER}};
    nodes.pdd("ps", c.init, c.banner);
    testing::internal::CaptureStderr();
    EXPECT_EQ(verify_init_string(nodes.get(), c.found, ','), c.result) << c.init;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.init;
  }
}

TEST(VerifyInitString, ChecksEveryPrinterDescriptionBlock) {
  Nodes nodes{};
  nodes.pdd("ps", "a", "none").pdd("pcl", "b", "none");
  testing::internal::CaptureStderr();
  // No node is named "a"; the list of found names alone lets the first block pass, and the error
  // about 'b' shows that the second block is reached.
  EXPECT_EQ(verify_init_string(nodes.get(), {"a"}, ','), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Block 'b'"), std::string::npos);
}

TEST(RemoveStringChar, RemovesEveryOccurrence) {
  EXPECT_EQ(remove_string_char("ps_copies, ps_orient ,  x", ' '), "ps_copies,ps_orient,x");
  EXPECT_EQ(remove_string_char("", ' '), "");
  EXPECT_EQ(remove_string_char("a,b", ','), "ab");
}

}  // namespace
