// Feeds arbitrary bytes as each of the printer-type definition files, and
// checks that every string the syntax gives back is one of the file's
// quoted strings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common_libraries/paths/paths.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/gengui_syntax.h"
#include "datamodel/status.h"

namespace {

std::string pixmapDir;

void writeFile(const std::string &path, const uint8_t *data, size_t size) {
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void checkSyntax(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> strings;
  if (!GenGuiParse(text.c_str(), strings)) return;
  for (const std::string &s : strings) {
    if (s.empty() || s.find('"') != std::string::npos) std::abort();
    if (s != " " && text.find('"' + s + '"') == std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // A private root in the working directory (the build tree), removed at
  // the end of the run.
  static char pattern[] = "def_files_fuzzer.XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  static std::string root = std::filesystem::absolute(pattern).string();
  setenv("QUORLIN_TEST_ROOT", root.c_str(), 1);
  pixmapDir = paths::install_path("/etc/pixmap");
  std::filesystem::create_directories(pixmapDir + "/kind");
  std::atexit([] { std::filesystem::remove_all(root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  checkSyntax(data, size);

  // The same bytes as a panel layout and a status list of one type listed
  // in a good printers.def, then as printers.def itself.
  const char types[] = "{ \"1\" \"8 kind a b c\" }\n";
  writeFile(pixmapDir + "/printers.def", reinterpret_cast<const uint8_t *>(types),
            sizeof types - 1);
  writeFile(pixmapDir + "/kind/oppanel.def", data, size);
  writeFile(pixmapDir + "/kind/status.def", data, size);
  writeFile(pixmapDir + "/status.def", data, size);
  GenGuiForgetTypeList();
  const int screens = OPgetScreens(8);
  for (int i = 0; i < screens; ++i)
    if (!OPgetScreen(8, i)->normalFont) std::abort();
  OPgetAttLength(8);
  initStatusArray();
  findStatusNode("R1", 8);
  forgetStatusArray();

  writeFile(pixmapDir + "/printers.def", data, size);
  GenGuiForgetTypeList();
  PrinterTypeList *list = GenGuiGetTypeList();
  for (int i = 0; i < list->count; ++i)
    if (GenGuiIndex(list, list->entries[i].type) < 0) std::abort();
  GenGuiReadFile(nullptr);
  return 0;
}
