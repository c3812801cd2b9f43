#include "Programs/quorlin/core/lp/queue_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Programs/quorlin/core/lp/lp_directory.h"
#include "Programs/quorlin/core/lp/lp_spooler.h"
#include "Programs/quorlin/core/lp/tag_files.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/isvalid.h"
#include "datamodel/program_options.h"
#include "datamodel/spool_files.h"
#include "datamodel/tag_file.h"

namespace {

constexpr const char *kDeviceTag = "device_name";
constexpr const char *kQueueTag = "queue_name";

bool deviceName(const char *name, const char *node) {
  if (isSpoolName(name)) return true;
  NLSCreateErrorNode(msg::ZTKDeviceInvalid_503, NLSErrorType, node, nullptr);
  return false;
}

bool queueName(const char *name, const char *node) {
  if (isSpoolName(name)) return true;
  NLSCreateErrorNode(msg::ZTKQueueInvalid_552, NLSErrorType, node, nullptr);
  return false;
}

std::string deviceFile(const char *device) { return virtualDeviceDir() + "/" + device; }

std::string queueDir(const char *queue) { return virtualQueueDir() + "/" + queue; }

std::string queueFile(const char *queue) { return queueDir(queue) + "/." + queue; }

bool exists(const std::string &path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// lp owns the spool and may put a link in place of one of its folders;
// nothing is written through one. A folder that is there but is no plain
// directory is refused with message 243; a missing one is left to the caller.
bool plainOrMissing(const std::string &path, const char *node) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return true;
  NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, node, nullptr, path.c_str());
  return false;
}

// The directory made for lp unless it is one already.
bool haveDirectory(const std::string &path) {
  return isDirectory(path.c_str()) || Make_the_directory(path.c_str()) == 0;
}

struct DirCloser {
  void operator()(DIR *dir) const { closedir(dir); }
};
using Directory = std::unique_ptr<DIR, DirCloser>;

// The names in a directory but "." and "..", sorted.
std::vector<std::string> entryNames(DIR *dir) {
  std::vector<std::string> names;
  while (struct dirent *entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool canOpenDirectory(const std::string &path) {
  return Directory(opendir(path.c_str())) != nullptr;
}

// Whether the queue in vir_queues/{entry} prints to device; messages 243 for
// an entry that is no directory, 569 for a queue file without a device.
// *usable is cleared when the entry blocks the removal on its own.
bool queueUsesDevice(const std::string &entry, const char *device, bool *usable) {
  std::string dir = virtualQueueDir() + "/" + entry;
  if (!canOpenDirectory(dir)) {
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "R_VDev", nullptr, dir.c_str());
    *usable = false;
    return false;
  }
  char value[TAG_VALUE_SIZE] = "";
  if (Get_tag_value((dir + "/." + entry).c_str(), kDeviceTag, value) != 0) {
    NLSCreateErrorNode(msg::ZTK_tag_value_error_569, NLSInformationType, "R_V_P", nullptr,
                       kDeviceTag);
    return false;
  }
  return std::strcmp(value, device) == 0;
}

// A folder of the spool, opened without following a link: the spool belongs
// to lp, and a link planted there must never lead a removal elsewhere.
int openSpoolFolder(const std::string &path) {
  return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

// Unlinks every entry of the queue's directory, then the directory. The
// queues' folder and the queue's directory are opened without following a
// link, and everything is removed through them.
int removeQueueDirectory(const char *queue) {
  const std::string path = queueDir(queue);
  FdCloser queues{openSpoolFolder(virtualQueueDir())};
  int fd = queues.fd >= 0
               ? openat(queues.fd, queue, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
               : -1;
  Directory dir(fd >= 0 ? fdopendir(fd) : nullptr);
  if (!dir) {
    if (fd >= 0) close(fd);
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "R_VQue", nullptr, path.c_str());
    return -1;
  }
  bool removed = true;
  for (const std::string &name : entryNames(dir.get())) {
    if (unlinkat(dirfd(dir.get()), name.c_str(), 0) != 0) {
      removed = false;
      break;
    }
  }
  dir.reset();
  if (!removed || unlinkat(queues.fd, queue, AT_REMOVEDIR) != 0) {
    NLSCreateErrorNode(msg::ZTKUnLinkErr_564, NLSErrorType, "R_VDev", nullptr, path.c_str());
    return -1;
  }
  return 0;
}

}  // namespace

int Create_device(NodePtr *tree) {
  const char *name = getNodeValue(tree, kDeviceTag);
  if (!deviceName(name, "Cr_V_Dev")) return -1;
  if (!haveDirectory(paths::spool_dir()) || !plainOrMissing(virtualDeviceDir(), "Cr_V_Dev") ||
      !haveDirectory(virtualDeviceDir()))
    return -1;
  std::string path = deviceFile(name);
  if (exists(path)) {
    NLSCreateErrorNode(msg::ZTKPathExists_546, NLSErrorType, "Cr_V_Dev", nullptr, path.c_str());
    return -1;
  }
  return Que_dev_input(path.c_str(), tree, TagFileWrite::create);
}

int Create_queue(NodePtr *tree) {
  const char *name = getNodeValue(tree, kQueueTag);
  if (!queueName(name, "CR_V_Que")) return -1;
  std::string spool = paths::spool_dir();
  if (!isDirectory(spool.c_str())) {
    NLSCreateErrorNode(msg::ZTKPathError_545, NLSErrorType, "CR_V_Que", nullptr, spool.c_str());
    return -1;
  }
  if (!plainOrMissing(virtualQueueDir(), "CR_V_Que") || !haveDirectory(virtualQueueDir()))
    return -1;
  std::string dir = queueDir(name);
  if (exists(dir)) {
    NLSCreateErrorNode(msg::ZTKPathExists_546, NLSErrorType, "CR_V_Que", nullptr, dir.c_str());
    return -1;
  }
  if (Make_the_directory(dir.c_str()) != 0) return -1;
  std::string file = queueFile(name);
  if (Que_dev_input(file.c_str(), tree, TagFileWrite::create) != 0 || Install_printer(name) != 0) {
    unlink(file.c_str());
    rmdir(dir.c_str());
    return -1;
  }
  return 0;
}

int Change_device(NodePtr *tree) {
  const char *name = getNodeValue(tree, kDeviceTag);
  if (!deviceName(name, "Q_D_I") || !plainOrMissing(virtualDeviceDir(), "Q_D_I")) return -1;
  return Que_dev_input(deviceFile(name).c_str(), tree);
}

int Change_queue(NodePtr *tree) {
  const char *name = getNodeValue(tree, kQueueTag);
  if (!queueName(name, "Q_D_I") || !plainOrMissing(virtualQueueDir(), "Q_D_I") ||
      !plainOrMissing(queueDir(name), "Q_D_I"))
    return -1;
  return Que_dev_input(queueFile(name).c_str(), tree);
}

int Remove_device(const char *device) {
  if (!deviceName(device, "R_VDev")) return -1;
  std::string queues = virtualQueueDir();
  bool removable = true;
  if (Directory dir{opendir(queues.c_str())}) {
    for (const std::string &entry : entryNames(dir.get())) {
      if (!queueUsesDevice(entry, device, &removable)) continue;
      NLSCreateErrorNode(msg::ZTKDevInQueue_501, NLSInformationType, "R_V_P", nullptr, device,
                         entry.c_str());
      removable = false;
    }
  } else if (errno != ENOENT) {
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "R_VDev", nullptr,
                       queues.c_str());
    removable = false;
  }
  if (!removable) {
    NLSCreateErrorNode(msg::ZTKDeviceRemovedError_505, NLSErrorType, "R_VDev", nullptr, device);
    return -1;
  }
  std::string path = deviceFile(device);
  FdCloser devices{openSpoolFolder(virtualDeviceDir())};
  if (devices.fd < 0 || unlinkat(devices.fd, device, 0) != 0) {
    NLSCreateErrorNode(msg::ZTKUnLinkErr_564, NLSErrorType, "R_VDev", nullptr, path.c_str());
    return -1;
  }
  return 0;
}

int Remove_queue(const char *queue) {
  if (!queueName(queue, "R_VQue")) return -1;
  if (Remove_printer(queue) != 0) return -1;
  return removeQueueDirectory(queue);
}

int Show_device_info(const char *device) {
  if (!deviceName(device, "Show_V") || !plainOrMissing(virtualDeviceDir(), "Show_V")) return -1;
  clear_options();
  return Read_tags(deviceFile(device).c_str());
}

int Show_queue_info(const char *queue) {
  if (!queueName(queue, "Show_V") || !plainOrMissing(virtualQueueDir(), "Show_V") ||
      !plainOrMissing(queueDir(queue), "Show_V"))
    return -1;
  clear_options();
  return Read_tags(queueFile(queue).c_str());
}
