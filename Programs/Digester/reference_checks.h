// The checks the description compiler makes of the references between the
// blocks of one description: next_ptr fields, menu entries, the items of
// the data-stream list and the init sequences must name blocks of the file.
// Each prints its findings itself; the compiler turns a failure into its own
// report.
#pragma once

#include <string>
#include <vector>

#include "datamodel/nodes.h"

// 0 when name is one of extra (a null-ended list, or null) or a node of the
// null-ended list has that name and type; -1 otherwise. A node of that name
// and another type is warned about on standard error.
int find_sub_item(const char *name, NodePtr *const *nodes, int type, const char *const *extra);

// 0 when every required name is found, names a function ("()") or holds
// "none"; -1 after listing the others, sorted and once each, on standard
// output.
int verify_node_blocks(const std::vector<std::string> &found,
                       const std::vector<std::string> &required);

// 0 when every item of the init_sequence and banner_init_sequence of every
// printer description block is a found name or "none"; -1 after a report on
// standard error at the first that is not.
int verify_init_string(NodePtr *const *nodes, const std::vector<std::string> &found,
                       char separator);

// text without any occurrence of c.
std::string remove_string_char(const std::string &text, char c);

// The working steps of verify_node_blocks.
void sort_array(std::vector<std::string> &names);
void uniq_array(std::vector<std::string> &names);  // of a sorted list
void remove_function_array(std::vector<std::string> &names);
