// Line styles, the screen head and vertical placement.
#include <algorithm>
#include <string>
#include <string_view>

#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_internal.h"

namespace {

constexpr int kTitleFrame = 6;  // " [ " and " ] "
constexpr int kFooterRows = 5;
constexpr int kLineModeCentre = 2;

// The pieces of a text between its "\n"s; the flag tells whether a "\n"
// ended the piece.
template <typename F>
void forEachLine(std::string_view text, F &&write) {
  // A "\n" at the very end adds no empty piece: "a\n" gives only "a", ended, while "a\n\nb" gives
  // "a", an empty piece and "b", the last not ended.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      write(text, false);
      return;
    }
    write(text.substr(0, end), true);
    text.remove_prefix(end + 1);
  }
}

void fill(char c, int count) {
  // Goes through stringPutp so that the column record advances. A count below zero must stop here,
  // as the cast would turn it into a huge length.
  if (count > 0) stringPutp(std::string(static_cast<std::size_t>(count), c).c_str(), 0);
}

}  // namespace

void printLine(const char *text, int style) {
  if (!text || !*text) {
    printALine("", style);
    return;
  }
  forEachLine(text, [style](std::string_view line, bool ended) {
    printALine(std::string(line).c_str(), style);
    // Centred and title lines already end with a new line of their own, so there this one leaves a
    // blank line between two pieces.
    if (ended) newLine();
  });
}

void printALine(const char *line, int style) {
  const int c = getNumOfCols();
  std::string text = ti::neutralised(line ? line : "");
  // A title bar needs room for its frame, so it is cut earlier.
  const int limit = std::max(style == LINE_TITLE_BAR ? c - kTitleFrame : c, 2);
  if (static_cast<int>(text.size()) > limit) {
    text.resize(static_cast<std::size_t>(limit));
    text[static_cast<std::size_t>(limit) - 2] = ' ';
    text[static_cast<std::size_t>(limit) - 1] = '>';
  }
  if (style == LINE_PLAIN) {
    if (getCurrentCol() != 0) newLine();
    stringPutp(text.c_str(), 1);
    return;
  }
  const char filler = style == LINE_TITLE_BAR ? '-' : ' ';
  const bool framed = style == LINE_TITLE_BAR && !text.empty();
  const int k = static_cast<int>(text.size());
  // With 79 columns and a title of 10, 34 less 3 gives 31 dashes; frame and title bring the column
  // to 47, and 32 dashes complete the line.
  fill(filler, (c - k) / 2 - (framed ? kTitleFrame / 2 : 0));
  if (framed) stringPutp(" [ ", 0);
  stringPutp(text.c_str(), 0);
  if (framed) stringPutp(" ] ", 0);
  // Measured from the column record, so this side takes the odd column when the halves differ.
  fill(filler, c - getCurrentCol());
  newLine();
}

void printTitle(const char *title, int full) {
  const char *about = charScreenHooks().getAboutMessage();
  const std::string lines = about ? about : "";
  clearScreen();
  int written = 0;
  forEachLine(lines, [&](std::string_view line, bool ended) {
    // A last piece without its "\n" is not a complete line and is left out, even when full is set.
    if (ended && (full || written < 2)) {
      printALine(std::string(line).c_str(), LINE_CENTRED);
      ++written;
    }
  });
  if (!full) newLine();
  printALine(title, LINE_TITLE_BAR);
  if (!full) newLine();
}

void centerScreen() {
  // On 24 rows this stops at row 12; a cursor already at or below the target stays where it is.
  const int target = ti::lineMode() ? getCurrentRow() + kLineModeCentre : getNumOfRows() / 2;
  while (getCurrentRow() < target) newLine();
}

void moveToBottom() {
  // Line mode reports 30000 rows, so the loop below would print thousands of new lines.
  if (ti::lineMode()) {
    newLine();
    return;
  }
  while (getCurrentRow() + kFooterRows < getNumOfRows()) newLine();
}
