/*
 * Turns the title and user into PJL values, and a list of option names into codes by pairing each
 * name's current option value with its code in the tree.
 */
#include "Programs/Formatter/formatter_codes.h"

#include "Programs/filter_common/code_lookup.h"
#include "datamodel/program_options.h"

namespace {

std::string pjl_value(const char *text) {
  std::string out = "\"";
  for (const char *p = text; *p; p++) {
    // Unsigned, because where char is signed a byte from 0x80 up would be negative, pass the test
    // below 0x20 and become a blank.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"')
      out += '\'';
    else if (c < 0x20 || c == 0x7f)
      out += ' ';
    else if (c == '$')
      out += "${36}";
    else
      out += static_cast<char>(c);
  }
  return out + "\"";
}

}  // namespace

std::string quoted_title(const char *title) { return title ? pjl_value(title) : ""; }

std::string quoted_user(const char *user) { return user ? pjl_value(user) : ""; }

std::string get_converted_strings(const std::string &sequence, const NodePtr *tree, char separator,
                                  const std::string &title, const char *user) {
  std::string out;
  size_t at = 0;
  // An empty sequence or a trailing separator gives one empty tag, skipped below; after the last
  // name, end + 1 exceeds the size and ends the loop.
  while (at <= sequence.size()) {
    size_t end = sequence.find(separator, at);
    if (end == std::string::npos) end = sequence.size();
    std::string tag = sequence.substr(at, end - at);
    const char *value = option_value(tag.c_str());
    if (!tag.empty() && *value)
      out +=
          get_printer_code(tag.c_str(), value, tree, CODE_OPTION, title.c_str(), user).value_or("");
    at = end + 1;
  }
  return out;
}

std::string remove_string_separator(const std::string &text, char separator) {
  std::string out;
  for (char c : text)
    if (c != separator) out += c;
  return out;
}
