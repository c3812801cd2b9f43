// What serialfeed and parfeed share: the job input, the device held under an
// exclusive lock for the whole job, the block-by-block copy, and the clean
// stop when the job is cancelled by a signal.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace feed {

// The running program: the first argument of its messages and its usage text.
struct Program {
  const char *name;
  int usage_message;
};

// The usage text on standard error.
void usage(const Program &program);

// Takes a -f value: keeps it cut to the field and opens it as the job in
// place of standard input or an earlier -f. The file must exist (message 41,
// the usage text, 255) and be readable (message 10, status 1).
void take_job_file(const Program &program, const char *value, char *field, size_t field_size,
                   int &job);

// Opens the device for writing (message 10, 255), hands it to the abort
// handler, and waits for an exclusive lock on it (message 21, 255).
int open_locked_device(const Program &program, const char *device);

// Releases the lock (message 44, 255) and closes the device (message 6, 255).
void release_device(const Program &program, int fd, const char *device);

// One attempt at writing, with write(2)'s contract.
using WriteFn = ssize_t (*)(int fd, const void *bytes, size_t count);

// Writes all of a block through write_some, going on after short writes and
// interruptions. False on a write error, with errno set.
bool write_whole(int fd, const char *bytes, size_t count, WriteFn write_some);

// A whole block with plain writes.
bool write_block(int fd, const char *bytes, size_t count);

// A writer of one whole block; false on a write error.
using BlockWriter = bool (*)(int fd, const char *bytes, size_t count);

// Copies the job to the device in blocks of block_size until the end of the
// job. A write error prints message 74 and a read error a line of its own;
// both end the program with 255, since the job did not reach the printer.
void copy_job(const Program &program, int job, int device_fd, const char *device, size_t block_size,
              BlockWriter write_one);

// Composes the texts of abortjob and makes it the handler of SIGHUP, SIGINT,
// SIGQUIT and SIGTERM.
void setup_abortjob(const Program &program);

// The device abortjob releases and closes (-1: none).
void set_abort_device(int fd);

// The signal handler: reports the signal, releases the lock, closes the
// device and ends with 255. Only async-signal-safe calls.
void abortjob(int signal_number);

}  // namespace feed
