// A virtual queue or device file of any contents into the option list.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "Programs/filter_common/queue_files.h"
#include "datamodel/program_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  FILE *stream = fmemopen(const_cast<uint8_t *>(data), size, "r");
  if (!stream) return 0;
  get_printer_info(stream);
  for (const OptionList *pair = option_list; pair; pair = pair->next) option_value(pair->name);
  clear_options();
  return 0;
}
