// Binary description files of any bytes through the reader. Whatever tree
// it makes must write back to bytes that read back to the same bytes again:
// the reader keeps nothing the writer cannot store, and the two agree.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datamodel/binary_description.h"

namespace {

// A file in memory, named through /proc so that the reader can open it.
class MemoryFile {
 public:
  explicit MemoryFile(const std::string &bytes) : fd_(memfd_create("description", 0)) {
    if (fd_ < 0 || write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      abort();
  }
  ~MemoryFile() { close(fd_); }
  int fd() const { return fd_; }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

// The tree of a file, written back as the writer writes it (empty when the
// file gives no tree).
std::string reread(const std::string &bytes) {
  MemoryFile in(bytes);
  NodePtr *top = read_parsed_node_ptr(in.path().c_str());
  if (!top) return "";
  MemoryFile out("");
  MenuNode *menu = static_cast<MenuNode *>(top->record);
  for (int i = 0; i < menu->count; i++)
    if (write_node_ptr(out.fd(), &menu->children[i])) abort();
  freeMenuNode(menu, 0);
  top->record = nullptr;
  freeNodePtr(top, 0);
  off_t size = lseek(out.fd(), 0, SEEK_END);
  std::string written(static_cast<size_t>(size), '\0');
  if (pread(out.fd(), written.data(), written.size(), 0) != size) abort();
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The constructors' refusals.
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string once = reread(std::string(reinterpret_cast<const char *>(data), size));
  if (!once.empty() && reread(once) != once) abort();
  return 0;
}
