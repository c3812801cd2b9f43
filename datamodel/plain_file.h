// Opening the files the programs read at start-up and from the spool: only a
// plain file is read. A fifo or a device planted in a file's place would
// hold the program in its open or its first read for ever, so nothing is
// waited for while the file is opened, and anything else is refused.
#pragma once

#include <cstdio>

// The descriptor of the plain file name in the directory dir (AT_FDCWD for
// a path), opened for reading; with followLink false a link at name is
// refused. -1 (errno set, EINVAL for a file that is no plain file) on
// failure.
int openPlainFile(int dir, const char *name, bool followLink);

// The same as a stream; null on failure.
FILE *openPlainStream(int dir, const char *name, bool followLink);
