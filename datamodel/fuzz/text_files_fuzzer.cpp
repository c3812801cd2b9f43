// Feeds arbitrary bytes to the readers of tag files and of the description
// list, and checks that what the description list writes reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common_libraries/paths/paths.h"
#include "datamodel/descriptions.h"
#include "datamodel/fuzz/fuzz_support.h"
#include "datamodel/tag_file.h"

namespace {

std::string descFile;

std::string listText(const OptionList *list) {
  std::string text;
  for (; list; list = list->next) text += std::string(list->name) + "\n" + list->value + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // A private root in the working directory (the build tree), removed at
  // the end of the run.
  static char pattern[] = "text_files_fuzzer.XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  static std::string root = std::filesystem::absolute(pattern).string();
  setenv("QUORLIN_TEST_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(paths::install_path("/etc/pdd/bin"));
  descFile = paths::install_path("/etc/pdd/bin/desc.file");
  std::atexit([] { std::filesystem::remove_all(root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  writeInput(descFile, data, size);
  char value[TAG_VALUE_SIZE];
  for (const char *tag : {"queue_name", "device_name", "", "a"})
    if (Get_tag_value(descFile.c_str(), tag, value) == 0 && std::strlen(value) >= TAG_VALUE_SIZE)
      std::abort();

  readInPrinterDescriptionFile();
  std::string first = listText(getDescriptionOptionList());
  writeOutPrinterDescriptionFile();
  readInPrinterDescriptionFile();
  if (listText(getDescriptionOptionList()) != first) std::abort();
  freeOptionList(getDescriptionOptionList());
  setDescriptionOptionList(nullptr);
  return 0;
}
