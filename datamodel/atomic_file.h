// Rewriting a file whole: the new contents go to a temporary file in the same
// directory, which then replaces the file, so that a crash never leaves half
// a file behind.
#pragma once

#include <string>

// Writes contents as path's new contents with the given mode for a new file
// (an existing file keeps its mode); false when it cannot be written.
bool replaceFileContents(const std::string &path, const std::string &contents, unsigned mode);

// Writes contents as a new file with the given mode, the same way; false
// when it cannot be written, or with errno EEXIST when something already
// exists at path (which is left as it was).
bool createFileContents(const std::string &path, const std::string &contents, unsigned mode);
