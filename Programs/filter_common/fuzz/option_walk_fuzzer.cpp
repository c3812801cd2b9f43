// Printer descriptions of any bytes, as the reader makes trees of them,
// listed by the option listers' walk with every setting. The first two
// bytes choose the settings; the rest is the description file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Programs/filter_common/option_walk.h"
#include "datamodel/binary_description.h"

namespace {

FILE *listing = nullptr;

bool every_block(FILE *out, const std::string &name) {
  fputs(name.c_str(), out);
  return true;
}

void string_entry(FILE *out, const char *default_text, int max_length) {
  fprintf(out, "%s %d", default_text, max_length);
}

void number_entry(FILE *out, int minimum, int maximum, int default_value) {
  fprintf(out, "%d %d %d", minimum, maximum, default_value);
}

const ListingStyle kStyle = {true, every_block, "job", "no job", "banner",     "no banner",  "\n",
                             " ",  "*",         ", ",  "\n  ",   string_entry, number_entry, "%%"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The constructors' refusals, and the listing.
  if (!freopen("/dev/null", "w", stdout)) abort();
  listing = stdout;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  ListingSettings settings;
  settings.job = data[0] & 1;
  settings.banner = data[0] & 2;
  settings.long_format = data[0] & 4;
  settings.width = static_cast<int8_t>(data[1]);
  int fd = memfd_create("description", 0);
  if (fd < 0 || write(fd, data + 2, size - 2) != static_cast<ssize_t>(size - 2)) abort();
  NodePtr *top = read_parsed_node_ptr(("/proc/self/fd/" + std::to_string(fd)).c_str());
  close(fd);
  if (!top) return 0;
  OptionWalk(kStyle, listing).print_tag_value(*top, settings);
  freeMenuNode(static_cast<MenuNode *>(top->record), 0);
  top->record = nullptr;
  freeNodePtr(top, 0);
  return 0;
}
