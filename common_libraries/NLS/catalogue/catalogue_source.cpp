#include "common_libraries/NLS/catalogue/catalogue_source.h"

#include <cstdio>

#include "common_libraries/NLS/nls.h"

namespace nls {
namespace {

// Control characters are written as octal escapes so that no text can end a
// line of the source early; gencat takes no escape above 0177, so the bytes
// of UTF-8 characters stand as they are.
void appendQuoted(std::string &source, const std::string &text) {
  source += '"';
  for (const unsigned char c : text) {
    switch (c) {
      case '\n':
        source += "\\n";
        break;
      case '\t':
        source += "\\t";
        break;
      case '"':
        source += "\\\"";
        break;
      case '\\':
        source += "\\\\";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char octal[5];
          snprintf(octal, sizeof octal, "\\%03o", c);
          source += octal;
        } else {
          source += static_cast<char>(c);
        }
    }
  }
  source += '"';
}

}  // namespace

std::string gencatSource(const std::vector<SourceMessage> &messages) {
  std::string source = "$quote \"\n$set 1\n";
  for (const SourceMessage &m : messages) {
    if (!m.key.empty()) source += "$ " + m.key + "\n";
    source += std::to_string(m.number) + " ";
    appendQuoted(source, m.text);
    source += '\n';
  }
  return source;
}

std::vector<SourceMessage> builtInMessages() {
  std::vector<SourceMessage> messages;
  for (int n = NLSFirstMessage; n <= NLSLastMessage; ++n) {
    const char *text = getNLSStaticMessage(n);
    const char *key = getNLSCharEnumID(n);
    if (text) messages.push_back({n, key ? key : "", text});
  }
  return messages;
}

}  // namespace nls
