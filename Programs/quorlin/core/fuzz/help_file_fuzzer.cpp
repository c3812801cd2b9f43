// The help file's reader over any file: the input's first line is the tag
// asked for, the rest the file. Every help line is a piece of at most 80
// characters of one line of the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/help_file.h"
#include "datamodel/darray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  const std::size_t end = input.find('\n');
  if (end == std::string::npos) return 0;
  const std::string tag = input.substr(0, end);
  const std::string file = input.substr(end + 1);
  const int fd = memfd_create("help", 0);
  if (fd < 0 || write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) abort();
  darray *lines = nullptr;
  if (!darray_new(&lines)) abort();
  const int result = ReadHelp(("/proc/self/fd/" + std::to_string(fd)).c_str(), tag.c_str(), lines);
  close(fd);
  if (result != (tag.find('\0') == 0 || tag.empty() ? -1 : 0)) abort();
  for (int i = 0; i < lines->count; ++i)
    if (std::strlen(lines->items[i]) > 80) abort();
  darray_free(&lines);
  return 0;
}
