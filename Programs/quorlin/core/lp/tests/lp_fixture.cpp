/*
 * Shared support for the LP tests: it records the nodes the spooler displays, composes expected
 * message texts, builds form trees and reads file states. The LpTest constructor empties the
 * records of raised messages and shown nodes, then installs keepShown as the display; the
 * destructor removes it and restores the mask.
 */
#include "Programs/quorlin/core/lp/tests/lp_fixture.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdarg>
#include <filesystem>

#include "Programs/quorlin/core/lp/lp_spooler.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/darray.h"

namespace lptest {
namespace {

std::vector<ShownNode> &shownNodes() {
  static std::vector<ShownNode> nodes;
  return nodes;
}

void keepShown(NodePtr *node) {
  // The lines are copied because the spooler keeps its error-lines nodes for the whole run and
  // uses them again.
  ShownNode shown{node->type, node->name ? node->name : "", {}};
  const darray *lines = static_cast<const darray *>(node->record);
  for (int i = 0; lines && i < lines->count; ++i) shown.lines.push_back(lines->items[i]);
  shownNodes().push_back(shown);
}

}  // namespace

std::string message(int n, ...) {
  va_list args;
  va_start(args, n);
  char *text = theNLSText(n, args);
  va_end(args);
  std::string composed = text ? text : "";
  FRee(text);
  return composed;
}

std::vector<std::string> raisedTexts() {
  std::vector<std::string> texts;
  for (const testsupport::RaisedMessage &m : testsupport::raisedMessages()) texts.push_back(m.text);
  return texts;
}

Tree::Tree(std::initializer_list<Entry> entries) {
  MenuNode *menu =
      create_menu_node("Form", "form", "", "", "", static_cast<int>(entries.size()), nullptr);
  int position = 0;
  for (const Entry &e : entries) {
    int room = static_cast<int>(std::string(e.value).size()) + 8;
    addMenuNode(
        menu, position++, e.tag, NODE_STRING,
        createStringNode(e.tag, "", e.tag, "", "", e.value, VALID_LETTERS, "", "", room, "", ""));
  }
  root_ = create_node_ptr(NODE_MENU, menu, "form");
}

Tree::~Tree() { freeNodePtr(root_, 0); }

FileState fileState(const std::string &path) {
  struct stat info;
  // lstat reports a link itself, not its target; a path that cannot be examined gives all zeros.
  if (lstat(path.c_str(), &info) != 0) return {false, false, 0, 0, 0};
  return {true, S_ISDIR(info.st_mode), static_cast<unsigned>(info.st_mode & 07777), info.st_uid,
          info.st_gid};
}

// The fixed mask makes file modes predictable: 0666 becomes 0644 whatever mask the tests were
// started with.
LpTest::LpTest() : savedMask_(umask(022)) {
  testsupport::clearMessages();
  shownNodes().clear();
  setLpDisplay(keepShown);
}

LpTest::~LpTest() {
  setLpDisplay(nullptr);
  umask(savedMask_);
}

void LpTest::freshSystem() const { std::filesystem::remove_all(root_.path("/usr/spool/quorlin")); }

bool LpTest::canChownToLp() { return geteuid() == 0 && getpwnam("lp"); }

const std::vector<ShownNode> &LpTest::shown() const { return shownNodes(); }

}  // namespace lptest
