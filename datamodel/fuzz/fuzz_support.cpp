/*
 * Names a private input file for a fuzzer and refills it for each input.
 */
#include "datamodel/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::string> &made() {
  static std::vector<std::string> paths;
  return paths;
}

}  // namespace

std::string privateInputFile(const char *name) {
  std::string path = std::string("./") + name + "." + std::to_string(getpid());
  // Registered once, with the first name. The list already exists by then, so at exit it is
  // destroyed only after this handler has run.
  if (made().empty())
    std::atexit([] {
      for (const std::string &p : made()) unlink(p.c_str());
    });
  made().push_back(path);
  return path;
}

void writeInput(const std::string &path, const uint8_t *data, size_t size) {
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
}
