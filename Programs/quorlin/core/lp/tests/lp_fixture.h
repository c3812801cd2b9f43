// What the queue, device and LP tests share: a private root with the
// stand-in LP service, the raised messages as texts, the error-lines nodes
// the client would have shown, and small form trees.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "datamodel/nodes.h"
#include "datamodel/tests/message_spy.h"
#include "tests/support/lp_standin.h"
#include "tests/support/temp_root.h"

namespace lptest {

// The text of message n composed with args, as the library raises it.
std::string message(int n, ...);

// The texts of the messages raised since the test began.
std::vector<std::string> raisedTexts();

struct Entry {
  const char *tag;
  const char *value;
};

// A menu of string entries with the given tags and values, freed with the
// object.
class Tree {
 public:
  Tree(std::initializer_list<Entry> entries);
  ~Tree();
  Tree(const Tree &) = delete;
  Tree &operator=(const Tree &) = delete;
  NodePtr *get() const { return root_; }

 private:
  NodePtr *root_;
};

// One error-lines node as it reached the display: its type, name and lines.
struct ShownNode {
  int type;
  std::string name;
  std::vector<std::string> lines;
};

struct FileState {
  bool exists;
  bool directory;
  unsigned mode;
  uid_t uid;
  gid_t gid;
};
FileState fileState(const std::string &path);

class LpTest : public ::testing::Test {
 protected:
  LpTest();
  ~LpTest() override;

  // No spool directory yet, as on a fresh system (/usr/spool is there).
  void freshSystem() const;
  // Whether the test can hand directories to lp (root, and a user lp).
  static bool canChownToLp();
  const std::vector<ShownNode> &shown() const;

  testsupport::TempRoot root_;
  testsupport::LpStandIn lp_{root_};

 private:
  mode_t savedMask_;
};

}  // namespace lptest

// Skips a test that needs to hand directories to the user lp.
#define REQUIRE_LP_OWNER()                                                             \
  do {                                                                                 \
    if (!::lptest::LpTest::canChownToLp()) GTEST_SKIP() << "needs root and a user lp"; \
  } while (0)
