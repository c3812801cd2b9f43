// The graphic view's definition file: records, group words, cache, corrupt
// files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/fullgui_internal.h"
#include "Programs/quorlin/motif/tests/fullgui_fixture.h"
#include "datamodel/nodes.h"
#include "datamodel/tests/message_spy.h"

namespace {

using fullgui_test::CachingScope;
using fullgui_test::defFile;
using fullgui_test::kExample;
using fullgui_test::kLaser;
using testsupport::raisedMessages;
using testsupport::raisedNames;
using Lines = std::vector<std::string>;

// The suite adds nothing of its own: the definition tree, the reset of recorded messages and the
// clean-up come from the base fixture.
class FullGuiFileTest : public fullgui_test::FullGuiTest {};

// The field last is the index of the last item and not a count, so the loop includes it, and a
// list whose last is -1 gives no names.
std::vector<std::string> sizeNames(const FullGuiGraphic &g) {
  std::vector<std::string> names;
  for (int i = 0; i <= g.sizes->last; ++i) names.push_back(g.sizes->items[i]->name);
  return names;
}

// A definition nests two lists: the record of a size group is itself a NodeArray, whose nodes have
// PictureNode records. The group index counts in ascending order of size, not in file order, and
// both indexes must exist.
const PictureNode &pictureAt(const FullGuiGraphic &g, int group, int i) {
  auto *pictures = static_cast<NodeArray *>(g.sizes->items[group]->record);
  return *static_cast<PictureNode *>(pictures->items[i]->record);
}

// Reads kExample and checks it record by record. The numbers of a record are gathered into
// vectors, so a failed comparison prints the whole record and not just one field.
TEST_F(FullGuiFileTest, TheExampleDefinitionFieldByField) {
  write(kExample);
  const FullGuiDefinition *d = FullGuiGetStruct(kLaser);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(std::vector<int>(
                {d->height, d->width, d->panelCount, d->barCount, d->areaCount, d->graphicCount}),
            std::vector<int>({480, 760, 1, 1, 1, 1}));

  const FullGuiPanelArea &panel = d->panels[0];
  EXPECT_EQ(std::vector<int>({panel.flag, panel.x, panel.y, panel.height, panel.width}),
            std::vector<int>({1, 12, 20, 0, 0}));
  EXPECT_STREQ(panel.firstName, "opp1");
  EXPECT_STREQ(panel.secondName, "opp2");

  const FullGuiButtonBar &bar = d->bars[0];
  // From 10 440 32 300 NO 2: NO gives scrolled 0, and the closing 2 announces the two button lines
  // that follow.
  EXPECT_EQ(std::vector<int>({bar.x, bar.y, bar.height, bar.width, bar.scrolled, bar.count}),
            std::vector<int>({10, 440, 32, 300, 0, 2}));
  const FullGuiButton &exit = bar.buttons[0];
  EXPECT_STREQ(exit.callback, "exit()");
  EXPECT_STREQ(exit.picture, "exitup_icon");
  // The button line has a star in the armed and insensitive columns; a star reads as a null
  // pointer, not as the text "*".
  EXPECT_EQ(exit.armed, nullptr);
  EXPECT_EQ(exit.insensitive, nullptr);
  EXPECT_EQ(std::vector<int>({exit.x, exit.y, exit.privileged}), std::vector<int>({0, 0, 0}));
  const FullGuiButton &lock = bar.buttons[1];
  EXPECT_STREQ(lock.callback, "lock_oppanel()");
  EXPECT_STREQ(lock.picture, "lock_icon");
  // This button uses the short form, lock_oppanel() lock_icon 40 0 YES, which has no words for the
  // armed and insensitive pictures. Both numbers therefore move up by two columns, and 40 is x.
  EXPECT_EQ(lock.armed, nullptr);
  EXPECT_EQ(std::vector<int>({lock.x, lock.y, lock.privileged}), std::vector<int>({40, 0, 1}));

  const FullGuiStatusArea &area = d->areas[0];
  // The second-last field of 0 0 0 0 NO 0 Options is the item count. With 0 items the next line of
  // the file already belongs to the picture area.
  EXPECT_EQ(std::vector<int>({area.x, area.y, area.height, area.width, area.flag, area.count}),
            std::vector<int>({0, 0, 0, 0, 0, 0}));
  EXPECT_STREQ(area.text, "Options");

  const FullGuiGraphic &g = d->graphics[0];
  // In the file the numbers 3 and 1 stand between the tile width 410 and the base count 30. They
  // are the picture lines and the groups per line, and show up below as three pictures in one size
  // group.
  EXPECT_EQ(std::vector<int>({g.x, g.y, g.height, g.width, g.scrolled, g.tileX, g.tileY,
                              g.tileHeight, g.tileWidth, g.baseCount, g.logoX, g.logoY, g.captionX,
                              g.captionY, g.captionHeight, g.captionWidth}),
            std::vector<int>({10, 10, 420, 290, 0, 5, 5, 280, 410, 30, 5, 5, 10, 380, 20, 280}));
  EXPECT_STREQ(g.name, "printer");
  EXPECT_STREQ(g.captionFont, "fixed");
  // All three picture lines carry s20, so they share a single group. The lookups below in group 0
  // depend on it, hence the ASSERT.
  ASSERT_EQ(sizeNames(g), (std::vector<std::string>{"SIZE#20"}));

  struct Expected {
    const char *key, *file;
    std::vector<int> fields;  // order, height, x pos, x rel, y pos, y rel, y overlap
  };
  // The y word f4c+ of the tray gives relation 1 with overlap 4, and c- of the output bin gives
  // relation -1. The size word s20o2h50 supplies order 2 and height 50.
  const Expected expected[] = {
      {"BASE_PRINTER", "base20", {1, 0, 40, 0, 60, 0, 0}},
      {"T1F0C250", "tray250", {2, 50, 40, 0, 0, 1, 4}},
      {"O1C250", "outbin", {3, 30, 60, 0, 0, -1, 0}},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].key);
    const PictureNode &p = pictureAt(g, 0, i);
    EXPECT_STREQ(p.key, expected[i].key);
    EXPECT_STREQ(p.file, expected[i].file);
    EXPECT_EQ(std::vector<int>({p.order, p.height, p.xPosition, p.xRelation, p.yPosition,
                                p.yRelation, p.yOverlap}),
              expected[i].fields);
  }
  EXPECT_TRUE(raisedMessages().empty());
}

// Checks the small language of the picture words. One word is read both as a size word and as an
// axis word, so the two vectors of a case show how the same letter changes its meaning: o is the
// order in the first and the offset in the second.
TEST(FullGuiWords, PropertiesOfTheGroupWords) {
  struct Case {
    const char *label, *word;
    std::vector<int> general;  // size, height, width, order
    std::vector<int> axis;     // position, relation, offset, overlap, s
  };
  // A leading number without a letter is the size in one reading and the position in the other, so
  // 20 appears in both vectors. In p10cx the c is followed by neither + nor -, which leaves the
  // relation at 0.
  const Case cases[] = {
      {"all general letters", "h40w60o3s15", {15, 40, 60, 3}, {0, 0, 3, 0, 15}},
      {"a bare number", "20", {20, 0, 0, 0}, {20, 0, 0, 0, 0}},
      {"position, above, offset", "p120c-o5", {0, 0, 0, 5}, {120, -1, 5, 0, 0}},
      {"a bare position", "75", {75, 0, 0, 0}, {75, 0, 0, 0, 0}},
      {"upper case", "S15H40", {15, 40, 0, 0}, {0, 0, 0, 0, 15}},
      {"negative offset", "o-5", {0, 0, 0, -5}, {0, 0, -5, 0, 0}},
      {"c followed by another character", "p10cx", {0, 0, 0, 0}, {10, 0, 0, 0, 0}},
      {"overlap below", "f4c+", {0, 0, 0, 0}, {0, 1, 0, 4, 0}},
      {"s of 0 takes the leading number", "12s0", {12, 0, 0, 0}, {12, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // A copy is needed because makeLower changes the text in place and c.word points to a literal.
    // It turns S15H40 into s15h40 before the word is read.
    std::string word = c.word;
    makeLower(word.data());
    // The same word is passed for the size, for x and for y, so one table row checks both axes
    // against the same expectation.
    NodePtr *node = createPictureNode("K", word.c_str(), word.c_str(), word.c_str(), "f");
    ASSERT_NE(node, nullptr);
    const PictureNode &p = *static_cast<PictureNode *>(node->record);
    EXPECT_EQ(std::vector<int>({pictureSizeOf(word.c_str()), p.height, p.width, p.order}),
              c.general);
    EXPECT_EQ(std::vector<int>({p.xPosition, p.xRelation, p.xOffset, p.xOverlap, p.xS}), c.axis);
    EXPECT_EQ(std::vector<int>({p.yPosition, p.yRelation, p.yOffset, p.yOverlap, p.yS}), c.axis);
    // This compares addresses, not characters: the picture's key is the node's own name string.
    EXPECT_EQ(p.key, node->name);
    freePictureNode(node);
  }
  // Edge cases of the reader itself: an empty letter or a null word gives 0, a blank between
  // letter and number is skipped, and a number too large for an int stops at 2147483647.
  EXPECT_EQ(getSpecialInfo("abc", ""), 0);
  EXPECT_EQ(getSpecialInfo(nullptr, "s"), 0);
  EXPECT_EQ(getSpecialInfo("s 7", "s"), 7);
  EXPECT_EQ(getSpecialInfo("s99999999999", "s"), 2147483647);
}

// One picture line holds five groups, as the 1 5 in the area line announces, and each group is a
// size word, an x word, a y word and a file.
TEST_F(FullGuiFileTest, SizeGroupsComeOutInAscendingOrder) {
  write(defFile({"100 100 0 0 0 1 0", "0 0 100 100 NO 0 0 0 0 1 5 30 0 0 0 0 0 0 n font",
                 "K s30 1 2 a s10 1 2 b s25 1 2 c s15 1 2 d s20 1 2 e"}));
  const FullGuiGraphic *g = FullGuiGetGraphics(kLaser, 0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(sizeNames(*g),
            (std::vector<std::string>{"SIZE#10", "SIZE#15", "SIZE#20", "SIZE#25", "SIZE#30"}));
  // File b belongs to s10, the second group in the line. Finding it in group 0 shows that the
  // pictures moved along with the group names.
  EXPECT_STREQ(pictureAt(*g, 0, 0).file, "b");
}

// Button and status lines exist in a long and a short form, told apart by their words. The seven
// words of cb() pic arm ins 5 6 YES include two extra pictures, while the five of cb2() p2 7 8 NO
// do not.
TEST_F(FullGuiFileTest, ShortAndLongForms) {
  write(defFile({"50 60 0 1 1 0 0", "1 2 3 4 YES 3", "cb() pic arm ins 5 6 YES", "cb2() p2 7 8 NO",
                 "cb3() PIC * dim 1 1 no", "9 8 7 6 YES 3 Printer settings here",
                 "KEY1 W2 1 2 3 4 5 6 A long text", "KEY2 W 1 2 3 4 5 6 *", "KEY3 W 1 2 3 4 *"}));
  const FullGuiButtonBar *bar = FullGuiGetButtonBars(kLaser, 0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->scrolled, 1);
  EXPECT_STREQ(bar->buttons[0].armed, "arm");
  EXPECT_STREQ(bar->buttons[0].insensitive, "ins");
  EXPECT_EQ(bar->buttons[0].privileged, 1);
  EXPECT_EQ(bar->buttons[1].armed, nullptr);
  EXPECT_EQ(std::vector<int>({bar->buttons[1].x, bar->buttons[1].y}), std::vector<int>({7, 8}));
  // A star in one of the two optional columns leaves only that picture null; dim in the next
  // column is still kept.
  EXPECT_EQ(bar->buttons[2].armed, nullptr);
  EXPECT_STREQ(bar->buttons[2].insensitive, "dim");
  EXPECT_EQ(bar->buttons[2].privileged, 0) << "only YES is yes";

  const FullGuiStatusArea *area = FullGuiGetStatusArea(kLaser, 0);
  ASSERT_NE(area, nullptr);
  EXPECT_STREQ(area->text, "Printer settings here");
  // Items are found by key and not by position. KEY1 has six numbers before its text, which makes
  // it the long form, and the last two, 5 and 6, land in further.
  const FullGuiStatusItem *one = FullGuiGetStatusPict(kLaser, 0, "KEY1");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->longForm, 1);
  EXPECT_STREQ(one->text, "A long text");
  EXPECT_EQ(std::vector<int>({one->further[0], one->further[1]}), std::vector<int>({5, 6}));
  // A star in the text position gives a null text, even in the long form with six numbers.
  EXPECT_EQ(FullGuiGetStatusPict(kLaser, 0, "KEY2")->text, nullptr);
  const FullGuiStatusItem *three = FullGuiGetStatusPict(kLaser, 0, "KEY3");
  ASSERT_NE(three, nullptr);
  // KEY3 has four numbers and then the star, which is what makes it the short form.
  EXPECT_EQ(three->longForm, 0);
  EXPECT_EQ(FullGuiGetStatusPict(kLaser, 0, "KEY4"), nullptr);
  // Both kinds of miss give null: an unknown key in an existing area, and a known key in an area
  // beyond the count.
  EXPECT_EQ(FullGuiGetStatusPict(kLaser, 1, "KEY1"), nullptr);
}

// A text that runs to the end of the line starts at its own field, even
// when the same characters stand earlier in the line.
TEST_F(FullGuiFileTest, TextsStartAtTheirOwnField) {
  // Searching the line for the text's first word would go wrong here: NO is also the flag of the
  // area line, x is also the item's picture, and the 1 that starts the font is also the graphic's
  // name and its first numbers.
  write(defFile({"50 60 0 0 1 1 0", "0 0 0 0 NO 1 NO entries", "NO x 1 2 3 4 5 6 x marks",
                 "1 1 1 1 NO 0 0 0 0 0 0 0 0 0 0 0 0 0 1 1 with spaces"}));
  const FullGuiStatusArea *area = FullGuiGetStatusArea(kLaser, 0);
  ASSERT_NE(area, nullptr);
  EXPECT_STREQ(area->text, "NO entries");
  EXPECT_STREQ(area->items[0].text, "x marks");
  EXPECT_STREQ(FullGuiGetGraphics(kLaser, 0)->captionFont, "1 with spaces");
}

TEST_F(FullGuiFileTest, AllZeroCountsGiveFourEmptyArrays) {
  write(defFile({"10 20 0 0 0 0 0"}));
  const FullGuiDefinition *d = FullGuiGetStruct(kLaser);
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d->panels, nullptr);
  EXPECT_NE(d->bars, nullptr);
  EXPECT_NE(d->areas, nullptr);
  EXPECT_NE(d->graphics, nullptr);
  // The four counts are added so that one check covers them. Index 0 is then already beyond the
  // end of the empty panel array.
  EXPECT_EQ(FullGuiGetNumOppanels(kLaser) + FullGuiGetNumButtonBars(kLaser) +
                FullGuiGetNumStatusArea(kLaser) + FullGuiGetNumGraphics(kLaser),
            0);
  EXPECT_EQ(FullGuiGetOppanels(kLaser, 0), nullptr) << "an index beyond the count";
}

TEST_F(FullGuiFileTest, SizesOfTheAreas) {
  write(kExample);
  EXPECT_EQ(FullGuiGetHeight(kLaser), 480);
  EXPECT_EQ(FullGuiGetWidth(kLaser), 760);
  EXPECT_EQ(FullGuiGetNumSliders(kLaser), 0);
  const FullGuiSize panel = FullGuiGetOppanelSize(kLaser, 0);
  EXPECT_EQ(std::vector<int>({panel.x, panel.y, panel.height, panel.width}),
            std::vector<int>({12, 20, 0, 0}));
  const FullGuiSize bar = FullGuiGetButtonBarSize(kLaser, 0);
  EXPECT_EQ(std::vector<int>({bar.x, bar.y, bar.height, bar.width}),
            std::vector<int>({10, 440, 32, 300}));
  // The position comes back as 0, 0 although the record holds 10, 10; just the height and width
  // are taken from the definition.
  const FullGuiSize graphic = FullGuiGetGraphicsSize(kLaser, 0);
  EXPECT_EQ(std::vector<int>({graphic.x, graphic.y, graphic.height, graphic.width}),
            std::vector<int>({0, 0, 420, 290}));
  // The example has one status area, so index 3 is out of range, and the answer is a size of
  // zeros.
  const FullGuiSize none = FullGuiGetStatusAreaSize(kLaser, 3);
  EXPECT_EQ(std::vector<int>({none.x, none.y, none.height, none.width}),
            std::vector<int>({0, 0, 0, 0}));
}

TEST_F(FullGuiFileTest, CorruptFiles) {
  // A well-formed area line of 20 words that promises one picture line with one group. The cases
  // that use it are damaged in what follows it, not in this line.
  const std::string area20 = "1 1 1 1 NO 0 0 0 0 1 1 30 0 0 0 0 0 0 n font";
  struct Case {
    const char *label;
    Lines lines;
  };
  // Each case breaks one rule of the format. The huge counts, 99999999 and 2000000000, must end in
  // the same message as a missing line, since the file has far fewer lines than they promise.
  const Case cases[] = {
      {"header of six numbers", {"1 2 0 0 0 0"}},
      {"negative count", {"1 2 -1 0 0 0 0"}},
      {"more panels than lines", {"1 2 99999999 0 0 0 0", "1 2 3 4 YES a b"}},
      {"more buttons than lines", {"1 2 0 1 0 0 0", "1 2 3 4 NO 2000000000", "cb() p 1 1 NO"}},
      {"more picture lines than lines",
       {"1 2 0 0 0 1 0", "1 1 1 1 NO 0 0 0 0 2 1 30 0 0 0 0 0 0 n f", "K s1 1 2 f"}},
      {"panel line of six fields", {"1 2 1 0 0 0 0", "1 2 3 4 YES a"}},
      {"missing panel line", {"1 2 2 0 0 0 0", "1 2 3 4 YES a b"}},
      {"bar line of five fields", {"1 2 0 1 0 0 0", "1 2 3 4 NO"}},
      {"button fitting neither form", {"1 2 0 1 0 0 0", "1 2 3 4 NO 1", "cb() pic 1 YES"}},
      {"area line of six fields", {"1 2 0 0 1 0 0", "1 2 3 4 NO 0"}},
      {"item of seven words not ending in *",
       {"1 2 0 0 1 0 0", "1 2 3 4 NO 1 T", "KEY PICT 1 2 3 4 X"}},
      {"picture area of 19 fields", {"1 2 0 0 0 1 0", "1 1 1 1 NO 0 0 0 0 1 1 30 0 0 0 0 0 0 n"}},
      {"picture line short of a group", {"1 2 0 0 0 1 0", area20, "K s1 1 2"}},
      {"picture line missing", {"1 2 0 0 0 1 0", area20}},
      {"double blanks in a picture line", {"1 2 0 0 0 1 0", area20, "K s1  1 2 f"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // The names are compared as a whole list below, so a message left from the case before would
    // make this one fail.
    testsupport::clearMessages();
    write(defFile(c.lines));
    EXPECT_EQ(FullGuiGetStruct(kLaser), nullptr);
    EXPECT_EQ(raisedNames(), (std::vector<std::string>{"Corrupt FullGui"}));
    ASSERT_FALSE(raisedMessages().empty());
    EXPECT_NE(raisedMessages()[0].text.find("fullgui.def is corrupt"), std::string::npos);
    // Nothing was kept: a mended file is read at the next request.
    write(defFile({"7 8 0 0 0 0 0"}));
    EXPECT_EQ(FullGuiGetHeight(kLaser), 7);
    // The mended definition is now cached. Without forgetting it, the next case would get this one
    // back instead of reading its own corrupt file.
    forget();
  }
}

TEST_F(FullGuiFileTest, UnknownTypesAndMissingFiles) {
  EXPECT_EQ(FullGuiGetStruct(4242), nullptr);
  EXPECT_EQ(FullGuiGetHeight(4242), 0);
  EXPECT_EQ(FullGuiGetGraphics(4242, 0), nullptr);
  // Three requests for the unknown type raise three messages, so the failure is reported again at
  // each request.
  EXPECT_EQ(raisedNames(), (std::vector<std::string>(3, "Unknown Printer")));
  testsupport::clearMessages();
  EXPECT_EQ(FullGuiGetStruct(kLaser), nullptr) << "the sample tree has no fullgui.def";
  ASSERT_EQ(raisedMessages().size(), 1u);
  EXPECT_NE(raisedMessages()[0].text.find("Unable to read"), std::string::npos);
}

TEST_F(FullGuiFileTest, TheCacheKeepsWhatItRead) {
  write(defFile({"7 8 0 0 0 0 0"}));
  const FullGuiDefinition *first = FullGuiGetStruct(kLaser);
  write(defFile({"9 9 0 0 0 0 0"}));
  // The same pointer comes back although the file on disk now says 9 9.
  EXPECT_EQ(FullGuiGetStruct(kLaser), first);
  EXPECT_EQ(FullGuiGetHeight(kLaser), 7) << "a changed file is not read again";
}

TEST_F(FullGuiFileTest, WithCachingOffEveryRequestReadsTheFile) {
  // Caching must be off before the first read. The destructor forgets the definitions read without
  // caching, so first may be used only within this scope.
  CachingScope off;
  write(defFile({"7 8 0 0 0 0 0"}));
  const FullGuiDefinition *first = FullGuiGetStruct(kLaser);
  EXPECT_EQ(FullGuiGetStruct(kLaser), first) << "an unchanged file gives what it gave";
  write(defFile({"9 9 0 0 0 0 0"}));
  EXPECT_EQ(FullGuiGetHeight(kLaser), 9);
  EXPECT_EQ(first->height, 7) << "what was handed out stays valid";
}

TEST_F(FullGuiFileTest, CorruptFileTraceWithCachingOff) {
  CachingScope off;
  write(defFile({"1 2 1 0 0 0 0", "1 2 3 4 YES a"}));
  // The capture starts before the request, since the trace is printed while the file is read.
  testing::internal::CaptureStdout();
  EXPECT_EQ(FullGuiGetStruct(kLaser), nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("fullgui.def; line 2 oppanel\n"), std::string::npos) << out;
}

}  // namespace
