// A growable array of owned string copies: made with room for 500 and grown
// by 500 at a time. Linked alone by the programs that need nothing else of
// the data model.
#pragma once

struct darray {
  char **items;
  int count;
  int capacity;
};

// Each returns 1, or 0 when memory runs out (the array then unchanged).
int darray_new(darray **a);
int darray_add(darray *a, const char *s);
// Appends copies of every item of from; 0 at the first failed insertion.
int darray_cat(darray *to, const darray *from);
// darray_cat, then frees *from and clears it; 0 (from kept) on failure.
int darray_move(darray *to, darray **from);
// Frees every item and the array and clears *a; nothing for null.
void darray_free(darray **a);
// Ascending by strcmp.
void darray_sort(darray *a);
// 1 when an item equals s.
int darray_find(const darray *a, const char *s);
// Removes and frees the first item equal to s; 1 when one was removed.
int darray_delete(darray *a, const char *s);
