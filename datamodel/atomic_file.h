// Rewriting a file whole: the new contents go to a temporary file in the same
// directory, which then replaces the file, so that a crash never leaves half
// a file behind.
//
// The forms taking a directory descriptor do all their work relative to it:
// a directory someone else can write in is opened once (without following a
// link), and swapping it, or any path above it, for a link afterwards
// changes nothing.
#pragma once

#include <string>

// Writes contents as the new contents of name in the directory dir with the
// given mode for a new file (an existing plain file keeps its mode; a link at
// name is replaced, never followed); false when it cannot be written.
bool replaceFileContentsAt(int dir, const std::string &name, const std::string &contents,
                           unsigned mode);
// Writes contents as a new file name in dir with the given mode, the same
// way; false when it cannot be written, or with errno EEXIST when something
// already exists at name (which is left as it was).
bool createFileContentsAt(int dir, const std::string &name, const std::string &contents,
                          unsigned mode);

// The same for a path, relative to the directory path names.
bool replaceFileContents(const std::string &path, const std::string &contents, unsigned mode);
bool createFileContents(const std::string &path, const std::string &contents, unsigned mode);

#ifdef QUORLIN_TEST_SEAMS
// Called when a write begins, after every check of its caller: a test swaps
// a folder there to show the write still lands where it was checked. Null
// for none.
void setAtomicWriteSeam(void (*hook)());
#endif
