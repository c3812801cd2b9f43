// Reading a binary description file of many records: the time per record
// must stay flat as the file grows (menus are resolved by name against the
// nodes before them, which must not turn quadratic). Reported with the
// fitted complexity over files of 10,000 and 20,000 records, of which the
// reader keeps the first 199; and for a file of 199 records, all kept, as
// the largest description a program loads.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "datamodel/binary_description.h"
#include "datamodel/binary_records.h"

namespace {

void word(std::string &out, int v) {
  for (int i = 0; i < 4; i++) out.push_back(static_cast<char>(static_cast<unsigned>(v) >> (8 * i)));
}

void block(std::string &out, std::initializer_list<std::string> strings) {
  std::string text;
  for (const std::string &s : strings) text += s + kStringEnd;
  word(out, static_cast<int>(text.size()));
  word(out, static_cast<int>(strings.size()));
  out += text;
}

// records records: strings, and after every ninth a menu naming the nine
// before it, as a compiled description is laid out.
std::string description(int records) {
  std::string out;
  for (int i = 0; i < records; i++) {
    std::string tag = "option_" + std::to_string(i);
    if (i % 10 == 9) {
      word(out, static_cast<int>(NodeFileCode::Menu));
      block(out, {"Menu", tag, "Choose", "Menu_Help", "none"});
      word(out, 9);
      std::string names;
      for (int j = i - 9; j < i; j++) names += "option_" + std::to_string(j) + kStringEnd;
      word(out, static_cast<int>(names.size()));
      word(out, 9);
      out += names;
    } else {
      word(out, static_cast<int>(NodeFileCode::String));
      block(out, {"Title", tag, "Prompt", "Help", "none", "default", "#", "_", "none", "none"});
      word(out, 3);
      word(out, 32);
    }
  }
  return out;
}

void ReadDescription(benchmark::State &state) {
  int records = static_cast<int>(state.range(0));
  std::string bytes = description(records);
  int fd = memfd_create("description", 0);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    abort();
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  for (auto _ : state) {
    NodePtr *top = read_parsed_node_ptr(path.c_str());
    if (!top) abort();
    freeMenuNode(static_cast<MenuNode *>(top->record), 0);
    top->record = nullptr;
    freeNodePtr(top, 0);
  }
  close(fd);
  state.SetItemsProcessed(state.iterations() * records);
  state.SetComplexityN(records);
}

}  // namespace

BENCHMARK(ReadDescription)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);
BENCHMARK(ReadDescription)->Name("ReadFullDescription")->Arg(kMaxFileNodes);
BENCHMARK_MAIN();
