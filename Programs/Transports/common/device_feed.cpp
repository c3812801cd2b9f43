/*
 * Moves a print job from a file or standard input to a device held under a lock. take_job_file
 * selects the input, open_locked_device must come before copy_job, and release_device follows it.
 * The block writer is passed in, so a device with special needs can replace write_block. Errors in
 * these steps print a message and end the program, so returning means success. set_abort_device
 * tells the signal handler which descriptor is held at the moment.
 */
#include "Programs/Transports/common/device_feed.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Programs/Transports/common/qnstrcpy.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace feed {
namespace {

// With F_SETLKW the call waits for the lock, with F_SETLK it fails at once when another process
// holds it. An interrupted call is repeated.
int set_lock(int fd, short type, int command) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;  // start 0, length 0: the whole device
  int result;
  while ((result = fcntl(fd, command, &lock)) < 0 && errno == EINTR) {
  }
  return result;
}

// Reads up to count bytes; going on after interruptions.
ssize_t read_some(int fd, char *bytes, size_t count) {
  ssize_t n;
  while ((n = read(fd, bytes, count)) < 0 && errno == EINTR) {
  }
  return n;
}

int open_job_file(const Program &program, const char *path) {
  struct stat st;
  // Looking first separates a missing file, answered with the usage text and 255, from one that
  // cannot be opened, which ends with 1.
  if (stat(path, &st) != 0) {
    NLSfprintf(stderr, msg::CATSnofile_41, program.name, path);
    usage(program);
    exit(255);
  }
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    NLSfprintf(stderr, msg::CATScantopen_10, program.name, path);
    exit(1);
  }
  return fd;
}

}  // namespace

void usage(const Program &program) { NLSfprintf(stderr, program.usage_message, program.name); }

void take_job_file(const Program &program, const char *value, char *field, size_t field_size,
                   int &job) {
  // The file is opened by the copy in field, so the name kept and the file read agree. Only an
  // earlier job file is closed; standard input stays open.
  qnstrcpy(field, value, field_size);
  if (job != STDIN_FILENO) close(job);
  job = open_job_file(program, field);
}

int open_locked_device(const Program &program, const char *device) {
  int fd = open(device, O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    NLSfprintf(stderr, msg::CATScantopen_10, program.name, device);
    exit(255);
  }
  // Registered before the wait for the lock, which may be long, so a cancel during it also closes
  // the device.
  set_abort_device(fd);
  if (set_lock(fd, F_WRLCK, F_SETLKW) < 0) {
    NLSfprintf(stderr, msg::CATSexclusivelock_21, program.name, device);
    exit(255);
  }
  return fd;
}

void release_device(const Program &program, int fd, const char *device) {
  // Cleared first, so that a signal from here on does not make the handler unlock or close a
  // descriptor already given up.
  set_abort_device(-1);
  if (set_lock(fd, F_UNLCK, F_SETLK) < 0) {
    NLSfprintf(stderr, msg::CATSnoreleaselock_44, program.name, device);
    exit(255);
  }
  if (close(fd) < 0) {
    NLSfprintf(stderr, msg::CATScantclose_6, program.name, device);
    exit(255);
  }
}

bool write_whole(int fd, const char *bytes, size_t count, WriteFn write_some) {
  while (count > 0) {
    ssize_t n = write_some(fd, bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After a short write the rest follows: of 4096 bytes with 1000 written, the next attempt
    // starts at offset 1000 with 3096 left.
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool write_block(int fd, const char *bytes, size_t count) {
  return write_whole(fd, bytes, count, ::write);
}

void copy_job(const Program &program, int job, int device_fd, const char *device, size_t block_size,
              BlockWriter write_one) {
  std::vector<char> block(block_size);
  for (;;) {
    // block_size must be above 0, since a read into an empty buffer returns 0 and would pass for
    // the end of the job. A short read, as from a pipe, goes on as a shorter block without waiting
    // for more.
    ssize_t n = read_some(job, block.data(), block.size());
    if (n == 0) return;
    if (n < 0) {
      fprintf(stderr, "%s: read failed on the job : %s\n", program.name, strerror(errno));
      exit(255);
    }
    if (!write_one(device_fd, block.data(), static_cast<size_t>(n))) {
      NLSfprintf(stderr, msg::CATSwritefailed_74, program.name, device);
      exit(255);
    }
  }
}

}  // namespace feed
