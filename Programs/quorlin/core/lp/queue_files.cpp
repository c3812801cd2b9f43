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
#include <utility>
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

// The directory made for lp unless it is one already.
bool haveDirectory(const std::string &path) {
  return isDirectory(path.c_str()) || Make_the_directory(path.c_str()) == 0;
}

// An open directory of the spool, closed with the object.
class Folder {
 public:
  Folder() = default;
  explicit Folder(int fd) : fd_(fd) {}
  Folder(Folder &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Folder &operator=(Folder &&other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Folder(const Folder &) = delete;
  Folder &operator=(const Folder &) = delete;
  ~Folder() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }
  bool open() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The spool directory itself; its own path may lead through links.
Folder openSpool() {
  return Folder(open(paths::spool_dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// lp owns the spool and may put a link in place of one of its folders, at any
// moment: each folder is opened once, without following a link, and all work
// below it is done through that descriptor.
Folder openFolderAt(const Folder &parent, const char *name) {
  return Folder(parent.open() ? openat(parent.fd(), name, kFolderFlags) : -1);
}

// Whether name in parent is there but is no plain directory (a link, say).
bool noPlainDirectory(const Folder &parent, const char *name) {
  struct stat info;
  return parent.open() && fstatat(parent.fd(), name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         !S_ISDIR(info.st_mode);
}

bool takenAt(const Folder &dir, const char *name) {
  struct stat info;
  return fstatat(dir.fd(), name, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// The folder name in parent (shown as path). A folder that is there but is no
// plain directory gives message 243 with path; one that cannot be reached
// otherwise gives message 243 with unreached, the file the caller was after.
Folder reachFolder(const Folder &parent, const char *name, const std::string &path,
                   const std::string &unreached, const char *node) {
  Folder folder = openFolderAt(parent, name);
  if (!folder.open())
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, node, nullptr,
                       noPlainDirectory(parent, name) ? path.c_str() : unreached.c_str());
  return folder;
}

// The folder name in parent, made for lp when missing (message 243 when it is
// no plain directory, or the messages of makeLpDirectoryAt).
Folder madeFolder(const Folder &parent, const char *name, const std::string &path,
                  const char *node) {
  if (noPlainDirectory(parent, name)) {
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, node, nullptr, path.c_str());
    return {};
  }
  if (!takenAt(parent, name) && makeLpDirectoryAt(parent.fd(), name, path.c_str()) != 0) return {};
  return reachFolder(parent, name, path, path, node);
}

// The folder of the device files, or of the queue's file (for a queue name).
Folder deviceFolder(const std::string &file, const char *node) {
  Folder spool = openSpool();
  return reachFolder(spool, "vir_devices", virtualDeviceDir(), file, node);
}

Folder queueFolder(const char *queue, const std::string &file, const char *node) {
  Folder spool = openSpool();
  Folder queues = reachFolder(spool, "vir_queues", virtualQueueDir(), file, node);
  if (!queues.open()) return {};
  return reachFolder(queues, queue, queueDir(queue), file, node);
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

// The names in folder, read through a descriptor of its own.
std::vector<std::string> folderEntries(const Folder &folder) {
  int fd = openat(folder.fd(), ".", kFolderFlags);
  Directory dir(fd >= 0 ? fdopendir(fd) : nullptr);
  if (!dir) {
    if (fd >= 0) close(fd);
    return {};
  }
  return entryNames(dir.get());
}

// Whether the queue in vir_queues/{entry} prints to device; messages 243 for
// an entry that is no directory, 569 for a queue file without a device. The
// queue file is read only when it is a plain file: lp could plant a fifo
// there that would hold the removal for ever.
// *usable is cleared when the entry blocks the removal on its own.
bool queueUsesDevice(const Folder &queues, const std::string &entry, const char *device,
                     bool *usable) {
  std::string dir = virtualQueueDir() + "/" + entry;
  Folder queue = openFolderAt(queues, entry.c_str());
  if (!queue.open()) {
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "R_VDev", nullptr, dir.c_str());
    *usable = false;
    return false;
  }
  char value[TAG_VALUE_SIZE] = "";
  const std::string file = "." + entry;
  if (Get_tag_value_at(queue.fd(), file.c_str(), (dir + "/" + file).c_str(), kDeviceTag, value) !=
      0) {
    NLSCreateErrorNode(msg::ZTK_tag_value_error_569, NLSInformationType, "R_V_P", nullptr,
                       kDeviceTag);
    return false;
  }
  return std::strcmp(value, device) == 0;
}

// Unlinks every entry of the queue's directory, then the directory. The
// queues' folder and the queue's directory are opened without following a
// link, and everything is removed through them.
int removeQueueDirectory(const char *queue) {
  const std::string path = queueDir(queue);
  Folder spool = openSpool();
  Folder queues = openFolderAt(spool, "vir_queues");
  Folder dir = openFolderAt(queues, queue);
  if (!dir.open()) {
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "R_VQue", nullptr, path.c_str());
    return -1;
  }
  bool removed = true;
  for (const std::string &name : folderEntries(dir)) {
    if (unlinkat(dir.fd(), name.c_str(), 0) != 0) {
      removed = false;
      break;
    }
  }
  if (!removed || unlinkat(queues.fd(), queue, AT_REMOVEDIR) != 0) {
    NLSCreateErrorNode(msg::ZTKUnLinkErr_564, NLSErrorType, "R_VDev", nullptr, path.c_str());
    return -1;
  }
  return 0;
}

}  // namespace

int Create_device(NodePtr *tree) {
  const char *name = getNodeValue(tree, kDeviceTag);
  if (!deviceName(name, "Cr_V_Dev")) return -1;
  if (!haveDirectory(paths::spool_dir())) return -1;
  Folder spool = openSpool();
  if (!spool.open()) {
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "Cr_V_Dev", nullptr,
                       paths::spool_dir().c_str());
    return -1;
  }
  Folder devices = madeFolder(spool, "vir_devices", virtualDeviceDir(), "Cr_V_Dev");
  if (!devices.open()) return -1;
  std::string path = deviceFile(name);
  if (takenAt(devices, name)) {
    NLSCreateErrorNode(msg::ZTKPathExists_546, NLSErrorType, "Cr_V_Dev", nullptr, path.c_str());
    return -1;
  }
  return Que_dev_input_at(devices.fd(), name, path.c_str(), tree, TagFileWrite::create);
}

int Create_queue(NodePtr *tree) {
  const char *name = getNodeValue(tree, kQueueTag);
  if (!queueName(name, "CR_V_Que")) return -1;
  std::string spoolPath = paths::spool_dir();
  Folder spool = openSpool();
  if (!spool.open()) {
    NLSCreateErrorNode(msg::ZTKPathError_545, NLSErrorType, "CR_V_Que", nullptr, spoolPath.c_str());
    return -1;
  }
  Folder queues = madeFolder(spool, "vir_queues", virtualQueueDir(), "CR_V_Que");
  if (!queues.open()) return -1;
  std::string dir = queueDir(name);
  if (takenAt(queues, name)) {
    NLSCreateErrorNode(msg::ZTKPathExists_546, NLSErrorType, "CR_V_Que", nullptr, dir.c_str());
    return -1;
  }
  if (makeLpDirectoryAt(queues.fd(), name, dir.c_str()) != 0) return -1;
  std::string file = queueFile(name);
  const std::string fileName = std::string(".") + name;
  Folder queue = reachFolder(queues, name, dir, file, "CR_V_Que");
  if (!queue.open() ||
      Que_dev_input_at(queue.fd(), fileName.c_str(), file.c_str(), tree, TagFileWrite::create) !=
          0 ||
      Install_printer(name) != 0) {
    if (queue.open()) unlinkat(queue.fd(), fileName.c_str(), 0);
    unlinkat(queues.fd(), name, AT_REMOVEDIR);
    return -1;
  }
  return 0;
}

int Change_device(NodePtr *tree) {
  const char *name = getNodeValue(tree, kDeviceTag);
  if (!deviceName(name, "Q_D_I")) return -1;
  const std::string path = deviceFile(name);
  Folder devices = deviceFolder(path, "Q_D_I");
  if (!devices.open()) return -1;
  return Que_dev_input_at(devices.fd(), name, path.c_str(), tree);
}

int Change_queue(NodePtr *tree) {
  const char *name = getNodeValue(tree, kQueueTag);
  if (!queueName(name, "Q_D_I")) return -1;
  const std::string path = queueFile(name);
  Folder queue = queueFolder(name, path, "Q_D_I");
  if (!queue.open()) return -1;
  return Que_dev_input_at(queue.fd(), (std::string(".") + name).c_str(), path.c_str(), tree);
}

int Remove_device(const char *device) {
  if (!deviceName(device, "R_VDev")) return -1;
  bool removable = true;
  Folder spool = openSpool();
  Folder queues = openFolderAt(spool, "vir_queues");
  if (queues.open()) {
    for (const std::string &entry : folderEntries(queues)) {
      if (!queueUsesDevice(queues, entry, device, &removable)) continue;
      NLSCreateErrorNode(msg::ZTKDevInQueue_501, NLSInformationType, "R_V_P", nullptr, device,
                         entry.c_str());
      removable = false;
    }
  } else if (errno != ENOENT) {
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "R_VDev", nullptr,
                       virtualQueueDir().c_str());
    removable = false;
  }
  if (!removable) {
    NLSCreateErrorNode(msg::ZTKDeviceRemovedError_505, NLSErrorType, "R_VDev", nullptr, device);
    return -1;
  }
  std::string path = deviceFile(device);
  Folder devices = openFolderAt(spool, "vir_devices");
  if (!devices.open() || unlinkat(devices.fd(), device, 0) != 0) {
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
  if (!deviceName(device, "Show_V")) return -1;
  const std::string path = deviceFile(device);
  Folder devices = deviceFolder(path, "Show_V");
  if (!devices.open()) return -1;
  clear_options();
  return Read_tags_at(devices.fd(), device, path.c_str());
}

int Show_queue_info(const char *queue) {
  if (!queueName(queue, "Show_V")) return -1;
  const std::string path = queueFile(queue);
  Folder dir = queueFolder(queue, path, "Show_V");
  if (!dir.open()) return -1;
  clear_options();
  return Read_tags_at(dir.fd(), (std::string(".") + queue).c_str(), path.c_str());
}
