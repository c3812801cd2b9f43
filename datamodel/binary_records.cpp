/*
 * Encodes and decodes the integers and "$$$"-ended strings of the binary description files.
 * Writers append to a string in memory or go straight to a descriptor through write_all. Readers
 * load a file with read_whole_file and walk it with a RecordReader, whose offset moves only over
 * bytes known to exist; read_string_block checks a block's counters against that reader before
 * copying strings. The error reports keep one fixed form on standard error.
 */
#include "datamodel/binary_records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int decode_int(const char *bytes) {
  // Going through unsigned char stops a byte such as 0xFF from being sign-extended and overwriting
  // the higher bytes.
  const unsigned char *b = reinterpret_cast<const unsigned char *>(bytes);
  return static_cast<int>(static_cast<unsigned int>(b[0]) | static_cast<unsigned int>(b[1]) << 8 |
                          static_cast<unsigned int>(b[2]) << 16 |
                          static_cast<unsigned int>(b[3]) << 24);
}

// The first "$$$" in [text, end), or null.
const char *find_string_end(const char *text, const char *end) {
  while (end - text >= kStringEndLength) {
    // The last two bytes are left out of the search, so d[1] and d[2] stay inside the range: of 5
    // bytes, only the first 3 can start an end mark.
    const char *d = static_cast<const char *>(
        memchr(text, '$', static_cast<size_t>(end - text) - (kStringEndLength - 1)));
    if (!d) return nullptr;
    if (d[1] == '$' && d[2] == '$') return d;
    text = d + 1;
  }
  return nullptr;
}

void report_short_read(int fd) {
  fprintf(stderr, "manage_binary: read_int(): \nread failed on:  %d", fd);
}

// Reads up to size bytes, going on after interruptions; the number read, or
// -1 when a read fails.
ssize_t read_all(int fd, char *data, size_t size) {
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, data + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

}  // namespace

bool storable_string(const char *text) {
  size_t n = strlen(text);
  // A final "$" would merge with the end mark: "a$" is stored as "a$$$$", which reads back as "a"
  // and leaves a stray "$" at the start of the next string.
  return strstr(text, kStringEnd) == nullptr && (n == 0 || text[n - 1] != '$');
}

void put_int(Out &out, int value) {
  unsigned int u = static_cast<unsigned int>(value);
  // Shifting the unsigned value makes the order independent of the machine: 258 becomes the bytes
  // 2, 1, 0, 0.
  const char bytes[4] = {static_cast<char>(u), static_cast<char>(u >> 8),
                         static_cast<char>(u >> 16), static_cast<char>(u >> 24)};
  out.append(bytes, sizeof bytes);
}

int put_string(Out &out, const char *text, int *stringBytes, int *stringCount) {
  if (!storable_string(text)) {
    fprintf(stderr,
            "manage_binary: write_string(): \ncannot store '%s': a text may not hold \"$$$\" "
            "or end in \"$\".\n",
            text);
    return -1;
  }
  size_t n = strlen(text);
  out.append(text, n).append(kStringEnd, kStringEndLength);
  *stringBytes += static_cast<int>(n) + kStringEndLength;
  *stringCount += 1;
  return 0;
}

int put_string_block(Out &out, const std::vector<const char *> &texts) {
  int bytes = 0;
  // The byte counter includes the end marks, and it must be known before any text is put: "ab" and
  // "" give 5 + 3 = 8 bytes and a count of 2.
  for (const char *t : texts) bytes += static_cast<int>(strlen(t)) + kStringEndLength;
  put_int(out, bytes);
  put_int(out, static_cast<int>(texts.size()));
  int written = 0, count = 0;
  for (const char *t : texts)
    if (put_string(out, t, &written, &count)) return -1;
  return 0;
}

bool write_all(int fd, const void *data, size_t size) {
  const char *p = static_cast<const char *>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write of 0 bytes sets no errno and would repeat for ever, so it is turned into a failure
    // with a reason.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int write_int(int fd, int value) {
  Out out;
  put_int(out, value);
  if (write_all(fd, out.data(), out.size())) return 0;
  fprintf(stderr, "manage_binary: write_int(): \nwrite failed on:  %d", value);
  return -1;
}

int write_string(int fd, const char *text, int *stringBytes, int *stringCount) {
  Out out;
  // Local counters keep the caller's totals unchanged unless the whole string reached the file.
  int bytes = 0, count = 0;
  if (put_string(out, text, &bytes, &count)) return -1;
  if (!write_all(fd, out.data(), out.size())) {
    fprintf(stderr, "manage_binary: write_int(): \nwrite failed on:  %s", text);
    return -1;
  }
  *stringBytes += bytes;
  *stringCount += count;
  return 0;
}

int read_int(int fd, int *value) {
  char b[4];
  // A failed read's -1 is converted to a huge unsigned value here, so it differs from 4 just as a
  // short count does.
  if (read_all(fd, b, sizeof b) == sizeof b) {
    *value = decode_int(b);
    return 0;
  }
  report_short_read(fd);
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
    // Slots from n on are cleared without being freed, so they may hold anything beforehand.
    if (i < n) free(array[i]);
    array[i] = nullptr;
  }
}

bool read_whole_file(int fd, std::string &contents) {
  // A regular file is read in one call of the size it has: description files
  // are replaced by renaming, never written in place. Anything else (a pipe,
  // a file that tells no size) is read in growing steps until its end.
  struct stat st;
  bool sized = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  size_t step = sized ? static_cast<size_t>(st.st_size) : 64 * 1024;
  size_t used = 0;
  // Without a known size the steps are 64 KiB, 128 KiB and so on; read_all comes back short only
  // at the end of the input, which ends the loop.
  for (;; step *= 2) {
    contents.resize(used + step);
    ssize_t got = read_all(fd, contents.data() + used, step);
    if (got < 0) {
      contents.resize(used);
      return false;
    }
    used += static_cast<size_t>(got);
    if (sized || static_cast<size_t>(got) < step) break;
  }
  // Cuts off the unfilled tail, also when a regular file turned out shorter than fstat said.
  contents.resize(used);
  return true;
}

bool RecordReader::get_code(int &value) {
  // The check comes before decoding, so a failed call leaves both value and offset as they were.
  if (remaining() < 4) return false;
  value = decode_int(position());
  offset_ += 4;
  return true;
}

int RecordReader::get_int(int &value) {
  if (get_code(value)) return 0;
  report_short_read(fd_);
  return -1;
}

int read_string_block(RecordReader &in, int wanted, std::vector<std::string> &strings, bool keep,
                      StringBlockHeader *header) {
  strings.clear();
  int bytes = 0, count = 0;
  if (in.get_int(bytes) || in.get_int(count)) return -1;
  if (header) *header = {bytes, count};
  // Tested before the conversion to size_t, where a negative count would become huge and consume
  // the rest of the file.
  if (bytes < 0) return -1;
  size_t size = static_cast<size_t>(bytes);
  if (size > in.remaining()) {
    in.skip_to_end();
    return -1;
  }
  const char *text = in.position();
  // The block is stepped over before its strings are checked, so a later failure still leaves the
  // reader at the byte after the block, ready for the next record.
  in.skip(size);
  // Bounding count here also keeps the reserve below to at most 100 strings.
  if (count < wanted || count > kMaxBlockStrings) return -1;
  if (!keep) return 0;
  // Each string ends at the first "$$$" after its start; a NUL before it
  // ends the text there, so the string has no end and the record fails.
  const char *end = text + size;
  strings.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; i++) {
    const char *stop = find_string_end(text, end);
    if (!stop || memchr(text, '\0', static_cast<size_t>(stop - text))) return -1;
    // Copies the text without its end mark; bytes left in the block after the last counted string
    // are ignored.
    strings.emplace_back(text, stop);
    text = stop + kStringEndLength;
  }
  return 0;
}
