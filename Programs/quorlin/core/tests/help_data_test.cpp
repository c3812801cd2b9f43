// The installed help file against the installed forms: every help tag of
// the tools' form tree, the device database and the printer descriptions
// has a topic, and the reader finds that topic, not one whose tag merely
// begins with the asked one.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Programs/quorlin/core/help_file.h"
#include "datamodel/binary_description.h"
#include "datamodel/darray.h"
#include "datamodel/nodes.h"

namespace {

const char *helpOf(const NodePtr &node) {
  if (!node.record) return nullptr;
  switch (node.type) {
    case NODE_MENU:
      return static_cast<const MenuNode *>(node.record)->help;
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      return static_cast<const ListNode *>(node.record)->help;
    case NODE_STRING:
      return static_cast<const StringNode *>(node.record)->help;
    case NODE_NUMBER:
      return static_cast<const NumberNode *>(node.record)->help;
    default:
      return nullptr;
  }
}

// The help tags of a compiled description file, whose top menu lists every
// node of the file.
std::set<std::string> helpTags(const char *path) {
  std::set<std::string> tags;
  NodePtr *tree = read_parsed_node_ptr(path);
  EXPECT_NE(tree, nullptr) << path;
  if (!tree) return tags;
  auto *top = static_cast<MenuNode *>(tree->record);
  for (int i = 0; i < top->count; ++i) {
    const char *help = helpOf(top->children[i]);
    if (help && *help) tags.insert(help);
  }
  freeMenuNode(top, 0);
  tree->record = nullptr;
  freeNodePtr(tree, 0);
  return tags;
}

// The tag of the first topic that the reader takes for tag.
std::string topicRead(const std::string &tag) {
  std::ifstream file(HELP_FILE);
  const std::string begin = "))Begin: " + tag;
  for (std::string line; std::getline(file, line);)
    if (line.compare(0, begin.size(), begin) == 0) return line.substr(9);
  return "";
}

TEST(HelpData, EveryHelpTagHasItsOwnTopic) {
  // The status screens of the client under its own name, and the ztkprt
  // menu without a server.
  std::set<std::string> tags = {"quorlin_help_char_tag", "quorlin_help_X_tag", "ztkprt_help_NS"};
  std::istringstream files(DESCRIPTION_FILES);
  int read = 0;
  for (std::string path; std::getline(files, path, '|'); ++read) tags.merge(helpTags(path.c_str()));
  EXPECT_EQ(read, 4);
  EXPECT_GT(tags.size(), 40u);
  for (const std::string &tag : tags) {
    EXPECT_EQ(topicRead(tag), tag) << "help tag " << tag;
    darray *lines = nullptr;
    ASSERT_EQ(darray_new(&lines), 1);
    EXPECT_EQ(ReadHelp(HELP_FILE, tag.c_str(), lines), 0);
    EXPECT_GT(lines->count, 0) << "help tag " << tag;
    for (int i = 0; i < lines->count; ++i)
      EXPECT_LT(std::string(lines->items[i]).size(), 80u) << "help tag " << tag;
    darray_free(&lines);
  }
}

}  // namespace
