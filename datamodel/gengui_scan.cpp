/*
 * Takes a definition string apart from left to right, each scan moving the caller's pointer behind
 * what it took so that calls can follow one another.
 */
#include "datamodel/gengui_scan.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

const char *skipBlanks(const char *p) {
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  return p;
}

bool scanInts(const char *&p, int *out, int count) {
  for (int i = 0; i < count; ++i) {
    const char *start = skipBlanks(p);
    char *end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    long value = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    out[i] = static_cast<int>(value);
    p = end;
  }
  return true;
}

bool scanWord(const char *&p, std::string &word) {
  const char *start = skipBlanks(p);
  const char *end = start;
  while (*end && !std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (end == start) return false;
  word.assign(start, end);
  p = end;
  return true;
}
