// Allocation with retries, and the null-tolerant string helpers.
#include "datamodel/memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "common_libraries/trace/trace_switch.h"

namespace {

void *systemAllocate(size_t size) { return std::malloc(size); }
void *systemReallocate(void *block, size_t size) { return std::realloc(block, size); }
void systemPause(unsigned seconds) { sleep(seconds); }

// Malloc, Realloc and the retry pause go through these pointers so that a test can replace them.
// Free calls std::free directly, so a replacement allocator must return blocks that std::free
// accepts.
void *(*allocate)(size_t) = systemAllocate;
void *(*reallocate)(void *, size_t) = systemReallocate;
void (*pauseFor)(unsigned) = systemPause;

// Pauses between the retries of an allocation: 5, 6, ... 15 seconds.
constexpr unsigned kFirstPause = 5;
// With both limits included there are 11 pauses adding up to 110 seconds, and 12 attempts in all
// counting the first.
constexpr unsigned kLastPause = 15;

}  // namespace

#ifdef QUORLIN_TEST_SEAMS
void setMemorySeam(const MemorySeam &seam) {
  allocate = seam.allocate ? seam.allocate : systemAllocate;
  reallocate = seam.reallocate ? seam.reallocate : systemReallocate;
  pauseFor = seam.pause ? seam.pause : systemPause;
}

// An empty seam has three null members, and setMemorySeam turns each of them back into the system
// function.
void resetMemorySeam() { setMemorySeam({}); }
#endif

// The call can block its thread for the whole series of pauses before it gives up. Size 0 returns
// at once without an attempt or a message.
void *Malloc(size_t size) {
  if (size == 0) return nullptr;
  void *block = allocate(size);
  for (unsigned seconds = kFirstPause; !block && seconds <= kLastPause; ++seconds) {
    NLSCreateErrorNode(msg::ZTKMemoryFailed_535, NLSErrorType, "MAF", nullptr);
    pauseFor(seconds);
    block = allocate(size);
  }
  if (!block) {
    NLSCreateErrorNode(msg::GENInternalMemoryError_301, NLSErrorType, "IME", nullptr, "createmem",
                       316);
    return nullptr;
  }
  // Other helpers rely on the zero fill: createString and cpymem do not write their final 0
  // themselves, and records count on unset pointers being null.
  std::memset(block, 0, size);
  return block;
}

// Bytes gained by growing a block are not zeroed, unlike those from Malloc.
void *Realloc(void *block, size_t size) { return reallocate(block, size); }

void Free(void *p) { std::free(p); }

void traceMallocFailure(const char *file, int line) {
  if (!debug) return;
  const char *base = std::strrchr(file, '/');
  std::printf("Malloc failed in file %s at line %d\n", base ? base + 1 : file, line);
}

char *dupstr(const char *s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s);
  char *copy = static_cast<char *>(Malloc(n + 1));
  if (copy) std::memcpy(copy, s, n + 1);
  return copy;
}

int lenstr(const char *s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// Two nulls compare equal, so a lookup with a null tag matches an entry whose tag is null. A null
// first argument gives 1, a null second one -1.
int cmpstr(const char *a, const char *b) {
  if (!a && !b) return 0;
  if (!a) return 1;
  if (!b) return -1;
  return std::strcmp(a, b);
}

char *createString(int n, const char *s) {
  if (n < 0) n = 0;
  char *block = static_cast<char *>(Malloc(static_cast<size_t>(n) + 1));
  // strncpy writes no terminator when s has n or more characters; the extra zeroed byte supplies
  // it. For example, createString(3, "abcdef") yields "abc". A negative n has become 0 by now and
  // yields an empty string.
  if (block && s) std::strncpy(block, s, static_cast<size_t>(n));
  return block;
}

char *cpymem(const void *p, int n) {
  if (!p || n <= 0) return nullptr;
  char *block = static_cast<char *>(Malloc(static_cast<size_t>(n) + 1));
  if (block) std::memcpy(block, p, static_cast<size_t>(n));
  return block;
}

void replaceString(char **field, const char *s) {
  // The copy is made before the old string is freed, so s may point into *field. If the copy
  // fails, the old string is still freed and *field becomes null.
  char *copy = dupstr(s);
  Free(*field);
  *field = copy;
}

const char *getRootDir() { return paths::root_prefix(); }
