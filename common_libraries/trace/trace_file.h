// Opening a trace file. A program that may run with raised rights (a filter
// run by the print service as lp or root, a tool installed set-user-id) must
// not let a trace name, or a symbolic link planted at it, make it truncate a
// file that only its owner may write.
#pragma once

// Creates or truncates path for writing, with mode 0600 when it is created,
// with the rights of the real user and never through a symbolic link.
// Returns the descriptor (close-on-exec), or -1 with errno set; the process
// ends with status 255 when it cannot take its raised rights back.
int open_trace_file(const char *path);
