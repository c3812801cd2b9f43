/*
 * Fills the buffer with fgets and, when a line did not fit, discards the rest up to its line end.
 */
#include "datamodel/text_lines.h"

#include <cstring>

bool readBoundedLine(FILE *file, char *line) {
  if (!std::fgets(line, TEXT_LINE_SIZE, file)) return false;
  size_t n = std::strlen(line);
  // A line of 1022 characters plus its line end fills the buffer too, so the last character
  // decides whether anything is left to skip.
  if (n == TEXT_LINE_SIZE - 1 && line[n - 1] != '\n') {
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
    }
  }
  return true;
}
