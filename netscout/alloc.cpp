/*
 * Wraps the C allocation functions so that a failed request is retried after a pause instead of
 * reported. Each wrapper hands its request to one shared loop, which calls through a replaceable
 * function table and returns only with a block. A request therefore holds its caller for as long
 * as it cannot be met.
 */
#include "netscout/alloc.h"

#include <unistd.h>

#include <cstdlib>

#include "netscout/trace.h"

namespace netscout {

unsigned qn_malloc_sleep = 5;
unsigned qn_realloc_sleep = 5;
unsigned qn_calloc_sleep = 5;

namespace {

void pause_for(unsigned seconds) { sleep(seconds); }

struct Functions {
  void *(*allocate)(std::size_t) = std::malloc;
  void *(*reallocate)(void *, std::size_t) = std::realloc;
  void *(*callocate)(std::size_t, std::size_t) = std::calloc;
  void (*pause)(unsigned) = pause_for;
} functions;

// Tries until the allocation succeeds, pausing between tries.
template <typename Try>
void *until_allocated(const char *what, unsigned seconds, Try attempt) {
  for (int tries = 1;; ++tries) {
    if (void *p = attempt()) return p;
    if (tracing(kTraceAllocation))
      trace("|    %s failed .. try #%d:Sleeping for %u seconds\n", what, tries, seconds);
    functions.pause(seconds);
  }
}

}  // namespace

// Size 0 asks for one byte, so that success is never a null pointer.
void *qn_malloc(std::size_t size) {
  return until_allocated("malloc", qn_malloc_sleep,
                         [&] { return functions.allocate(size ? size : 1); });
}

void *qn_realloc(void *block, std::size_t size) {
  // A failed realloc leaves the old block intact, so the same pointer can be tried again. Raising
  // size 0 to 1 also keeps realloc from freeing the block.
  return until_allocated("realloc", qn_realloc_sleep,
                         [&] { return functions.reallocate(block, size ? size : 1); });
}

void *qn_calloc(std::size_t count, std::size_t size) {
  return until_allocated("calloc", qn_calloc_sleep,
                         [&] { return functions.callocate(count ? count : 1, size ? size : 1); });
}

#ifdef QUORLIN_TEST_SEAMS
void set_alloc_seam(const AllocSeam &seam) {
  // Starting from the real functions drops whatever an earlier seam installed, so a seam with only
  // null members restores them all.
  functions = Functions{};
  if (seam.allocate) functions.allocate = seam.allocate;
  if (seam.reallocate) functions.reallocate = seam.reallocate;
  if (seam.callocate) functions.callocate = seam.callocate;
  if (seam.pause) functions.pause = seam.pause;
}
#endif

}  // namespace netscout
