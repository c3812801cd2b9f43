// Whether a value a user gives for an option is one the printer
// description accepts.
#pragma once

#include "datamodel/nodes.h"

// 0 when value is acceptable for the child named tag of menu, -1 when it
// is not, or when the menu has no such child or it is not a choice list,
// string or number. A string or number that passes becomes the node's value.
int verify_value(const char *tag, const char *value, MenuNode *menu);
// A choice list accepts exactly the value of one of its items.
int verify_list_node(const ListNode *list, const char *value);
// Every character of the value in the node's classes or include set and
// not in its exclude set, and its validation function satisfied.
int verify_string_node(StringNode *node, const char *value);
// In range (out of range is reported and refused), and its validation
// function satisfied.
int verify_number_node(NumberNode *node, const char *value);
