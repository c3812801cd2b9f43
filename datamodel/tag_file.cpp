// Tag files ("tag=value" lines) and the kinds of files.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/text_lines.h"
#include "datamodel/utilities.h"

int Get_tag_value(const char *path, const char *tag, char *value) {
  FILE *file = path ? std::fopen(path, "r") : nullptr;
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
    text[0] = '\0';
    if (std::sscanf(line, "%1023[^=]=%1023[^\n]", key, text) < 1) continue;
    if (!std::strchr(line, '=') || !tag || std::strcmp(key, tag) != 0) continue;
    std::memcpy(value, text, std::strlen(text) + 1);
    found = 0;
  }
  std::fclose(file);
  return found;
}

int Check_name(const char *path) {
  struct stat info;
  if (!path || lstat(path, &info) != 0) return -1;
  if (S_ISREG(info.st_mode)) return FILE_REGULAR;
  if (S_ISDIR(info.st_mode)) return FILE_DIRECTORY;
  if (S_ISCHR(info.st_mode)) return FILE_CHARACTER;
  if (S_ISBLK(info.st_mode)) return FILE_BLOCK;
  if (S_ISLNK(info.st_mode)) return FILE_LINK;
  if (S_ISFIFO(info.st_mode)) return FILE_FIFO;
  return -1;
}

int file_type(const char *path, const char *kind) {
  struct stat info;
  if (!path || !kind || lstat(path, &info) != 0) return -1;
  const char *actual = "unknown";
  if (S_ISREG(info.st_mode))
    actual = "regular";
  else if (S_ISDIR(info.st_mode))
    actual = "directory";
  else if (S_ISCHR(info.st_mode))
    actual = "character";
  else if (S_ISBLK(info.st_mode))
    actual = "block";
  else if (S_ISLNK(info.st_mode))
    actual = "link";
  else if (S_ISSOCK(info.st_mode))
    actual = "socket";
  else if (S_ISFIFO(info.st_mode))
    actual = "fifo";
  return std::strcmp(actual, kind) == 0 ? 0 : -1;
}
