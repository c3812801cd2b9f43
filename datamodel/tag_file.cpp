// Tag files ("tag=value" lines).
#include "datamodel/tag_file.h"

#include <fcntl.h>

#include <cstdio>
#include <cstring>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/plain_file.h"
#include "datamodel/text_lines.h"

namespace {

// Scans an opened file line by line, splits each line at its first '=' and copies out the value of
// the first matching key. The two entry points differ only in how they open the stream; this scan
// reports a failed open and closes the stream itself.
int tagValue(FILE *file, const char *path, const char *tag, char *value) {
  if (!file) {
    if (!QNprint)
      NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "G_T_V", nullptr,
                         path ? path : "");
    return -1;
  }
  char line[TEXT_LINE_SIZE];
  char key[TEXT_LINE_SIZE];
  char text[TEXT_LINE_SIZE];
  int found = -1;
  while (found != 0 && readBoundedLine(file, line)) {
    // Emptied for each line: for "tag=" sscanf fills only key and returns 1, and the value found
    // is then the empty string.
    text[0] = '\0';
    if (std::sscanf(line, "%1023[^=]=%1023[^\n]", key, text) < 1) continue;
    if (!std::strchr(line, '=') || !tag || std::strcmp(key, tag) != 0) continue;
    std::memcpy(value, text, std::strlen(text) + 1);
    found = 0;
  }
  std::fclose(file);
  return found;
}

}  // namespace

int Get_tag_value(const char *path, const char *tag, char *value) {
  return tagValue(openPlainStream(AT_FDCWD, path, true), path, tag, value);
}

int Get_tag_value_at(int dir, const char *name, const char *path, const char *tag, char *value) {
  return tagValue(openPlainStream(dir, name, false), path, tag, value);
}
