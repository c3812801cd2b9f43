// Outside text made safe for the terminal.
#include <langinfo.h>

#include <cstring>

#include "Programs/quorlin/core/char/ti_internal.h"
#include "common_libraries/NLS/nls.h"

namespace ti {

namespace {

// Depends on the locale the program has set; in the default "C" locale the text is treated as
// single bytes.
bool utf8Locale() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// "\n" counts as a control here, so a text of several lines must be split before it is
// neutralised.
bool isC0OrDel(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

}  // namespace

std::string neutralised(std::string_view text) {
  const bool utf8 = utf8Locale();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (isC0OrDel(c)) {
      out += '?';
    } else if (utf8 && c == 0xc2 && i + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + 1]) & 0xe0) == 0x80) {
      out += '?';  // U+0080..U+009F
      // Skips the second byte, so 0xc2 0x9b becomes one "?". 0xc2 0xa9 is a printable character
      // and passes.
      ++i;
    } else if (!utf8 && c >= 0x80 && c <= 0x9f) {
      // In UTF-8 these values also occur inside longer characters, so they are replaced only
      // outside it.
      out += '?';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace ti

namespace ti {

std::string messageText(int n) {
  char *text = NLSText(n);
  // Copied before the release below, so the caller owns its text and has nothing to free.
  std::string owned = text ? text : "";
  FRee(text);
  return owned;
}

}  // namespace ti
