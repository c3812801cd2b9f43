// Node arrays, menus used as stacks, and the growable string array.
#include <gtest/gtest.h>

#include <string>

#include "datamodel/darray.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/tests/message_spy.h"

namespace {

using testsupport::clearMessages;
using testsupport::raisedMessages;

// Checks the containers by their visible state: capacity, last or count, and the slots left behind
// after a push, pull or pop. Allocation failures and the program's printer lists are supplied
// through process-wide seams, which the tests put back before they end because later tests share
// them. Who frees a node differs: popped and refused ones belong to the test, while the printer
// links live inside their fixture.
NodePtr *node(const char *name) { return create_node_ptr(NODE_PLACEHOLDER, nullptr, name); }

// Only for arrays whose nodes came from node(): the pops hand each one back to be freed, and the
// array goes last, already empty.
void freeAll(NodeArray *array) {
  while (NodePtr *item = popNodeArray(array)) freeNodePtr(item, 0);
  freeNodeArray(array);
}

TEST(NodeArrays, GrowByTenFromAtLeastTen) {
  NodeArray *array = createNodeArray(3);
  EXPECT_EQ(array->capacity, 10);
  EXPECT_EQ(array->last, -1);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(pushNodeArray(array, node("n")), 0);
  EXPECT_EQ(array->capacity, 10);
  // Ten nodes fill the ten slots; the eleventh makes the array grow by ten, to 20, and lands at
  // index 10.
  ASSERT_EQ(pushNodeArray(array, node("eleventh")), 0);
  EXPECT_EQ(array->capacity, 20);
  EXPECT_EQ(array->last, 10);
  EXPECT_STREQ(array->items[10]->name, "eleventh");
  freeAll(array);
  NodeArray *large = createNodeArray(25);
  EXPECT_EQ(large->capacity, 25);
  freeNodeArray(large);
}

void *failingReallocate(void *, size_t) { return nullptr; }

TEST(NodeArrays, FailedGrowthLeavesTheArrayAsItWas) {
  NodeArray *array = createNodeArray(10);
  for (int i = 0; i < 10; ++i) pushNodeArray(array, node("n"));
  NodePtr **items = array->items;
  clearMessages();
  setMemorySeam({nullptr, failingReallocate, nullptr});
  NodePtr *extra = node("extra");
  EXPECT_EQ(pushNodeArray(array, extra), -1);
  resetMemorySeam();
  EXPECT_EQ(array->last, 9);
  EXPECT_EQ(array->capacity, 10);
  EXPECT_EQ(array->items, items);
  ASSERT_EQ(raisedMessages().size(), 1u);
  EXPECT_EQ(raisedMessages()[0].name, "IME");
  EXPECT_EQ(raisedMessages()[0].text,
            "INTERNAL ERROR: Memory allocation error in file pnpmem at line 137\n");
  // The refused node never became the array's, so it is freed apart from the ten that freeAll
  // pops.
  freeNodePtr(extra, 0);
  freeAll(array);
}

TEST(NodeArrays, PopFromTheEnd) {
  NodeArray *array = createNodeArray(0);
  EXPECT_EQ(popNodeArray(array), nullptr);
  NodePtr *a = node("a");
  NodePtr *b = node("b");
  pushNodeArray(array, a);
  pushNodeArray(array, b);
  EXPECT_EQ(popNodeArray(array), b);
  EXPECT_EQ(array->items[1], nullptr);
  EXPECT_EQ(popNodeArray(array), a);
  EXPECT_EQ(array->last, -1);
  freeNodePtr(a, 0);
  freeNodePtr(b, 0);
  freeNodeArray(array);
}

// Printers numbered 10, 11 and 12, with a node for each in an array. Records and nodes are
// members, so only the array itself may be freed; freeAll would free memory that is not on the
// heap.
struct PrinterList {
  PrinterHost printers[3] = {};
  NodePtr links[3] = {};
  NodeArray *array = createNodeArray(10);
  PrinterList() {
    for (int i = 0; i < 3; ++i) {
      printers[i].number = 10 + i;
      links[i] = {nullptr, NODE_PRINTER, &printers[i]};
      pushNodeArray(array, &links[i]);
    }
  }
  ~PrinterList() { freeNodeArray(array); }
};

TEST(NodeArrays, PullByPrinterNumberClosesTheGap) {
  PrinterList list;
  EXPECT_EQ(pullNodeArray(list.array, 99), nullptr);
  EXPECT_EQ(list.array->last, 2);
  // Number 11 sits at index 1: its node is handed back, the one at index 2 moves down, the freed
  // slot becomes null and last drops from 2 to 1.
  EXPECT_EQ(pullNodeArray(list.array, 11), &list.links[1]);
  EXPECT_EQ(list.array->last, 1);
  EXPECT_EQ(list.array->items[1], &list.links[2]);
  EXPECT_EQ(list.array->items[2], nullptr);
}

TEST(NodeArrays, PullIgnoresNodesThatAreNotPrinters) {
  PrinterList list;
  int number = 10;
  NodePtr other{nullptr, NODE_STATIC, &number};
  // Replaces the node of printer 10 by one whose record also holds 10, so a null result shows that
  // the node's type is checked and not just the number.
  list.array->items[0] = &other;
  EXPECT_EQ(pullNodeArray(list.array, 10), nullptr);
}

TEST(NodeArrays, CompactByRecord) {
  PrinterList list;
  compactNodeArray(list.array, &list.printers[0]);
  EXPECT_EQ(list.array->last, 1);
  EXPECT_EQ(list.array->items[0], &list.links[1]);
  // The record is already gone, so a second call changes nothing.
  compactNodeArray(list.array, &list.printers[0]);
  EXPECT_EQ(list.array->last, 1);
}

// The hooks are set from lambdas that capture nothing, so they reach the test's local lists
// through these pointers.
PrinterList *allPrinters = nullptr;
PrinterList *viewedPrinters = nullptr;

TEST(NodeArrays, PrinterLeavesBothProgramLists) {
  PrinterList all;
  PrinterList viewed;
  // Each list has printer records of its own; sharing this node puts the one record to be removed
  // into both.
  viewed.array->items[1] = &all.links[1];
  allPrinters = &all;
  viewedPrinters = &viewed;
  ProgramHooks hooks = {};
  hooks.getAllPrinters = [] { return allPrinters->array; };
  hooks.getCurrentlyViewedPrinters = [] { return viewedPrinters->array; };
  setProgramHooks(hooks);
  compactPrinterList(&all.printers[1]);
  setProgramHooks({});
  EXPECT_EQ(all.array->last, 1);
  EXPECT_EQ(viewed.array->last, 1);
  EXPECT_EQ(viewed.array->items[1], &viewed.links[2]);
  // With the filters' hooks there are no lists to leave.
  compactPrinterList(&all.printers[0]);
}

TEST(StackMenus, PushGrowsWithEmptyChildren) {
  MenuNode *stack = create_menu_node("stack", "", "", "", "", 1, nullptr);
  NodePtr first{const_cast<char *>("first"), NODE_STRING, nullptr};
  // The index is that of the current top, -1 for an empty stack: this push fills slot 0, which
  // exists already, so count stays 1.
  ASSERT_EQ(pushMenuNode(stack, -1, &first), 0);
  EXPECT_EQ(stack->count, 1);
  NodePtr second{const_cast<char *>("second"), NODE_LIST, &first};
  // Slot 1 lies past the single child, so the menu grows by ten, from 1 to 11, and slots 2 to 10
  // must come out empty.
  ASSERT_EQ(pushMenuNode(stack, 0, &second), 0);
  EXPECT_EQ(stack->count, 11);
  EXPECT_STREQ(stack->children[1].name, "second");
  // The name is copied but the record is shared, which decides what may be freed below.
  EXPECT_NE(stack->children[1].name, second.name);
  EXPECT_EQ(stack->children[1].record, &first);
  for (int i = 2; i < 11; ++i) {
    EXPECT_EQ(stack->children[i].name, nullptr);
    EXPECT_EQ(stack->children[i].type, 0);
    EXPECT_EQ(stack->children[i].record, nullptr);
  }
  NodePtr *popped = popMenuNode(stack, 1);
  EXPECT_STREQ(popped->name, "second");
  EXPECT_EQ(popped->record, &first);
  EXPECT_EQ(stack->children[1].name, nullptr);
  EXPECT_EQ(stack->children[1].type, 0);
  EXPECT_EQ(popMenuNode(stack, -1), nullptr);
  // The record is the local variable first, so it is detached before the popped node is freed.
  popped->record = nullptr;
  freeNodePtr(popped, 0);
  // What the stack shares is not its own.
  stack->children[0].record = nullptr;
  freeMenuNode(stack, 1);
}

TEST(StackMenus, FailedGrowthIsReported) {
  MenuNode *stack = create_menu_node("stack", "", "", "", "", 1, nullptr);
  NodePtr item{const_cast<char *>("x"), NODE_PLACEHOLDER, nullptr};
  pushMenuNode(stack, -1, &item);
  clearMessages();
  setMemorySeam({nullptr, failingReallocate, nullptr});
  EXPECT_EQ(pushMenuNode(stack, 0, &item), -1);
  resetMemorySeam();
  EXPECT_EQ(stack->count, 1);
  ASSERT_EQ(raisedMessages().size(), 1u);
  EXPECT_EQ(raisedMessages()[0].text,
            "INTERNAL ERROR: Memory allocation error in file pnpmem at line 330\n");
  freeMenuNode(stack, 1);
}

TEST(StringArrays, GrowByFiveHundred) {
  darray *a = nullptr;
  ASSERT_EQ(darray_new(&a), 1);
  EXPECT_EQ(a->capacity, 500);
  for (int i = 0; i < 501; ++i) ASSERT_EQ(darray_add(a, std::to_string(i).c_str()), 1);
  EXPECT_EQ(a->capacity, 1000);
  EXPECT_EQ(a->count, 501);
  EXPECT_STREQ(a->items[500], "500");
  // Freeing also clears the caller's pointer, which makes the second call below one on null.
  darray_free(&a);
  EXPECT_EQ(a, nullptr);
  darray_free(&a);
}

TEST(StringArrays, SortFindDeleteCatMove) {
  darray *a = nullptr;
  darray *b = nullptr;
  darray_new(&a);
  darray_new(&b);
  for (const char *s : {"pear", "apple", "fig", "apple"}) darray_add(a, s);
  darray_sort(a);
  EXPECT_STREQ(a->items[0], "apple");
  EXPECT_STREQ(a->items[1], "apple");
  EXPECT_STREQ(a->items[2], "fig");
  EXPECT_STREQ(a->items[3], "pear");
  // The result tells found from not found and is no index: "fig" is at index 2. Only a whole
  // string matches, so "fi" is not found.
  EXPECT_EQ(darray_find(a, "fig"), 1);
  EXPECT_EQ(darray_find(a, "fi"), 0);
  // One call removes one of the two equal strings.
  EXPECT_EQ(darray_delete(a, "apple"), 1);
  EXPECT_EQ(a->count, 3);
  EXPECT_STREQ(a->items[0], "apple");
  EXPECT_EQ(darray_delete(a, "kiwi"), 0);
  darray_add(b, "kiwi");
  // Appending leaves a as it was, so b has 1 + 3 = 4 strings; moving then adds the same three
  // again, giving 7, and takes a away.
  EXPECT_EQ(darray_cat(b, a), 1);
  EXPECT_EQ(b->count, 4);
  EXPECT_EQ(darray_move(b, &a), 1);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b->count, 7);
  EXPECT_STREQ(b->items[6], "pear");
  darray_free(&b);
}

}  // namespace
