// The terminal layer's output over a caught sink, with tmux-256color's
// strings: line styles, the screen head, attributes, erasing, line mode,
// outside text and the view window.
#include <clocale>
#include <csignal>
#include <string>

#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/tests/screen_fixture.h"
#include "Programs/quorlin/core/char/ti.h"
#include "datamodel/darray.h"
#include "datamodel/nodes.h"

namespace chartest {
namespace {

using TerminalOutput = Screen;

struct LineCase {
  const char *label;
  std::string text;
  int style;
  int column;  // where the cursor stands before
  std::string expect;
};

// All styles aim at 79 columns. A centred text is cut to 77 plus " >"; the title frame takes 6,
// which leaves 73, or 71 plus " >". "Main menu" needs 9 + 6 = 15, so 32 dashes go on each side.
TEST_F(TerminalOutput, LineStylesAtEightyColumns) {
  const std::string hundred = filled("0123456789", 100);
  const LineCase cases[] = {
      {"centred, cut to the width", hundred, LINE_CENTRED, 0, hundred.substr(0, 77) + " >\r\n"},
      {"centred, short", "abc", LINE_CENTRED, 0,
       std::string(38, ' ') + "abc" + std::string(38, ' ') + "\r\n"},
      {"title bar, cut inside its frame", hundred, LINE_TITLE_BAR, 0,
       " [ " + hundred.substr(0, 71) + " > ] \r\n"},
      {"title bar", "Main menu", LINE_TITLE_BAR, 0,
       std::string(32, '-') + " [ Main menu ] " + std::string(32, '-') + "\r\n"},
      {"empty title bar", "", LINE_TITLE_BAR, 0, std::string(79, '-') + "\r\n"},
      {"plain at column 0", "abc", LINE_PLAIN, 0, "abc"},
      {"plain after text", "abc", LINE_PLAIN, 4, "\r\nabc"},
  };
  for (const LineCase &c : cases) {
    SCOPED_TRACE(c.label);
    // Sets only the recorded column and writes nothing. printALine goes by it when it decides
    // whether a plain line must start on a new row.
    setCurrentCol(c.column);
    printALine(c.text.c_str(), c.style);
    EXPECT_EQ(take(), c.expect);
  }
}

TEST_F(TerminalOutput, TitlesNearTheWidthStayWithinIt) {
  // A title of 74 to 79 characters used to get a negative fill and overrun.
  for (int length = 70; length <= 79; ++length) {
    SCOPED_TRACE(length);
    printALine(filled("T", length).c_str(), LINE_TITLE_BAR);
    const std::string line = take();
    // 79 columns and the line end. It is an assertion because substr(79) below throws on a shorter
    // line.
    ASSERT_EQ(line.size(), 81u);
    EXPECT_EQ(line.substr(79), "\r\n");
    // The fill is halved downwards: length 70 leaves 3 columns and so 1 dash on the left, 73
    // leaves none, and longer titles are cut to the same full row.
    EXPECT_EQ(line.find(" [ "), length <= 73 ? std::string::size_type((73 - length) / 2) : 0u);
    if (length > 73) {
      EXPECT_EQ(line.substr(0, 79), " [ " + filled("T", 71) + " > ] ");
    }
  }
}

// The empty piece between two newlines stays as a blank row, and the last piece gets no line end,
// so three newlines leave the cursor on row 3.
TEST_F(TerminalOutput, PrintLineWritesEachPiece) {
  printLine("one\ntwo\n\nthree", LINE_PLAIN);
  EXPECT_EQ(take(), "one\r\ntwo\r\n\r\nthree");
  EXPECT_EQ(getCurrentRow(), 3);
}

TEST_F(TerminalOutput, ScreenHead) {
  // The last piece has no newline and appears in neither head.
  client.about = "Quorlin\nVersion 1.0\nAll rights reserved\nunfinished";
  const std::string bar = std::string(32, '-') + " [ Main menu ] " + std::string(32, '-') + "\r\n";
  const std::string quorlin = std::string(36, ' ') + "Quorlin" + std::string(36, ' ') + "\r\n";
  const std::string version = std::string(34, ' ') + "Version 1.0" + std::string(34, ' ') + "\r\n";
  const std::string rights =
      std::string(30, ' ') + "All rights reserved" + std::string(30, ' ') + "\r\n";

  // With 0 the head has two lines of the about text and a blank row on each side of the bar, five
  // rows in all. With 1 the third line is shown and both blank rows go.
  printTitle("Main menu", 0);
  EXPECT_EQ(take(), kClear + quorlin + version + "\r\n" + bar + "\r\n");
  EXPECT_EQ(getCurrentRow(), 5);

  printTitle("Main menu", 1);
  EXPECT_EQ(take(), kClear + quorlin + version + rights + bar);
}

TEST_F(TerminalOutput, AttributeTransitions) {
  const int codes[] = {ATTRIBUTE_NORMAL, ATTRIBUTE_REVERSE, ATTRIBUTE_REVERSE | ATTRIBUTE_BLINK,
                       ATTRIBUTE_NORMAL};
  std::string expect;
  // Four calls give three changes: the fixture has already set normal, so the first writes
  // nothing. Each change turns everything off before it adds the new attributes, which is why
  // going from reverse to reverse with blink sends reverse again.
  for (int code : codes) SetAttribute(code);
  expect += std::string(kRmul) + kSgr0 + kRev;
  expect += std::string(kRmul) + kSgr0 + kBlink + kRev;
  expect += std::string(kRmul) + kSgr0;
  EXPECT_EQ(take(), expect);

  SetAttribute(ATTRIBUTE_UNDERLINE);
  SetAttribute(ATTRIBUTE_UNDERLINE);
  EXPECT_EQ(take(), std::string(kRmul) + kSgr0 + kSmul);
}

TEST_F(TerminalOutput, ErasingMovesTheCursorBackOverABlank) {
  // kbs (DEL) would leave the character on the screen: cub1 moves back.
  stringPutp("12", 1);
  backSpace();
  EXPECT_EQ(take(), "12\b \b");
  // The recorded column follows the erasing, from 2 to 1; the second call then erases the
  // character left.
  EXPECT_EQ(getCurrentCol(), 1);
  BackSpace();
  EXPECT_EQ(take(), "\b \b");
}

TEST_F(TerminalOutput, PrimitivesOnTheScreen) {
  setCurrentRow(7);
  setCurrentCol(9);
  clearScreen();
  EXPECT_EQ(take(), kClear);
  // The sum is a short way to check that both are 0.
  EXPECT_EQ(getCurrentRow() + getCurrentCol(), 0);
  setCurrentRow(3);
  homeCursor();
  ringBell();
  EXPECT_EQ(take(), std::string(kHome) + kBel);
  EXPECT_EQ(getCurrentRow(), 0);

  // From row 0 to 24 / 2 = 12 and on to 24 - 5 = 19. The movement is made of line ends: 19 of
  // them, two characters each, give the 38 below.
  centerScreen();
  EXPECT_EQ(getCurrentRow(), 12);
  moveToBottom();
  EXPECT_EQ(getCurrentRow(), 19);
  EXPECT_EQ(take(), filled("\r\n", 38));

  setCurrentCol(70);
  wrapPutp("[e] Exit");  // 70 + 8 + 2 > 79
  EXPECT_EQ(take(), "\r\n [e] Exit");
  // The wrapped text starts after one blank and leaves the column at 9, so 9 + 8 + 2 stays well
  // inside 79.
  wrapPutp("[o] OK, ");
  EXPECT_EQ(take(), "[o] OK, ");
}

// One column or one line too few, or a terminal without a description, each leads to line mode,
// with a width of 78 and 30000 as the row count.
TEST_F(TerminalOutput, LineModeUsesNoCapabilities) {
  const struct {
    const char *label;
    const char *term;
    int cols, lines;
  } terminals[] = {
      {"79 columns", "tmux-256color", 79, 24},
      {"22 lines", "tmux-256color", 80, 22},
      {"unknown terminal", "no-such-terminal", 80, 24},
  };
  for (const auto &t : terminals) {
    SCOPED_TRACE(t.label);
    useTerminal(t.term, t.cols, t.lines);
    EXPECT_EQ(getNumOfCols(), 78);
    EXPECT_EQ(getNumOfRows(), 30000);
    clearScreen();
    homeCursor();
    ringBell();
    SetAttribute(ATTRIBUTE_REVERSE);
    boldCursor();
    normalCursor();
    printALine("", LINE_TITLE_BAR);
    // Two rulers and the title bar are all that the seven calls write; the bell, attribute and
    // cursor calls leave no escape sequence.
    EXPECT_EQ(take(), "\n---------------------------\n\n\n---------------------------\n\n" +
                          std::string(78, '-') + "\r\n");
    setCurrentRow(5);
    centerScreen();
    moveToBottom();
    // Both movements together advance three rows from 5; they do not aim at a half or an end of
    // 30000 rows.
    EXPECT_EQ(getCurrentRow(), 8);
  }
  // The smallest size tested that keeps screen mode.
  useTerminal("tmux-256color", 80, 23);
  EXPECT_EQ(getNumOfCols(), 79);
  EXPECT_EQ(getNumOfRows(), 23);
}

TEST_F(TerminalOutput, OutsideTextCannotControlTheTerminal) {
  // Each control character becomes one "?", also when UTF-8 encodes it in two bytes; a tab passes.
  // The "31mb" literals stand apart because a hex escape would otherwise take in the digits 3 and
  // 1.
  const struct {
    const char *label;
    const char *locale;
    std::string text, expect;
  } cases[] = {
      {"escape sequence", "C", "\x1b[2J\x1b]0;owned\x07name", "?[2J?]0;owned?name"},
      {"padding delay kept as text", "C", "wait$<500>here", "wait$<500>here"},
      {"C1 control byte", "C",
       "a\x9b"
       "31mb",
       "a?31mb"},
      {"DEL, line ends, tab", "C", "a\x7f\r\nb\tc", "a???b\tc"},
      {"UTF-8 text", "C.UTF-8", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"UTF-8 C1 control", "C.UTF-8",
       "a\xc2\x9b"
       "31mb",
       "a?31mb"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    // A missing locale stops the test, since its cases would otherwise run under the wrong
    // character rules.
    ASSERT_NE(std::setlocale(LC_CTYPE, c.locale), nullptr);
    resetCol();
    stringPutp(c.text.c_str(), 1);
    EXPECT_EQ(take(), c.expect);
    // The column counts bytes: the accented word has four letters but gives 5.
    EXPECT_EQ(getCurrentCol(), static_cast<int>(c.expect.size()));
    printALine(c.text.c_str(), LINE_PLAIN);
    EXPECT_EQ(take(), "\r\n" + c.expect);
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_CTYPE, "C");
}

TEST_F(TerminalOutput, ViewWindowPaging) {
  setValidInputs(26);  // 25 items
  setTotalItemsViewed(10);
  setFirstViewedItem(0);
  // Each step starts from the window the one before left, so the order matters. Pages overlap by
  // one item: 0 + 10 - 1 = 9, then 18, where the end 28 is held to the 25 items.
  const struct {
    const char *label;
    void (*page)();
    int first, last;
  } steps[] = {
      {"forward", pageForward, 9, 19},
      {"forward to the end", pageForward, 18, 25},
      {"backward", pageBackward, 9, 19},
      {"backward to the start", pageBackward, 0, 10},
  };
  for (const auto &s : steps) {
    SCOPED_TRACE(s.label);
    s.page();
    EXPECT_EQ(getFirstViewedItem(), s.first);
    EXPECT_EQ(getLastViewedItem(), s.last);
  }
  // Pages of one item or none still move.
  for (int page : {1, 0}) {
    SCOPED_TRACE(page);
    setTotalItemsViewed(page);
    setFirstViewedItem(4);
    pageForward();
    EXPECT_EQ(getFirstViewedItem(), 5);
    EXPECT_EQ(getLastViewedItem(), 6);
    pageBackward();
    EXPECT_EQ(getFirstViewedItem(), 4);
  }
}

TEST_F(TerminalOutput, SizeChangeRedrawsTheScreenNowShown) {
  // The handler only notes the change; the redraw waits for the reader.
  NodePtr top{nullptr, NODE_MENU, nullptr};
  darray *help = nullptr;
  ASSERT_EQ(darray_new(&help), 1);
  std::raise(SIGWINCH);
  // raise returns only after the handler has run, so an empty record shows that the handler itself
  // draws nothing.
  EXPECT_EQ(client.drawn, "");
  client.top = &top;
  // Help and a top node are both present, and help wins. Taking them away one at a time leads to
  // the top node, then to the printer screen.
  setInHelp(help);
  EXPECT_EQ(serviceWinSig(), 1);
  EXPECT_EQ(serviceWinSig(), 0);  // served once
  setInHelp(nullptr);
  std::raise(SIGWINCH);
  serviceWinSig();
  client.top = nullptr;
  std::raise(SIGWINCH);
  serviceWinSig();
  EXPECT_EQ(client.drawn, "help top printers ");
  // The layer writes nothing of its own here; the drawing is left to the hooks.
  EXPECT_EQ(out, "");
  darray_free(&help);
}

}  // namespace
}  // namespace chartest
