// What the tests of the device, queue and BOOTP operations share: a private
// root with the installation's forms, device database and printer
// descriptions, the stand-in LP service, and a character front end that
// records what it is given to show.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "datamodel/nodes.h"
#include "tests/support/lp_standin.h"
#include "tests/support/temp_root.h"

namespace devquetest {

// What the front end was given, in order: "error:<text>", "static:<label>",
// "menu:<title>", "list:<label>", "string:<title>", "lines:<name>".
std::vector<std::string> &shown();
// The error texts shown since the last call, the record cleared.
std::vector<std::string> takeErrors();

// The text of message n composed with args.
std::string message(int n, ...);

class DevQueTest : public ::testing::Test {
 protected:
  DevQueTest();
  ~DevQueTest() override;

  // The top node of the current-node stack, and its record.
  static NodePtr *top();
  static ListNode *topList();
  static MenuNode *topMenu();
  // Accept with the item labelled label of the list on top chosen.
  static void choose(const char *label);
  // Sets tag's value in the top node and accepts it.
  static void enter(const char *tag, const char *value);
  // The place of the current-node stack.
  static int place();

  // A device (serial, /dev/ttya) and a queue on it made through the forms
  // from the ztkprt menu; each leaves the stack at the menu.
  void makeDevice(const char *name) const;
  void makeQueue(const char *name, const char *device) const;
  // The queue form of q1 on d1 up to its data-stream choice.
  void makeQueueUntilItsDataStream() const;

  std::string spool(const std::string &relative) const;

  testsupport::TempRoot root_;
  testsupport::LpStandIn lp_{root_};

 private:
  mode_t savedMask_;
};

}  // namespace devquetest
