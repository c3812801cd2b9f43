// Virtual queue and device files in the spool directory.
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>

#include "common_libraries/paths/paths.h"
#include "datamodel/file_kinds.h"
#include "datamodel/spool_files.h"
#include "datamodel/tag_file.h"

namespace {

// A valid file holds 1 to 4,999 bytes.
constexpr off_t kLargestFile = 4999;

// The null test comes first because joining a null pointer to a string is undefined. A Check_name
// result of 0 or more counts as present.
int hasEntry(const std::string &dir, const char *name) {
  if (!name) return 0;
  return Check_name((dir + "/" + name).c_str()) >= 0 ? 1 : 0;
}

}  // namespace

bool isSpoolName(const char *name) {
  if (!name || !*name || name[0] == '-') return false;
  // Only the whole names "." and ".." are refused here, so "a..b" passes.
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  // The cast is needed because iscntrl is undefined for the negative values a plain char can hold.
  for (const char *c = name; *c; ++c)
    if (*c == '/' || std::iscntrl(static_cast<unsigned char>(*c))) return false;
  return true;
}

std::string virtualDeviceDir() { return paths::spool_dir() + "/vir_devices"; }

std::string virtualQueueDir() { return paths::spool_dir() + "/vir_queues"; }

int Verify_device_name(const char *name) { return hasEntry(virtualDeviceDir(), name); }

int Verify_queue_name(const char *name) { return hasEntry(virtualQueueDir(), name); }

char validQueDevFileName(const char *name, int queue) {
  if (!name || !*name) return 0;
  std::string path = (queue ? virtualQueueDir() : virtualDeviceDir()) + "/" + name;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return 0;
  // A queue is a directory holding its file under a dotted name; an older
  // queue may be the plain file.
  if (queue && S_ISDIR(info.st_mode)) {
    // For queue "lp1" this leads to the file ".lp1" inside the directory "lp1". The second stat
    // refills info, so the type and size checks below see the file and not the directory.
    path += std::string("/.") + name;
    if (stat(path.c_str(), &info) != 0) return 0;
  }
  if (!S_ISREG(info.st_mode) || info.st_size < 1 || info.st_size > kLargestFile) return 0;
  char value[TAG_VALUE_SIZE];
  if (Get_tag_value(path.c_str(), queue ? "queue_name" : "device_name", value) != 0) return 0;
  // The file must carry its own name: a copy stored under another name still holds the old tag and
  // gives 0.
  return std::strcmp(value, name) == 0 ? 1 : 0;
}

char validDeviceFileName(const char *name) { return validQueDevFileName(name, 0); }

char validQueueFileName(const char *name) { return validQueDevFileName(name, 1); }
