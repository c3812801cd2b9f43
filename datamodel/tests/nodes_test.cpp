// Links and form records: what each node type's free and copy do with its
// record, the constructors' rules and refusals, and the copiers. Run under
// AddressSanitizer and LeakSanitizer: a record freed twice or never fails the
// case.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "datamodel/darray.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"

namespace {

// The value "abc" is well below the maximum length of 10, so tests can write longer text into the
// buffers.
StringNode *sampleString() {
  return createStringNode("Title", "Prompt", "str_tag", "help", "next()", "abc", 3, "_", "!", 10,
                          "valid_ip()", "PC");
}

// The default is item 1, not 0, so a copy that starts at its default can be told from one that
// merely starts at zero.
ListNode *sampleList() {
  ListNode *list = createListNode("Label", "Desc", "list_tag", "help", 1, 2);
  addListItem(list, 0, "one", "first", "1", "P1", "n1()");
  addListItem(list, 1, "two", "second", "2", "P2", "n2()");
  return list;
}

MenuNode *sampleMenu() {
  MenuNode *menu = create_menu_node("Menu", "menu_tag", "Prompt", "help", "", 3, nullptr);
  addMenuNode(menu, 0, "str_tag", NODE_STRING, sampleString());
  addMenuNode(menu, 1, "list_tag", NODE_LIST, sampleList());
  // Function records are not carried over by a copy, so this child lets the menu tests cover both
  // the copied and the uncopied kind.
  addMenuNode(menu, 2, "fn", NODE_FUNCTION, createFunctionNode("Run", "run()", 1, 2, 3));
  return menu;
}

// Stands for records that belong to the front end: the link must leave them alone, and the test
// frees them itself.
void *frontEndRecord() { return Malloc(16); }

// The record of a new link, the link itself freed.
void *detachRecord(NodePtr *link) {
  void *record = link->record;
  // Without this freeNodePtr would free the record that is about to be returned.
  link->record = nullptr;
  freeNodePtr(link, 0);
  return record;
}

darray *lines() {
  darray *a = nullptr;
  darray_new(&a);
  darray_add(a, "line\n");
  return a;
}

// One row for each node type. make builds a fresh record, and release is called only where the
// link does not free it, so it may be null in the other rows.
struct OwnershipRow {
  int type;
  std::function<void *()> make;
  bool freedByLink;  // else the test frees it
  bool copied;       // copyNodePtr carries a copy of the record
  std::function<void(void *)> release;
};

void freeBlock(void *p) { Free(p); }
void freeLines(void *p) {
  auto *a = static_cast<darray *>(p);
  darray_free(&a);
}

// The table fixes who owns a record of each type. Help lines, status lists and front-end records
// outlive their link. The screen timeout keeps the number 42 in place of a pointer, so any attempt
// to free it would fail at once.
std::vector<OwnershipRow> ownershipTable() {
  return {
      {NODE_PLACEHOLDER, [] { return nullptr; }, true, false, nullptr},
      {NODE_MENU, [] { return sampleMenu(); }, true, true, nullptr},
      {NODE_HELP, [] { return lines(); }, false, false, freeLines},
      {NODE_LIST, [] { return sampleList(); }, true, true, nullptr},
      {NODE_EXISTING_LIST, [] { return sampleList(); }, true, true, nullptr},
      {NODE_STRING, [] { return sampleString(); }, true, true, nullptr},
      {NODE_NUMBER, [] { return createNumberNode("N", "D", "t", "h", "", 5, 1, 0, 99, "", "", 0); },
       true, true, nullptr},
      {NODE_ERROR, [] { return detachRecord(createErrorNode("E", 1, "text", "extra")); }, true,
       false, nullptr},
      {NODE_PDD,
       [] {
         // The strings are passed as allocated copies that nothing here frees, so the node has to
         // take them over and free them with itself.
         return create_pdd_node(dupstr("pdd"), dupstr("\\033E"), nullptr, dupstr("m"), nullptr,
                                dupstr("s1"), nullptr, nullptr, 1, 2, 3);
       },
       true, false, nullptr},
      {NODE_DDD, [] { return create_ddd_node("npafeed %s"); }, true, false, nullptr},
      {NODE_STATIC, [] { return create_static_node("L", "T", "V"); }, true, false, nullptr},
      {NODE_PANEL,
       [] {
         // Malloc fills the block with zeros, so the attributes pointer is null when the panel is
         // freed.
         auto *panel = static_cast<PrinterOpPanel *>(Malloc(sizeof(PrinterOpPanel)));
         panel->screen = dupstr("READY");
         return panel;
       },
       true, false, nullptr},
      {NODE_STATUS,
       [] {
         auto *status = static_cast<PrinterStatus *>(Malloc(sizeof(PrinterStatus)));
         status->mainList = createNodeArray(10);
         status->infoList = createNodeArray(10);
         return status;
       },
       true, false, nullptr},
      {NODE_STATUS_LINES, frontEndRecord, false, false, freeBlock},
      {NODE_PRINTER, [] { return createPrinterHost(); }, true, false, nullptr},
      {NODE_FULL_GUI, [] { return detachRecord(createPrinterFullGUI(nullptr, 0)); }, true, false,
       nullptr},
      {NODE_FUNCTION, [] { return createFunctionNode("F", "f()", 0, 0, 0); }, true, false, nullptr},
      {NODE_FONT, frontEndRecord, false, false, freeBlock},
      {NODE_PICTURE, frontEndRecord, false, false, freeBlock},
      {NODE_END_ARRAY, [] { return createEndArrayNode("E", "t"); }, true, false, nullptr},
      {NODE_INDEX, [] { return createIndexNode("I", "t", 4); }, true, false, nullptr},
      {NODE_SCREEN_TIMEOUT, [] { return reinterpret_cast<void *>(42); }, false, false,
       [](void *) {}},
      {NODE_SCREEN_LABEL,
       [] {
         // createScreenLabel returns a link with the record already in it, while the loop below
         // makes its own link, so the record is taken out first.
         void *record = detachRecord(createScreenLabel(nullptr, 1));
         static_cast<ScreenLabel *>(record)->normalText = dupstr("text");
         return record;
       },
       true, false, nullptr},
      {NODE_LED, [] { return detachRecord(createLedLight(nullptr, 2)); }, true, false, nullptr},
      {NODE_STATUS_LIST, [] { return createNodeArray(10); }, false, false,
       [](void *p) { freeNodeArray(static_cast<NodeArray *>(p)); }},
      {NODE_STATUS_DEF, frontEndRecord, false, false, freeBlock},
      {NODE_PICTURE_PART, frontEndRecord, false, false, freeBlock},
      {NODE_COMMAND_ERRORS, [] { return lines(); }, false, false, freeLines},
  };
}

TEST(Ownership, FreeAndCopyByNodeType) {
  for (const OwnershipRow &row : ownershipTable()) {
    SCOPED_TRACE(row.type);
    void *record = row.make();
    NodePtr *node = create_node_ptr(row.type, record, "name");
    ASSERT_NE(node, nullptr);
    // The copy gets its own name in every case. The record is copied only for form types; for the
    // rest the copy keeps name and type with a null record, so the two links never share one.
    NodePtr *copy = copyNodePtr(node);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "name");
    EXPECT_NE(copy->name, node->name);
    EXPECT_EQ(copy->type, row.type);
    if (row.copied) {
      EXPECT_NE(copy->record, nullptr);
      EXPECT_NE(copy->record, record);
    } else {
      EXPECT_EQ(copy->record, nullptr);
    }
    freeNodePtr(copy, 0);
    freeNodePtr(node, 0);
    // Runs last, after both links are gone. If a link had freed the record wrongly, this would be
    // a second free and the sanitizer would stop the test.
    if (!row.freedByLink) row.release(record);
  }
}

TEST(Ownership, LinkHeldInArrayKeepsItsStorage) {
  NodePtr inPlace{dupstr("child"), NODE_STRING, sampleString()};
  // With 1 the name and the record are freed and set to null, but the link's own storage is left.
  // Here it is on the stack, and in a menu it is part of the children array.
  freeNodePtr(&inPlace, 1);
  EXPECT_EQ(inPlace.name, nullptr);
  EXPECT_EQ(inPlace.record, nullptr);
  freeNodePtr(nullptr, 0);
}

// A tree as the description-file reader builds it: the top menu lists every
// record of the file, and the file's own menus refer to the same records.
TEST(Ownership, FileTreeFreedShallowFreesEveryRecordOnce) {
  StringNode *string = sampleString();
  ListNode *list = sampleList();
  StaticNode *text = create_static_node("L", "T", "V");
  MenuNode *inner = create_menu_node("Inner", "inner", "", "", "", 2, nullptr);
  addMenuNode(inner, 0, "str_tag", NODE_STRING, string);
  addMenuNode(inner, 1, "text", NODE_STATIC, text);
  MenuNode *outer = create_menu_node("Outer", "outer", "", "", "", 2, nullptr);
  addMenuNode(outer, 0, "inner", NODE_MENU, inner);
  addMenuNode(outer, 1, "list_tag", NODE_LIST, list);
  MenuNode *top = create_menu_node("The Top Menu", "", "", "", "", 5, nullptr);
  addMenuNode(top, 0, "str_tag", NODE_STRING, string);
  addMenuNode(top, 1, "text", NODE_STATIC, text);
  addMenuNode(top, 2, "inner", NODE_MENU, inner);
  addMenuNode(top, 3, "list_tag", NODE_LIST, list);
  addMenuNode(top, 4, "outer", NODE_MENU, outer);
  // With 0 the records listed by the top menu are freed without following the children of inner
  // and outer. The string, for one, hangs under both top and inner, so a deep free would reach it
  // twice. It follows that each record must be listed in the top menu.
  freeMenuNode(top, 0);
}

TEST(Constructors, MenuFromSourceConsumesTheLinks) {
  auto **source = static_cast<NodePtr **>(Malloc(2 * sizeof(NodePtr *)));
  source[0] = create_node_ptr(NODE_STRING, sampleString(), "a");
  source[1] = create_node_ptr(NODE_PLACEHOLDER, nullptr, "b");
  // Noted beforehand because the constructor frees the links and clears their places in the source
  // array.
  void *record = source[0]->record;
  MenuNode *menu = create_menu_node("T", "tag", "P", "H", "n()", 2, source);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(source[0], nullptr);
  EXPECT_STREQ(menu->children[0].name, "a");
  // The record is moved, not copied: the child holds the very pointer that the link had.
  EXPECT_EQ(menu->children[0].record, record);
  EXPECT_STREQ(menu->children[1].name, "b");
  // A deep free, as this menu is the only owner of its children. The source array itself still
  // belongs to the test and is freed below.
  freeMenuNode(menu, 1);
  Free(source);
}

// A count of 0 is refused with null by both list constructors and by the menu constructor, so a
// menu or list that exists has at least one element.
TEST(Constructors, EmptyMenusAndListsCannotBeMade) {
  EXPECT_EQ(create_menu_node("T", "", "", "", "", 0, nullptr), nullptr);
  EXPECT_EQ(createListNode("L", "", "", "", 0, 0), nullptr);
  EXPECT_EQ(create_list_node("L", "", "", 0, 0, nullptr), nullptr);
}

TEST(Constructors, PositionsAtOrAboveCountAreIgnored) {
  MenuNode *menu = create_menu_node("T", "", "", "", "", 1, nullptr);
  // With a count of 1 the only position is 0. Both 1 and -1 must leave the array untouched, which
  // the null name below confirms.
  addMenuNode(menu, 1, "x", NODE_STATIC, nullptr);
  addMenuNode(menu, -1, "x", NODE_STATIC, nullptr);
  EXPECT_EQ(menu->children[0].name, nullptr);
  ListNode *list = createListNode("L", "", "", "", 0, 1);
  addListItem(list, 1, "x", "", "", "", "");
  EXPECT_EQ(list->items[0].label, nullptr);
  freeMenuNode(menu, 1);
  freeListNode(list);
}

TEST(Constructors, ListFromSourceCopiesAndFreesItems) {
  auto **items = static_cast<ListStruct **>(Malloc(2 * sizeof(ListStruct *)));
  items[0] = create_list_struct("one", "d1", "1", "P1", "n1()");
  items[1] = create_list_struct("two", "d2", "2", "P2", nullptr);
  ListNode *list = create_list_node("L", "D", "H", 1, 2, items);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->tag, nullptr);
  // This constructor starts at item 0 although the default is 1, while createListNode starts at
  // its default, as the next test shows.
  EXPECT_EQ(list->current, 0);
  EXPECT_EQ(list->saved, 0);
  EXPECT_EQ(list->defaultItem, 1);
  EXPECT_STREQ(list->items[1].value, "2");
  EXPECT_EQ(list->items[1].next, nullptr);
  freeListNode(list);
  // The items were freed when their contents went into the list, so only the array that held them
  // is left.
  Free(items);
}

TEST(Constructors, ListStartsAtItsDefault) {
  ListNode *list = createListNode("L", "D", "tag", "H", 2, 3);
  EXPECT_EQ(list->current, 2);
  EXPECT_EQ(list->saved, 2);
  freeListNode(list);
}

TEST(StringNodes, RulesAndBuffers) {
  StringNode *node = sampleString();
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->value, "abc");
  EXPECT_STREQ(node->saved, "abc");
  EXPECT_NE(node->value, node->saved);
  EXPECT_STREQ(node->defaultValue, "abc");
  EXPECT_STREQ(node->tag, "str_tag");
  EXPECT_EQ(node->maxLength, 10);
  EXPECT_EQ(node->changed, 0);
  // Both buffers take the maximum length and a terminator.
  std::memset(node->value, 'x', 10);
  std::memset(node->saved, 'y', 10);
  EXPECT_EQ(std::strlen(node->value), 10u);
  freeStringNode(node);
}

TEST(StringNodes, SingleBlankDefaultIsAnEmptyEntry) {
  // A writable array, so that an attempt to blank out the caller's text would show up in the last
  // check.
  char caller[] = " ";
  StringNode *node = createStringNode("T", "D", "t", "", "", caller, 2, "", "", 5, "", "");
  ASSERT_NE(node, nullptr);
  // One blank as the default stands for an empty field: the editable buffers start empty, while
  // defaultValue keeps the blank as given.
  EXPECT_STREQ(node->value, "");
  EXPECT_STREQ(node->saved, "");
  EXPECT_STREQ(node->defaultValue, " ");
  EXPECT_STREQ(caller, " ");  // the caller's text is left alone
  freeStringNode(node);
}

TEST(StringNodes, Refusals) {
  struct Case {
    const char *defaultValue;
    const char *include;
    const char *exclude;
    int maxLength;
    const char *output;
  };
  const Case cases[] = {
      {"abcdef", "", "", 5,
       "Error: Maximum length of this field is less than the length of the default string.\n"},
      {"a", "-_x", "yx", 5, "Overlapping include and exclude characters\n"},
  };
  for (const Case &c : cases) {
    ::testing::internal::CaptureStdout();
    // The first case has a default of 6 characters against a maximum of 5. In the second, x is in
    // both the include and the exclude set. Either one yields null and one line on standard
    // output.
    StringNode *node = createStringNode("T", "D", "t", "", "", c.defaultValue, 2, c.include,
                                        c.exclude, c.maxLength, "", "");
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
  }
}

TEST(StringNodes, OptionAndTextStepsAsTheDigesterUsesThem) {
  // Built in two steps: this call sets the value, the limits and the character sets and leaves the
  // texts null. The exclude set comes before the include set here, the reverse of
  // createStringNode.
  StringNode *node = create_string_option(1, "12", "a", "-", 4, "valid_ip()", "PC");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->title, nullptr);
  EXPECT_STREQ(node->excludeSet, "a");
  EXPECT_STREQ(node->includeSet, "-");
  // Fills the texts into the node made above and allocates no new one, so a single free at the end
  // is enough.
  create_string_node(node, "T", "D", "H", "n()");
  EXPECT_STREQ(node->title, "T");
  EXPECT_STREQ(node->description, "D");
  EXPECT_STREQ(node->next, "n()");
  freeStringNode(node);
}

TEST(NumberNodes, WidthAndInitialText) {
  struct Case {
    int defaultValue, decimals, minimum, maximum;
    int width;
    const char *text;
  };
  // The width is the digits of the maximum plus one for the point when there are decimals: 999
  // with one decimal gives 3 + 1 = 4, and 99999 with two gives 5 + 1 = 6.
  for (const Case &c : {Case{5, 1, 0, 999, 4, "0.5"}, Case{12, 0, 0, 999, 3, "12"},
                        Case{1205, 2, 0, 99999, 6, "12.05"}, Case{0, 0, 0, 5, 1, "0"}}) {
    NumberNode *node = createNumberNode("T", "D", "t", "", "", c.defaultValue, c.decimals,
                                        c.minimum, c.maximum, "", "", 7);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->width, c.width) << c.maximum;
    EXPECT_STREQ(node->valueText, c.text);
    // The number is kept without its point, so a default of 5 with one decimal stays 5 here while
    // the text reads 0.5.
    EXPECT_EQ(node->current, c.defaultValue);
    EXPECT_EQ(node->saved, c.defaultValue);
    EXPECT_EQ(node->numberType, 7);
    freeNumberNode(node);
  }
}

TEST(NumberNodes, TextLongerThanTheWidthKeepsItsRoom) {
  // A maximum below 10 to the power of the decimals: "0.5" is wider than 2.
  NumberNode *node = createNumberNode("T", "D", "t", "", "", 5, 1, 0, 9, "", "", 0);
  // The maximum 9 has one digit, and the point makes it 2, yet the text needs three characters.
  // The buffer is sized for the text and not just for the width.
  EXPECT_EQ(node->width, 2);
  EXPECT_STREQ(node->valueText, "0.5");
  freeNumberNode(node);
}

TEST(NumberNodes, Refusals) {
  struct Case {
    int defaultValue, minimum, maximum;
    const char *output;
  };
  // In the first case 7 is also below the minimum of 10, but only the range message appears, so
  // the range is checked before the default.
  for (const Case &c : {Case{7, 10, 5, "Error: Minimum Range is greater than maximum range.\n"},
                        Case{11, 0, 10, "Error: Default value is out of range.\n"},
                        Case{-1, 0, 10, "Error: Default value is out of range.\n"}}) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(
        createNumberNode("T", "D", "t", "", "", c.defaultValue, 0, c.minimum, c.maximum, "", "", 0),
        nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
  }
}

TEST(Copiers, CopiesStartAtTheDefault) {
  StringNode *string = sampleString();
  // Both buffers are changed to texts that fit the maximum of 10, so "abc" in the copy can only
  // come from the default.
  std::strcpy(string->value, "edited");
  std::strcpy(string->saved, "kept");
  StringNode *stringCopy = copyStringNode(string);
  EXPECT_STREQ(stringCopy->value, "abc");
  EXPECT_STREQ(stringCopy->saved, "abc");
  EXPECT_STREQ(stringCopy->validationFunction, "valid_ip()");
  EXPECT_NE(stringCopy->includeSet, string->includeSet);

  ListNode *list = sampleList();
  // The default item is 1, so moving the original to 0 shows that the copy does not take over the
  // current choice.
  list->current = 0;
  list->saved = 0;
  ListNode *listCopy = copyListNode(list);
  EXPECT_EQ(listCopy->current, 1);
  EXPECT_STREQ(listCopy->items[1].label, "two");
  EXPECT_NE(listCopy->items[1].label, list->items[1].label);

  NumberNode *number = createNumberNode("N", "D", "t", "h", "", 5, 0, 0, 99, "", "", 0);
  number->current = 50;
  NumberNode *numberCopy = copyNumberNode(number);
  EXPECT_EQ(numberCopy->current, 5);

  StaticNode *text = create_static_node("L", "T", "V");
  StaticNode *textCopy = copyStaticNode(text);
  EXPECT_STREQ(textCopy->value, "V");
  EXPECT_NE(textCopy->value, text->value);

  // Each pair is freed separately, so a pointer shared between the original and its copy would be
  // caught as a double free.
  for (StringNode *n : {string, stringCopy}) freeStringNode(n);
  for (ListNode *l : {list, listCopy}) freeListNode(l);
  for (NumberNode *n : {number, numberCopy}) freeNumberNode(n);
  for (StaticNode *s : {text, textCopy}) freeStaticNode(s);
}

TEST(Copiers, MenuCopyCarriesOnlyFormRecords) {
  MenuNode *menu = sampleMenu();
  MenuNode *copy = copyMenuNode(menu);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->count, 3);
  EXPECT_STREQ(copy->title, "Menu");
  EXPECT_NE(copy->children[0].record, nullptr);
  EXPECT_NE(copy->children[0].record, menu->children[0].record);
  EXPECT_NE(copy->children[1].record, nullptr);
  // The function child keeps its name and type, without a record.
  EXPECT_STREQ(copy->children[2].name, "fn");
  EXPECT_EQ(copy->children[2].type, NODE_FUNCTION);
  EXPECT_EQ(copy->children[2].record, nullptr);
  freeMenuNode(menu, 1);
  // The original is already gone at this point, so the copy must not refer to any of its storage.
  freeMenuNode(copy, 1);
}

// Null is accepted with either value of the menu's second argument, so callers need no check
// before they free.
TEST(Destructors, AcceptNull) {
  freeMenuNode(nullptr, 0);
  freeMenuNode(nullptr, 1);
  freeListNode(nullptr);
  freeStringNode(nullptr);
  freeNumberNode(nullptr);
  freeStaticNode(nullptr);
  freeErrorNode(nullptr);
  freePddNode(nullptr);
  freeDddNode(nullptr);
  freeFunctionNode(nullptr);
  freeIndexNode(nullptr);
  freeEndArrayNode(nullptr);
  freeNodeArray(nullptr);
  freeOptionList(nullptr);
  freeLedLight(nullptr);
  freeScreenLabel(nullptr);
}

TEST(Parts, LedAndScreenNodesAreNamedByNumber) {
  // The address of a local variable stands in for a definition. The record only keeps the pointer,
  // and freeing the link must not free what it points to.
  int definition = 0;
  NodePtr *led = createLedLight(&definition, 3);
  NodePtr *screen = createScreenLabel(&definition, 12);
  EXPECT_STREQ(led->name, "LED3");
  EXPECT_EQ(led->type, NODE_LED);
  EXPECT_EQ(static_cast<LedLight *>(led->record)->definition, &definition);
  EXPECT_STREQ(screen->name, "SCREEN12");
  EXPECT_EQ(screen->type, NODE_SCREEN_LABEL);
  freeNodePtr(led, 0);
  freeNodePtr(screen, 0);
}

TEST(NumLists, CountWordAndEntries) {
  int *list = createNumList(4);
  // The first entry holds the number of entries after it: a size of 4 leaves 3, all of them zero.
  EXPECT_EQ(list[0], 3);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(list[i], 0);
  Free(list);
  int *empty = createNumList(0);
  ASSERT_NE(empty, nullptr);
  // A size of 0 still gives a block with room for the first entry, which then holds 0 - 1 = -1, so
  // a loop up to that count does not run.
  EXPECT_EQ(empty[0], -1);
  Free(empty);
}

}  // namespace
