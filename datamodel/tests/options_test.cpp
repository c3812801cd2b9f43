// Name/value chains and the program's option list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/nodes.h"
#include "datamodel/numbers.h"
#include "datamodel/program_options.h"

namespace {

// Flattens a chain into "name=value" strings so a test can check content and order in one
// comparison. A null name or value becomes "(null)", because std::string must not be built from a
// null pointer. A null list gives an empty vector.
std::vector<std::string> pairs(const OptionList *list) {
  std::vector<std::string> out;
  for (; list; list = list->next)
    out.push_back(std::string(list->name ? list->name : "(null)") + "=" +
                  (list->value ? list->value : "(null)"));
  return out;
}

TEST(OptionChains, AddedInOrderAndFirstMatchWins) {
  OptionList *list = addOptionValue("a", "1", nullptr);
  list = addOptionValue("b", "2", list);
  list = addOptionValue("a", "3", list);
  // A repeated name is kept as a second node at the end. Lookup then stops at the first "a",
  // giving "1" and not "3".
  EXPECT_EQ(pairs(list), (std::vector<std::string>{"a=1", "b=2", "a=3"}));
  EXPECT_STREQ(getOptionValue("a", list), "1");
  EXPECT_EQ(getOptionValue("c", list), nullptr);
  EXPECT_EQ(findOptionList("b", list), list->next);
  freeOptionList(list);
}

TEST(OptionChains, ChangeReplacesTheFirstOrAppends) {
  OptionList *list = addOptionValue("a", "1", nullptr);
  list = addOptionValue("a", "2", list);
  // Starting from a=1, a=2, only the first "a" becomes "x". No node is named "z", so the next call
  // appends one.
  list = changeOptionList("a", "x", list);
  list = changeOptionList("z", "y", list);
  EXPECT_EQ(pairs(list), (std::vector<std::string>{"a=x", "a=2", "z=y"}));
  freeOptionList(list);
}

TEST(OptionChains, DeleteUnlinksAndHandsTheValueOver) {
  OptionList *list = addOptionValue("a", "1", nullptr);
  list = addOptionValue("b", "2", list);
  list = addOptionValue("c", "3", list);
  // Kept before the delete, because the node that list points to is about to be removed. Passing
  // &list lets the function move the head to this second node.
  OptionList *second = list->next;
  char *value = deleteOptionList("a", &list);
  EXPECT_STREQ(value, "1");
  Free(value);
  EXPECT_EQ(list, second);  // the head moved
  value = deleteOptionList("c", &list);
  EXPECT_STREQ(value, "3");
  Free(value);
  EXPECT_EQ(deleteOptionList("q", &list), nullptr);
  EXPECT_EQ(pairs(list), (std::vector<std::string>{"b=2"}));
  freeOptionList(list);
}

TEST(OptionChains, CopyIsDeepAndInOrder) {
  OptionList *list = addOptionValue("a", "1", nullptr);
  // The null value checks that copying copes with it. Both chains then render as "a=1",
  // "b=(null)".
  list = addOptionValue("b", nullptr, list);
  OptionList *copy = copyOptionList(list);
  EXPECT_EQ(pairs(copy), pairs(list));
  EXPECT_NE(copy->name, list->name);
  freeOptionList(list);
  freeOptionList(copy);
  EXPECT_EQ(copyOptionList(nullptr), nullptr);
}

class ProgramOptions : public ::testing::Test {
 protected:
  // The options live in the global option_list, so what one test adds would otherwise still be
  // there for the next.
  void TearDown() override { clear_options(); }
};

TEST_F(ProgramOptions, NewestFirst) {
  EXPECT_EQ(option_add("queue", "q1"), 1);
  EXPECT_EQ(option_add("queue", "q2"), 1);
  EXPECT_STREQ(option_value("queue"), "q2");
  EXPECT_EQ(find_option("queue"), option_list);
  EXPECT_EQ(option_change("queue", "q3"), 1);
  EXPECT_EQ(option_change("device", "d"), 1);
  // The adds leave q2, q1. Changing "queue" rewrites the nearest one to q3, and the absent
  // "device" goes in at the front rather than the end.
  EXPECT_EQ(pairs(option_list), (std::vector<std::string>{"device=d", "queue=q3", "queue=q1"}));
}

TEST_F(ProgramOptions, AbsentNamesGiveEmptyTexts) {
  const char *constant = option_value("missing");
  EXPECT_STREQ(constant, "");
  // Compares pointers, not text: both absent names return the same constant, so callers must not
  // free or alter it.
  EXPECT_EQ(option_value("other"), constant);  // not a copy
  char *deleted = option_delete("missing");
  ASSERT_NE(deleted, nullptr);
  EXPECT_STREQ(deleted, "");
  Free(deleted);  // a copy the caller owns
}

TEST_F(ProgramOptions, DeleteAndClear) {
  option_add("a", "1");
  option_add("b", "2");
  char *value = option_delete("b");
  EXPECT_STREQ(value, "2");
  Free(value);
  EXPECT_EQ(pairs(option_list), (std::vector<std::string>{"a=1"}));
  clear_options();
  EXPECT_EQ(option_list, nullptr);
}

TEST(Numbers, Power) {
  EXPECT_EQ(power(2, 0), 1);
  EXPECT_EQ(power(10, 3), 1000);
  // A negative exponent gives 1, the same as exponent 0, not a fraction rounded to 0.
  EXPECT_EQ(power(5, -2), 1);
  // 2 to the 31st sets just the top bit of a 32-bit int. One more doubling shifts that bit out and
  // leaves 0.
  EXPECT_EQ(power(2, 31), static_cast<int>(0x80000000u));  // wraps, no UB
  EXPECT_EQ(power(2, 32), 0);
}

TEST(Numbers, DecimalCharacterAndFlag) {
  EXPECT_STREQ(getDecimalChar(), ".");
  EXPECT_EQ(getDecimalChar(), getDecimalChar());
  EXPECT_EQ(getSendAllStatuses(), 0);
  setSendAllStatuses(1);
  EXPECT_EQ(getSendAllStatuses(), 1);
  // The flag outlives the test, which itself expects to find 0 at the start, so it is put back.
  setSendAllStatuses(0);
}

}  // namespace
