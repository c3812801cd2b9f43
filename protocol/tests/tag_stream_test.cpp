/*
 * Checks loading, writing, dumping and releasing of tag definitions against byte streams built by
 * hand. Most tests hand a stream to load(), which fills the globals tags_table_array and
 * no_of_tags, and then read those globals, so the order within a test matters: load, look, and
 * only then load again. The file tests go the other way, passing a copy of the loaded table to
 * translate_tags_to_ds and comparing the file with the stream the table came from. A few tests
 * build their own small arrays to reach cases that a loaded table does not give.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "common_libraries/trace/trace_switch.h"
#include "protocol/tag_table.h"
#include "protocol/tests/tag_fixture.h"
#include "tests/support/temp_root.h"

namespace {

using namespace wire;
using fixture::TagTable;

// The example of a string tag: command 4, sub-command 1, index 3, name abc,
// description d, access 2, lengths 1 to 32.
const Bytes kExample = {0x00, 0x04, 0x00, 0x01, 0x00, 0x03, 0x03, 0x61, 0x62, 0x63,
                        0x00, 0x01, 0x64, 0x00, 0x03, 0x02, 0x02, 0x01, 0x20, 0x00};

// Returns 0 for an accepted stream and -1 for a refused one. In both cases the former contents of
// the table are gone, so pointers taken from an earlier load must not be used afterwards.
int load(const Bytes &stream) {
  return convert_ds_to_tag_table_array(stream.data(), stream.size());
}

// The definitions of the loaded table, ended by an unnamed entry.
std::vector<TagDefinition> loaded_definitions() {
  // The definitions are copied member by member, so the names and item lists they point to still
  // belong to the table. The copy is good only until the next load or free_tags_db().
  std::vector<TagDefinition> out(tags_table_array, tags_table_array + no_of_tags);
  // The value-initialised entry has a null name, which is where print_tags and
  // translate_tags_to_ds stop. Without it they would run off the end of the vector.
  out.push_back(TagDefinition{});
  return out;
}

// Keeps TagTable's TearDown, which empties the table, but starts without the fixture stream.
class TagStream : public TagTable {
 protected:
  void SetUp() override {}  // each test loads its own stream
};

// After the count, the name is read as length 3, abc and a NUL, and the description as length 1, d
// and a NUL. Then come type 3, access 2 and a data string of length 2 that holds the limits 1 and
// 32 and ends with its own NUL.
TEST_F(TagStream, TheExampleLoadsWithItsFields) {
  ASSERT_EQ(load(cat({word(1), kExample})), 0);
  ASSERT_EQ(no_of_tags, 1);
  const TagDefinition &tag = tags_table_array[0];
  EXPECT_EQ(tag.command, 4);
  EXPECT_EQ(tag.sub_command, 1);
  EXPECT_EQ(tag.tag_index, 3);
  EXPECT_STREQ(tag.name, "abc");
  EXPECT_STREQ(tag.description, "d");
  EXPECT_EQ(tag.type, STRING_TYPE);
  EXPECT_EQ(tag.access, TAG_READ_WRITE);
  EXPECT_EQ(tag.limits.string.min_size, 1);
  EXPECT_EQ(tag.limits.string.max_size, 32);
}

// Each type's definition, followed by a second one that must load whole: the
// first consumed exactly its own bytes.
TEST_F(TagStream, EveryTypeConsumesExactlyItsTypePart) {
  struct Case {
    unsigned type;
    Bytes type_part;
  };
  // The type part is limits in a data string, an item count followed by the items, a lone zero
  // byte for type 9, or nothing. The width of an item's value follows the type: a byte for 4, 11
  // and 14, a word for 13 and 16, a long for 12 and 15. The unknown type 42 is accepted too and
  // takes no further bytes.
  const Case cases[] = {
      {1, data({5})},
      {2, data({6, 0x01, 0x02})},
      {3, data({0, 255})},
      {4, cat({data(word(1)), byte(3), str("three")})},
      {5, data(cat({word(0x8000), word(0x7FFF)}))},
      {6, data(cat({word(0), word(0xFFFF)}))},
      {7, data(cat({long32(0x80000000), long32(0x7FFFFFFF)}))},
      {8, data(cat({long32(0), long32(0xFFFFFFFF)}))},
      {9, byte(0)},
      {10, {}},
      {11, cat({data(word(1)), byte(1), str("x")})},
      {12, cat({data(word(1)), long32(0xDEADBEEF), str("x")})},
      {13, cat({data(word(1)), word(0xBEEF), str("x")})},
      {14, cat({data(word(1)), byte(8), str("x")})},
      {15, cat({data(word(1)), long32(32), str("x")})},
      {16, cat({data(word(1)), word(16), str("x")})},
      {17, {}},
      {18, {}},
      {42, {}},
  };
  for (const Case &c : cases) {
    // Had the first definition taken one byte too many or too few, the second would be read from
    // the wrong place, and its name or its limit of 9 would not match.
    const Bytes stream = cat({word(2), common(0, "first", "", c.type), c.type_part,
                              common(1, "second", "Next", 3), data({2, 9})});
    ASSERT_EQ(load(stream), 0) << "type " << c.type;
    EXPECT_EQ(tags_table_array[0].type, c.type);
    EXPECT_STREQ(tags_table_array[1].name, "second") << "type " << c.type;
    EXPECT_EQ(tags_table_array[1].limits.string.max_size, 9) << "type " << c.type;
  }
}

// The fixture's constants are positions in the table and tag indexes at once, so the same constant
// selects an entry and serves as an expected index.
TEST_F(TagStream, LimitsAndItemsLandInTheirTypesFields) {
  ASSERT_EQ(load(fixture::all_types_stream()), 0);
  const TagDefinition *t = tags_table_array;
  EXPECT_EQ(t[fixture::kInfoParam].limits.info.info_area, 4);
  EXPECT_EQ(t[fixture::kInfoParam].limits.info.tag_index, fixture::kIndex);
  EXPECT_EQ(t[fixture::kInteger].limits.integer.min_size, -10);
  EXPECT_EQ(t[fixture::kLong].limits.long_.min_size, -100000);
  // 0x80000010 is 2147483664, above the largest signed 32-bit value, so this also shows that the
  // limit is kept unsigned.
  EXPECT_EQ(t[fixture::kPLong].limits.p_long.max_size, 0x80000010u);
  // A BYTE_TYPE definition keeps its items in the enum byte list.
  ASSERT_NE(t[fixture::kByte].enum_byte, nullptr);
  EXPECT_EQ(t[fixture::kByte].enum_byte->value, 7u);
  // Items keep the stream's order, duplicates included.
  const TagItem *item = t[fixture::kEnumByte].enum_byte;
  std::vector<std::string> texts;
  // Value and text are joined so that one comparison covers both along with their order. 2Two
  // followed by 2Deux shows that a repeated value neither replaces nor drops the earlier item.
  for (; item; item = item->next) texts.push_back(std::to_string(item->value) + item->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"1One", "2Two", "2Deux"}));
  EXPECT_EQ(t[fixture::kMaskLong].mask_long->value, 32u);
  EXPECT_EQ(t[fixture::kEnumWord].enum_word->value, 300u);
  // Only the type's own list is set.
  EXPECT_EQ(t[fixture::kEnumWord].enum_byte, nullptr);
  EXPECT_EQ(t[fixture::kEnumWord].mask_word, nullptr);
}

// The zero count still occupies a data string, which the reader has to step over to find the next
// definition.
TEST_F(TagStream, AnEnumerationWithoutItemsHasNoListAndTheNextDefinitionFollows) {
  ASSERT_EQ(load(cat({word(2), common(0, "empty", "", 11), data(word(0)), common(1, "after", "", 9),
                      byte(0)})),
            0);
  EXPECT_EQ(tags_table_array[0].enum_byte, nullptr);
  EXPECT_EQ(tags_table_array[0].limits.item_count, 0);
  EXPECT_STREQ(tags_table_array[1].name, "after");
}

TEST_F(TagStream, AnEmptyStreamLoadsNothing) {
  // These are two bytes holding a zero count. A stream of no bytes at all is a different case and
  // is refused, as the first cut in the next test shows.
  ASSERT_EQ(load(word(0)), 0);
  EXPECT_EQ(no_of_tags, 0);
}

// Every cut of a valid stream, and streams that lie about their sizes, are
// refused whole and leave the table empty.
TEST_F(TagStream, MalformedStreamsAreRefusedAndLeaveTheTableEmpty) {
  const Bytes whole = fixture::all_types_stream();
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    // The table is filled again before each cut. Otherwise an empty table afterwards would not
    // prove that the refusal cleared it.
    ASSERT_EQ(load(whole), 0);
    const Bytes prefix(whole.begin(), whole.begin() + cut);
    EXPECT_EQ(load(prefix), -1) << "cut at " << cut;
    EXPECT_EQ(no_of_tags, 0);
    EXPECT_EQ(tags_table_array[0].name, nullptr);
  }
  struct Case {
    const char *what;
    Bytes stream;
  };
  // The 251 definitions are complete, which leaves the count as the reason for refusing them. Type
  // 10 has no type part and keeps them short.
  Bytes too_many = word(251);
  for (int i = 0; i < 251; ++i) too_many = cat({too_many, common(i, "t", "", 10)});
  // The limits of type 3 need two bytes, those of type 7 need eight, and an item count needs two.
  // The bad name gives its length as 3 but has d where the NUL belongs, and the last stream counts
  // two items but holds one.
  const Case cases[] = {
      {"count above the table", too_many},
      {"data string shorter than the limits", cat({word(1), common(0, "s", "", 3), data({1})})},
      {"long limits in four bytes", cat({word(1), common(0, "l", "", 7), data(long32(1))})},
      {"item count in one byte", cat({word(1), common(0, "e", "", 11), data({1})})},
      {"name without its NUL", cat({word(1), word(4), word(1), word(0),
                                    Bytes{3, 'a', 'b', 'c', 'd'}, str(""), byte(10), byte(1)})},
      {"fewer items than counted",
       cat({word(1), common(0, "e", "", 12), data(word(2)), long32(1), str("one")})},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(load(c.stream), -1) << c.what;
    EXPECT_EQ(no_of_tags, 0) << c.what;
  }
  // The bound is inclusive: 250 definitions fit where 251 were refused.
  Bytes exactly_250 = word(250);
  for (int i = 0; i < 250; ++i) exactly_250 = cat({exactly_250, common(i, "t", "", 10)});
  EXPECT_EQ(load(exactly_250), 0);
  EXPECT_EQ(no_of_tags, 250);
}

TEST_F(TagStream, TheReaderTracesEachTypeUnderTheTagBit) {
  // The capture has to exist before load(), because the reader writes its trace while parsing.
  // Types 14, 9 and 18 give a line apiece and the unknown type 99 gives none, so four definitions
  // leave three lines.
  fixture::TraceCapture trace(QN_TRACE_TAGS);
  ASSERT_EQ(load(cat({word(4), common(0, "a", "", 14), data(word(0)), common(1, "b", "", 9),
                      byte(0), common(2, "c", "", 18), common(3, "d", "", 99)})),
            0);
  EXPECT_EQ(trace.text(), "Mask_byte_type.\nIP address.\nEnd array.\n");
}

// Adds a temporary folder and the buffer in which translate_tags_to_ds assembles its stream.
class TagStreamFile : public TagStream {
 protected:
  testsupport::TempRoot root;
  unsigned char buffer[QN_MAX_TAGS * 600];
  // The buffer lives in the fixture object and goes away with it, so it has to be registered anew
  // for each test.
  void SetUp() override { init_tdd_data_buff(buffer, sizeof buffer); }
};

TEST_F(TagStreamFile, TheExampleIsWrittenBackByteForByte) {
  const Bytes stream = cat({word(1), kExample});
  ASSERT_EQ(load(stream), 0);
  const std::string path = root.path("/tags.tdd");
  testing::internal::CaptureStderr();
  ASSERT_EQ(translate_tags_to_ds(loaded_definitions().data(), 1, path.c_str()), 0);
  // The 22 bytes are the 2 of the count and the 20 of kExample.
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "Writing compiled tags to output file ....Passed.\nWrote '22' bytes to '" + path + "'.\n");
  EXPECT_EQ(testsupport::TempRoot::read(path), std::string(stream.begin(), stream.end()));
}

TEST_F(TagStreamFile, EveryTypeRoundTripsThroughAFile) {
  const Bytes stream = fixture::all_types_stream();
  ASSERT_EQ(load(stream), 0);
  // A longer file left from before must not keep its tail.
  const std::string path = root.write("/tags.tdd", std::string(stream.size() + 100, 'x'));
  chmod(path.c_str(), 0755);
  testing::internal::CaptureStderr();
  ASSERT_EQ(translate_tags_to_ds(loaded_definitions().data(), no_of_tags, path.c_str()), 0);
  // Ends the capture and drops the messages. Googletest allows one stderr capture at a time, so
  // one left open would make the next CaptureStderr() fail.
  testing::internal::GetCapturedStderr();
  const std::string written = testsupport::TempRoot::read(path);
  EXPECT_EQ(written, std::string(stream.begin(), stream.end()));
  // The table is now filled from the file, so the second mask item checked below has passed
  // through the writer and the reader.
  ASSERT_EQ(load(Bytes(written.begin(), written.end())), 0);
  EXPECT_EQ(no_of_tags, fixture::kCount);
  EXPECT_STREQ(tags_table_array[fixture::kMaskWord].mask_word->next->text, "z");
}

TEST_F(TagStreamFile, ANewFileIsCreatedReadableNotExecutable) {
  ASSERT_EQ(load(cat({word(1), kExample})), 0);
  const std::string path = root.path("/new.tdd");
  // With the umask cleared, the file gets exactly the mode the writer asks for. Under a umask of
  // 022 a request for 0666 would also end as 0644 and pass unnoticed.
  const mode_t saved = umask(0);
  testing::internal::CaptureStderr();
  const int result = translate_tags_to_ds(loaded_definitions().data(), 1, path.c_str());
  testing::internal::GetCapturedStderr();
  // Restored before the first assertion, because a failing ASSERT leaves the test and would carry
  // the cleared umask into later ones.
  umask(saved);
  ASSERT_EQ(result, 0);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(TagStreamFile, FailuresAreReported) {
  ASSERT_EQ(load(cat({word(1), kExample})), 0);
  const std::string missing = root.path("/no/such/dir/tags.tdd");
  testing::internal::CaptureStderr();
  EXPECT_EQ(translate_tags_to_ds(loaded_definitions().data(), 1, missing.c_str()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Failed.\nopen failed: can't open " + missing + " for writing.\n");

  // A stream larger than the buffer is refused before any file is touched.
  unsigned char small[10];
  // The example needs 22 bytes, so 10 cannot hold it.
  init_tdd_data_buff(small, sizeof small);
  const std::string path = root.path("/small.tdd");
  EXPECT_EQ(translate_tags_to_ds(loaded_definitions().data(), 1, path.c_str()), -1);
  EXPECT_EQ(testsupport::TempRoot::read(path), "");

  // Items fewer than the item count cannot be written.
  init_tdd_data_buff(buffer, sizeof buffer);
  // The item and its text are not heap memory, so this array must not be given to a function that
  // frees lists. The full buffer is registered again first, so that the refusal comes from the
  // items and not from the size.
  TagItem item{1, const_cast<char *>("one"), nullptr};
  TagDefinition short_list[2] = {};
  short_list[0].name = const_cast<char *>("e");
  short_list[0].type = ENUM_BYTE_TYPE;
  short_list[0].enum_byte = &item;
  short_list[0].limits.item_count = 2;
  EXPECT_EQ(translate_tags_to_ds(short_list, 1, path.c_str()), -1);
}

TEST_F(TagStreamFile, AnArrayWithoutNamedDefinitionsWritesTheCountAlone) {
  const TagDefinition none[1] = {};
  const std::string path = root.path("/count.tdd");
  testing::internal::CaptureStderr();
  // The count word is taken from the argument, 3, while the definitions end at the unnamed first
  // entry, so nothing is read beyond the single element.
  ASSERT_EQ(translate_tags_to_ds(none, 3, path.c_str()), 0);
  testing::internal::GetCapturedStderr();
  // The length is given because the text starts with a NUL and would otherwise count as empty.
  EXPECT_EQ(testsupport::TempRoot::read(path), std::string("\0\3", 2));
}

TEST_F(TagStream, FreeingTheValueListsClearsTheirHeads) {
  ASSERT_EQ(load(fixture::all_types_stream()), 0);
  // Releases the item lists but leaves the names, as the last check shows. Null heads keep a later
  // walk or release from reaching freed items.
  free_tags_db();
  for (unsigned i = 0; i < no_of_tags; ++i) {
    const TagDefinition &t = tags_table_array[i];
    EXPECT_TRUE(!t.enum_byte && !t.enum_long && !t.enum_word && !t.mask_byte && !t.mask_long &&
                !t.mask_word)
        << i;
  }
  EXPECT_STREQ(tags_table_array[fixture::kEnumByte].name, "enumb");
}

// The first bound is included and the second is not: 1 to 3 sets elements 1 and 2, and equal
// bounds set nothing.
TEST(TagDefinitionArrays, CommandFieldsAreSetOverAHalfOpenRange) {
  TagDefinition array[4] = {};
  update_tag_command_field(array, 1, 3, 5);
  update_tag_sub_command_field(array, 0, 2, 9);
  update_tag_command_field(array, 3, 3, 7);  // empty range
  EXPECT_EQ(array[0].command, 0);
  EXPECT_EQ(array[1].command, 5);
  EXPECT_EQ(array[2].command, 5);
  EXPECT_EQ(array[3].command, 0);
  EXPECT_EQ(array[1].sub_command, 9);
  EXPECT_EQ(array[2].sub_command, 0);
}

TEST_F(TagStream, TheDumpShowsEveryType) {
  ASSERT_EQ(load(fixture::all_types_stream()), 0);
  testing::internal::CaptureStdout();
  print_tags(loaded_definitions().data());
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string rule(49, '-');
  // Builds the lines that the definitions share. The access and type texts bring their own
  // newline, so the empty type of the last entry makes the expected dump stop right after the type
  // label.
  auto head = [&](const char *name, const char *description, unsigned index, const char *access,
                  const char *type) {
    return rule + "\nTag Name\t\t: " + name + "\nTag Description\t\t: " + description +
           "\nCommand\t\t\t: 4\nSub Command\t\t: 1\n" + "Tag index\t\t: " + std::to_string(index) +
           "\n" + access + "Tag type \t\t: " + type;
  };
  const char *rw = "Access\t\t\t: read-write\n";
  const std::string expected =
      head("root", "Root", 0, rw, "Information\n") + "\tinformation area: 0\n" +
      head("info", "Information area", 1, rw, "Information\n") + "\tinformation area: 3\n" +
      head("info_param", "Array element", 2, rw, "Information with parameter\n") +
      "\tinformation area: 4\n\ttag_index\t:  17\n" + head("name", "Nickname", 3, rw, "String.\n") +
      "\tmin_size\t: 1\n\tmax_size\t: 4\n" + head("byte", "A byte", 4, rw, "Byte.\n") +
      head("int", "Integer", 5, rw, "Integer.\n") + "\tmin_size\t: -10\n\tmax_size\t: 10\n" +
      head("pint", "Positive integer", 6, rw, "Positive Integer.\n") +
      "\tmin_size\t: 1\n\tmax_size\t: 1000\n" + head("long", "Long", 7, rw, "Long.\n") +
      "\tmin_size\t: -100000\n\tmax_size\t: 100000\n" +
      head("plong", "Positive long", 8, rw, "Positive Long.\n") +
      "\tmin_size\t: 0l\n\tmax_size\t: 2147483664l\n" +
      head("ip", "Address", 9, rw, "IP address.\n") + head("float", "Float", 10, rw, "Float.\n") +
      head("enumb", "Enum byte", 11, rw, "enum_byte.\n") +
      "\tENUM\tDescription\n\t----\t-----------\n\t1\tOne\n\t2\tTwo\n\t2\tDeux\n" +
      head("enuml", "Enum long", 12, rw, "enum_long.\n") +
      "\tENUM\tDescription\n\t----\t-----------\n\t70000l\tBig\n" +
      head("enumw", "Enum word", 13, rw, "enum_word.\n") +
      "\tENUM\tDescription\n\t----\t-----------\n\t300\tWide\n" +
      head("maskb", "Mask byte", 14, rw, "mask_byte.\n") +
      "\tMASK\tDescription\n\t----\t-----------\n\t1\tlow\n\t8\thigh\n" +
      head("maskl", "Mask long", 15, rw, "mask_long.\n") +
      "\tMASK\tDescription\n\t----\t-----------\n\t32l\ttop\n\t1l\tbottom\n" +
      head("maskw", "Mask word", 16, rw, "mask_word.\n") +
      "\tENUM\tDescription\n\t----\t-----------\n\t1\ta\n\t16\tz\n" +
      head("index", "Index", 17, rw, "Index of array.\n") +
      head("end", "End of array", 18, rw, "End array.\n") + head("odd", "Unknown type", 19, rw, "");
  EXPECT_EQ(out, expected);
}

TEST(TagDumpAccess, EachAccessCodeHasItsWords) {
  const struct {
    uint8_t access;
    const char *line;
  } cases[] = {{1, "Access\t\t\t: read-only\n"},
               {2, "Access\t\t\t: read-write\n"},
               {3, "Access\t\t\t: read-write/Reset\n"},
               {4, "Access\t\t\t: read-write/Warn/Reset\n"},
               {5, ""}};
  for (const auto &c : cases) {
    TagDefinition array[2] = {};
    array[0].name = const_cast<char *>("n");
    array[0].type = FLOAT_TYPE;
    array[0].access = c.access;
    testing::internal::CaptureStdout();
    print_tags(array);
    const std::string out = testing::internal::GetCapturedStdout();
    // The access line is searched for together with its neighbours, so for code 5, whose line is
    // empty, the type label must follow the index line directly.
    EXPECT_NE(out.find(std::string("Tag index\t\t: 0\n") + c.line + "Tag type"), std::string::npos)
        << int{c.access};
  }
}

}  // namespace
