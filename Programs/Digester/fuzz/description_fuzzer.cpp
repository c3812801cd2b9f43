// Text descriptions of any bytes through the compiler's lexer and grammar,
// the way Digester runs them: parse after parse to the end of the input,
// compiled descriptions written to a private folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Programs/Digester/description_grammar.h"
#include "Programs/Digester/description_lexer.h"
#include "common_libraries/paths/paths.h"

namespace {

// Thrown where Digester would exit.
struct RunEnded {};

[[noreturn]] void end_run(int) { throw RunEnded{}; }

std::string folder;

void remove_folder() { std::filesystem::remove_all(folder); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  std::string base = paths::tmp_dir() + "/description-fuzz-XXXXXX";
  if (!mkdtemp(base.data())) abort();
  folder = base;
  atexit(remove_folder);
  file_name = folder + "/out";
  description_exit_hook = end_run;
  // The constructors' refusals and the scan limit's report.
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  FILE *in = fmemopen(text.data(), text.size() + 1, "r");  // the NUL ends every input
  if (!in) return 0;
  reset_description_lexer();
  reset_description_tables();
  set_description_input(in);
  try {
    while (!description_input_at_end())
      if (yyparse() == -1) break;
  } catch (const RunEnded &) {
  }
  fclose(in);
  return 0;
}
