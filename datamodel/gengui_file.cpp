// Reading a .def file, and the directories the definition files live in.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_syntax.h"
#include "datamodel/hooks.h"
#include "datamodel/plain_file.h"

namespace {

// A file of exactly this size is still read; 100001 bytes raises message 775.
constexpr off_t kMaxDefFileSize = 100000;

// The last array handed out; freed by the next call.
std::vector<std::string> readStrings;
// Points into the buffers of readStrings, so the strings must stay untouched for as long as the
// array is in use.
std::vector<char *> readArray;
char endMark[] = "";

// clear alone would keep the capacity, so shrink_to_fit asks for the memory back too. Pointers
// from the previous array dangle afterwards.
void forgetLastArray() {
  readStrings.clear();
  readStrings.shrink_to_fit();
  readArray.clear();
  readArray.shrink_to_fit();
}

void raise(int message, const char *name, const char *path) {
  NLSCreateErrorNode(message, NLSInformationType, name, nullptr, path);
}

// The whole file, or null after its message.
std::unique_ptr<char[]> readWhole(const char *path, off_t &size) {
  struct stat st;
  if (stat(path, &st) != 0) {
    raise(msg::QNgenguiRead_777, "Can't open file", path);
    return nullptr;
  }
  if (st.st_size > kMaxDefFileSize) {
    raise(msg::QNgenguiBIG_775, "GenGui too big", path);
    return nullptr;
  }
  size = st.st_size;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
  if (!buffer) {
    NLSCreateErrorNode(msg::GENMallocError_320, NLSInformationType, "Out of Memory", nullptr);
    return nullptr;
  }
  FILE *file = openPlainStream(AT_FDCWD, path, true);
  size_t got = file ? std::fread(buffer.get(), 1, static_cast<size_t>(size), file) : 0;
  if (file) std::fclose(file);
  // A file that shrank after stat gives fewer bytes than expected and counts as unreadable, so a
  // returned buffer is filled up to size.
  if (!file || got != static_cast<size_t>(size)) {
    raise(msg::QNgenguiRead_777, "Can't open file", path);
    return nullptr;
  }
  return buffer;
}

}  // namespace

// The array stays owned here: callers must not free it and must copy what they need before the
// next call. Even a call with a null path discards it.
char **GenGuiReadFile(const char *path) {
  forgetLastArray();
  if (!path) return nullptr;
  off_t size = 0;
  std::unique_ptr<char[]> buffer = readWhole(path, size);
  if (!buffer) return nullptr;
  // The last byte is the final line end of a well-formed file; an empty file
  // has none to drop and is corrupt.
  bool parsed = size > 0;
  try {
    if (parsed) {
      // The NUL replaces the last byte whatever that byte is. A file that ends right at its
      // closing brace, with no line end behind it, loses the brace and is reported as corrupt.
      buffer[size - 1] = '\0';
      parsed = GenGuiParse(buffer.get(), readStrings);
    }
    if (parsed) {
      // Pointers are taken only once the parse is finished, since a growing vector may move its
      // strings and leave earlier pointers dangling.
      readArray.reserve(readStrings.size() + 1);
      for (std::string &s : readStrings) readArray.push_back(s.data());
      readArray.push_back(endMark);
    }
  } catch (const std::bad_alloc &) {
    forgetLastArray();
    NLSCreateErrorNode(msg::GENMallocError_320, NLSInformationType, "Out of Memory", nullptr);
    return nullptr;
  }
  if (!parsed) {
    forgetLastArray();
    if (noCache()) std::printf("File %s; line %d array == NULL\n", "gengui", 586);
    raise(msg::QNgenguiBad_776, "GenGui is corrupt", path);
    return nullptr;
  }
  return readArray.data();
}

char *GenGuiGetParentDir() {
  static std::string dir;
  std::string now = paths::install_path("/etc/pixmap");
  // Assigned only when the path differs, so pointers handed out earlier stay valid while the
  // install path is unchanged.
  if (dir != now) dir = now;
  return dir.data();
}

char *GenGuiGetIconDir() {
  static std::string dir;
  std::string now = std::string(GenGuiGetParentDir()) + "/icons";
  if (dir != now) dir = now;
  return dir.data();
}
