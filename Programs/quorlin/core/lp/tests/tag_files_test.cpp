// Tag files: what the walk writes for each kind of form entry, and how lines
// read back into the option list.
#include "Programs/quorlin/core/lp/tag_files.h"

#include "Programs/quorlin/core/lp/tests/lp_fixture.h"
#include "datamodel/program_options.h"

namespace {

using lptest::message;
using lptest::raisedTexts;
using testsupport::TempRoot;

// Checks both directions of the tag format: a form tree is walked into tag=value lines, and such
// lines are read back into the option list. Que_dev_input collects the lines through the walk and
// writes the file, while Read_tags splits each line and stores the pair. Several tests start from
// an existing file, so that a refused write can be shown to leave it untouched. The option list is
// shared between tests, so it is cleared after each one.
class TagFiles : public lptest::LpTest {
 protected:
  void TearDown() override { clear_options(); }
  std::vector<std::pair<std::string, std::string>> options() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (OptionList *o = option_list; o; o = o->next) pairs.emplace_back(o->name, o->value);
    return pairs;
  }
};

// A form with an entry of every kind, nested one menu deep.
class MixedForm {
 public:
  MixedForm() {
    ListNode *list = createListNode("Data stream", "", "ds_list", "", 0, 2);
    addListItem(list, 0, "PostScript", "", "ps", "", "");
    addListItem(list, 1, "PCL", "", "pcl", "", "");
    // Selects the second item, so the walk has to write pcl; ps would mean that the current index
    // was ignored.
    list->current = 1;
    MenuNode *inner = create_menu_node("Options", "options", "", "", "", 2, nullptr);
    // The number is held scaled by its one decimal place: 150 is written as 15.0.
    addMenuNode(inner, 0, "copies", NODE_NUMBER,
                createNumberNode("Copies", "", "copies", "", "", 150, 1, 0, 999, "", "", 0));
    addMenuNode(
        inner, 1, "note", NODE_STRING,
        createStringNode("Note", "", "", "", "", "untagged", VALID_LETTERS, "", "", 10, "", ""));
    MenuNode *top = create_menu_node("Queue", "queue", "", "", "", 4, nullptr);
    addMenuNode(
        top, 0, "queue_name", NODE_STRING,
        createStringNode("Name", "", "queue_name", "", "", "q1", VALID_LETTERS, "", "", 8, "", ""));
    addMenuNode(top, 1, "ds_list", NODE_LIST, list);
    addMenuNode(top, 2, "info", NODE_STATIC, create_static_node("Info", "info", "static"));
    addMenuNode(top, 3, "options", NODE_MENU, inner);
    root_ = create_node_ptr(NODE_MENU, top, "queue");
  }
  ~MixedForm() { freeNodePtr(root_, 0); }
  MixedForm(const MixedForm &) = delete;
  MixedForm &operator=(const MixedForm &) = delete;
  NodePtr *get() const { return root_; }

 private:
  NodePtr *root_;
};

TEST_F(TagFiles, TheWalkWritesTaggedEntriesInTreeOrder) {
  MixedForm form;
  std::string path = root_.path("/tmp/queue");
  ASSERT_EQ(Que_dev_input(path.c_str(), form.get()), 0);
  // The list's value, not its label; the number's text; nothing for the
  // static entry or the untagged string.
  EXPECT_EQ(TempRoot::read(path), "queue_name=q1\nds_list=pcl\ncopies=15.0\n");
  EXPECT_TRUE(raisedTexts().empty());
}

TEST_F(TagFiles, AMenuHoldingItselfIsWalkedOnce) {
  MenuNode *menu = create_menu_node("Loop", "loop", "", "", "", 2, nullptr);
  addMenuNode(
      menu, 0, "device_name", NODE_STRING,
      createStringNode("Name", "", "device_name", "", "", "d1", VALID_LETTERS, "", "", 8, "", ""));
  // Makes the menu its own second child; a walk that did not remember the menus it has visited
  // would never end.
  addMenuNode(menu, 1, "loop", NODE_MENU, menu);
  NodePtr *root = create_node_ptr(NODE_MENU, menu, "loop");
  TagLines lines;
  Check_node(root, lines);
  EXPECT_EQ(lines.text, "device_name=d1\n");
  // Cuts the loop before the tree is freed, so that freeNodePtr does not come back to the menu
  // through its own child.
  menu->children[1].type = NODE_PLACEHOLDER;
  menu->children[1].record = nullptr;
  freeNodePtr(root, 0);
}

TEST_F(TagFiles, ATreeThatIsNoMenuWritesNothing) {
  // The file holds d1 and the node d2, so any write would change the content.
  std::string path = root_.write("/tmp/device", "device_name=d1\n");
  StringNode *value =
      createStringNode("Name", "", "device_name", "", "", "d2", VALID_LETTERS, "", "", 8, "", "");
  NodePtr *string = create_node_ptr(NODE_STRING, value, "device_name");
  EXPECT_EQ(Que_dev_input(path.c_str(), string), -1);
  freeNodePtr(string, 0);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(487, NODE_STRING)});
  EXPECT_EQ(TempRoot::read(path), "device_name=d1\n");
}

TEST_F(TagFiles, ARefusedWriteLeavesTheFileAsItWas) {
  std::string path = root_.write("/tmp/device", "device_name=d1\n");
  struct Case {
    const char *tag;
    const char *value;
    char bad;
    const char *text;
  };
  // An equals sign is refused in a tag but allowed in a value, because a line is split at its
  // first one: ban=ner=x would read back as the tag ban with the value ner=x.
  for (const Case &c : {Case{"banner", "x\nFormatter=evil", '\n', "x\nFormatter=evil"},
                        Case{"banner", "x\r", '\r', "x\r"}, Case{"ban=ner", "x", '=', "ban=ner"}}) {
    testsupport::clearMessages();
    // The good entry comes first, so a line has already been collected when the bad one is met;
    // not even that line may reach the file.
    lptest::Tree tree{{"device_name", "d1"}, {c.tag, c.value}};
    EXPECT_EQ(Que_dev_input(path.c_str(), tree.get()), -1) << c.text;
    EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(216, c.bad, c.text, c.tag)})
        << c.text;
    EXPECT_EQ(TempRoot::read(path), "device_name=d1\n") << c.text;
  }
}

TEST_F(TagFiles, AFileThatCannotBeWrittenIsReported) {
  lptest::Tree tree{{"device_name", "d1"}};
  std::string path = root_.path("/no/such/dir/device");
  EXPECT_EQ(Que_dev_input(path.c_str(), tree.get()), -1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(243, path.c_str())});
  std::string taken = root_.write("/tmp/taken", "old\n");
  // In create mode a name that is taken is a failure, although the folder itself can be written
  // to.
  EXPECT_EQ(Que_dev_input(taken.c_str(), tree.get(), TagFileWrite::create), -1);
  EXPECT_EQ(TempRoot::read(taken), "old\n");
}

TEST_F(TagFiles, LinesReadBackAtTheirFirstEquals) {
  std::string path = root_.write("/tmp/tags",
                                 "banner=a=b\n"
                                 "empty=\n"
                                 "bare\n"
                                 "\n"
                                 "=orphan\n"
                                 "long=" +
                                     std::string(2000, 'x') +
                                     "\n"
                                     "last=no line end");
  // A line counts up to 1023 characters: "long=" takes 5 of them, which leaves 1018 of the 2000,
  // and the rest is dropped instead of being read as a further line. The blank line and the one
  // without a tag store nothing, while a tag without an equals sign gets an empty value.
  ASSERT_EQ(Read_tags(path.c_str()), 0);
  // option_add puts the newest pair first.
  std::vector<std::pair<std::string, std::string>> expected = {{"last", "no line end"},
                                                               {"long", std::string(1023 - 5, 'x')},
                                                               {"bare", ""},
                                                               {"empty", ""},
                                                               {"banner", "a=b"}};
  EXPECT_EQ(options(), expected);
}

TEST_F(TagFiles, WhatTheWalkWritesReadsBack) {
  MixedForm form;
  std::string path = root_.path("/tmp/queue");
  ASSERT_EQ(Que_dev_input(path.c_str(), form.get()), 0);
  ASSERT_EQ(Read_tags(path.c_str()), 0);
  // Only text survives the round trip: the list comes back as its chosen value and the number as
  // its formatted digits.
  EXPECT_STREQ(option_value("ds_list"), "pcl");
  EXPECT_STREQ(option_value("copies"), "15.0");
  EXPECT_STREQ(option_value("queue_name"), "q1");
}

}  // namespace
