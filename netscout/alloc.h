// The allocation functions of netscout: they wait and try again until memory
// is there, so they never return null.
#pragma once

#include <cstddef>

namespace netscout {

// Seconds between the tries of each function.
extern unsigned qn_malloc_sleep;
extern unsigned qn_realloc_sleep;
extern unsigned qn_calloc_sleep;

void *qn_malloc(std::size_t size);
void *qn_realloc(void *block, std::size_t size);
void *qn_calloc(std::size_t count, std::size_t size);

#ifdef QUORLIN_TEST_SEAMS
// Lets a test make allocation fail and see the pauses instead of sleeping.
// Null members keep the real functions.
struct AllocSeam {
  void *(*allocate)(std::size_t size);
  void *(*reallocate)(void *block, std::size_t size);
  void *(*callocate)(std::size_t count, std::size_t size);
  void (*pause)(unsigned seconds);
};
void set_alloc_seam(const AllocSeam &seam);
#endif

}  // namespace netscout
