// What every fuzzer of a file reader shares: the file each input is handed
// over in, in the working directory (the build tree), removed at the end of
// the run. The quiet hooks are the object libraries quorlin_silent_hook and
// quorlin_empty_timeout_hook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// "./<name>.<pid>", made known for removal at exit.
std::string privateInputFile(const char *name);
// Replaces the file's contents by the input.
void writeInput(const std::string &path, const uint8_t *data, size_t size);
