// Compiling a generated printer description, from its text to the binary
// file: the time per option must stay flat as the description grows (menu
// entries and reference checks look names up among the blocks, which must
// not turn quadratic). Reported as options per second with the fitted
// complexity, from about 1,000 options to the largest mix a file holds (it
// takes at most 199 blocks of at most 50 choices each).
//
// The grammar and the writer run in-process, as the program runs them, but
// without recording the description in the description list: a release
// build would write that list into the machine's installation tree.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Programs/Digester/description_grammar.h"
#include "Programs/Digester/description_lexer.h"
#include "common_libraries/NLS/nls.h"

namespace {

constexpr int kChoicesPerList = 50;

std::string q(const std::string &s) { return "\"" + s + "\""; }

std::string pdd_block(const std::string &name, const std::string &init) {
  return "pdd_block " + q(name) +
         " {\n"
         "init_sequence " +
         q(init) +
         "\n"
         "banner_init_sequence " +
         q(init) +
         "\n"
         "init_modes \"${27}%-12345X@PJL${10}\"\n"
         "end_string \"@PJL ENTER LANGUAGE = " +
         name +
         "${10}\"\n"
         "special_string1 \"${27}%-12345X\"\n"
         "special_string2 \"none\"\n"
         "special_string3 \"none\"\n"
         "special_char1 0\n"
         "special_char2 0\n"
         "special_char3 0\n"
         "}\n";
}

std::string texts(const std::string &name) {
  return "title " + q(name + " title") + "\nprompt " + q("Choose " + name) + "\nhelp " +
         q(name + "_Help") + "\n";
}

std::string list_block(const std::string &name) {
  std::string out = "list " + q(name) + " {\n" + texts(name) + "option_type list {\n";
  for (int i = 0; i < kChoicesPerList; i++) {
    std::string n = std::to_string(i);
    if (i == 1) out += "default_item\n";
    out += "title " + q("Choice " + n) + "\ndesc " + q("Setting " + n + " of " + name) +
           "\nvalue " + q("v" + n) + "\np_code " + q("@PJL SET " + name + " = " + n + "${10}") +
           "\n";
  }
  return out + "}\n}\n";
}

// A string or number block whose value is sent in its printer code.
std::string typed_block(const std::string &kind, const std::string &name, const char *fields) {
  return kind + " " + q(name) + " {\n" + texts(name) + "option_type " + kind + " {\n" + fields +
         "validation_function \"none\"\n"
         "p_code " +
         q("@PJL SET " + name + " = $${" + name + "}${10}") + "\n}\n}\n";
}

std::string string_block(const std::string &name) {
  return typed_block("string", name,
                     "valid_type 1 2 8\ndefault_string \"Letter\"\n"
                     "exclude_chars_set \"*?\"\ninclude_chars_set \"_\"\nmax_length 31\n");
}

std::string number_block(const std::string &name) {
  return typed_block("number", name, "default_value 1\ndecimal 0\nmin 1\nmax 999\nnumber_type 0\n");
}

struct Generated {
  std::string text;
  int options = 0;  // choices of the lists, strings and numbers
};

// Two data streams, the data-stream list, lists of 50 choices, one string
// and one number option for every 25 lists (at least one of each), and menus
// of up to 100 entries naming every option block.
Generated description(int lists) {
  int others = std::max(1, lists / 25);
  Generated g;
  std::string &out = g.text;
  out = "pdd_file\n" + pdd_block("ps", "list_0,string_0,number_0") +
        pdd_block("pcl", "list_1,number_0");
  out += "list \"ds_list\" {\n" + texts("ds_list") + "option_type list {\n";
  for (const char *stream : {"ps", "pcl", "automatic"})
    out += "title " + q(stream) + "\ndesc " + q(std::string(stream) + " jobs") + "\nvalue " +
           q(stream) + "\nnext_ptr \"install_queue()\"\n";
  out += "}\n}\n";
  g.options = 3;

  std::string entries;  // one menu line per option block
  auto group = [&](const char *kind, int count, std::string (*block)(const std::string &)) {
    for (int i = 0; i < count; i++) {
      std::string name = std::string(kind) + "_" + std::to_string(i);
      out += block(name);
      entries += "sub_" + std::string(kind) + " " + q(name) + "\n";
    }
  };
  group("list", lists, list_block);
  group("string", others, string_block);
  group("number", others, number_block);
  g.options += lists * kChoicesPerList + 2 * others;

  // Menus last, each naming the next hundred option blocks.
  int menu = 0;
  for (size_t start = 0; start < entries.size(); menu++) {
    size_t end = start;
    for (int n = 0; n < 100 && end < entries.size(); n++) end = entries.find('\n', end) + 1;
    std::string name = "menu_" + std::to_string(menu);
    out += "menus " + q(name) + " {\n" + texts(name) + "next_ptr \"install_queue()\"\n" +
           entries.substr(start, end - start) + "}\n";
    start = end;
  }
  return g;
}

// Standard error to /dev/null while it lives: the compiler reports every
// stage of every compile there.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    fflush(stderr);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(null);
  }
  ~QuietStderr() {
    fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

// The outcome of compiling text into output.b: 0 when it was written.
int compile(const std::string &text, const std::string &output) {
  FILE *in = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  if (!in) return -1;
  set_description_input(in);
  file_name = output;
  int result = yyparse();
  if (result == 0 && !description_input_at_end()) result = 1;
  fclose(in);
  return result;
}

void CompileDescription(benchmark::State &state) {
  openNLSMessageCatalogue(0);
  Generated g = description(static_cast<int>(state.range(0)));
  std::string dir = std::filesystem::temp_directory_path() / "bench_digester.XXXXXX";
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  std::string output = dir + "/generated";
  int result = 0;
  {
    QuietStderr quiet;
    for (auto _ : state) {
      result = compile(g.text, output);
      if (result != 0) break;
    }
  }
  std::filesystem::remove_all(dir);
  if (result != 0) {
    state.SkipWithError(
        ("the generated description does not compile: " + std::to_string(result)).c_str());
    return;
  }
  state.SetItemsProcessed(state.iterations() * g.options);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g.text.size()));
  state.counters["options"] = g.options;
  state.SetComplexityN(g.options);
}

}  // namespace

// Lists of 50 choices: about 1,000 to 9,000 options; 180 lists with their
// strings, numbers and menus fill the 199 blocks a file holds.
BENCHMARK(CompileDescription)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Arg(160)
    ->Arg(180)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_MAIN();
