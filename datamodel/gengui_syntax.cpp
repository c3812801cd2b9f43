// The .def syntax parser.
#include "datamodel/gengui_syntax.h"

#include <cstring>

namespace {

// Skips a comment mark at p, counting the depth; returns true when p was one.
bool skipCommentMark(const char *&p, int &depth) {
  if (p[0] == '/' && p[1] == '*') {
    ++depth;
    p += 2;
    return true;
  }
  if (p[0] == '*' && p[1] == '/') {
    if (depth > 0) --depth;  // a close at depth 0 closes nothing
    p += 2;
    return true;
  }
  return false;
}

}  // namespace

bool GenGuiParse(const char *text, std::vector<std::string> &strings) {
  const char *p = text;
  int depth = 0;
  bool inContent = false;
  while (*p) {
    if (skipCommentMark(p, depth)) continue;
    if (depth > 0) {
      ++p;
      continue;
    }
    if (!inContent) {
      inContent = *p == '{';
      ++p;
      continue;
    }
    if (*p == '}') return true;
    if (*p == '"') {
      const char *end = std::strchr(p + 1, '"');
      if (!end) return false;
      // An empty string stands as one space.
      strings.push_back(end == p + 1 ? std::string(" ") : std::string(p + 1, end));
      p = end + 1;
      continue;
    }
    ++p;
  }
  return false;
}
