// Bubble help under the language "ja": the status line's font is not used.
#include <gtest/gtest.h>

#include <string>

#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/tests/IconLabel_fixture.h"
#include "Programs/quorlin/motif/tests/bubble_help_checks.h"

namespace iconlabel_test {

// Sets a status line font under the language "ja" and checks that BubbleHelp leaves
// bubble_font_list null and shows its label in another font. The handler is called directly with a
// built enter event, so no event loop has to run first.
Options options() { return {"ja", {std::string("Quorlin*statusLine.fontList: ") + kStatusFont}}; }

namespace {

TEST(BubbleHelpJapanese, TheBubbleKeepsTheDefaultFont) {
  Board board(100, 100, 200, 100);
  Widget w = helpedPicture(board.board(), 10, 20, "Tray");
  board.show();
  XEvent enter = crossing(w, EnterNotify);
  BubbleHelp(w, const_cast<char *>("Tray"), &enter, nullptr);
  ASSERT_NE(BHelp, nullptr);
  EXPECT_EQ(bubble_font_list, nullptr);
  const std::string shown = labelFontName(bubbleLabel());
  // An empty name would differ from the status font's too and satisfy the next check without a
  // font.
  EXPECT_FALSE(shown.empty());
  EXPECT_NE(shown, fontName(kStatusFont));
  BubbleHelp(w, const_cast<char *>("D"), nullptr, nullptr);
}

}  // namespace

}  // namespace iconlabel_test
