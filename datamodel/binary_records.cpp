#include "datamodel/binary_records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Writes all of data, going on after interruptions; false on a short write.
bool write_all(int fd, const void *data, size_t size) {
  const char *p = static_cast<const char *>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads up to size bytes, going on after interruptions; the number read.
size_t read_all(int fd, void *data, size_t size) {
  char *p = static_cast<char *>(data);
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, p + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

// Bytes between the file position and the end of the file; -1 when the
// descriptor is not a seekable regular file.
off_t bytes_left(int fd) {
  struct stat st;
  off_t here = lseek(fd, 0, SEEK_CUR);
  if (here < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size > here ? st.st_size - here : 0;
}

}  // namespace

bool storable_string(const char *text) {
  size_t n = strlen(text);
  return strstr(text, kStringEnd) == nullptr && (n == 0 || text[n - 1] != '$');
}

int write_int(int fd, int value) {
  unsigned int u = static_cast<unsigned int>(value);
  unsigned char bytes[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                            static_cast<unsigned char>(u >> 16),
                            static_cast<unsigned char>(u >> 24)};
  if (write_all(fd, bytes, sizeof bytes)) return 0;
  fprintf(stderr, "manage_binary: write_int(): \nwrite failed on:  %d", value);
  return -1;
}

int write_string(int fd, const char *text, int *stringBytes, int *stringCount) {
  if (!storable_string(text)) {
    fprintf(stderr,
            "manage_binary: write_string(): \ncannot store '%s': a text may not hold \"$$$\" "
            "or end in \"$\".\n",
            text);
    return -1;
  }
  size_t n = strlen(text);
  if (!write_all(fd, text, n)) {
    fprintf(stderr, "manage_binary: write_int(): \nwrite failed on:  %s", text);
    return -1;
  }
  if (!write_all(fd, kStringEnd, kStringEndLength)) return -1;
  *stringBytes += static_cast<int>(n) + kStringEndLength;
  *stringCount += 1;
  return 0;
}

int write_string_block(int fd, const std::vector<const char *> &texts) {
  int bytes = 0;
  for (const char *t : texts) bytes += static_cast<int>(strlen(t)) + kStringEndLength;
  if (write_int(fd, bytes) || write_int(fd, static_cast<int>(texts.size()))) return -1;
  int written = 0, count = 0;
  for (const char *t : texts)
    if (write_string(fd, t, &written, &count)) return -1;
  return 0;
}

int read_code(int fd, int *value) {
  unsigned char b[4];
  if (read_all(fd, b, sizeof b) != sizeof b) return -1;
  *value = static_cast<int>(static_cast<unsigned int>(b[0]) | static_cast<unsigned int>(b[1]) << 8 |
                            static_cast<unsigned int>(b[2]) << 16 |
                            static_cast<unsigned int>(b[3]) << 24);
  return 0;
}

int read_int(int fd, int *value) {
  if (read_code(fd, value) == 0) return 0;
  fprintf(stderr, "manage_binary: read_int(): \nread failed on:  %d", fd);
  return -1;
}

char *extract_string(char *text) {
  char *end = strstr(text, kStringEnd);
  if (!end) return nullptr;
  *end = '\0';
  return text;
}

void reset_string_array(char **array, int n, int size) {
  for (int i = 0; i < size; i++) {
    if (i < n) free(array[i]);
    array[i] = nullptr;
  }
}

int read_string_block(int fd, int wanted, std::vector<std::string> &strings, bool keep,
                      StringBlockHeader *header) {
  strings.clear();
  int bytes = 0, count = 0;
  if (read_int(fd, &bytes) || read_int(fd, &count)) return -1;
  if (header) *header = {bytes, count};
  if (bytes < 0) return -1;
  off_t left = bytes_left(fd);
  if (left < 0) return -1;
  if (bytes > left) {
    lseek(fd, 0, SEEK_END);
    return -1;
  }
  if (count < wanted || count > kMaxBlockStrings || !keep) {
    lseek(fd, bytes, SEEK_CUR);
    return count < wanted || count > kMaxBlockStrings ? -1 : 0;
  }
  std::string block(static_cast<size_t>(bytes), '\0');
  if (read_all(fd, block.data(), block.size()) != block.size()) return -1;
  // block.c_str() ends in a NUL, so no search runs past the block.
  char *text = block.data();
  size_t offset = 0;
  for (int i = 0; i < count; i++) {
    char *s = extract_string(text + offset);
    if (!s) return -1;
    strings.emplace_back(s);
    offset += strings.back().size() + kStringEndLength;
  }
  return 0;
}
