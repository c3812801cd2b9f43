#include "Programs/Formatter/job_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "Programs/filter_common/printer_codes.h"

namespace {

// The job is most of what goes down the print path, into a pipe to the
// transport: blocks as large as cat's keep the pipe as busy as cat would.
constexpr size_t kBlock = 128 * 1024;

enum class Moved { All, Unable, Failed };

// Moves the rest of fd to standard output inside the kernel, where one of
// the two is a pipe (the print path's usual case): the job then never passes
// through the program. Unable when nothing could be moved this way.
Moved splice_to_output(int fd) {
  for (bool moved = false;;) {
    ssize_t n = splice(fd, nullptr, STDOUT_FILENO, nullptr, kBlock, SPLICE_F_MOVE | SPLICE_F_MORE);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return !moved && errno == EINVAL ? Moved::Unable : Moved::Failed;
    if (n == 0) return Moved::All;
    moved = true;
  }
}

bool copy_fd(int fd) {
  switch (splice_to_output(fd)) {
    case Moved::All:
      return true;
    case Moved::Failed:
      return false;
    case Moved::Unable:
      break;
  }
  char block[kBlock];
  for (;;) {
    ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!write_output(block, static_cast<size_t>(n))) return false;
  }
}

bool white(int c) { return c == 0x04 || c == '\t' || c == '\n' || c == '\r' || c == ' '; }

}  // namespace

JobStream::~JobStream() {
  if (fd_ > STDERR_FILENO) close(fd_);
}

int JobStream::byte_at(size_t index) {
  while (pending_.size() <= index && !ended_) {
    char c;
    ssize_t n = read(fd_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ended_ = true;
    else
      pending_.push_back(c);
  }
  return index < pending_.size() ? static_cast<unsigned char>(pending_[index]) : -1;
}

int JobStream::sniff() {
  size_t at = 0;
  while (white(byte_at(at))) at++;
  if (byte_at(at) < 0 || byte_at(at + 2) < 0) return STREAM_PCL;
  return byte_at(at) == '%' && byte_at(at + 1) == '!' ? STREAM_POSTSCRIPT : STREAM_PCL;
}

bool JobStream::copy_to_output() {
  if (!pending_.empty() && !write_output(pending_)) return false;
  pending_.clear();
  return ended_ || copy_fd(fd_);
}

int sniff_stream(JobStream &input) { return input.sniff(); }

bool copy_file_to_output(const std::string &path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = copy_fd(fd);
  close(fd);
  return ok;
}
