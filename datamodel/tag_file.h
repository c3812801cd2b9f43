// Tag files: lines "tag=value", read for the value of one tag.
#pragma once

// The size value must have.
constexpr int TAG_VALUE_SIZE = 1024;
// 0 and the value of the first line whose key is tag; -1 otherwise (a file
// that cannot be opened is also reported, unless in print-only mode).
// Only a plain file is read (see plain_file.h); anything else counts as a
// file that cannot be opened.
int Get_tag_value(const char *path, const char *tag, char *value);
// The same for the file name in the directory dir, never through a link at
// name; path is the file's name in the report.
int Get_tag_value_at(int dir, const char *name, const char *path, const char *tag, char *value);
