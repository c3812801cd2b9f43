// The terminal layer's own parts, shared by its units and the screen rows:
// the capabilities of the description in use, the one output sink, the
// neutralising of outside text and the catalogue's texts.
#pragma once

#include <string>
#include <string_view>

namespace ti {

// The capabilities the layer uses; an empty string is an absent one.
struct Capabilities {
  bool found = false;  // a description was read
  int cols = 0;
  int rows = 0;
  std::string bel, flash, clear, home, cub1, cnorm, dim, rev, bold, blink, smul, rmul, sgr0;
};
const Capabilities &capabilities();

// 1 in line mode.
bool lineMode();

// Bytes out as they are (the layer's own line ends and separators).
void writeRaw(std::string_view bytes);
// A capability string through terminfo's output routine (padding honoured);
// nothing for an absent one.
void writeCapability(const std::string &capability);
void flush();
// Cursor left, a blank, cursor left (cub1, else a backspace character).
void eraseLeft();

// The text as it may reach the terminal: C0 controls other than TAB, DEL and
// the C1 controls (as single bytes outside UTF-8, as their two-byte form in
// UTF-8) each become "?".
std::string neutralised(std::string_view text);

// The text of catalogue message n ("" for none).
std::string messageText(int n);

#ifdef QUORLIN_TEST_SEAMS
// The keys a test feeds in place of standard input: true while it does,
// with the next key (-1 at their end) or the erase character it gave.
bool fedKey(int *key);
bool fedErase(int *erase);
#endif

}  // namespace ti
