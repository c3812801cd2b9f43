// The program's option list, newest pair first.
#include <cstring>

#include "datamodel/program_options.h"

OptionList *option_list = nullptr;

// Does not look for an existing pair, so one name can be listed twice; option_change replaces
// instead.
int option_add(const char *name, const char *value) {
  OptionList *pair = createOptionList(name, value);
  if (!pair) return 0;
  pair->next = option_list;
  option_list = pair;
  return 1;
}

OptionList *find_option(const char *name) { return findOptionList(name, option_list); }

const char *option_value(const char *name) {
  OptionList *pair = find_option(name);
  return pair && pair->value ? pair->value : "";
}

int option_change(const char *name, const char *value) {
  OptionList *pair = find_option(name);
  if (!pair) return option_add(name, value);
  char *copy = dupstr(value);
  // A null value is allowed and stored. If copying fails, the old value stays in place.
  if (value && !copy) return 0;
  Free(pair->value);
  pair->value = copy;
  return 1;
}

char *option_delete(const char *name) {
  // The list head is passed by address because the pair removed may be the first.
  char *value = deleteOptionList(name, &option_list);
  return value ? value : dupstr("");
}

void clear_options() {
  freeOptionList(option_list);
  // Without this, later look-ups would walk freed pairs.
  option_list = nullptr;
}
