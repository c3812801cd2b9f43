// Sorted listings of the virtual devices, the virtual queues and the
// compiled printer descriptions.
#include <dirent.h>

#include <cstdio>
#include <cstring>

#include "common_libraries/paths/paths.h"
#include "datamodel/listings.h"
#include "datamodel/lp_queue.h"
#include "datamodel/spool_files.h"

int isThisType(const char *name, int kind) {
  switch (kind) {
    case LIST_ALL:
      return 1;
    case LIST_DEVICES:
      return validDeviceFileName(name);
    case LIST_QUEUES:
      // The name test comes first because lpQueueState runs a status command for each name it is
      // given; a file that cannot be a queue costs no process. A queue whose state is
      // LP_QUEUE_UNKNOWN is left out of the listing too.
      return validQueueFileName(name) && lpQueueState(name) == LP_QUEUE_EXISTS;
    case LIST_DESCRIPTIONS:
      return name && std::strstr(name, ".b") ? 1 : 0;
    default:
      std::printf("ERROR: An invalid file type has been passed to isThisType.  (%d)\n", kind);
      return 0;
  }
}

darray *get_dir(const char *path, int kind) {
  DIR *dir = path ? opendir(path) : nullptr;
  if (!dir) return nullptr;
  darray *names = nullptr;
  if (!darray_new(&names)) {
    closedir(dir);
    return nullptr;
  }
  while (struct dirent *entry = readdir(dir)) {
    const char *name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (!isThisType(name, kind)) continue;
    // When a name cannot be added the whole list is given up instead of returned in part. The loop
    // is left by break, not by return, so that closedir still runs.
    if (!darray_add(names, name)) {
      darray_free(&names);
      break;
    }
  }
  closedir(dir);
  // readdir promises no order, so the sorted result depends on this call.
  darray_sort(names);
  return names;
}

// The temporary path string lives until the end of the full expression, so its c_str() stays valid
// throughout get_dir.
darray *List_devices() { return get_dir(virtualDeviceDir().c_str(), LIST_DEVICES); }

darray *List_queues() { return get_dir(virtualQueueDir().c_str(), LIST_QUEUES); }

darray *List_printers() {
  return get_dir(paths::install_path("/etc/pdd/bin").c_str(), LIST_DESCRIPTIONS);
}
