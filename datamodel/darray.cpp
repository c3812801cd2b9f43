// The growable string array. It allocates without the data model's retries
// so that the programs linking it alone need nothing else.
#include "datamodel/darray.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kGrowth = 500;

char *copyOf(const char *s) {
  // Null is stored as an empty string, so the items below count are never null and strcmp can be
  // used on them directly.
  if (!s) s = "";
  size_t n = std::strlen(s) + 1;
  char *copy = static_cast<char *>(std::malloc(n));
  if (copy) std::memcpy(copy, s, n);
  return copy;
}

}  // namespace

// *a is written only on success, so after a failure the caller's pointer keeps its old value.
int darray_new(darray **a) {
  auto *array = static_cast<darray *>(std::calloc(1, sizeof(darray)));
  if (!array) return 0;
  array->items = static_cast<char **>(std::calloc(kGrowth, sizeof(char *)));
  if (!array->items) {
    std::free(array);
    return 0;
  }
  array->capacity = kGrowth;
  *a = array;
  return 1;
}

int darray_add(darray *a, const char *s) {
  if (!a) return 0;
  if (a->count == a->capacity) {
    size_t wanted = static_cast<size_t>(a->capacity) + kGrowth;
    auto *items = static_cast<char **>(std::realloc(a->items, wanted * sizeof(char *)));
    // A failed realloc leaves the old block valid, so a->items must not be overwritten before this
    // test.
    if (!items) return 0;
    a->items = items;
    a->capacity = static_cast<int>(wanted);
  }
  char *copy = copyOf(s);
  if (!copy) return 0;
  a->items[a->count++] = copy;
  return 1;
}

// A null from counts as empty. After a failure, the items already appended stay in to.
int darray_cat(darray *to, const darray *from) {
  if (!from) return 1;
  for (int i = 0; i < from->count; ++i)
    if (!darray_add(to, from->items[i])) return 0;
  return 1;
}

int darray_move(darray *to, darray **from) {
  if (!darray_cat(to, *from)) return 0;
  darray_free(from);
  return 1;
}

void darray_free(darray **a) {
  if (!a || !*a) return;
  for (int i = 0; i < (*a)->count; ++i) std::free((*a)->items[i]);
  std::free((*a)->items);
  std::free(*a);
  *a = nullptr;
}

// A selection sort that swaps pointers only, so it needs no memory and cannot fail; its time grows
// with the square of count.
void darray_sort(darray *a) {
  if (!a) return;
  for (int i = 0; i < a->count; ++i) {
    int smallest = i;
    for (int j = i + 1; j < a->count; ++j)
      if (std::strcmp(a->items[j], a->items[smallest]) < 0) smallest = j;
    if (smallest != i) {
      char *item = a->items[i];
      a->items[i] = a->items[smallest];
      a->items[smallest] = item;
    }
  }
}

int darray_find(const darray *a, const char *s) {
  if (!a || !s) return 0;
  for (int i = 0; i < a->count; ++i)
    if (std::strcmp(a->items[i], s) == 0) return 1;
  return 0;
}

int darray_delete(darray *a, const char *s) {
  if (!a || !s) return 0;
  for (int i = 0; i < a->count; ++i) {
    if (std::strcmp(a->items[i], s) != 0) continue;
    std::free(a->items[i]);
    // Closes the gap and keeps the order: removing index 1 of 5 moves three pointers, and the
    // freed slot 4 is then cleared.
    std::memmove(&a->items[i], &a->items[i + 1],
                 static_cast<size_t>(a->count - i - 1) * sizeof(char *));
    a->items[--a->count] = nullptr;
    return 1;
  }
  return 0;
}
