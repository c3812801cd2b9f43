// Allocation and the null-tolerant string helpers that every record of the
// data model is made with: records are created zero-filled, strings are heap
// copies owned by the record, and every helper accepts a null string.
#pragma once

#include <cstddef>

// A zero-filled block; null for size 0 or when memory stays exhausted after
// the retries (a warning before each pause, an error at the end).
void *Malloc(size_t size);
// Resizes a block without retrying; null (the block unchanged) on failure.
void *Realloc(void *block, size_t size);
void Free(void *p);
// Where a record could not be made: "Malloc failed in file %s at line %d\n"
// on standard output while the debug trace is on.
void traceMallocFailure(const char *file = __builtin_FILE(), int line = __builtin_LINE());

// A heap copy; null for null.
char *dupstr(const char *s);
// The length; 0 for null.
int lenstr(const char *s);
// strcmp, with null sorting after every string and two nulls equal.
int cmpstr(const char *a, const char *b);
// n + 1 bytes holding the first n characters of s, always terminated; the
// empty string for a null s.
char *createString(int n, const char *s);
// n + 1 bytes holding n bytes of p and a final 0; null for a null p or n 0.
char *cpymem(const void *p, int n);

// Replaces *field by a copy of s, freeing the old string.
void replaceString(char **field, const char *s);

// The root prefix that every installation path begins with: "".
const char *getRootDir();

#ifdef QUORLIN_TEST_SEAMS
// Lets a test make allocation fail and skip the pauses between retries.
// Null members keep the real allocator, reallocator and sleep.
struct MemorySeam {
  void *(*allocate)(size_t size);
  void *(*reallocate)(void *block, size_t size);
  void (*pause)(unsigned seconds);
};
void setMemorySeam(const MemorySeam &seam);
void resetMemorySeam();
#endif
