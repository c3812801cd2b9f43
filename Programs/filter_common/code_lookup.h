// The printer codes that a compiled description assigns to an option value
// or to a field of a description block, with their code expressions
// evaluated against the option list.
#pragma once

#include <optional>
#include <string>

#include "datamodel/nodes.h"

// Which code is wanted: an option value's (0), or a field of a printer (P)
// or device (D) description block.
enum CodeKind : int {
  CODE_OPTION = 0,
  CODE_INIT_MODES = 1,            // P
  CODE_INIT_SEQUENCE = 2,         // P
  CODE_BANNER_INIT_SEQUENCE = 3,  // P
  CODE_TRANSPORT = 4,             // D
  CODE_END_STRING = 5,            // P
  CODE_SPECIAL_STRING1 = 6,       // P
  CODE_SPECIAL_STRING2 = 7,       // P
  CODE_SPECIAL_STRING3 = 8,       // P
};

using Code = std::optional<std::string>;

// The code of the child named tag of the "The Top Menu" tree top, for the
// option's value (or none), with its first code expression evaluated. title
// and user (either may be none) go into the PJL job-name, user-name and fax
// codes as they are given. No code for a missing child or field, "none",
// or an unknown kind.
Code get_printer_code(const char *tag, const char *value, const NodePtr *top, int kind,
                      const char *title, const char *user);
// The lookup behind it, without the expression; numberFlag becomes 1 and
// numberType the node's number type for a number node.
Code get_code(const char *tag, const char *value, const MenuNode *menu, int kind, int *numberFlag,
              int *numberType, const char *title, const char *user);

// The code of the first item whose value is value, else the default item's.
Code parse_list_node(const ListNode *list, const char *value);
Code parse_string_node(const StringNode *node);
Code parse_number_node(const NumberNode *node, int *numberType);
Code get_pdd_block_string(const PddNode *block, int kind);
Code get_ddd_block_string(const DddNode *block, int kind);

// The text between the first start mark and the next end mark after it.
std::optional<std::string> extract_pcode_dependency(const std::string &text,
                                                    const std::string &start,
                                                    const std::string &end);
// text with every occurrence of marker replaced.
std::string insert_string(const std::string &text, const std::string &marker,
                          const std::string &replacement);

// Set once "ps_fax_page" is looked up with the value "on"; never cleared.
bool fax_page_requested();
