// Sorted listings of the virtual devices, the virtual queues and the
// compiled printer descriptions.
#pragma once

#include "datamodel/darray.h"

// Sorted names; null when the directory cannot be read.
darray *List_devices();
darray *List_queues();
darray *List_printers();
// Kinds of get_dir and isThisType.
enum ListingKind : int {
  LIST_ALL = 0,
  LIST_DEVICES = 1,
  LIST_QUEUES = 2,
  LIST_DESCRIPTIONS = 3,
};
darray *get_dir(const char *path, int kind);
int isThisType(const char *name, int kind);
