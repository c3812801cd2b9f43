// Feeds arbitrary bytes to the flash file check, which must give a kind or
// refuse, and never read outside the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "datamodel/fuzz/fuzz_support.h"
#include "datamodel/validfunctions.h"

namespace {

std::string path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  path = privateInputFile("flash_files_fuzzer");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  writeInput(path, data, size);
  int kind = valid_flash_file(path.c_str());
  if (kind < 0 || kind > 8) std::abort();
  return 0;
}
