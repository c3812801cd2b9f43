// The rows, the footer and the redraw of the character screens at 80
// columns (w = 79), over a caught sink.
#include <string>
#include <vector>

#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/tests/screen_fixture.h"
#include "Programs/quorlin/core/char/ti.h"
#include "datamodel/nodes.h"

namespace chartest {
namespace {

using Rows = Screen;
using Footer = Screen;
using Redraw = Screen;

// The lines of an output, split at "\r\n".
std::vector<std::string> lines(const std::string &out) {
  // Whatever follows the last "\r\n" is added even when it is empty, so the result has one element
  // more than the output has line ends: "a\r\n" gives "a" and "".
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2)
    result.push_back(out.substr(start, end - start));
  result.push_back(out.substr(start));
  return result;
}

// One full row at w = 79.
const std::string kDashes(79, '-');

// The number is set right in three columns before the ")". Number 0 leaves blanks of the same
// width, so the titles stay aligned, and 123 fills the field.
TEST_F(Rows, ItemRowFormats) {
  printLineItem(7, "Queues", "lp0");
  printLineItem(0, "Queues", "lp0");
  printLineItem(123, "x", "y");
  EXPECT_EQ(take(), "  7) Queues  lp0\r\n     Queues  lp0\r\n123) x  y\r\n");
}

// A row is a lead of 5, the title width, 2 blanks and the value, whose room here comes to 69 less
// the title width. The cases cover a value cut on the left, a label cut on the right, padding, a
// number cut without a mark and a value that just fits.
TEST_F(Rows, ValuesAndLabelsKeepToTheirRooms) {
  const std::string value60 = filled("abcdefghij", 60);
  const std::string label70 = filled("Label", 70);
  StringNode *field = createStringNode("Description", "Enter it", "desc", "", "", value60.c_str(),
                                       VALID_LETTERS, "", "", 80, "", "");
  NumberNode *copies =
      createNumberNode("Copies", "How many", "copies", "", "", 12345, 0, 0, 99999, "", "", 0);

  // Room 69 - 25 = 44: "< " takes 2, so the last 42 of the 60 characters stay, from index 18 on.
  printStringLine(1, field, 25);
  EXPECT_EQ(take(), "  1) " + filled("Description", 11) + std::string(14, ' ') + "  < " +
                        value60.substr(18) + "\r\n");

  // The label is longer than its width of 30, yet it is cut only at 57 characters plus " >". That
  // leaves 12 for the value: 5 + 59 + 2 + 12 = 78.
  printListItem(2, label70.c_str(), "a value longer than twelve", 30);
  EXPECT_EQ(take(), "  2) " + label70.substr(0, 57) + " >  a value long\r\n");

  printListItem(3, "Speed", "9600", 10);
  EXPECT_EQ(take(), "  3) Speed       9600\r\n");

  printNumberLine(4, copies, 65);  // room 4
  EXPECT_EQ(take(), "  4) Copies" + std::string(59, ' ') + "  1234\r\n");

  printStringLine(5, field, 9);  // fits: room 60
  EXPECT_EQ(take(), "  5) Description  " + value60 + "\r\n");

  freeStringNode(field);
  freeNumberNode(copies);
}

TEST_F(Rows, WideTitlesAreClampedAndCut) {
  // Title widths near the screen's leave no room for the value.
  StringNode *field = createStringNode(filled("Title", 72).c_str(), "", "t", "", "", "some value",
                                       VALID_LETTERS, "", "", 20, "", "");
  // By the arithmetic above the room would be -1 at width 70 and -10 at 79. The output is taken in
  // each round, so a row that is too long is reported under its own width.
  for (int width = 70; width <= 79; ++width) {
    SCOPED_TRACE(width);
    printStringLine(1, field, width);
    printListItem(2, "Label", "some value", width);
    for (const std::string &row : lines(take())) EXPECT_LE(row.size(), 79u);
  }
  freeStringNode(field);
}

// With allStatic set the row has no five-column lead and the value starts two columns after the
// title field; without it the row lines up with numbered items.
TEST_F(Rows, StaticRows) {
  StaticNode *fits = create_static_node("Server version", "v", filled("9", 49).c_str());
  StaticNode *empty = create_static_node("Nothing", "n", "");
  StaticNode *none = create_static_node("Heading", "h", nullptr);

  client.allStatic = 1;
  printStaticLine(fits, 20);  // room 79 - 20 - 10 = 49: shown whole
  EXPECT_EQ(take(), "Server version        " + filled("9", 49) + "\r\n");
  printStaticLine(empty, 20);
  EXPECT_EQ(take(), "Nothing             \r\n");
  // A null value makes a heading, unlike an empty one: the 20-column title field is centred, with
  // (79 - 20) / 2 = 29 blanks before it and 30 after.
  printStaticLine(none, 20);
  EXPECT_EQ(take(), std::string(29, ' ') + "Heading" + std::string(13 + 30, ' ') + "\r\n");

  client.allStatic = 0;
  // Room 79 - 60 - 10 = 9: "< " and the last 7 characters of the value.
  printStaticLine(fits, 60);  // room 9
  EXPECT_EQ(take(), "     Server version" + std::string(46, ' ') + "  < 9999999\r\n");

  freeStaticNode(fits);
  freeStaticNode(empty);
  freeStaticNode(none);
}

TEST_F(Footer, SinglePageGetsAFullLineOfDashes) {
  // The list's count is the size less one, so 4 means three items. All three are in view, so there
  // is nothing to page to.
  setValidInputs(4);
  setTotalItemsViewed(3);
  charShowRange();
  displayStatusLine();
  EXPECT_EQ(take(),
            kDashes + "\r\n Numbered item, [r] Redraw Screen, [?] Help, [e] Exit \r\nChoice: ");
}

TEST_F(Footer, PagingLine) {
  setValidInputs(13);  // 12 items, pages of 5
  setTotalItemsViewed(5);
  // The two halves of the paging text take 14 + 13 = 27 columns, and 26 dashes on each side make
  // 79. A missing half is replaced by as many dashes, which keeps the other half in its place.
  const std::string lead(26, '-');  // (79 - (8 + 7 + 12)) / 2
  const struct {
    const char *label;
    int first, last;
    std::string line;
    bool backward, forward;
  } pages[] = {
      {"first page", 0, 5, lead + std::string(14, '-') + "- [f] Forward" + std::string(26, '-'),
       false, true},
      {"middle page", 4, 9, lead + "[b] Backward -- [f] Forward" + std::string(26, '-'), true,
       true},
      {"last page", 8, 12, lead + "[b] Backward -" + std::string(13, '-') + std::string(26, '-'),
       true, false},
  };
  for (const auto &p : pages) {
    SCOPED_TRACE(p.label);
    setFirstViewedItem(p.first);
    setLastViewedItem(p.last);
    // With an empty mask the prompt row comes out blank, and the forward and backward bits checked
    // below can only have been set by displayStatusLine itself.
    clearThePrompt();
    displayStatusLine();
    EXPECT_EQ(take(), p.line + "\r\n\r\nChoice: ");
    EXPECT_EQ(promptIsSet(PROMPT_BACKWARD), p.backward);
    EXPECT_EQ(promptIsSet(PROMPT_FORWARD), p.forward);
  }
}

TEST_F(Footer, PromptsInTableOrderAndWrapped) {
  // Every bit is set, so the rows show the order of the footer's table, which is not that of the
  // prompt numbers: accept (19) comes before set entries (5). Size 1 means no items, hence plain
  // dashes and no paging keys.
  setPrompt(0xffffffffu);
  setValidInputs(1);
  displayStatusLine();
  const std::vector<std::string> rows = lines(take());
  // A text moves to the next row when column + length + 2 passes 79. The third row ends at column
  // 59, and "[p] Reset Printer, " has 19 characters: 59 + 19 + 2 = 80, so it wraps.
  const std::vector<std::string> expect = {
      kDashes,
      " Numbered item, [a] Add printer, [v] Remove Printer, [h] Refresh Printer, ",
      " [a] Accept, [a] Apply, [d] Done, [c] Cancel, [y] Yes, [n] No, [o] OK, ",
      " [l] Lock Panel, [u] Unlock Panel, [a] Reset Print Server, ",
      " [p] Reset Printer, [r] Redraw Screen, [?] Help, [e] Exit ",
      "Choice: ",
  };
  EXPECT_EQ(rows, expect);
}

// The type of the top node picks the footer. Entry fields end with their own prompt text in place
// of "Choice: ", a number adding its range, and none of the three screens has a row of dashes.
TEST_F(Footer, EntryAndErrorScreens) {
  StringNode *name =
      createStringNode("Name", "Queue name", "q", "", "", "lp", VALID_LETTERS, "", "", 14, "", "");
  NumberNode *copies =
      createNumberNode("Copies", "Number of copies", "c", "", "", 1, 0, 1, 99, "", "", 0);
  ErrorNode error{1, const_cast<char *>("It failed"), nullptr};
  NodePtr nodes[] = {
      {nullptr, NODE_STRING, name}, {nullptr, NODE_NUMBER, copies}, {nullptr, NODE_ERROR, &error}};
  const std::string prompts = "[r] Redraw Screen, [?] Help, [e] Exit \r\n";
  const std::string expect[] = {
      prompts + "\r\nQueue name: ",
      prompts + "\r\nNumber of copies (1 - 99): ",
      "\r\n" + prompts + "Choice: ",
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    client.top = &nodes[i];
    displayStatusLine();
    EXPECT_EQ(take(), expect[i]);
  }
  // The hook hands out this pointer, which must not outlive the local array it points into.
  client.top = nullptr;
  freeStringNode(name);
  freeNumberNode(copies);
}

// A node type that reDisplay does not draw gets neither title nor footer, only the cursor
// movement.
TEST_F(Redraw, UnknownTypeWritesOnlyHome) {
  NodePtr odd{nullptr, NODE_PDD, nullptr};
  reDisplay(&odd);
  EXPECT_EQ(take(), kHome);
}

TEST_F(Redraw, MenuScreen) {
  client.about = "Quorlin\nVersion 1.0\n";
  client.titleWidth = 12;
  NodePtr *children[] = {
      create_node_ptr(NODE_MENU, create_menu_node("Queues", "q", "", "", "", 1, nullptr), "q"),
      create_node_ptr(NODE_FUNCTION, createFunctionNode("Remove all", "rm()", 0, 0, 0), "f"),
      create_node_ptr(NODE_STATIC, create_static_node("Server", "s", "host1"), "s"),
      create_node_ptr(
          NODE_STRING,
          createStringNode("Name", "", "n", "", "", "lp0", VALID_LETTERS, "", "", 14, "", ""), "n"),
  };
  MenuNode *menu = create_menu_node("Main menu", "m", "", "", "", 4, children);
  NodePtr node{nullptr, NODE_MENU, menu};
  client.top = &node;
  // Size 5 for four children. Position 3 is the static row and stays 0, so it is drawn without a
  // number and the string at position 4 is picked with 3.
  int *valid = setValidInputs(5);
  valid[1] = 1, valid[2] = 2, valid[4] = 3;
  setFirstViewedItem(0);
  setLastViewedItem(4);
  setTotalItemsViewed(4);
  charShowRange();
  charShowAccept();

  reDisplay(&node);
  const std::vector<std::string> rows = lines(take());
  const std::vector<std::string> expect = {
      std::string(kHome) + kClear + std::string(36, ' ') + "Quorlin" + std::string(36, ' '),
      std::string(34, ' ') + "Version 1.0" + std::string(34, ' '),
      "",
      std::string(32, '-') + " [ Main menu ] " + std::string(32, '-'),
      "",
      "  1) Queues   ",
      "  2) Remove all   ",
      "     Server        host1",
      "  3) Name          lp0",
  };
  // Nine rows of head and items, blanks up to row 18, then dashes, prompts and "Choice: " at 19 to
  // 21. The assertion must stop the test here, as the lines below index up to 21.
  ASSERT_EQ(rows.size(), 22u);
  for (std::size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(rows[i], expect[i]) << i;
  for (std::size_t i = expect.size(); i < 19; ++i) EXPECT_EQ(rows[i], "") << i;
  EXPECT_EQ(rows[19], kDashes);
  EXPECT_EQ(rows[20], " Numbered item, [a] Accept, [r] Redraw Screen, [?] Help, [e] Exit ");
  EXPECT_EQ(rows[21], "Choice: ");

  client.top = nullptr;
  freeMenuNode(menu, 1);  // the children's links went into the menu
}

TEST_F(Redraw, ListWithAnEmptySlot) {
  client.labelWidth = 8;
  ListNode *list = createListNode("Printers", "", "p", "", 0, 3);
  addListItem(list, 0, "lp0", "Office", "lp0", "X", "");
  addListItem(list, 2, "lp2", "Hall", "lp2", "X", "");
  // Slot 1 of the list was never filled, so position 2 stays 0. The numbers keep to the slots, 1
  // and 3, instead of closing up as in the menu.
  int *valid = setValidInputs(4);
  valid[1] = 1, valid[3] = 3;
  setFirstViewedItem(0);
  setLastViewedItem(3);
  setTotalItemsViewed(3);
  reDisplaySCList(list);
  const std::vector<std::string> rows = lines(take());
  ASSERT_GE(rows.size(), 6u);
  // The framed title takes 14 columns; of the 65 left the odd dash goes to the right.
  EXPECT_EQ(rows[1], std::string(32, '-') + " [ Printers ] " + std::string(33, '-'));
  EXPECT_EQ(rows[3], "  1) lp0       Office");
  EXPECT_EQ(rows[4], std::string(9, ' '));
  EXPECT_EQ(rows[5], "  3) lp2       Hall");
  freeListNode(list);
}

}  // namespace
}  // namespace chartest
