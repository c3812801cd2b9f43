// parfeed's writes to a bidirectional parallel port: each write waits until
// the port reports the printer ready.
#pragma once

#include <sys/types.h>

#include <cstddef>

// The pause before ready test number attempt (from 1): none for the first
// four, then 5 s, 30 s from the 16th, 60 s from the 32nd on.
unsigned ready_wait_seconds(unsigned attempt);

// Waits, without limit, until the port is ready, then writes once; write(2)'s
// result. A port without the ready test fails at once with -1.
ssize_t bpp_write(int fd, const void *bytes, size_t count);

// The whole block through bpp_write; false on a write error.
bool write_buf(int fd, const char *bytes, size_t count);
