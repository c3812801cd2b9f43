// Feeds arbitrary bytes to the flash file check, which must give a kind or
// refuse, and never read outside the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "validfunctions.h"

void displayError(const char *, int, const char *, const char *) {}
void startTimeOut() {}

namespace {

std::string path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  path = "flash_files_fuzzer." + std::to_string(getpid());
  std::atexit([] { unlink(path.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  int kind = valid_flash_file(path.c_str());
  if (kind < 0 || kind > 8) std::abort();
  return 0;
}
