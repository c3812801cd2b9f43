// The line input of the utility unit: a number within limits, a password
// and a file name, read key by key in raw mode.
#include <cstring>
#include <string>

#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_internal.h"

namespace {

constexpr std::size_t kMaxDigits = 15;
constexpr std::size_t kMaxPassword = 8;
constexpr std::size_t kMaxFilename = 127;

bool isEnter(int key) { return key == '\n' || key == '\r'; }
bool isDigit(int key) { return key >= '0' && key <= '9'; }
bool isLetter(int key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }

void echo(char c) {
  ti::writeRaw(std::string_view(&c, 1));
  ti::flush();
}

struct LineRules {
  const char *extra;  // accepted besides letters and digits
  std::size_t limit;  // characters held at most
  char shown;         // echoed in place of each character; 0 echoes it
  bool empty_ends;    // Enter ends an empty input too
};

// Reads until Enter (or the end of the input) into buffer, which holds
// limit + 1 bytes.
void readLine(char *buffer, const LineRules &rules) {
  std::string held;
  const int erase = make_term_raw();
  for (;;) {
    const int key = tiReadKey();
    if (key < 0) break;
    if (erase != 0 && key == erase) {
      if (held.empty()) {
        ring_bell();
      } else {
        held.pop_back();
        BackSpace();
      }
    } else if (isEnter(key)) {
      if (!held.empty() || rules.empty_ends) break;
    } else if (isLetter(key) || isDigit(key) || (key != 0 && std::strchr(rules.extra, key))) {
      if (held.size() < rules.limit) {
        held += static_cast<char>(key);
        echo(rules.shown ? rules.shown : static_cast<char>(key));
      } else {
        ring_bell();
      }
    } else {
      ring_bell();
    }
  }
  make_term_cooked();
  std::memcpy(buffer, held.c_str(), held.size() + 1);
}

}  // namespace

void ring_bell() {
  ti::writeCapability(ti::capabilities().bel);
  ti::flush();
}

void BackSpace() { ti::eraseLeft(); }

void clearscreen() {
  ti::writeCapability(ti::capabilities().clear);
  ti::flush();
}

int get_number(int max, int min) {
  std::string digits;
  const int erase = make_term_raw();
  for (;;) {
    const int key = tiReadKey();
    if (key < 0 || isEnter(key)) break;
    if (isDigit(key) && digits.size() < kMaxDigits) {
      // Fifteen digits fit a long long, where atoi would overflow.
      const long long value = std::stoll(digits + static_cast<char>(key));
      if (value >= min && value <= max) {
        digits += static_cast<char>(key);
        echo(static_cast<char>(key));
      } else {
        ring_bell();
      }
    } else if (erase != 0 && key == erase && !digits.empty()) {
      digits.pop_back();
      BackSpace();
    } else {
      ring_bell();
    }
  }
  make_term_cooked();
  return digits.empty() ? -1 : static_cast<int>(std::stoll(digits));
}

void read_passwd(char *buffer) { readLine(buffer, {".=+-_", kMaxPassword, '*', false}); }

void get_filename(char *buffer) { readLine(buffer, {".=+-_/", kMaxFilename, 0, true}); }
