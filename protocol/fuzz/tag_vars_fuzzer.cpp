// The tag-variable decoder over arbitrary server data, against a table with a
// tag of every type; whatever decodes must encode again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/qn_codec.h"
#include "protocol/tag_vars.h"
#include "protocol/tests/all_types_stream.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const wire::Bytes stream = fixture::all_types_stream();
  return convert_ds_to_tag_table_array(stream.data(), stream.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TagEntryType *list = nullptr;
  const int decoded = get_tag_vars(&list, data, size);
  if (decoded == 0) {
    // Every decoded value fits its wire form again, within the input's size.
    std::vector<unsigned char> out(size + 2);
    int length = 0;
    if (put_tag_vars(list, out.data(), out.size(), &length) != 0 ||
        static_cast<size_t>(length) > size) {
      __builtin_trap();
    }
  }
  free_tag_entries(list);
  return 0;
}
