// Command lines and the registration answer as the start-up reads them: the
// input is split at NUL bytes into arguments; the shared options' flags are
// looked up and taken away, and the vector must stay whole and null-ended;
// the whole input is also taken as the server's version answer.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/shared_options.h"
#include "datamodel/memory.h"

namespace {

constexpr const char *kFlags[] = {"-debug", "-nocache", "-packet", "-NS", "-S",
                                  "-v",     "-Version", "-d",      "-C",  "-display"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> words = {"lsztkque"};
  size_t start = 0;
  while (start <= input.size() && words.size() < 200) {
    const size_t end = input.find('\0', start);
    words.push_back(
        input.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());

  for (const char *flag : kFlags) {
    Free(getArgumentNoShift(argc, argv.data(), flag));
    char *value = getArgument(&argc, argv.data(), flag);
    if (value) parseDebugValue(value);
    Free(value);
    if (argc < 1 || argv[argc] != nullptr) abort();
    for (int i = 0; i < argc; ++i)
      if (!argv[i]) abort();
  }
  setServerVersion(input.c_str());
  return 0;
}
