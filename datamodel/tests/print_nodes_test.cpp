/*
 * Pins down the exact text that the node printing functions write to standard output. Each test
 * builds a fresh SmallTree, captures what is printed for one of its roots or for a small array,
 * and compares it byte for byte with the expected text. With flag 0 a node is dumped in full,
 * children included, while flag 1 reduces a menu's children to short entries. Tabs and the space
 * before each newline count, so a change to the printed layout has to be matched here.
 */
#include <gtest/gtest.h>

#include <string>

#include "datamodel/binary_description.h"

namespace {

// A menu that owns a list, a string and a number, and a device block.
struct SmallTree {
  // Only these three roots are kept. The list, string and number nodes are reached through the
  // menu.
  NodePtr *menu;
  NodePtr *ddd;
  NodePtr *pdd;
  SmallTree() {
    // The count of 3 is fixed here, before any child exists. The addMenuNode calls below then fill
    // slots 0 to 2, so adding a child means raising this count too.
    MenuNode *m =
        create_menu_node("Options", "opts", "Pick one", "Opts_Help", "done()", 3, nullptr);
    // The closing 0 and 1 show up in the dump as item 0 being current and default, and as a count
    // of 1, which matches the single item put in slot 0.
    ListNode *l = createListNode("Orientation", "Choose", "orient", "Orient_Help", 0, 1);
    addListItem(l, 0, "Portrait", "Upright", "portrait", "${27}&l0O", "none");
    addMenuNode(m, 0, "orient", NODE_LIST, l);
    // "Letter" is given once but printed twice, as both the value and the default.
    addMenuNode(m, 1, "form", NODE_STRING,
                createStringNode("Form", "Type it", "form", "Form_Help", "none", "Letter", 2, "_",
                                 "#", 8, "none", "none"));
    // The numbers 1, 0, 1, 99 come out as value and default 1, no decimals, and a range of 1 to
    // 99.
    addMenuNode(m, 2, "copies", NODE_NUMBER,
                createNumberNode("Copies", "How many", "copies", "Copies_Help", "none", 1, 0, 1, 99,
                                 "none", "${27}&l$${copies}X", 0));
    menu = create_node_ptr(NODE_MENU, m, "opts");
    DddNode *d = create_ddd_node("/usr/quorlin/bin/parfeed");
    // The constructor takes only the transport path, so the tag is set afterwards. It goes through
    // dupstr, as do the texts of the block below, while the menu, list, string and number
    // constructors take plain literals. Keep to the same pattern when adding nodes.
    d->tag = dupstr("parallel");
    ddd = create_node_ptr(NODE_DDD, d, "parallel");
    pdd = create_node_ptr(
        NODE_PDD,
        create_pdd_node(dupstr("ps"), dupstr("copies"), dupstr("none"), dupstr("${27}E"),
                        dupstr("end"), dupstr("s1"), dupstr("s2"), dupstr("s3"), 1, 2, 3),
        "ps");
  }
  // Frees the roots only. The menu's children are not passed separately, since the menu owns them.
  ~SmallTree() {
    freeNodePtr(menu, 0);
    freeNodePtr(ddd, 0);
    freeNodePtr(pdd, 0);
  }
};

// Starts capturing just before the print and fetches the text right after, so the result holds
// this one call's output and nothing from earlier prints.
std::string dump(const NodePtr *node, int flag) {
  testing::internal::CaptureStdout();
  print_node_ptr(node, flag);
  return testing::internal::GetCapturedStdout();
}

// The menu's own lines are the same for flags 0 and 1, so both menu tests share them and append
// the text expected for the children.
const char kMenuHead[] =
    "Printing -------  MENU NODE ---------------\n"
    "Title\t\t\t:Options \n"
    "Tag\t\t\t:opts \n"
    "Prompt\t\t\t:Pick one \n"
    "Help\t\t\t:Opts_Help \n"
    "Next\t\t\t:done() \n"
    "Count\t\t\t:3 \n";

TEST(PrintNodes, DumpsAMenuWithItsChildren) {
  SmallTree tree;
  // Children follow in slot order, with no separator between them. The list's items are printed
  // inside the list's own block, indented by one more tab. Codes such as ${27} appear as written
  // and are not expanded.
  EXPECT_EQ(dump(tree.menu, 0), std::string(kMenuHead) +
                                    "Printing -------  SCLIST NODE ---------------\n"
                                    "Label\t\t\t:Orientation \n"
                                    "Description\t\t:Choose \n"
                                    "Tag\t\t\t:orient \n"
                                    "Help\t\t\t:Orient_Help \n"
                                    "Current Item\t\t:0 \n"
                                    "Default Item\t\t:0 \n"
                                    "Count\t\t\t:1 \n"
                                    "\tPrinting -------  SCLIST STRUCTURE ---------------\n"
                                    "\tLabel\t\t\t:Portrait \n"
                                    "\tDescription\t\t:Upright \n"
                                    "\tValue\t\t\t:portrait \n"
                                    "\tPrinter Code\t\t:${27}&l0O \n"
                                    "\tNext\t\t\t:none \n"
                                    "Printing -------  STRING NODE ---------------\n"
                                    "Title\t\t\t:Form \n"
                                    "Description\t\t:Type it \n"
                                    "Tag\t\t\t:form \n"
                                    "Help\t\t\t:Form_Help \n"
                                    "Next\t\t\t:none \n"
                                    "Value\t\t\t:Letter \n"
                                    "Default\t\t\t:Letter \n"
                                    "Valid Type\t\t:2 \n"
                                    "Include Set\t\t:_ \n"
                                    "Exclude Set\t\t:# \n"
                                    "Max Length\t\t:8 \n"
                                    "Validation Function\t:none \n"
                                    "Printer Code\t\t:none \n"
                                    "Printing -------  NUMBER NODE ---------------\n"
                                    "Title\t\t\t:Copies \n"
                                    "Description\t\t:How many \n"
                                    "Tag\t\t\t:copies \n"
                                    "Help\t\t\t:Copies_Help \n"
                                    "Next\t\t\t:none \n"
                                    "Value\t\t\t:1 \n"
                                    "Default\t\t\t:1 \n"
                                    "Decimals\t\t:0 \n"
                                    "Mim Range\t\t:1 \n"
                                    "Max Range\t\t:99 \n"
                                    "Number Type\t\t:0 \n"
                                    "Validation Function\t:none \n"
                                    "Printer Code\t\t:${27}&l$${copies}X \n");
}

TEST(PrintNodes, ListsAMenusChildrenByTypeAndName) {
  SmallTree tree;
  // Each child takes three lines: a number that goes with its type (3 for the list, 5 for the
  // string, 6 for the number), the type's label, and its name. Renumbering those types would
  // change this text.
  EXPECT_EQ(dump(tree.menu, 1), std::string(kMenuHead) +
                                    "value is = 3\n\tSCLIST\n\torient\n"
                                    "value is = 5\n\tSTRING\n\tform\n"
                                    "value is = 6\n\tNUMBER\n\tcopies\n");
}

TEST(PrintNodes, DumpsDescriptionBlocks) {
  SmallTree tree;
  EXPECT_EQ(dump(tree.ddd, 0),
            "Printing -------  DDD NODE ---------------\n"
            "Tag\t\t\t:parallel \n"
            "Transport\t\t:/usr/quorlin/bin/parfeed \n");
  // The lines follow the order of the create_pdd_node arguments, from "ps" as the tag to 1, 2, 3
  // as the special characters, which are printed as decimal numbers.
  EXPECT_EQ(dump(tree.pdd, 0),
            "Printing -------  PDD NODE ---------------\n"
            "Tag\t\t\t:ps \n"
            "Initializaiton Sequence :copies \n"
            "Banner Init Sequence\t:none \n"
            "Init Modes\t\t:${27}E \n"
            "End String\t\t:end \n"
            "Special String 1\t:s1 \n"
            "Special String 2\t:s2 \n"
            "Special String 3\t:s3 \n"
            "Special Char 1\t\t:1 \n"
            "Special Char 2\t\t:2 \n"
            "Special Char 3\t\t:3 \n");
}

TEST(PrintNodes, DumpsNodeListsAndNameLists) {
  SmallTree tree;
  // Two nodes and a null end marker, yet only the first is expected in the output, because the
  // call passes 1 as its second argument.
  NodePtr *nodes[] = {tree.ddd, tree.pdd, nullptr};
  testing::internal::CaptureStdout();
  print_parsed_node_ptr(nodes, 1, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), dump(tree.ddd, 0));
  // Arrays rather than literals, because names holds char pointers that are not const. The null
  // entry ends the list.
  char a[] = "ps", b[] = "pcl";
  char *names[] = {a, b, nullptr};
  testing::internal::CaptureStdout();
  print_parsed_node_block_list(names);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\tps\n\tpcl\n");
  // A node of this type prints nothing at all, not even a heading, and its null record does no
  // harm. It lives on the stack, so it is not passed to freeNodePtr.
  NodePtr other = {a, NODE_STATIC, nullptr};
  EXPECT_EQ(dump(&other, 0), "");
}

}  // namespace
