// Settings menus from hand-built tag-variable replies over a fixture tag
// table: the entry each type and access gives, the statics of lsztkprt, the
// guards of masks and enumerations, and the list of changed values that
// makeTagList collects from slot sequences.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Programs/quorlin/core/char_front_end.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/printer_settings.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/tag_forms.h"
#include "Programs/quorlin/core/tests/recording_front_end.h"
#include "datamodel/isvalid.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/tag_entries.h"
#include "protocol/qn_response.h"
#include "protocol/tag_table.h"

namespace {

// Texts handed to the front end's charError, in order. SetUp installs the hook that fills it and
// empties it before each test.
std::vector<std::string> errors;

// One row of the fixture table, in a short form that loadTags turns into a TagDefinition. A tag's
// number is its position in the vector. For the two information types minimum is not a limit but
// the area the entry leads to.
struct Tag {
  const char *name;
  uint8_t type;
  uint8_t access;
  std::vector<std::pair<uint32_t, const char *>> items = {};
  long minimum = 0;
  long maximum = 0;
};

// Builds the linked list of an enumeration's or mask's items in the order given, through a pointer
// to the link to be filled next. The order matters to the tests, which check a list's selection by
// position. A tag without items gives a null pointer.
TagItem *itemsOf(const Tag &tag) {
  TagItem *first = nullptr;
  TagItem **next = &first;
  for (const auto &[value, text] : tag.items) {
    auto *item = static_cast<TagItem *>(Malloc(sizeof(TagItem)));
    item->value = value;
    item->text = dupstr(text);
    *next = item;
    next = &item->next;
  }
  return first;
}

// Writes the limits into the member that belongs to the tag's type, narrowed to that member's
// width. Types without a case here, such as bytes and addresses, get no limits from the fixture.
void setLimits(TagDefinition &d, const Tag &tag) {
  switch (tag.type) {
    case INFORMATION_TYPE:
    case INFORMATION_PARAM_TYPE:
      // The area number travels in minimum: the tag "info" with minimum 6 becomes an entry whose
      // first argument is 6.
      d.limits.info.info_area = static_cast<uint8_t>(tag.minimum);
      break;
    case STRING_TYPE:
      d.limits.string = {static_cast<uint8_t>(tag.minimum), static_cast<uint8_t>(tag.maximum)};
      break;
    case INTEGER_TYPE:
      d.limits.integer = {static_cast<int16_t>(tag.minimum), static_cast<int16_t>(tag.maximum)};
      break;
    case P_INTEGER_TYPE:
      d.limits.p_integer = {static_cast<uint16_t>(tag.minimum), static_cast<uint16_t>(tag.maximum)};
      break;
    case LONG_TYPE:
      d.limits.long_ = {static_cast<int32_t>(tag.minimum), static_cast<int32_t>(tag.maximum)};
      break;
    case P_LONG_TYPE:
      // The unsigned cast keeps limits above the signed range, such as the 4000000000 of "memory".
      d.limits.p_long = {static_cast<uint32_t>(tag.minimum), static_cast<uint32_t>(tag.maximum)};
      break;
    default:
      break;
  }
}

// Fills the global tag table from its start, so it has to run before a Reply is built, which looks
// up types there. All tags share command 5 and sub-command 7, which the menu's help name
// "Help_Menu_5.7" shows again. Names and descriptions are heap copies because unloadTags frees
// them.
void loadTags(const std::vector<Tag> &tags) {
  for (size_t i = 0; i < tags.size(); ++i) {
    TagDefinition &d = tags_table_array[i];
    const Tag &tag = tags[i];
    d.command = 5;
    d.sub_command = 7;
    d.tag_index = static_cast<uint16_t>(i);
    d.name = dupstr(tag.name);
    d.description = dupstr((std::string("About ") + tag.name).c_str());
    d.type = tag.type;
    d.access = tag.access;
    TagItem *items = itemsOf(tag);
    switch (tag.type) {
      case BYTE_TYPE:
      // A plain byte shares the item list of the byte enumeration.
      case ENUM_BYTE_TYPE:
        d.enum_byte = items;
        break;
      case ENUM_LONG_TYPE:
        d.enum_long = items;
        break;
      case ENUM_WORD_TYPE:
        d.enum_word = items;
        break;
      case MASK_BYTE_TYPE:
        d.mask_byte = items;
        break;
      case MASK_LONG_TYPE:
        d.mask_long = items;
        break;
      case MASK_WORD_TYPE:
        d.mask_word = items;
        break;
      default:
        break;
    }
    setLimits(d, tag);
  }
  no_of_tags = static_cast<uint16_t>(tags.size());
}

// Undoes loadTags. The loop depends on no_of_tags, so the count is cleared last. Each entry is
// reset to an empty definition so that no freed pointer stays in the table for the next loadTags.
// A test may call this itself before TearDown does: the second loop then has no entries to visit.
void unloadTags() {
  free_tags_db();
  for (unsigned i = 0; i < no_of_tags; ++i) {
    Free(tags_table_array[i].name);
    Free(tags_table_array[i].description);
    tags_table_array[i] = TagDefinition{};
  }
  no_of_tags = 0;
}

// A kind-23 record of (tag, value) pairs; a string value for a string tag.
class Reply {
 public:
  // Links one entry per pair, in the order given, which is also the order of the menu's slots. The
  // type comes from tags_table_array, so the tag numbers must be those of the table loaded last.
  explicit Reply(const std::vector<std::pair<int, TagValue>> &values) {
    record_.kind = QN_TAG_VARS;
    TagEntryType **next = &record_.tags;
    for (const auto &[tag, value] : values) {
      auto *entry = static_cast<TagEntryType *>(Malloc(sizeof(TagEntryType)));
      entry->tag = static_cast<uint16_t>(tag);
      entry->value = value;
      // text() only points at the caller's characters, so a string value is copied and the entry
      // owns what it holds.
      if (tags_table_array[tag].type == STRING_TYPE) entry->value.string = dupstr(value.string);
      *next = entry;
      next = &entry->next;
    }
  }
  // The record's entries live only as long as this object. In built() that ends before the caller
  // looks at the menu, so what the tests read from the nodes must not point into the reply.
  ~Reply() { free_tag_entries(record_.tags); }
  // A copy would hold the same entry list and free it a second time.
  Reply(const Reply &) = delete;
  Reply &operator=(const Reply &) = delete;
  ResponseRecord *record() { return &record_; }

 private:
  ResponseRecord record_{};
};

// Negative values are passed as their 32-bit pattern: number(-5000) stores 4294962296, which a
// LONG_TYPE tag is expected to show as -5000.
TagValue number(uint32_t n) {
  TagValue value{};
  value.number = n;
  return value;
}
// The pointer is borrowed and the const is cast away only to fit the member; the characters are
// not to be written or freed through it.
TagValue text(const char *s) {
  TagValue value{};
  value.string = const_cast<char *>(s);
  return value;
}

// Gives each test a character display with a recording front end, empty form stacks and no tags.
// Tests call loadTags, then built, and look at the node on top of the menu stack.
class TagForms : public ::testing::Test {
 protected:
  void SetUp() override {
    CharFrontEnd f = testsupport::recordingFrontEnd();
    f.charError = [](ErrorNode *e) { errors.push_back(e->text ? e->text : ""); };
    setCharFrontEnd(f);
    setToDisplayMode(DISPLAY_CHARACTER);
    setTempDisplay(DISPLAY_CHARACTER);
    ASSERT_EQ(initFormStacks(), 1);
    // The default tool is the one that may change settings; the test of statics switches to
    // lsztkprt. Area 4 reappears as the menu's tag "4".
    setCurrentlyExecuting(TOOL_CHZTKPRT);
    setCurrentArea(4);
    setCurrentArrayIndex(-1);
    errors.clear();
  }
  void TearDown() override {
    // Several tests leave their menu on the stack, so the forms are freed here, and then the
    // table. The globals go back to command display so that later tests do not inherit the
    // character one.
    freeFormRoots();
    unloadTags();
    setCurrentlyExecuting(0);
    setToDisplayMode(DISPLAY_COMMAND);
    setTempDisplay(DISPLAY_COMMAND);
  }

  // The node the reply pushed on the menu stack.
  static NodePtr *built(const std::vector<std::pair<int, TagValue>> &values) {
    Reply reply(values);
    // Cleared first, so that the 1 expected below can only come from this callback.
    setTagsReturned(0);
    qnTagCallback(reply.record(), 1);
    EXPECT_EQ(getTagsReturned(), 1);
    return getTopMenuNode();
  }
  // Checks the node's type before the cast, since record is untyped. On a mismatch it records a
  // failure and returns null, which callers must test before they use the menu.
  static MenuNode *menuOf(NodePtr *node) {
    EXPECT_NE(node, nullptr);
    EXPECT_EQ(node ? node->type : -1, NODE_MENU);
    return node && node->type == NODE_MENU ? static_cast<MenuNode *>(node->record) : nullptr;
  }
};

TEST_F(TagForms, AReplyWithNothingUsableIsTheNoInformationStatic) {
  loadTags({{"port", INDEX_OF_ARRAY_TYPE, 1}, {"port_end", END_ARRAY_TYPE, 1}});
  struct Case {
    const char *label;
    std::vector<std::pair<int, TagValue>> values;
  };
  const Case cases[] = {
      {"no value", {}},
      {"an index and an end", {{0, number(1)}, {1, number(0)}}},
      {"an end alone", {{1, number(0)}}},
  };
  // Index and end entries only frame an array, so a reply made of them alone counts as empty, just
  // like one without entries.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    NodePtr *node = built(c.values);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->type, NODE_STATIC);
    EXPECT_STREQ(node->name, "area");
    EXPECT_STREQ(static_cast<StaticNode *>(node->record)->label, "No information available.");
    cancelNode();
  }
}

TEST_F(TagForms, AnIndexAnEndAndAStringMakeAMenuOfThreeSlots) {
  loadTags({{"port", INDEX_OF_ARRAY_TYPE, 1},
            {"port_end", END_ARRAY_TYPE, 1},
            {"contact", STRING_TYPE, 2, {}, 0, 32}});
  // The index and the end take slots of their own, so slot i belongs to entry i of the reply. The
  // index node keeps the reply's value, here 2.
  MenuNode *menu = menuOf(built({{0, number(2)}, {1, number(0)}, {2, text("Room 1")}}));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->count, 3);
  EXPECT_EQ(menu->children[0].type, NODE_INDEX);
  EXPECT_EQ(static_cast<IndexNode *>(menu->children[0].record)->index, 2);
  EXPECT_EQ(menu->children[1].type, NODE_END_ARRAY);
  EXPECT_EQ(menu->children[2].type, NODE_STRING);
  EXPECT_STREQ(menu->tag, "4");
  EXPECT_STREQ(menu->next, "set_menu()");
  EXPECT_STREQ(menu->help, "Help_Menu_5.7");
  EXPECT_STREQ(static_cast<StringNode *>(menu->children[2].record)->help, "Help_contact");
}

TEST_F(TagForms, TheWarrantyYearIsShownFromItsBaseAndSentBack) {
  loadTags({{"printer_warranty_2", BYTE_TYPE, 2}});
  // The byte counts years from 1996: 4 is shown as 2000, and the largest byte, 255, gives the
  // maximum 2251. The way back subtracts the base, so 2001 is sent as 5.
  MenuNode *menu = menuOf(built({{0, number(4)}}));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->children[0].type, NODE_NUMBER);
  auto *year = static_cast<NumberNode *>(menu->children[0].record);
  EXPECT_EQ(year->current, 2000);
  EXPECT_EQ(year->minimum, 1996);
  EXPECT_EQ(year->maximum, 2251);
  // Without an edit there is nothing to send, and the list is null rather than empty.
  EXPECT_EQ(makeTagList(menu), nullptr);
  year->current = 2001;
  TagEntryType *list = makeTagList(menu);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->tag, 0);
  EXPECT_EQ(list->value.number, 5u);
  EXPECT_EQ(list->next, nullptr);
  freeTagEntryType(list);
}

TEST_F(TagForms, AMaskShowsTheTextsOfItsSetBits) {
  // Values 0 and 17 name no bit of a word.
  loadTags(
      {{"options", MASK_WORD_TYPE, 2, {{1, "t1"}, {2, "t2"}, {3, "t3"}, {0, "t0"}, {17, "t17"}}},
       {"small", MASK_BYTE_TYPE, 1, {{8, "b8"}, {9, "b9"}}}});
  // An item's value n names bit n - 1. The number 5 has bits 0 and 2 set, which are items 1 and 3,
  // hence "t1 | t3". For the byte 0xFF item 8 is its top bit, and item 9 lies outside it and is
  // left out. The word mask is writable and still becomes a static.
  MenuNode *menu = menuOf(built({{0, number(5)}, {1, number(0xFF)}}));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->children[0].type, NODE_STATIC);
  EXPECT_STREQ(static_cast<StaticNode *>(menu->children[0].record)->value, "t1 | t3");
  EXPECT_STREQ(static_cast<StaticNode *>(menu->children[1].record)->value, "b8");
}

TEST_F(TagForms, TheServersErrorTextIsAMessageAndUsesNoSlot) {
  loadTags({{"tag_error", STRING_TYPE, 1, {}, 0, 80}, {"contact", STRING_TYPE, 1, {}, 0, 32}});
  // The tag named "tag_error" goes to charError instead of the menu. The contact therefore moves
  // up to slot 0, and slot 1, counted for two entries, stays a placeholder.
  MenuNode *menu = menuOf(built({{0, text("Busy")}, {1, text("Room 1")}}));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{"Busy"});
  EXPECT_EQ(menu->children[0].type, NODE_STATIC);
  EXPECT_EQ(menu->children[1].type, NODE_PLACEHOLDER);
}

// Every type read-only, then writable: the node each gives.
const std::vector<Tag> kEveryType = {
    {"info", INFORMATION_TYPE, 1, {}, 6},
    {"info_param", INFORMATION_PARAM_TYPE, 1, {}, 7},
    {"name", STRING_TYPE, 0, {}, 0, 20},
    {"copies", BYTE_TYPE, 0},
    {"offset", INTEGER_TYPE, 0, {}, -100, 100},
    {"timeout", P_INTEGER_TYPE, 0, {}, 0, 600},
    {"delta", LONG_TYPE, 0, {}, -100000, 100000},
    {"memory", P_LONG_TYPE, 0, {}, 0, 4000000000},
    {"address", IP_ADDRESS_TYPE, 0},
    {"ratio", FLOAT_TYPE, 0},
    {"mode", ENUM_BYTE_TYPE, 0, {{0, "Off"}, {1, "On"}, {1, "Yes"}}},
    {"speed", ENUM_LONG_TYPE, 0, {{10, "10"}, {100, "100"}}},
    {"frame", ENUM_WORD_TYPE, 0, {{1, "II"}, {2, "802.3"}}},
    {"flags", MASK_BYTE_TYPE, 0, {{1, "Banner"}}},
    {"protocols", MASK_LONG_TYPE, 0, {{1, "TCP"}}},
    {"extras", MASK_WORD_TYPE, 0, {{1, "Duplex"}}},
    {"port", INDEX_OF_ARRAY_TYPE, 0},
    {"port_end", END_ARRAY_TYPE, 0},
    {"printer_warranty_1", BYTE_TYPE, 0},
};

// One value for each row of kEveryType, by position, so the two must be changed together. 0xFFFB
// is -5 as a signed 16-bit number, 70000 does not fit in 16 bits, and the address stays in the
// network order inet_pton gives.
std::vector<std::pair<int, TagValue>> everyValue() {
  in_addr address{};
  inet_pton(AF_INET, "10.1.2.3", &address);
  return {{0, number(0)},     {1, number(0)},      {2, text("Room 1")},
          {3, number(3)},     {4, number(0xFFFB)}, {5, number(300)},
          {6, number(-5000)}, {7, number(70000)},  {8, number(address.s_addr)},
          {9, number(0)},     {10, number(1)},     {11, number(100)},
          {12, number(2)},    {13, number(1)},     {14, number(1)},
          {15, number(1)},    {16, number(2)},     {17, number(0)},
          {18, number(7)}};
}

// Fills in only the rows whose access is 0. The two information rows keep their access of 1 in
// every run.
std::vector<Tag> withAccess(uint8_t access) {
  std::vector<Tag> tags = kEveryType;
  for (Tag &tag : tags)
    if (tag.access == 0) tag.access = access;
  return tags;
}

TEST_F(TagForms, ReadOnlyTagsAndLsztkprtGiveStaticsOnly) {
  struct Case {
    const char *label;
    int access;
    int executing;
  };
  const Case cases[] = {{"access 1 in chztkprt", 1, TOOL_CHZTKPRT},
                        {"access 3 in lsztkprt", 3, TOOL_LSZTKPRT}};
  // The two cases reach the same menu by different roads: in the first the tags themselves are
  // read-only, in the second the tags are writable and the tool forbids the change.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    loadTags(withAccess(static_cast<uint8_t>(c.access)));
    setCurrentlyExecuting(c.executing);
    MenuNode *menu = menuOf(built(everyValue()));
    ASSERT_NE(menu, nullptr);
    // Indexed by tag number. Slot 9 is the float, which gets no entry but still keeps its slot, so
    // the count stays 19 and later slots do not shift.
    const int expected[] = {NODE_FUNCTION, NODE_FUNCTION,    NODE_STATIC, NODE_STATIC,
                            NODE_STATIC,   NODE_STATIC,      NODE_STATIC, NODE_STATIC,
                            NODE_STATIC,   NODE_PLACEHOLDER, NODE_STATIC, NODE_STATIC,
                            NODE_STATIC,   NODE_STATIC,      NODE_STATIC, NODE_STATIC,
                            NODE_INDEX,    NODE_END_ARRAY,   NODE_STATIC};
    ASSERT_EQ(menu->count, 19);
    for (int i = 0; i < menu->count; ++i) EXPECT_EQ(menu->children[i].type, expected[i]) << i;
    // Reads the shown text of a static slot. A null value becomes an empty string, since
    // std::string must not be built from a null pointer; slots of other node types must not be
    // passed.
    auto value = [&](int i) {
      const char *shown = static_cast<StaticNode *>(menu->children[i].record)->value;
      return std::string(shown ? shown : "");
    };
    EXPECT_EQ(value(2), "Room 1");
    EXPECT_EQ(value(4), "-5");
    EXPECT_EQ(value(6), "-5000");
    EXPECT_EQ(value(7), "70000");
    EXPECT_EQ(value(8), "10.1.2.3");
    EXPECT_EQ(value(10), "On");
    EXPECT_EQ(value(11), "100");
    // The information entries lead to their area, the parameter one with the
    // last index (0 before any index).
    auto *info = static_cast<FunctionNode *>(menu->children[0].record);
    EXPECT_STREQ(info->next, "build_information_araea()");
    EXPECT_EQ(info->arguments[0], 6);
    EXPECT_EQ(info->arguments[1], 5);
    EXPECT_EQ(info->arguments[2], -1);
    EXPECT_EQ(static_cast<FunctionNode *>(menu->children[1].record)->arguments[2], 0);
    // The menu goes before the table it was built from, and both go before the next case loads its
    // own.
    cancelNode();
    unloadTags();
  }
}

TEST_F(TagForms, WritableTagsGetTheEntryOfTheirType) {
  // Accesses 2, 3 and 4 differ in what a change brings about, not in the entry, so the same
  // expectations hold for all three.
  for (int access : {2, 3, 4}) {
    SCOPED_TRACE(access);
    loadTags(withAccess(static_cast<uint8_t>(access)));
    MenuNode *menu = menuOf(built(everyValue()));
    ASSERT_NE(menu, nullptr);
    NodePtr *slots = menu->children;
    ASSERT_EQ(slots[2].type, NODE_STRING);
    auto *name = static_cast<StringNode *>(slots[2].record);
    EXPECT_EQ(name->validType, 15);
    EXPECT_EQ(name->maxLength, 20);
    EXPECT_STREQ(name->value, "Room 1");
    // The value and limits a numeric slot should have, as int like the node's own fields.
    struct Range {
      int slot, value, minimum, maximum;
    };
    // A byte without limits gets 0 to 255. The maximum 4000000000 of "memory" does not fit an int
    // and is cut to 2147483647. Slot 18 is a byte too, but its name, "printer_warranty_1", gives
    // it the range 0 to 12.
    for (const Range &r :
         {Range{3, 3, 0, 255}, Range{4, -5, -100, 100}, Range{5, 300, 0, 600},
          Range{6, -5000, -100000, 100000}, Range{7, 70000, 0, 2147483647}, Range{18, 7, 0, 12}}) {
      SCOPED_TRACE(r.slot);
      ASSERT_EQ(slots[r.slot].type, NODE_NUMBER);
      auto *field = static_cast<NumberNode *>(slots[r.slot].record);
      EXPECT_EQ(field->current, r.value);
      EXPECT_EQ(field->minimum, r.minimum);
      EXPECT_EQ(field->maximum, r.maximum);
    }
    ASSERT_EQ(slots[8].type, NODE_STRING);
    auto *address = static_cast<StringNode *>(slots[8].record);
    EXPECT_EQ(address->validType, 31);
    EXPECT_EQ(address->maxLength, 255);
    EXPECT_STREQ(address->validationFunction, "valid_ip()");
    EXPECT_STREQ(address->value, "10.1.2.3");
    // The last item equal to the value is selected.
    ASSERT_EQ(slots[10].type, NODE_LIST);
    auto *mode = static_cast<ListNode *>(slots[10].record);
    EXPECT_EQ(mode->count, 3);
    EXPECT_EQ(mode->current, 2);
    EXPECT_STREQ(mode->items[2].value, "1");
    // The current item is a position, not a value: the speed 100 is the second item, hence 1.
    EXPECT_EQ(static_cast<ListNode *>(slots[11].record)->current, 1);
    // A mask has no entry for editing, so it stays a static even when the tag is writable.
    EXPECT_EQ(slots[13].type, NODE_STATIC);
    EXPECT_EQ(slots[16].type, NODE_INDEX);
    EXPECT_EQ(slots[17].type, NODE_END_ARRAY);
    cancelNode();
    unloadTags();
  }
}

TEST_F(TagForms, WhatCannotBeShownLeavesItsSlotOrFallsBackToAStatic) {
  // An access outside 1 to 4 shows no entry; an empty enumeration cannot be
  // chosen from and is shown; a value the enumeration lacks selects the
  // first item.
  loadTags({{"odd", STRING_TYPE, 7, {}, 0, 20},
            {"empty", ENUM_WORD_TYPE, 2},
            {"mode", ENUM_BYTE_TYPE, 2, {{0, "Off"}, {1, "On"}}}});
  // Each slot takes another way out: access 7 leaves a placeholder, the enumeration without items
  // shows a static, and the value 9, which "mode" does not have, selects position 0.
  MenuNode *menu = menuOf(built({{0, text("x")}, {1, number(3)}, {2, number(9)}}));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->children[0].type, NODE_PLACEHOLDER);
  EXPECT_EQ(menu->children[1].type, NODE_STATIC);
  ASSERT_EQ(menu->children[2].type, NODE_LIST);
  EXPECT_EQ(static_cast<ListNode *>(menu->children[2].record)->current, 0);
  // The printer is not in the list: the menu has no host to name.
  EXPECT_STREQ(menu->title, "");
}

// makeTagList over slot sequences: I an index, V an unchanged value, V* a
// changed one, E an end.
class TagLists : public TagForms {
 protected:
  // The base set-up runs first, as it prepares the stacks and the display. The tag numbers that
  // follow from this order, 0 for the index up to 4 for "mode", are written as plain numbers in
  // the helpers below. The accesses 2, 3 and 4 are chosen for the reset test.
  void SetUp() override {
    TagForms::SetUp();
    loadTags({{"port", INDEX_OF_ARRAY_TYPE, 2},
              {"port_end", END_ARRAY_TYPE, 2},
              {"speed", P_INTEGER_TYPE, 2, {}, 0, 1000},
              {"name", STRING_TYPE, 3, {}, 0, 20},
              {"mode", ENUM_BYTE_TYPE, 4, {{0, "Off"}, {1, "On"}}}});
  }

  // The list as "port=1 speed=9 port_end" words.
  static std::string collected(const std::string &slots) {
    // Works in three steps: turns the letters into a reply, edits the slots marked with a star,
    // and writes out what makeTagList returns. S stands for a string and L for a choice from a
    // list.
    std::vector<std::pair<int, TagValue>> values;
    std::vector<bool> changed;
    int index = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
      const char c = slots[i];
      if (c == 'I') values.push_back({0, number(static_cast<uint32_t>(index++))});
      if (c == 'E') values.push_back({1, number(0)});
      if (c == 'V') values.push_back({2, number(10)});
      if (c == 'S') values.push_back({3, text("old")});
      if (c == 'L') values.push_back({4, number(0)});
      // Only letters add to changed, never a star, so its positions match the menu's slots. In
      // "IV*E" the flags are false, true, false.
      if (c == 'I' || c == 'E' || c == 'V' || c == 'S' || c == 'L')
        changed.push_back(i + 1 < slots.size() && slots[i + 1] == '*');
    }
    MenuNode *menu = menuOf(built(values));
    if (!menu) return "no menu";
    for (size_t i = 0; i < changed.size(); ++i) {
      if (!changed[i]) continue;
      NodePtr &slot = menu->children[i];
      // The new values must differ from those sent in the reply, 10, "old" and 0, or the edit
      // would not count as a change.
      if (slot.type == NODE_NUMBER) static_cast<NumberNode *>(slot.record)->current = 9;
      if (slot.type == NODE_STRING) setNodeValue(&slot, "name", "new");
      if (slot.type == NODE_LIST) static_cast<ListNode *>(slot.record)->current = 1;
    }
    TagEntryType *list = makeTagList(menu);
    // A null list reads "none". Otherwise the text starts empty and the loop puts a space before
    // each word but the first.
    std::string words = list ? "" : "none";
    for (TagEntryType *entry = list; entry; entry = entry->next) {
      if (!words.empty()) words += " ";
      words += tags_table_array[entry->tag].name;
      // The tag number decides which member of the value is read: tag 3 holds a string, and the
      // end of an array, tag 1, is written without a value.
      if (entry->tag == 3)
        words += std::string("=") + entry->value.string;
      else if (entry->tag != 1)
        words += "=" + std::to_string(entry->value.number);
    }
    freeTagEntryType(list);
    cancelNode();
    return words;
  }
};

TEST_F(TagLists, OnlyChangedValuesAndTheirArraysAreCollected) {
  struct Case {
    const char *label;
    const char *slots;
    const char *expected;
  };
  const Case cases[] = {
      {"nothing changed", "IVVE", "none"},
      {"a change in an array", "IVV*E", "port=0 speed=9 port_end"},
      {"an index without a change gives way", "IIV*E", "port=1 speed=9 port_end"},
      {"an unchanged second array is left out", "IV*EIVE", "port=0 speed=9 port_end"},
      {"two changed arrays", "IV*EIV*E", "port=0 speed=9 port_end port=1 speed=9 port_end"},
      {"a change before any index is kept", "V*IVE", "speed=9"},
      {"a string and a choice", "S*L*", "name=new mode=1"},
  };
  // In "IIV*E" the indexes are 0 and 1, and the second replaces the first because nothing changed
  // between them. In "IV*EIVE" the index and the end of the second array are dropped along with
  // its unchanged value.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(collected(c.slots), c.expected);
  }
}

TEST_F(TagLists, TheFirstTagThatNeedsAResetDecides) {
  struct Case {
    const char *label;
    const char *slots;
    int expected;
  };
  // speed has access 2, name 3, mode 4.
  const Case cases[] = {{"no reset", "V*", 0},
                        {"a reset", "V*S*", 1},
                        {"a warning first", "L*S*", 2},
                        {"a reset first", "S*L*", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::pair<int, TagValue>> values;
    // The stars are skipped here, because the loop over the slots below changes every one of them.
    for (const char *s = c.slots; *s; ++s) {
      if (*s == 'V') values.push_back({2, number(10)});
      if (*s == 'S') values.push_back({3, text("old")});
      if (*s == 'L') values.push_back({4, number(0)});
    }
    MenuNode *menu = menuOf(built(values));
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < menu->count; ++i) {
      NodePtr &slot = menu->children[i];
      if (slot.type == NODE_NUMBER) static_cast<NumberNode *>(slot.record)->current = 9;
      if (slot.type == NODE_STRING) setNodeValue(&slot, "name", "new");
      if (slot.type == NODE_LIST) static_cast<ListNode *>(slot.record)->current = 1;
    }
    TagEntryType *list = makeTagList(menu);
    // The list keeps the slots' order and the first access above 2 decides: 3 gives 1 and 4 gives
    // 2. In "V*S*" speed is passed over and name gives 1; in "L*S*" mode comes first and gives 2,
    // whatever follows.
    EXPECT_EQ(doesAdapterNeedsResetting(list), c.expected);
    freeTagEntryType(list);
    cancelNode();
  }
  // A null list is what makeTagList returns when nothing has changed, so it has to be accepted and
  // mean no reset.
  EXPECT_EQ(doesAdapterNeedsResetting(nullptr), 0);
}

}  // namespace
