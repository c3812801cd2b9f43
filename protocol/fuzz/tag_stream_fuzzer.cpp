// The tag definition stream reader over arbitrary server data: it must load or
// refuse, never read past the data or leak.
#include <cstddef>
#include <cstdint>

#include "protocol/tag_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (convert_ds_to_tag_table_array(data, size) == 0) {
    // What loaded must be whole: every definition has its strings.
    for (unsigned i = 0; i < no_of_tags; ++i) {
      if (tags_table_array[i].name == nullptr || tags_table_array[i].description == nullptr)
        __builtin_trap();
    }
  }
  const unsigned char empty[] = {0, 0};
  convert_ds_to_tag_table_array(empty, sizeof empty);
  return 0;
}
