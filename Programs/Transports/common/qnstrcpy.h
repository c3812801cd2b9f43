// Bounded string copy into a fixed field.
#pragma once

#include <cstddef>

// Copies at most n - 1 characters of src into the n-character field dest and
// always ends it; a null src copies nothing. Returns dest.
char *qnstrcpy(char *dest, const char *src, std::size_t n);
