// The reader of adapter variable replies over arbitrary server data, with a
// list that asks for every variable of the table in every form in turn.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "protocol/adapter_vars.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // "Unknown var" lines are expected; keep the run's output quiet.
  return freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  VarList *list = new_var_list(0);
  for (int i = 0; var_table[i].name; ++i) {
    add_get_var_comp_vid(list, var_table[i].group, var_table[i].id,
                         static_cast<uint8_t>((size + i) % 8));
  }
  read_vars_reply(list, data, size);
  for (const VarEntry *entry = list->first; entry; entry = entry->next) {
    if (entry->form == VAR_FORM_TEXT && memchr(entry->value, 0, VAR_VALUE_SIZE) == nullptr)
      __builtin_trap();
  }
  free_var_list(&list);
  return 0;
}
