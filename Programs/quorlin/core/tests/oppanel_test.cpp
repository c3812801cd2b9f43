// The operator panel in characters: the grid composed from a panel
// definition and the server's panel contents, and the lines that print it,
// as golden text and attributes.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <clocale>

#include <string>
#include <vector>

#include "Programs/quorlin/core/char/oppanel.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "datamodel/gengui_panel.h"
#include "datamodel/host.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "protocol/qn_response.h"
#include "tests/support/temp_root.h"

namespace {

// Two rows of 16: a screen of one row of six at column 1, row 1 whose text
// span holds only four characters, two LEDs (the second with the marker
// flag and a hidden label) and five buttons, the last partly outside.
constexpr const char *kDefinition =
    "{\n"
    "  \"2 16 1 2 5 0\"\n"
    "  \"1 6 1 1 0 0 4 0 6 0 1 fixed\"\n"
    "  \"1 8\"\n"
    "  \"8 0 1 1 0 0 0 0 0 1 6 1 9 0 A\"\n"
    "  \"1 2\"\n"
    "  \"8 1 1 1 0 0 0 0 1 1 7 1 9 1 *B\"\n"
    "  \"1 2\"\n"
    "  \"0 17 11 0 1 1 0 0 0 0 9 0 Go\"\n"
    "  \"0 18 14 0 1 1 0 0 0 0 0 0 *\"\n"
    "  \"0 19 10 1 1 1 0 0 0 0 0 0 *\"\n"
    "  \"0 20 13 1 1 1 0 0 0 0 0 0 *\"\n"
    "  \"0 21 16 1 1 1 0 0 0 0 0 0 *\"\n"
    "}\n";

constexpr int kType = 5;

// One letter per attribute code: normal, blink, reverse.
std::string attributeText(const std::vector<int> &attributes) {
  std::string text;
  for (int code : attributes) text += code == 1 ? '.' : code == 2 ? 'B' : code == 8 ? 'R' : '?';
  return text;
}

class OpPanel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new testsupport::TempRoot;
    root_->write("/usr/quorlin/etc/pixmap/printers.def",
                 "{\n  \"1\"\n  \"5 plain plain_ok plain_err plain_unk\"\n}\n");
    root_->write("/usr/quorlin/etc/pixmap/plain/oppanel.def", kDefinition);
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }

  void SetUp() override {
    printer_ = createPrinterFromHostEntry(createHostEntry("panel-host", htonl(0x7F000001)), 1, '1');
    printer_->entry->printer_type = kType;
    NodePtr *part = CreatePrinterOpPanel(kType);
    ASSERT_NE(part, nullptr);
    pushNodeArray(printer_->parts, part);
    panel_ = static_cast<PrinterOpPanel *>(part->record);
  }
  void TearDown() override { freePhnp(printer_); }

  // Raw panel contents: the screen text and one attribute byte per place.
  void contents(std::string screen, std::vector<unsigned char> attributes) {
    PanelBody body{};
    body.format = 0;
    body.rows = 1;
    body.columns = static_cast<uint16_t>(screen.size());
    body.screen = screen.data();
    body.attributes = attributes.data();
    body.attribute_length = static_cast<uint32_t>(attributes.size());
    CopyPrinterOpPanel(panel_, &body, printer_);
  }

  static testsupport::TempRoot *root_;
  PrinterHost *printer_ = nullptr;
  PrinterOpPanel *panel_ = nullptr;
};

testsupport::TempRoot *OpPanel::root_ = nullptr;

TEST_F(OpPanel, TheGridHoldsScreensLedsAndButtonsFirstWriterFirst) {
  // The second screen character is shown reversed; the first LED is off, the
  // second blinks.
  contents("RDY!", {0, 1, 0, 0, 0, 0, 0, 1});
  const PanelGrid grid = composeOpPanel(printer_);
  ASSERT_EQ(grid.rows, 2);
  ASSERT_EQ(grid.columns, 16);
  EXPECT_EQ(grid.cells.substr(0, 16), "+------+_A[1][2]");
  EXPECT_EQ(grid.cells.substr(16), "|RDY!  |*[3][4][");
  EXPECT_EQ(attributeText(grid.attributes), std::string(16, '.') + "..R.....B.......");
  EXPECT_EQ(panel_->changed, 0);
  // The answers 1 to 5 press the definition's buttons; the window shows
  // them all.
  ASSERT_EQ(validInputCount(), 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(validInputAt(k), k + 1);
  const int *codes = getButtonList();
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes[0], 5);
  EXPECT_EQ(std::vector<int>(codes + 1, codes + 6), (std::vector<int>{17, 18, 19, 20, 21}));
  EXPECT_EQ(getLastViewedItem(), 5);
  EXPECT_EQ(getTotalItemsViewed(), 5);
}

TEST_F(OpPanel, ALitLedWithoutTheMarkerFlagIsAHash) {
  contents("RDY!", {0, 0, 0, 0, 0, 0, 1, 0});
  const PanelGrid grid = composeOpPanel(printer_);
  EXPECT_EQ(grid.cells.substr(8, 2), "#A");
  EXPECT_EQ(grid.attributes[8], ATTRIBUTE_BLINK);
  EXPECT_EQ(grid.cells.substr(24, 1), "_");
}

TEST_F(OpPanel, BeforeTheFirstContentsTheScreenAsksToWait) {
  const PanelGrid grid = composeOpPanel(printer_);
  EXPECT_EQ(grid.cells.substr(16, 8), "|Plea  |");
}

TEST_F(OpPanel, ThePrintedPanelIsCentredInItsFrame) {
  contents("RDY!", {0, 1, 0, 0, 0, 0, 0, 1});
  const std::vector<PanelLine> lines = panelLines(composeOpPanel(printer_), 79);
  const std::string margin(31, ' ');
  const std::vector<std::string> golden = {
      margin + "+----------------+",
      margin + "|+------+_A[1][2]|",
      margin + "||RDY!  |*[3][4][|",
      margin + "+----------------+",
  };
  ASSERT_EQ(lines.size(), golden.size());
  for (size_t i = 0; i < golden.size(); ++i) EXPECT_EQ(lines[i].text, golden[i]) << i;
  EXPECT_EQ(attributeText(lines[2].attributes), std::string(31, '.') + "...R.....B........");
}

TEST_F(OpPanel, APanelWiderThanTheScreenIsCutInsideItsFrame) {
  contents("RDY!", {});
  struct Case {
    const char *label;
    int width;
    std::vector<std::string> golden;
  } cases[] = {
      {"cut", 12, {"+----------+", "|+------+ >|", "||RDY!  | >|", "+----------+"}},
      {"just fits",
       18,
       {"+----------------+", "|+------+_A[1][2]|", "||RDY!  |_[3][4][|", "+----------------+"}},
  };
  for (const Case &c : cases) {
    const std::vector<PanelLine> lines = panelLines(composeOpPanel(printer_), c.width);
    std::vector<std::string> texts;
    for (const PanelLine &line : lines) {
      texts.push_back(line.text);
      EXPECT_LE(static_cast<int>(line.text.size()), c.width) << c.label;
    }
    EXPECT_EQ(texts, c.golden) << c.label;
  }
}

// A panel character from 0x80 on shows as its Latin-1 letter: in UTF-8 on a
// UTF-8 terminal, else as the byte itself.
TEST_F(OpPanel, LatinOneLettersFollowTheLocale) {
  std::string screen = "\x90TAT";  // the panel's code of an E with acute accent
  contents(screen, {});
  struct Case {
    const char *label;
    const char *locale;
    std::string letter;
  } cases[] = {{"UTF-8", "C.UTF-8", "\xc3\x89TAT"}, {"single bytes", "C", "\xc9TAT"}};
  for (const Case &c : cases) {
    ASSERT_NE(setlocale(LC_CTYPE, c.locale), nullptr) << c.label;
    testing::internal::CaptureStdout();
    chPrintOpPanel(composeOpPanel(printer_));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("|" + c.letter + "  |"), std::string::npos) << c.label << ": " << out;
  }
  setlocale(LC_CTYPE, "C");
}

TEST_F(OpPanel, CellsOutsideTheGridAndTakenCellsAreKept) {
  PanelGrid grid = makePanelGrid(1, 3);
  chSetBuffer(grid, 1, 0, 'a', 2);
  chSetBuffer(grid, 1, 0, 'b', 8);
  chSetBuffer(grid, 3, 0, 'c', 1);
  chSetBuffer(grid, -1, 0, 'd', 1);
  chSetBuffer(grid, 0, 1, 'e', 1);
  EXPECT_EQ(grid.cells, " a ");
  EXPECT_EQ(grid.attributes, (std::vector<int>{1, 2, 1}));
}

}  // namespace
