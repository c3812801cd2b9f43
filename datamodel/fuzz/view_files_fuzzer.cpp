// Feeds arbitrary bytes to the printer view file reader, which must stay
// within the caller's array and server buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datamodel/fuzz/fuzz_support.h"
#include "datamodel/memory.h"
#include "datamodel/printer_view.h"

namespace {

std::string path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  path = privateInputFile("view_files_fuzzer");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  writeInput(path, data, size);
  char *addresses[8];
  int count = 0;
  char server[16];
  if (readPrinterViewListFile(path.c_str(), addresses, 8, &count, server, sizeof server, 0)) {
    if (count < 0 || count > 8 || std::strlen(server) >= sizeof server) std::abort();
    for (int i = 0; i < count; ++i) Free(addresses[i]);
  }
  return 0;
}
