// Panel definitions from oppanel.def, and the PANEL record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/gengui_panel.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/tests/definition_tree.h"
#include "datamodel/tests/message_spy.h"
#include "protocol/qn_response.h"

namespace {

using testsupport::DefinitionTree;
using testsupport::raisedMessages;
using testsupport::raisedNames;
using Strings = std::vector<std::string>;

// The tests below rely on three kinds of type: kLaser's file describes screen, LEDs, buttons and a
// sound, kInkjet's a screen without LEDs or attribute bytes, and kNetbox has no panel file to
// open.
constexpr short kLaser = 8;
constexpr short kInkjet = 13;
constexpr short kNetbox = 1005;

int cachingOff() { return 1; }

// Installs the filters' hooks, with caching off when asked, and puts them
// back afterwards.
class HookScope {
 public:
  // Entries left null in the value-initialised struct fall back to the filters' versions, so
  // caching stays on unless noCache is set. The hooks are global, so a scope must not overlap
  // another one.
  explicit HookScope(bool noCache) {
    ProgramHooks hooks{};
    if (noCache) hooks.noCache = cachingOff;
    setProgramHooks(hooks);
  }
  ~HookScope() { setProgramHooks(ProgramHooks{}); }
};

class PanelDefinitionTest : public ::testing::Test {
 protected:
  // The recorded messages are shared by the whole process, so without this a test would also see
  // those raised by the tests before it.
  void SetUp() override { testsupport::clearMessages(); }
  // As a member of the fixture the tree is constructed for each test and destroyed after TearDown,
  // so the files exist for as long as the test body and TearDown run.
  DefinitionTree tree;
};

// Copies the raw pairs into vectors, which gtest can compare and print as a whole. A span with
// count 0 gives an empty vector and its pairs pointer is not read.
std::vector<std::vector<int>> pairsOf(const PanelSpan &span) {
  std::vector<std::vector<int>> pairs;
  for (int i = 0; i < span.count; ++i) pairs.push_back({span.pairs[i][0], span.pairs[i][1]});
  return pairs;
}

TEST_F(PanelDefinitionTest, TheSampleLayoutFieldByField) {
  OpPanelDefinition *d = OPgetDefinition(kLaser);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->rows, 6);
  EXPECT_EQ(d->columns, 40);
  // The counts are asserted, not just expected, because the lines below index the arrays up to
  // these counts and would read past the end otherwise.
  ASSERT_EQ(d->screenCount, 1);
  ASSERT_EQ(d->ledCount, 2);
  ASSERT_EQ(d->buttonCount, 2);
  ASSERT_EQ(d->soundCount, 1);

  const PanelScreen &s = d->screens[0];
  EXPECT_EQ(std::vector<int>(
                {s.rows, s.columns, s.column, s.row, s.x, s.y, s.windowRows, s.windowColumns}),
            std::vector<int>({2, 16, 2, 1, 20, 10, 2, 16}));
  EXPECT_STREQ(s.normalFont, "fixed");
  EXPECT_STREQ(s.underlineFont, "fixed-underline");
  // The text span covers 2 rows of 16 columns, so 32 characters from offset 0, and carries no
  // value pairs.
  EXPECT_EQ(std::vector<int>({s.text.offset, s.text.length, s.text.count}),
            std::vector<int>({0, 32, 0}));
  EXPECT_EQ(std::vector<int>({s.attribute.offset, s.attribute.length}), std::vector<int>({0, 32}));
  EXPECT_EQ(pairsOf(s.attribute), (std::vector<std::vector<int>>{{1, 2}, {2, 3}}));

  const PanelLed &led = d->leds[0];
  EXPECT_EQ(
      std::vector<int>({led.column, led.row, led.width, led.height, led.x, led.y, led.windowWidth,
                        led.windowHeight, led.shape, led.labelColumn, led.labelRow}),
      std::vector<int>({2, 3, 1, 1, 200, 10, 12, 12, 0, 4, 3}));
  EXPECT_STREQ(led.label, "Ready");
  // The attribute bytes of the elements follow one another: the screen takes 0 to 31, this LED the
  // one at 32, and the sound below the one at 34.
  EXPECT_EQ(std::vector<int>({led.attribute.offset, led.attribute.length}),
            std::vector<int>({32, 1}));
  EXPECT_EQ(pairsOf(led.attribute), (std::vector<std::vector<int>>{{1, 2}, {2, 3}}));
  // The leading star is part of the label as stored; reading the definition does not strip it.
  EXPECT_STREQ(d->leds[1].label, "*Attention");
  EXPECT_EQ(d->leds[1].shape, 1);
  EXPECT_EQ(pairsOf(d->leds[1].attribute), (std::vector<std::vector<int>>{{1, 2}}));

  const PanelButton &b = d->buttons[0];
  EXPECT_EQ(std::vector<int>({b.flag, b.code, b.column, b.row, b.width, b.height, b.x, b.y,
                              b.pixelWidth, b.pixelHeight, b.labelColumn, b.labelRow}),
            std::vector<int>({0, 17, 2, 5, 8, 1, 20, 60, 60, 20, 2, 5}));
  EXPECT_STREQ(b.label, "On Line");
  EXPECT_STREQ(d->buttons[1].label, "*");
  EXPECT_EQ(d->buttons[1].flag, 1);

  // Sounds are held as an array of pointers, whereas screens, LEDs and buttons lie in their arrays
  // by value.
  const PanelSpan &sound = d->sounds[0]->attribute;
  EXPECT_EQ(std::vector<int>({sound.offset, sound.length}), std::vector<int>({34, 1}));
  EXPECT_EQ(pairsOf(sound), (std::vector<std::vector<int>>{{1, 1}}));
  EXPECT_TRUE(raisedMessages().empty());
}

TEST_F(PanelDefinitionTest, Accessors) {
  // OPgetSize hands back the definition itself, not a number, so both calls must give the same
  // cached pointer.
  EXPECT_EQ(OPgetSize(kLaser), OPgetDefinition(kLaser));
  EXPECT_EQ(OPgetScreens(kLaser), 1);
  EXPECT_EQ(OPgetLEDs(kLaser), 2);
  EXPECT_EQ(OPgetButtons(kLaser), 2);
  EXPECT_EQ(OPgetSounds(kLaser), 1);
  EXPECT_EQ(OPgetScreen(kLaser, 0), &OPgetDefinition(kLaser)->screens[0]);
  EXPECT_EQ(OPgetLED(kLaser, 1), &OPgetDefinition(kLaser)->leds[1]);
  EXPECT_EQ(OPgetButton(kLaser, 1), &OPgetDefinition(kLaser)->buttons[1]);
  EXPECT_EQ(OPgetSound(kLaser, 0), OPgetDefinition(kLaser)->sounds[0]);
  // An index is valid from 0 to one below the count. Here the counts are 1, 2, 2 and 1, so 1, -1,
  // 2 and 1 all fall just outside and give null.
  EXPECT_EQ(OPgetScreen(kLaser, 1), nullptr);
  EXPECT_EQ(OPgetLED(kLaser, -1), nullptr);
  EXPECT_EQ(OPgetButton(kLaser, 2), nullptr);
  EXPECT_EQ(OPgetSound(kLaser, 1), nullptr);
  EXPECT_EQ(OPgetScrLength(kLaser), 32);
  EXPECT_EQ(OPgetAttLength(kLaser), 35);  // the sound's byte at 34 included
  EXPECT_EQ(OPgetScrLength(kInkjet), 16);
  EXPECT_EQ(OPgetAttLength(kInkjet), 0);
  EXPECT_EQ(OPgetLEDs(kInkjet), 0);
  EXPECT_STREQ(OPgetScreen(kInkjet, 0)->underlineFont, "fixed");
}

TEST_F(PanelDefinitionTest, ATypeWithoutPanel) {
  EXPECT_EQ(OPgetDefinition(kNetbox), nullptr);
  EXPECT_EQ(OPgetScreens(kNetbox), 0);
  EXPECT_EQ(OPgetScreen(kNetbox, 0), nullptr);
  EXPECT_EQ(OPgetScrLength(kNetbox), 0);
  // One message for each of the four calls: a failed open is not remembered, so every accessor
  // tries the file again and then answers with 0 or null.
  EXPECT_EQ(raisedNames(),
            (Strings{"Can't open file", "Can't open file", "Can't open file", "Can't open file"}));
}

TEST_F(PanelDefinitionTest, AnUnknownType) {
  EXPECT_EQ(OPgetDefinition(7), nullptr);
  ASSERT_EQ(raisedNames(), (Strings{"Unknown Printer"}));
  EXPECT_EQ(raisedMessages()[0].text, "Printer type 7 is unknown.\n");
  // Counting accessors turn a missing definition into 0, so a caller can loop over the elements
  // without checking for null first.
  EXPECT_EQ(OPgetLEDs(7), 0);
}

// Each layout breaks one rule of the format. A LED needs 14 numbers before its label, and "short
// LED" has 13. A button needs 12 and then a label, which "short button" lacks. In "span beyond
// int" offset 2147483647 plus length 1 no longer fits an int. Whatever the cause, the result must
// be null and one message naming the file.
TEST_F(PanelDefinitionTest, CorruptLayoutsLeaveNoDefinition) {
  struct Case {
    const char *name;
    const char *contents;
  } cases[] = {
      {"short header", "{ \"1 2 0 0 0\" }\n"},
      {"short screen", "{ \"1 2 1 0 0 0\" \"1 2 3 4 5 6 7 8 9 10 0\" }\n"},
      {"screen without fonts", "{ \"1 2 1 0 0 0\" \"1 2 3 4 5 6 7 8 9 10 0  \" }\n"},
      {"short pair", "{ \"1 2 1 0 0 0\" \"1 2 3 4 5 6 7 8 9 10 1 f\" \"1\" }\n"},
      {"missing pair", "{ \"1 2 1 0 0 0\" \"1 2 3 4 5 6 7 8 9 10 2 f\" \"1 2\" }\n"},
      {"short LED", "{ \"1 2 0 1 0 0\" \"1 2 3 4 5 6 7 8 9 10 11 0 13 L\" }\n"},
      {"short button", "{ \"1 2 0 0 1 0\" \"1 2 3 4 5 6 7 8 9 10 11 12\" }\n"},
      {"short sound", "{ \"1 2 0 0 0 1\" \"1 2\" }\n"},
      {"fewer elements than counted", "{ \"1 2 0 0 2 0\" \"1 2 3 4 5 6 7 8 9 10 11 12 B\" }\n"},
      {"negative count", "{ \"1 2 -1 0 0 0\" }\n"},
      {"huge count", "{ \"1 2 0 0 0 2000000000\" }\n"},
      {"negative span", "{ \"1 2 0 0 0 1\" \"1 -5 0\" }\n"},
      {"span beyond int", "{ \"1 2 0 0 0 1\" \"2147483647 1 0\" }\n"},
      {"number beyond int", "{ \"1 2 0 0 0 99999999999\" }\n"},
  };
  for (const Case &c : cases) {
    // Definitions are cached in the entries of the type list, so dropping the list makes each case
    // read the file it has just written.
    GenGuiForgetTypeList();
    testsupport::clearMessages();
    const std::string path = tree.write("laser/oppanel.def", c.contents);
    EXPECT_EQ(OPgetDefinition(kLaser), nullptr) << c.name;
    // Asserted before the first message is indexed. It also has to come before OPgetScreens below,
    // which reads the file once more and raises a second message.
    ASSERT_EQ(raisedNames(), (Strings{"Corrupt OpPanel"})) << c.name;
    EXPECT_EQ(raisedMessages()[0].text,
              "Operator panel definition file " + path + " is corrupt.\n");
    EXPECT_EQ(OPgetScreens(kLaser), 0);
  }
}

TEST_F(PanelDefinitionTest, ReadIntoAGivenDefinition) {
  OpPanelDefinition d{};
  tree.write("x/oppanel.def", "{ \"1 2 0 0 0 1\" \"1 2\" }\n");
  // Returns 1 on success and 0 on failure. After a failure the caller's struct must hold no
  // half-built elements: the header counts one sound, yet both the pointer and the count are back
  // at zero.
  EXPECT_EQ(OPreadDefinition(&d, tree.pixmap("x").c_str()), 0);
  EXPECT_EQ(d.sounds, nullptr);
  EXPECT_EQ(d.soundCount, 0);
  tree.write("x/oppanel.def", "{ \"1 2 0 0 0 0\" }\n");
  EXPECT_EQ(OPreadDefinition(&d, tree.pixmap("x").c_str()), 1);
  EXPECT_NE(d.screens, nullptr);  // a layout without elements is still one
  // The struct lives on the stack, so only what it points to is freed. The pointers are reset,
  // which keeps the struct usable for another read.
  OPfreeDefinition(&d);
  EXPECT_EQ(d.screens, nullptr);
  OPfreeDefinition(nullptr);
}

TEST_F(PanelDefinitionTest, LabelsAreTheTextBehindTheNumbers) {
  // The label "1" also occurs inside the number 10 before it.
  tree.write("laser/oppanel.def",
             "{ \"1 2 0 1 1 0\" \"1 2 3 4 5 6 7 8 0 10 0 0 13 14 1\""
             " \"0 10 2 5 8 1 20 60 60 20 2 5 0 x\" }\n");
  EXPECT_STREQ(OPgetLED(kLaser, 0)->label, "1");
  // Twelve numbers come first, the last of them 5, and all the text after them is the label, even
  // though it begins with a digit and contains a blank.
  EXPECT_STREQ(OPgetButton(kLaser, 0)->label, "0 x");
}

TEST_F(PanelDefinitionTest, CachedAndReadAgainAfterAFailure) {
  OpPanelDefinition *first = OPgetDefinition(kLaser);
  // The new file has no screens, so the count of 1 below can only come from the cached definition.
  tree.write("laser/oppanel.def", "{ \"1 2 0 0 0 0\" }\n");
  EXPECT_EQ(OPgetDefinition(kLaser), first);
  EXPECT_EQ(OPgetScreens(kLaser), 1);

  tree.write("inkjet/oppanel.def", "{ \"1\" }\n");
  // Only a successful read is cached. If the failure were kept as well, the corrected file written
  // next would never be looked at.
  EXPECT_EQ(OPgetDefinition(kInkjet), nullptr);
  tree.write("inkjet/oppanel.def", "{ \"1 2 0 0 0 0\" }\n");
  EXPECT_NE(OPgetDefinition(kInkjet), nullptr);
}

TEST_F(PanelDefinitionTest, WithoutCacheEveryRequestReadsTheFile) {
  HookScope hooks(true);
  EXPECT_EQ(OPgetScreens(kLaser), 1);
  // The first definition had one screen and this one has two, so the changed count shows that the
  // file was read again.
  tree.write("laser/oppanel.def",
             "{ \"1 2 2 0 0 0\" \"1 2 3 4 5 6 7 8 9 10 0 f\" \"1 2 3 4 5 6 7 8 9 10 0 g\" }\n");
  EXPECT_EQ(OPgetScreens(kLaser), 2);
  EXPECT_EQ(GenGuiGetTypeList()->entries[0].panel, nullptr);  // nothing cached
}

TEST_F(PanelDefinitionTest, WithoutCacheAnUnchangedFileGivesTheSameDefinition) {
  HookScope hooks(true);
  OpPanelDefinition *first = OPgetDefinition(kLaser);
  // A program that polls without a cache would otherwise collect a new definition on each request.
  // Equal pointers show that an unchanged file is answered with the one already built.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(OPgetDefinition(kLaser), first);
  // Earlier definitions stay valid for whoever still points into them.
  tree.write("laser/oppanel.def", "{ \"1 2 0 0 0 0\" }\n");
  EXPECT_NE(OPgetDefinition(kLaser), first);
  // Reads through the pointer obtained before the file changed, so a superseded definition must
  // not be freed when its successor is made.
  EXPECT_STREQ(first->leds[0].label, "Ready");
}

TEST_F(PanelDefinitionTest, WithoutCacheACorruptFileIsTraced) {
  HookScope hooks(true);
  // The closing brace is missing, so no array can be parsed at all. In the corrupt layouts above
  // the array is well formed and only its strings are wrong, which raises a different message.
  tree.write("laser/oppanel.def", "{ \"1 2 0 0 0 0\" ");
  testing::internal::CaptureStdout();
  EXPECT_EQ(OPgetDefinition(kLaser), nullptr);
  // The whole line is compared, the number 586 included.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "File gengui; line 586 array == NULL\n");
  EXPECT_EQ(raisedNames(), (Strings{"GenGui is corrupt"}));
}

// The PANEL record.

struct LockCall {
  int state;
  PrinterHost *printer;
};
// Kept outside the fixture because the hook is a free function with no access to a fixture object.
// SetUp empties it for each test.
std::vector<LockCall> lockCalls;
void spyPanelLock(int state, PrinterHost *printer) { lockCalls.push_back({state, printer}); }

// Adds two things to the definition tests: a spy in place of the Panel_Lock hook, and ownership of
// the created nodes, which TearDown frees.
class PanelRecordTest : public PanelDefinitionTest {
 protected:
  void SetUp() override {
    // An override replaces the base version, so it has to be called here or old messages would
    // stay in the record.
    PanelDefinitionTest::SetUp();
    lockCalls.clear();
    ProgramHooks hooks{};
    hooks.Panel_Lock = spyPanelLock;
    setProgramHooks(hooks);
  }
  void TearDown() override {
    setProgramHooks(ProgramHooks{});
    freeNodes();
  }

  // Returns the record inside a node that the fixture keeps. Tests must not free it, and it is
  // gone after TearDown.
  PrinterOpPanel *newPanel(short type) {
    NodePtr *node = CreatePrinterOpPanel(type);
    nodes.push_back(node);
    return static_cast<PrinterOpPanel *>(node->record);
  }

  void freeNodes() {
    // With 0 the link itself is freed along with its record; 1 is for links that lie inside an
    // array.
    for (NodePtr *node : nodes) freeNodePtr(node, 0);
    nodes.clear();
  }

  std::vector<NodePtr *> nodes;
};

TEST_F(PanelRecordTest, CreatedEmptyForItsType) {
  NodePtr *node = CreatePrinterOpPanel(kLaser);
  nodes.push_back(node);
  EXPECT_STREQ(node->name, "PANEL");
  EXPECT_EQ(node->type, NODE_PANEL);
  auto *panel = static_cast<PrinterOpPanel *>(node->record);
  EXPECT_EQ(panel->screen, nullptr);
  EXPECT_EQ(panel->attributes, nullptr);
  EXPECT_EQ(panel->changed, 1);
  EXPECT_EQ(panel->registered, 0);
  EXPECT_EQ(panel->blink, 0);
  EXPECT_EQ(panel->printerType, kLaser);
  // Both lengths are taken from the type's definition at creation: 32 characters of screen text,
  // and 35 attribute bytes with the sound's included.
  EXPECT_EQ(panel->screenLength, 32);
  EXPECT_EQ(panel->attributeLength, 35);
}

// The body only borrows the screen and attribute pointers, so both must outlive the copy call. The
// cast is needed because the field is not const.
PanelBody body(uint16_t rows, uint16_t columns, const char *screen, unsigned char *attributes,
               uint32_t attributeLength, uint16_t lock = 3) {
  PanelBody b{};
  b.rows = rows;
  b.columns = columns;
  b.lock_state = lock;
  b.screen = const_cast<char *>(screen);
  b.attributes = attributes;
  b.attribute_length = attributeLength;
  return b;
}

TEST_F(PanelRecordTest, TextIsPaddedAndCutAtTheSmallerLength) {
  PrinterOpPanel *panel = newPanel(kLaser);  // 32 characters
  static int somePrinter;
  auto *printer = reinterpret_cast<PrinterHost *>(&somePrinter);  // only passed on
  // A new panel starts with changed at 1, so it is cleared first to show that the copy sets it.
  panel->changed = 0;
  // 2 x 5 characters sent: the rest are blanks.
  PanelBody short_ = body(2, 5, "READYline2", nullptr, 0);
  CopyPrinterOpPanel(panel, &short_, printer);
  // The 2 x 5 characters sent are copied and 32 - 10 = 22 blanks fill the type's length.
  EXPECT_EQ(std::string(panel->screen), "READYline2" + std::string(22, ' '));
  EXPECT_EQ(panel->rows, 2);
  EXPECT_EQ(panel->columns, 5);
  EXPECT_EQ(panel->changed, 1);
  ASSERT_EQ(lockCalls.size(), 1u);
  EXPECT_EQ(lockCalls[0].state, 3);
  EXPECT_EQ(lockCalls[0].printer, printer);

  // 2 x 20 sent: only 32 are kept.
  const std::string long_(40, 'x');
  PanelBody longBody = body(2, 20, long_.c_str(), nullptr, 0, 4);
  CopyPrinterOpPanel(panel, &longBody, printer);
  EXPECT_EQ(std::string(panel->screen), std::string(32, 'x'));
  EXPECT_EQ(panel->lockState, 4);
  EXPECT_EQ(lockCalls.back().state, 4);

  // No text sent: none kept.
  PanelBody none = body(0, 0, nullptr, nullptr, 0);
  CopyPrinterOpPanel(panel, &none, printer);
  EXPECT_EQ(panel->screen, nullptr);
}

TEST_F(PanelRecordTest, AttributesAreBoundByWhatTheServerSent) {
  PrinterOpPanel *panel = newPanel(kLaser);  // 35 attribute bytes
  std::vector<unsigned char> sent(40, 7);
  // The server sends 40 bytes but the type has 35, so only 35 are taken.
  PanelBody full = body(2, 16, nullptr, sent.data(), 40);
  CopyPrinterOpPanel(panel, &full, nullptr);
  ASSERT_NE(panel->attributes, nullptr);
  EXPECT_EQ(std::vector<unsigned char>(panel->attributes, panel->attributes + 35),
            std::vector<unsigned char>(35, 7));
  // The buffer is one byte longer than the attribute length and that byte stays 0, so reading
  // index 35 is within bounds.
  EXPECT_EQ(panel->attributes[35], 0);

  // Three bytes sent: the other 32 read as no value.
  unsigned char few[3] = {1, 2, 3};
  PanelBody shortBody = body(2, 16, nullptr, few, 3);
  CopyPrinterOpPanel(panel, &shortBody, nullptr);
  std::vector<unsigned char> expected(36, 0);
  expected[0] = 1;
  expected[1] = 2;
  expected[2] = 3;
  EXPECT_EQ(std::vector<unsigned char>(panel->attributes, panel->attributes + 36), expected);

  PanelBody none = body(2, 16, nullptr, nullptr, 0);
  CopyPrinterOpPanel(panel, &none, nullptr);
  EXPECT_EQ(panel->attributes, nullptr);
}

TEST_F(PanelRecordTest, ATypeWithoutLengthsKeepsNothing) {
  // Without a definition both lengths are 0, so neither text nor attributes are stored, though the
  // row count still is.
  PrinterOpPanel *panel = newPanel(kNetbox);
  unsigned char attributes[1] = {1};
  PanelBody data = body(1, 4, "TEXT", attributes, 1);
  CopyPrinterOpPanel(panel, &data, nullptr);
  EXPECT_EQ(panel->screen, nullptr);
  EXPECT_EQ(panel->attributes, nullptr);
  EXPECT_EQ(panel->rows, 1);
}

TEST_F(PanelRecordTest, TypeZeroIgnoresTheData) {
  PrinterOpPanel *panel = newPanel(kLaser);
  // Type 0 makes the copy return before it touches anything: no field changes and the lock hook is
  // not called.
  panel->printerType = 0;
  panel->changed = 0;
  PanelBody data = body(1, 4, "TEXT", nullptr, 0);
  CopyPrinterOpPanel(panel, &data, nullptr);
  EXPECT_EQ(panel->screen, nullptr);
  EXPECT_EQ(panel->rows, 0);
  EXPECT_EQ(panel->changed, 0);
  EXPECT_TRUE(lockCalls.empty());
}

TEST_F(PanelRecordTest, MappingOutsideJapanese) {
  setenv("LANG", "C", 1);  // before the language is first asked for
  ASSERT_STRNE(getLanguageVar(), "ja");
  PrinterOpPanel *panel = newPanel(kLaser);
  const char sent[] = "a\x01\x1f\x7f\x82\xff~";
  PanelBody data = body(1, 7, sent, nullptr, 0);
  CopyPrinterOpPanel(panel, &data, nullptr);
  // Control bytes below 0x20 become blanks and 0x7f stays. Bytes from 0x80 on go through the
  // character map, so 0x82 is looked up at index 2 and gives 0xE9. Only 7 characters are compared
  // because blanks follow up to 32.
  EXPECT_EQ(std::string(panel->screen, 7), std::string("a  \x7f\xe9\x7f~"));
}

TEST(PanelCharMap, EveryByte) {
  const char *rows[8] = {
      "C7 FC E9 E2 E4 E0 E5 E7 EA EB E8 EF EE EC C4 C5",
      "C9 E6 C6 F4 F6 F2 FB F9 FF D6 DC F8 A3 D8 D7 88",
      "E1 ED F3 FA F1 D1 AA BF AE 88 BD BC A1 AB BB 88",
      "88 88 88 88 C1 C2 C0 A9 88 88 88 88 A2 A5 88 88",
      "88 88 88 88 88 E3 C3 88 88 88 88 88 88 88 A4 F0",
      "D0 CB C8 B9 CD CE CF 88 88 88 88 A6 CC 88 D3 DF",
      "D4 D2 F5 D5 B5 FE DE DA DB D9 FD DD AF B4 AD B1",
      "88 BE B6 A7 F7 B8 B0 A8 B7 B9 B3 B2 88 88 7F 7F",
  };
  const unsigned char *map = OPgetCharMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(OPgetCharMap(), map);
  // The map starts at byte 0x80, so row 0 column 2 stands for 0x82. strtoul skips the blank before
  // each number and leaves end behind it, which is where the next column starts.
  for (int row = 0; row < 8; ++row) {
    const char *p = rows[row];
    for (int column = 0; column < 16; ++column) {
      char *end = nullptr;
      EXPECT_EQ(map[row * 16 + column], std::strtoul(p, &end, 16)) << row << " " << column;
      p = end;
    }
  }
}

TEST(PanelScreenText, CutFromTheText) {
  PanelSpan span{3, 4, 0, nullptr};
  char text[] = "0123456789";
  char *cut = OPparseScreen(text, &span);
  // Offset 3 and length 4 pick the characters at 3 to 6. The result is a new block that the caller
  // frees.
  EXPECT_STREQ(cut, "3456");
  Free(cut);
  PanelSpan beyond{8, 4, 0, nullptr};
  cut = OPparseScreen(text, &beyond);
  // Characters 8 to 11 are asked for but the text ends at 9, so two blanks make up the length.
  EXPECT_STREQ(cut, "89  ");
  Free(cut);
}

TEST(PanelScreenText, PleaseWaitWithoutText) {
  struct Case {
    int length;
    const char *expected;
  } cases[] = {{5, "Pleas"}, {14, "Please Wait..."}, {16, "Please Wait...  "}, {0, ""}};
  char empty[] = "";
  for (const Case &c : cases) {
    PanelSpan span{2, c.length, 0, nullptr};
    // Null and empty text both mean that there is nothing to show. The span's offset 2 is then
    // ignored: the wait text starts at its first letter and is cut or padded to the span's length.
    for (char *text : {static_cast<char *>(nullptr), empty}) {
      char *cut = OPparseScreen(text, &span);
      EXPECT_STREQ(cut, c.expected);
      Free(cut);
    }
  }
}

TEST(PanelAttributes, LookUp) {
  int pairs[2][2] = {{1, 5}, {2, 6}};
  PanelSpan span{1, 3, 2, pairs};
  // A pair holds the value to look for and then its result. A value without a pair, an empty pair
  // list and a null span all give 1.
  EXPECT_EQ(OPlookupAttribute(&span, 1), 5);
  EXPECT_EQ(OPlookupAttribute(&span, 2), 6);
  EXPECT_EQ(OPlookupAttribute(&span, 3), 1);
  EXPECT_EQ(OPlookupAttribute(&span, 0), 1);
  EXPECT_EQ(OPlookupAttribute(nullptr, 1), 1);
  PanelSpan noPairs{1, 3, 0, nullptr};
  EXPECT_EQ(OPlookupAttribute(&noPairs, 1), 1);
}

TEST(PanelAttributes, ParsedFromTheSpan) {
  int pairs[2][2] = {{1, 5}, {2, 6}};
  PanelSpan span{1, 3, 2, pairs};
  unsigned char bytes[] = {9, 2, 0, 1, 2};
  int *values = OPparseAttribute(bytes, &span, 5);
  // Offset 1 skips the 9, then 2, 0 and 1 map to 6, 1 and 5. The span ends after three bytes, so
  // the last two results are the default 1 and the final byte is not used.
  EXPECT_EQ(std::vector<int>(values, values + 5), std::vector<int>({6, 1, 5, 1, 1}));
  Free(values);
  // The third argument sets how many values come back, so 2 cuts the span's three. With null
  // bytes, as below, each value is the default.
  values = OPparseAttribute(bytes, &span, 2);
  EXPECT_EQ(std::vector<int>(values, values + 2), std::vector<int>({6, 1}));
  Free(values);
  values = OPparseAttribute(nullptr, &span, 2);
  EXPECT_EQ(std::vector<int>(values, values + 2), std::vector<int>({1, 1}));
  Free(values);
}

}  // namespace
