// The parts of lsztkprt and chztkprt that work on one reply or one value,
// over a small tag table of the test's own: the lines of the verbose listing
// for hand-built tag-variable replies, the checks of a new value, and the
// list the change loop sends back for the tag being changed.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/lschztkprt.h"
#include "Programs/quorlin/core/printers.h"
#include "datamodel/memory.h"
#include "datamodel/tag_entries.h"
#include "protocol/qn_response.h"
#include "protocol/tag_table.h"
#include "tests/support/temp_root.h"

namespace {

using Items = std::vector<std::pair<uint32_t, const char *>>;

// One definition of the fixture: its index is its place in kTags.
struct Row {
  // The name appears in the messages about a refused value, the description in the verbose
  // listing.
  const char *name;
  uint8_t type;
  uint8_t access;
  const char *description;
  // Both limits count only for the types that limit() handles; for a string they are lengths, for
  // the others values.
  long low = 0;
  long high = 0;
  // The choices of an enumeration as value and label, or the bits of a mask as bit number and
  // label.
  Items items = {};
};

// The order has to match kTags row for row: a value of this enum is used as the index into kTags
// and into the global tag table, and as the tag number in the replies.
enum Tag : uint16_t {
  kReadOnly,
  kContact,
  kCopies,
  kOffset,
  kTimeout,
  kDelta,
  kMemory,
  kAddress,
  kMode,
  kSpeed,
  kFlags,
  kRatio,
  kInfo,
  kPort,
  kEndPort,
};

// Two texts are references into the message catalogue: the tests expect MSG#459 to come out as
// "Printer" and MSG#309 as "HP JETDIRECT". Only the time-out has the access that asks for a reset,
// which the reset test relies on.
const std::vector<Row> kTags = {
    {"ro_name", STRING_TYPE, TAG_READ_ONLY, "Read-only name", 0, 32},
    {"contact", STRING_TYPE, TAG_READ_WRITE, "MSG#459", 2, 8},
    {"copies", BYTE_TYPE, TAG_READ_WRITE, "Copies"},
    {"offset", INTEGER_TYPE, TAG_READ_WRITE, "Offset", -100, 100},
    {"timeout", P_INTEGER_TYPE, TAG_READ_WRITE_RESET, "Time-out", 10, 600},
    {"delta", LONG_TYPE, TAG_READ_WRITE, "Delta", -100000, 100000},
    {"memory", P_LONG_TYPE, TAG_READ_WRITE, "Memory", 0, 4000000000L},
    {"address", IP_ADDRESS_TYPE, TAG_READ_WRITE, "Address"},
    {"mode", ENUM_BYTE_TYPE, TAG_READ_WRITE, "Mode", 0, 0, {{0, "Off"}, {1, "MSG#309"}}},
    {"speed", ENUM_LONG_TYPE, TAG_READ_WRITE, "Speed", 0, 0, {{10, "Ten"}, {100, "Fast"}}},
    {"flags",
     MASK_WORD_TYPE,
     TAG_READ_WRITE,
     "Flags",
     0,
     0,
     {{1, "A"}, {2, "B"}, {3, "C"}, {0, "Z"}}},
    {"ratio", FLOAT_TYPE, TAG_READ_WRITE, "Ratio"},
    {"info", INFORMATION_TYPE, TAG_READ_ONLY, "Information"},
    {"port", INDEX_OF_ARRAY_TYPE, TAG_READ_ONLY, "Port"},
    {"endport", END_ARRAY_TYPE, TAG_READ_ONLY, "End of ports"},
};

// Goes through the items from last to first and puts each in front, so the finished list has the
// order of the row. No items give a null list.
TagItem *chain(const Items &items) {
  TagItem *head = nullptr;
  for (auto at = items.rbegin(); at != items.rend(); ++at) {
    auto *item = static_cast<TagItem *>(Malloc(sizeof(TagItem)));
    *item = TagItem{at->first, dupstr(at->second), head};
    head = item;
  }
  return head;
}

// Returns the place of the list's head, not the head, so that SetUp() can store a new list through
// it. Types without choices give null and get no list.
TagItem **listFor(TagDefinition &d) {
  switch (d.type) {
    case ENUM_BYTE_TYPE:
      return &d.enum_byte;
    case ENUM_LONG_TYPE:
      return &d.enum_long;
    case MASK_WORD_TYPE:
      return &d.mask_word;
    default:
      return nullptr;
  }
}

// Fills only the member of limits that belongs to the type, narrowed to that type's width. A byte
// tag gets nothing here, so the bounds 0 and 255 seen in the tests do not come from its row.
void limit(TagDefinition &d, long low, long high) {
  if (d.type == STRING_TYPE) d.limits.string = {uint8_t(low), uint8_t(high)};
  if (d.type == INTEGER_TYPE) d.limits.integer = {int16_t(low), int16_t(high)};
  if (d.type == P_INTEGER_TYPE) d.limits.p_integer = {uint16_t(low), uint16_t(high)};
  if (d.type == LONG_TYPE) d.limits.long_ = {int32_t(low), int32_t(high)};
  if (d.type == P_LONG_TYPE) d.limits.p_long = {uint32_t(low), uint32_t(high)};
}

// A tag-variable list: (tag, number) pairs, or a text for a string tag.
struct Value {
  // Which of number and text is used depends on the type of the tag's row, so a test may give both
  // and use the same pair for any tag.
  uint16_t tag;
  uint32_t number = 0;
  const char *text = nullptr;
};

// Builds a reply's list in the order of the values, which the tests count on when they take
// list->next for the second value or compare the tags kept. The caller frees it with
// freeTagEntryType().
TagEntryType *entries(const std::vector<Value> &values) {
  TagEntryType *list = nullptr;
  for (const Value &v : values) {
    auto *entry = static_cast<TagEntryType *>(Malloc(sizeof(TagEntryType)));
    *entry = TagEntryType{v.tag, {}, nullptr};
    // A string tag given without a text gets an empty string of its own, never a null pointer.
    if (kTags[v.tag].type == STRING_TYPE)
      entry->value.string = dupstr(v.text ? v.text : "");
    else
      entry->value.number = v.number;
    list = addTagEntry(entry, list);
  }
  return list;
}

// The result is in network byte order, as the address tag holds it, so it can be compared with a
// stored value without swapping bytes.
uint32_t dotted(const char *text) { return inet_addr(text); }

// The tag table, the count of tags, the current tag and the reset flag are shared by the whole
// process. SetUp() therefore fills the table anew for each test, and TearDown() empties it again.
class LsChZtkprt : public ::testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < kTags.size(); ++i) {
      TagDefinition &d = tags_table_array[i];
      const Row &row = kTags[i];
      // Clears the entry first, so that the limits and lists a row does not set are zero and null.
      d = TagDefinition{};
      d.command = 5;
      d.sub_command = 4;
      // The tag's number equals its index, which lets the tests pass a Tag both as the current
      // index and as the number in a reply.
      d.tag_index = uint16_t(i);
      d.name = dupstr(row.name);
      d.description = dupstr(row.description);
      d.type = row.type;
      d.access = row.access;
      limit(d, row.low, row.high);
      if (TagItem **list = listFor(d)) *list = chain(row.items);
    }
    no_of_tags = uint16_t(kTags.size());
    hosts_ = root_.write("/hosts", "10.9.0.1 spooler\n");
    setenv("QUORLIN_TEST_HOSTS", hosts_.c_str(), 1);
    setToDisplayMode(DISPLAY_COMMAND);
    // A reset asked for by an earlier test would otherwise still be set, and the checks for 0
    // would fail.
    setResetCurrentAdapter(0);
  }
  void TearDown() override {
    // Has to come first, while the count and the entries are still filled in. The names and
    // descriptions made by SetUp() are freed here afterwards, and only then are the entries
    // cleared.
    free_tags_db();
    for (size_t i = 0; i < kTags.size(); ++i) {
      Free(tags_table_array[i].name);
      Free(tags_table_array[i].description);
      tags_table_array[i] = TagDefinition{};
    }
    no_of_tags = 0;
    // The last kept list must not be seen by the next test through the global pointer.
    setReturnEntry(nullptr);
    unsetenv("QUORLIN_TEST_HOSTS");
  }

  testsupport::TempRoot root_;
  std::string hosts_;
};

// The listing's first column is 45 characters wide: "Speed" is followed by 40 spaces before its
// value. A longer text would be cut to 45.
std::string label(const std::string &text) {
  std::string padded = text;
  padded.resize(45, ' ');
  return padded;
}

TEST_F(LsChZtkprt, VerboseListingPrintsEachSettingByItsType) {
  struct Case {
    const char *label;
    std::vector<Value> reply;
    std::string out;
  };
  // The mask's items name bits counted from 1: 5 is binary 101, so bits 1 and 3 give A and C. The
  // value -5 travels as 0xFFFFFFFB and is printed signed for a long, while the positive long
  // prints all 32 bits unsigned. That 4294967295 lies above the row's limit of 4000000000 shows
  // that the listing does not check limits.
  const std::vector<Case> cases = {
      {"mask of 5: the first and third bits; an item of no bit is never set",
       {{kFlags, 5}},
       label("Flags") + "A | C\n"},
      {"long -5", {{kDelta, uint32_t(-5)}}, label("Delta") + "-5\n"},
      {"positive long, unsigned", {{kMemory, 0xFFFFFFFFu}}, label("Memory") + "4294967295\n"},
      {"integer, signed", {{kOffset, uint32_t(-7)}}, label("Offset") + "-7\n"},
      {"byte", {{kCopies, 200}}, label("Copies") + "200\n"},
      {"string, with its description translated",
       {{kContact, 0, "lobby"}},
       label("Printer") + "lobby\n"},
      {"address with a host name",
       {{kAddress, dotted("10.9.0.1")}},
       label("Address") + "spooler\n"},
      {"address without one", {{kAddress, dotted("10.9.0.2")}}, label("Address") + "10.9.0.2\n"},
      {"enumeration by its translated label", {{kMode, 1}}, label("Mode") + "HP JETDIRECT\n"},
      {"an array's index is an empty line, its end nothing",
       {{kPort, 2}, {kSpeed, 100}, {kEndPort}},
       "\n" + label("Speed") + "Fast\n"},
      {"information and float print nothing", {{kInfo}, {kRatio, 3}}, ""},
  };
  for (const Case &c : cases) {
    ResponseRecord record{};
    record.kind = QN_TAG_VARS;
    record.tags = entries(c.reply);
    // Cleared before each case, so that the 1 expected below can only come from this call. It is
    // expected even for a reply that prints nothing.
    setDataBackYet(0);
    testing::internal::CaptureStdout();
    verboseCallback(&record, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.label;
    EXPECT_EQ(getDataBackYet(), 1) << c.label;
    // The reply stays the caller's: the callback only reads it, and the list is freed here.
    freeTagEntryType(record.tags);
  }
  // The unregistration's error is dropped without a word.
  ResponseRecord error{};
  // Both streams are captured, because an empty standard output alone would not show that the
  // message did not go to standard error.
  error.kind = QN_ERROR;
  error.code = 12;
  error.text = "gone";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  verboseCallback(&error, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LsChZtkprt, NewValuesAreCheckedAgainstTheirTagBeforeTheyAreStored) {
  struct Case {
    const char *label;
    Tag tag;
    const char *value;
    int passed;
    std::string out;
    // Looked at only when the value passed and the tag is no string; for a refused value the
    // message is what counts.
    uint32_t stored = 0;
  };
  // The limits themselves are allowed: -100 passes for the offset and -101 does not. An
  // enumeration is matched by the text the user sees, so "HP JETDIRECT" stores 1 while the
  // reference behind it is refused. The float passes without being converted: the entry still
  // holds the 7 it started with.
  const std::vector<Case> cases = {
      {"read-only", kReadOnly, "x", 0, "The tag ro_name is not setable on print server ps1.\n"},
      {"string too long", kContact, "ninechars", 0,
       "The string ninechars is larger than the maximum size\nallowed for tag contact on print "
       "server ps1.\n"},
      {"string too short", kContact, "a", 0,
       "The string a is smaller than the minimum size\nallowed for tag contact on print server "
       "ps1.\n"},
      {"byte 256", kCopies, "256", 0,
       "The number 256 is larger than the maximum value\nallowed for tag copies on print server "
       "ps1.\n"},
      {"byte -1", kCopies, "-1", 0,
       "The number -1 is smaller than the minimum value\nallowed for tag copies on print server "
       "ps1.\n"},
      {"byte abc is no number", kCopies, "abc", 0,
       "The value abc is not a valid choice for tag copies\non print server ps1.\n"},
      {"digits with a tail", kOffset, "12x", 0,
       "The value 12x is not a valid choice for tag offset\non print server ps1.\n"},
      {"empty", kOffset, "", 0,
       "The value  is not a valid choice for tag offset\non print server ps1.\n"},
      {"byte 255", kCopies, "255", 1, "", 255},
      {"integer at its low limit", kOffset, "-100", 1, "", uint32_t(-100)},
      {"integer below it", kOffset, "-101", 0,
       "The number -101 is smaller than the minimum value\nallowed for tag offset on print server "
       "ps1.\n"},
      {"positive integer below its limit, compared as a number", kTimeout, "-5", 0,
       "The number -5 is smaller than the minimum value\nallowed for tag timeout on print server "
       "ps1.\n"},
      {"long", kDelta, "+99999", 1, "", 99999},
      {"positive long beyond every width", kMemory, "99999999999999999999", 0,
       "The number 2147483647 is larger than the maximum value\nallowed for tag memory on print "
       "server ps1.\n"},
      {"positive long near its top", kMemory, "3999999999", 1, "", 3999999999u},
      {"enumeration by the English text of a MSG# label", kMode, "HP JETDIRECT", 1, "", 1},
      {"enumeration by a plain label", kSpeed, "Fast", 1, "", 100},
      {"enumeration by the reference itself", kMode, "MSG#309", 0,
       "The value MSG#309 is not a valid choice for tag mode\non print server ps1.\n"},
      {"mask", kFlags, "A", 0, "The tag flags is not setable on print server ps1.\n"},
      {"index", kPort, "1", 0, "The tag port is not setable on print server ps1.\n"},
      {"address by name", kAddress, "spooler", 1, "", dotted("10.9.0.1")},
      {"float is taken as it is", kRatio, "2.5", 1, "", 7},
  };
  for (const Case &c : cases) {
    // The tag under test stands second, so the check has to search the list for the current tag
    // and not take its head. The 7 and "old" are the values before the change; the row's type
    // decides which one is used.
    TagEntryType *list = entries({{kPort, 1}, {c.tag, 7, "old"}});
    setCurrentTagIndex(c.tag);
    testing::internal::CaptureStdout();
    EXPECT_EQ(verifyNewEntryValue(list, c.value, "ps1"), c.passed) << c.label;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.label;
    // The second entry is the one whose value should have been replaced.
    const TagEntryType *entry = list->next;
    if (c.passed && kTags[c.tag].type != STRING_TYPE)
      EXPECT_EQ(entry->value.number, c.stored) << c.label;
    freeTagEntryType(list);
  }
}

TEST_F(LsChZtkprt, AStringIsStoredAndOnlyAPassedResetTagAsksForTheReset) {
  // One list serves both tags: only the current index decides which entry a new value goes to.
  TagEntryType *list = entries({{kContact, 0, "old"}, {kTimeout, 30}});
  setCurrentTagIndex(kContact);
  EXPECT_EQ(verifyNewEntryValue(list, "lobby", "ps1"), 1);
  EXPECT_STREQ(list->value.string, "lobby");
  // The contact name passed its check but has plain write access, so no reset is asked for.
  EXPECT_EQ(getResetCurrentAdapter(), 0);
  setCurrentTagIndex(kTimeout);
  // Captured only to keep the refusal out of the test's output; its text is checked in the test
  // above.
  testing::internal::CaptureStdout();
  EXPECT_EQ(verifyNewEntryValue(list, "601", "ps1"), 0);
  testing::internal::GetCapturedStdout();
  // 601 is above the limit of 600, and a refused value must not leave a reset behind, although the
  // tag's access would ask for one.
  EXPECT_EQ(getResetCurrentAdapter(), 0);
  EXPECT_EQ(verifyNewEntryValue(list, "60", "ps1"), 1);
  EXPECT_EQ(getResetCurrentAdapter(), 1);
  // A list without the tag has nothing to store the value in.
  setCurrentTagIndex(kOffset);
  // 1 lies within the offset's limits of -100 to 100, so the 0 can only come from the missing
  // entry.
  EXPECT_EQ(verifyNewEntryValue(list, "1", "ps1"), 0);
  freeTagEntryType(list);
}

// A null list gives an empty vector, so a kept list that is missing fails the comparison instead
// of crashing the test.
std::vector<uint16_t> tagsOf(const TagEntryType *list) {
  std::vector<uint16_t> tags;
  for (; list; list = list->next) tags.push_back(list->tag);
  return tags;
}

TEST_F(LsChZtkprt, TheTagReplyKeepsTheChangedTagInItsArrayGroup) {
  struct Case {
    const char *label;
    Tag current;
    std::vector<Value> reply;
    // The tags expected in the list kept for sending back, in order.
    std::vector<uint16_t> kept;
  };
  // In the second case port 1 replaces port 0 as the last index before the speed. The first array
  // end comes before the speed and is dropped, the one after it is kept, and port 2 comes too late
  // to count. In the third case the tag never turns up, and the index seen so far stays as the
  // whole result.
  const std::vector<Case> cases = {
      {"a tag outside arrays", kCopies, {{kOffset, 1}, {kCopies, 2}, {kDelta, 3}}, {kCopies}},
      {"the last index before it, and the end after it",
       kSpeed,
       {{kPort, 0},
        {kMode, 1},
        {kEndPort},
        {kPort, 1},
        {kSpeed, 10},
        {kMode, 0},
        {kEndPort},
        {kPort, 2}},
       {kPort, kSpeed, kEndPort}},
      {"a reply without the tag", kCopies, {{kPort, 0}, {kOffset, 1}}, {kPort}},
  };
  for (const Case &c : cases) {
    ResponseRecord record{};
    record.kind = QN_TAG_VARS;
    record.tags = entries(c.reply);
    setCurrentTagIndex(c.current);
    validTagCallback(&record, 1);
    // Compared before the reply is freed, so the check holds whether or not the kept entries share
    // anything with it.
    EXPECT_EQ(tagsOf(getReturnEntry()), c.kept) << c.label;
    freeTagEntryType(record.tags);
  }
  // The last case left a list with one port in it, so the null expected below proves that a reply
  // of another kind clears the earlier result.
  ResponseRecord other{};
  other.kind = QN_SUCCESS;
  other.code = 9;
  validTagCallback(&other, 1);
  EXPECT_EQ(getReturnEntry(), nullptr);
}

}  // namespace
