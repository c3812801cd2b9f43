// Tag files: lines "tag=value", read for the value of one tag.
#pragma once

// The size value must have.
constexpr int TAG_VALUE_SIZE = 1024;
// 0 and the value of the first line whose key is tag; -1 otherwise (a file
// that cannot be opened is also reported, unless in print-only mode).
int Get_tag_value(const char *path, const char *tag, char *value);
