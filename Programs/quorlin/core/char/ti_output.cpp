// The output sink, the output primitives, the attributes and the cursor
// record.
#include <term.h>

#include <cstdio>

#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_internal.h"
#include "Programs/quorlin/core/char/ti_test_seams.h"

namespace {

// The record is never read back from the terminal. Raw bytes and capability strings leave it
// alone, so a function that moves the cursor with them must update it itself.
int current_row = 0;
int current_col = 0;
// Changed by SetAttribute alone; a direct call of AttributeOff or its siblings does not show here.
int current_attribute = ATTRIBUTE_NORMAL;

#ifdef QUORLIN_TEST_SEAMS
std::string *captured = nullptr;
#endif

// Has the signature tputs asks for, and writes through stdio like writeRaw, so that text and
// capabilities keep their order.
int putByte(int c) {
#ifdef QUORLIN_TEST_SEAMS
  if (captured) {
    captured->push_back(static_cast<char>(c));
    return c;
  }
#endif
  return std::putchar(c);
}

// The capability, or the fallback when the terminal lacks it.
const std::string &either(const std::string &capability, const std::string &fallback) {
  // Returns a reference to one of the arguments, so both must outlive its use; eraseLeft keeps its
  // fallback static for that reason.
  return capability.empty() ? fallback : capability;
}

}  // namespace

#ifdef QUORLIN_TEST_SEAMS
void tiCaptureOutput(std::string *buffer) { captured = buffer; }
#endif

namespace ti {

bool lineMode() { return charScreenHooks().getDisplayMode() == char_screen::kLineMode; }

void writeRaw(std::string_view bytes) {
#ifdef QUORLIN_TEST_SEAMS
  if (captured) {
    captured->append(bytes);
    return;
  }
#endif
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void writeCapability(const std::string &capability) {
  // The 1 is the number of lines affected, by which terminfo scales proportional padding.
  if (!capability.empty()) tputs(capability.c_str(), 1, putByte);
}

void flush() { std::fflush(stdout); }

void eraseLeft() {
  // kbs is what the Backspace key sends, and terminals ignore it on output:
  // the cursor moves with cub1.
  static const std::string kControlH = "\b";
  const std::string &left = either(capabilities().cub1, kControlH);
  writeCapability(left);
  writeRaw(" ");
  writeCapability(left);
  flush();
}

}  // namespace ti

void stringPutp(const char *text, int flush) {
  const std::string out = ti::neutralised(text ? text : "");
  ti::writeRaw(out);
  // Counts the bytes really written: an escape character inside "a" and "b" goes out as "a?b" and
  // adds 3.
  current_col += static_cast<int>(out.size());
  if (flush) ti::flush();
}

void attributePutp(const char *capability) {
  if (capability) ti::writeCapability(capability);
}

void fputp(const char *capability) {
  attributePutp(capability);
  ti::flush();
}

void wrapPutp(const char *text) {
  const int length = static_cast<int>(ti::neutralised(text ? text : "").size());
  // With 79 usable columns and the cursor at 70, a text of 7 stays on the line (79) and one of 8
  // moves down (80). The text is moved whole, never split.
  if (current_col + length + 2 > getNumOfCols()) {
    newLine();
    stringPutp(" ", 0);
  }
  stringPutp(text, 1);
}

void newLine() {
  // The explicit "\r" brings the cursor to column 0 whatever newline translation the terminal has,
  // as the record assumes.
  ti::writeRaw("\r\n");
  ti::flush();
  ++current_row;
  current_col = 0;
}

void clearScreen() {
  const std::string &clear = ti::capabilities().clear;
  // Neither branch flushes, so the clearing may stay buffered until the next flush. In line mode
  // rows are then counted from the separator.
  if (!ti::lineMode() && !clear.empty())
    ti::writeCapability(clear);
  else
    ti::writeRaw("\n---------------------------\n\n");
  current_row = 0;
  current_col = 0;
}

void homeCursor() {
  const std::string &home = ti::capabilities().home;
  if (!ti::lineMode() && !home.empty())
    ti::writeCapability(home);
  else
    clearScreen();
  current_row = 0;
  current_col = 0;
}

void ringBell() {
  if (ti::lineMode()) return;
  const ti::Capabilities &caps = ti::capabilities();
  ti::writeCapability(either(caps.bel, caps.flash));
  ti::flush();
}

void backSpace() {
  ti::eraseLeft();
  // Stops at 0, as a negative column would upset the width sums in wrapPutp and printALine.
  if (current_col > 0) --current_col;
}

void normalCursor() {
  if (!ti::lineMode()) ti::writeCapability(ti::capabilities().sgr0);
}

void boldCursor() {
  if (!ti::lineMode()) ti::writeCapability(ti::capabilities().rev);
}

void dimCursor() {
  if (!ti::lineMode()) ti::writeCapability(ti::capabilities().dim);
}

void SetAttribute(int code) {
  // In line mode the code is not even recorded, so the current attribute stays as it was.
  if (ti::lineMode() || code == current_attribute) return;
  // Attributes add up on the terminal: going from underline to reverse without this would show
  // both. Code 6 therefore sends rmul, sgr0, smul and blink, in that order.
  AttributeOff();
  if (code != ATTRIBUTE_NORMAL) {
    if (code & ATTRIBUTE_UNDERLINE) AttributeUnderline();
    if (code & ATTRIBUTE_BLINK) AttributeBlink();
    if (code & ATTRIBUTE_REVERSE) AttributeReverse();
  }
  current_attribute = code;
}

void AttributeOff() {
  ti::writeCapability(ti::capabilities().rmul);
  ti::writeCapability(ti::capabilities().sgr0);
}

void AttributeUnderline() {
  // The fallbacks chain: without smul reverse is used, without rev bold, and without bold nothing
  // is sent.
  if (ti::capabilities().smul.empty())
    AttributeReverse();
  else
    ti::writeCapability(ti::capabilities().smul);
}

void AttributeBlink() {
  if (ti::capabilities().blink.empty())
    AttributeReverse();
  else
    ti::writeCapability(ti::capabilities().blink);
}

void AttributeReverse() {
  const ti::Capabilities &caps = ti::capabilities();
  ti::writeCapability(either(caps.rev, caps.bold));
}

int getCurrentRow() { return current_row; }
int getCurrentCol() { return current_col; }
// The setters change only the record and send nothing; the caller must have moved the cursor.
void setCurrentRow(int row) { current_row = row; }
void setCurrentCol(int col) { current_col = col; }
void setNextRow() { ++current_row; }
void resetRow() { current_row = 0; }
void resetCol() { current_col = 0; }
