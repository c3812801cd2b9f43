/*
 * Finds the printer code for a tag in a menu tree and fills in its first embedded expression.
 * get_printer_code passes the tag to get_code, which picks a lookup by the type of the child node.
 * The code that comes back has its first "$${...}" cut out, evaluated and put back as text.
 * Lookups share fax_page: ps_fax_page must be looked up with "on" before ps_fax_no gives a code.
 */
#include "Programs/filter_common/code_lookup.h"

#include <cstring>

#include "Programs/filter_common/code_expression.h"

namespace {

bool fax_page = false;

const char kJobName[] = "@PJL SET JOBNAME = ";
const char kUserName[] = "@PJL SET USERNAME = ";

// A code that is present and not "none".
Code code_of(const char *text) {
  // An empty text is still a code, distinct from no code, and the copy keeps results independent
  // of the tree's memory.
  if (!text || strcmp(text, "none") == 0) return std::nullopt;
  return std::string(text);
}

// Building a std::string from a null pointer is undefined, so a missing title, user or value
// becomes empty text here.
std::string text_or_empty(const char *s) { return s ? s : ""; }

// The first child of the menu named tag.
const NodePtr *find_child(const MenuNode *menu, const char *tag) {
  for (int i = 0; menu && tag && i < menu->count; i++)
    if (menu->children[i].name && strcmp(menu->children[i].name, tag) == 0)
      return &menu->children[i];
  return nullptr;
}

Code list_code(const char *tag, const char *value, const ListNode *list, const char *title,
               const char *user) {
  Code code = parse_list_node(list, value);
  // Only a code equal to the whole prefix takes the title; an absent code compares unequal, so
  // *code is not read from an empty optional.
  if (code == kJobName) return *code + text_or_empty(title) + "${10}\n";
  if (code == kUserName) return *code + text_or_empty(user) + "${10}\n";
  if (strcmp(tag, "ps_fax_page") == 0) {
    if (value && strcmp(value, "on") == 0) fax_page = true;
    return std::nullopt;
  }
  return code;
}

// A string node carries no code of its own: only the fax number and the
// form name make one.
Code string_code(const char *tag, const char *value, const char *user) {
  Code code;
  if (strcmp(tag, "ps_fax_no") == 0 && fax_page)
    code = std::string("@PJL LFAX PHONENUMBER = \"") + text_or_empty(value) +
           "\" STATIONID = " + text_or_empty(user) + "${10}\n";
  if (strcmp(tag, "ps_form_name") == 0) code = text_or_empty(value);
  return code;
}

}  // namespace

bool fax_page_requested() { return fax_page; }

Code parse_list_node(const ListNode *list, const char *value) {
  // A match decides even when its code is "none": the default is used only when no item matches or
  // value is null.
  for (int i = 0; value && i < list->count; i++)
    if (list->items[i].value && strcmp(list->items[i].value, value) == 0)
      return code_of(list->items[i].printer_code);
  if (list->defaultItem < 0 || list->defaultItem >= list->count) return std::nullopt;
  return code_of(list->items[list->defaultItem].printer_code);
}

Code parse_string_node(const StringNode *node) { return code_of(node->printerCode); }

Code parse_number_node(const NumberNode *node, int *numberType) {
  *numberType = node->numberType;
  return code_of(node->printerCode);
}

Code get_pdd_block_string(const PddNode *block, int kind) {
  switch (kind) {
    case CODE_INIT_MODES:
      return code_of(block->init_modes);
    case CODE_INIT_SEQUENCE:
      return code_of(block->init_sequence);
    case CODE_BANNER_INIT_SEQUENCE:
      return code_of(block->banner_init_sequence);
    case CODE_END_STRING:
      return code_of(block->end_string);
    case CODE_SPECIAL_STRING1:
      return code_of(block->special_string1);
    case CODE_SPECIAL_STRING2:
      return code_of(block->special_string2);
    case CODE_SPECIAL_STRING3:
      return code_of(block->special_string3);
    default:
      return std::nullopt;
  }
}

Code get_ddd_block_string(const DddNode *block, int kind) {
  return kind == CODE_TRANSPORT ? code_of(block->transport) : std::nullopt;
}

Code get_code(const char *tag, const char *value, const MenuNode *menu, int kind, int *numberFlag,
              int *numberType, const char *title, const char *user) {
  const NodePtr *child = find_child(menu, tag);
  if (!child || !child->record) return std::nullopt;
  Code code;
  switch (child->type) {
    case NODE_LIST:
      code = list_code(tag, value, static_cast<const ListNode *>(child->record), title, user);
      break;
    case NODE_STRING:
      code = string_code(tag, value, user);
      break;
    case NODE_NUMBER:
      *numberFlag = 1;
      code = parse_number_node(static_cast<const NumberNode *>(child->record), numberType);
      break;
    case NODE_PDD:
      code = get_pdd_block_string(static_cast<const PddNode *>(child->record), kind);
      break;
    case NODE_DDD:
      code = get_ddd_block_string(static_cast<const DddNode *>(child->record), kind);
      break;
    default:
      break;
  }
  // string_code does not go through code_of, so a form named "none" is caught here.
  if (code == "none") return std::nullopt;
  return code;
}

std::optional<std::string> extract_pcode_dependency(const std::string &text,
                                                    const std::string &start,
                                                    const std::string &end) {
  size_t from = text.find(start);
  if (from == std::string::npos) return std::nullopt;
  from += start.size();
  // Searching from behind the start mark skips earlier closing braces: "${27}E$${2*3}" gives
  // "2*3", though its first "}" is at index 4.
  size_t to = text.find(end, from);
  if (to == std::string::npos) return std::nullopt;
  return text.substr(from, to - from);
}

std::string insert_string(const std::string &text, const std::string &marker,
                          const std::string &replacement) {
  // An empty marker would be found at the same place forever.
  if (marker.empty()) return text;
  // The search resumes after the marker in text, so a marker inside the replacement is not
  // expanded again.
  std::string out;
  size_t at = 0;
  for (size_t found; (found = text.find(marker, at)) != std::string::npos;
       at = found + marker.size())
    out += text.substr(at, found - at) + replacement;
  return out + text.substr(at);
}

Code get_printer_code(const char *tag, const char *value, const NodePtr *top, int kind,
                      const char *title, const char *user) {
  if (!top || top->type != NODE_MENU) return std::nullopt;
  // get_code writes these only for a number node, so they need a starting value.
  int numberFlag = 0, numberType = 0;
  Code code = get_code(tag, value, static_cast<const MenuNode *>(top->record), kind, &numberFlag,
                       &numberType, title, user);
  if (!code) return code;
  std::optional<std::string> expression = extract_pcode_dependency(*code, "$${", "}");
  if (!expression) return code;
  // An expression that does not parse is left out of the code: no result of
  // an earlier expression stands in for it.
  std::string result = evaluate_code_expression(*expression).value_or("");
  // For "$${2*3}", a number node of type 1 gets "${6}" and any other node gets "6"; an empty
  // result stays empty rather than becoming "${}".
  std::string replacement =
      numberFlag && numberType == 1 && !result.empty() ? "${" + result + "}" : result;
  // Each copy of this same expression is replaced, while a different second one stays as it is: in
  // "$${1+1}$${2+2}" only the first changes.
  return insert_string(*code, "$${" + *expression + "}", replacement);
}
