// The terminal description, the size check and the raw and cooked modes.
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_internal.h"

namespace {

constexpr int kMinimumColumns = 80;
constexpr int kMinimumLines = 23;
constexpr int kLineModeColumns = 78;
constexpr int kLineModeRows = 30000;
constexpr int kTerminfoOk = 0;  // curses' OK

// Overwritten in place by tiInit, so a reference from capabilities() stays valid but shows new
// values after a size change.
ti::Capabilities description;
// Holds the mode last asked for, even when the terminal refused the switch.
int cooked_flag = 1;

std::string stringCapability(const char *name) {
  const char *value = tigetstr(name);
  // tigetstr returns null for an absent capability and -1 for a name that is no string capability.
  // The value is copied because del_curterm frees the original.
  if (!value || value == reinterpret_cast<const char *>(-1)) return {};
  return value;
}

void readCapabilities() {
  description.found = true;
  // With ncurses this is the window's present size where it can be had, which is why a resize
  // needs a new set-up. An absent number is negative and fails the size check.
  description.cols = tigetnum("cols");
  description.rows = tigetnum("lines");
  description.bel = stringCapability("bel");
  description.flash = stringCapability("flash");
  description.clear = stringCapability("clear");
  description.home = stringCapability("home");
  description.cub1 = stringCapability("cub1");
  description.cnorm = stringCapability("cnorm");
  description.dim = stringCapability("dim");
  description.rev = stringCapability("rev");
  description.bold = stringCapability("bold");
  description.blink = stringCapability("blink");
  description.smul = stringCapability("smul");
  description.rmul = stringCapability("rmul");
  description.sgr0 = stringCapability("sgr0");
}

// Sets or clears echo and canonical input on standard output's terminal;
// false when it could not be done. erase receives the erase character.
bool switchMode(bool raw, int *erase) {
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) return false;
  if (raw) {
    // Only these two flags go; ISIG stays as it was, so an interrupt key that raised a signal
    // before still does.
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    // A read blocks until one byte is there and has no time limit.
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
  } else {
    modes.c_lflag |= ECHO | ICANON;
  }
  // TCSANOW keeps input that is already queued, where TCSAFLUSH would throw away keys typed before
  // the switch.
  if (tcsetattr(STDOUT_FILENO, TCSANOW, &modes) != 0) return false;
  *erase = modes.c_cc[VERASE];
  return true;
}

}  // namespace

namespace ti {

const Capabilities &capabilities() { return description; }

}  // namespace ti

int tiInit() {
  // One description per size change: the old one is released first.
  if (cur_term) del_curterm(cur_term);
  // Emptied first, so that a failed set-up leaves no strings of the former terminal behind.
  description = ti::Capabilities{};
  int error = 0;
  // A null name means TERM. With the error pointer given, setupterm returns on failure instead of
  // ending the program.
  if (setupterm(nullptr, STDOUT_FILENO, &error) != kTerminfoOk) return -1;
  readCapabilities();
  // This failure leaves the display mode untouched and the description filled in; the caller
  // decides what follows.
  if (description.cols < kMinimumColumns || description.rows < kMinimumLines) return -1;
  charScreenHooks().setToDisplayMode(char_screen::kCharacterMode);
  return 0;
}

void setupCharWindow() {
  // Line mode gets no handler from here, since its width and height do not depend on the window.
  if (tiInit() != 0)
    charScreenHooks().setToDisplayMode(char_screen::kLineMode);
  else
    setWinChSig();
}

void turnCursorOn() {
  ti::writeCapability(description.cnorm);
  ti::flush();
}

void cleanUpCharacterDisplay() {
  make_term_cooked();
  ti::writeRaw("\n");
  ti::flush();
}

int getNumOfCols() { return ti::lineMode() ? kLineModeColumns : description.cols - 1; }
int getNumOfRows() { return ti::lineMode() ? kLineModeRows : description.rows; }

int make_term_raw() {
  cooked_flag = 0;
  int erase = 0;
#ifdef QUORLIN_TEST_SEAMS
  if (ti::fedErase(&erase)) return erase;
#endif
  // Callers take 0 as no erase key: readLine and get_number then compare no key with it.
  return switchMode(true, &erase) ? erase : 0;
}

int make_term_cooked() {
  cooked_flag = 1;
  int erase = 0;
#ifdef QUORLIN_TEST_SEAMS
  if (ti::fedErase(&erase)) return 1;
#endif
  return switchMode(false, &erase) ? 1 : 0;
}

int cooked() { return cooked_flag; }
