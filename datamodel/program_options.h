// The program's option list: the "key=value" settings a filter or tool has
// read (a queue or device file, a job's options), newest pair first.
#pragma once

#include "datamodel/nodes.h"

extern OptionList *option_list;
int option_add(const char *name, const char *value);
OptionList *find_option(const char *name);
// The value, or a constant "" when there is none.
const char *option_value(const char *name);
int option_change(const char *name, const char *value);
// A copy of the value (a new "" when there is none); the pair is removed.
char *option_delete(const char *name);
void clear_options();
