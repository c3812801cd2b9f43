/*
 * Looks up block names and reports, on standard error or standard output, the ones that lead
 * nowhere. Names are compared exactly, by linear search through string lists or a null-ended node
 * array, and nothing is kept between calls. verify_node_blocks works on a sorted, reduced copy so
 * that it can list the missing names together, while verify_init_string cuts sequences into items
 * and stops at the first bad one. Both answer 0 or -1.
 */
#include "Programs/Digester/reference_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The words carry their own newline, which ends the warning line that find_sub_item begins.
const char *type_word(int type) {
  switch (type) {
    case NODE_MENU:
      return "MENU\n";
    case NODE_LIST:
      return "LIST\n";
    case NODE_STRING:
      return "STRING\n";
    case NODE_NUMBER:
      return "NUMBER\n";
    default:
      return "Unknown\n";
  }
}

bool contains(const std::vector<std::string> &names, const std::string &name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The items of a separated list; empty items are no items.
std::vector<std::string> split(const char *text, char separator) {
  std::vector<std::string> items;
  std::string item;
  // The end of the text closes the last item just as a separator does, so with ',' the text "a,,b"
  // gives a and b. A null text gives an empty list.
  for (const char *p = text ? text : "";; p++) {
    if (*p == separator || *p == '\0') {
      if (!item.empty()) items.push_back(item);
      item.clear();
      if (*p == '\0') break;
    } else {
      item.push_back(*p);
    }
  }
  return items;
}

// The first item of sequence that is neither found nor "none"; -1 after its
// report.
int check_sequence(const char *sequence, const char *field, const std::vector<std::string> &found,
                   char separator) {
  for (const std::string &item : split(sequence, separator)) {
    // Items are not trimmed: a name with a leading blank does not match, so blanks must be gone
    // from the sequence beforehand.
    if (item == "none" || contains(found, item)) continue;
    fprintf(stderr, "Failed.\n\nERROR !! Block '%s' is refrenced in ", item.c_str());
    fprintf(stderr, "'%s' field.\n", field);
    fputs("This block is not found in this file.\n\n", stderr);
    return -1;
  }
  return 0;
}

}  // namespace

int find_sub_item(const char *name, NodePtr *const *nodes, int type, const char *const *extra) {
  for (int i = 0; extra && extra[i]; i++)
    if (strcmp(extra[i], name) == 0) return 0;
  for (int i = 0; nodes && nodes[i]; i++) {
    // A node with the right name but another type only brings the warning; the loop goes on, and a
    // later node with the right type still gives 0.
    if (strcmp(nodes[i]->name, name) != 0) continue;
    if (nodes[i]->type == type) return 0;
    fprintf(stderr, "\n\n Warning: block '%s' seems to have incorrect TYPE,\n", name);
    fputs(" I think it should be: ", stderr);
    fputs(type_word(type), stderr);
  }
  return -1;
}

void sort_array(std::vector<std::string> &names) { std::sort(names.begin(), names.end()); }

void uniq_array(std::vector<std::string> &names) {
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

void remove_function_array(std::vector<std::string> &names) {
  std::erase_if(names, [](const std::string &n) {
    return n.find("()") != std::string::npos || n.find("none") != std::string::npos;
  });
}

int verify_node_blocks(const std::vector<std::string> &found,
                       const std::vector<std::string> &required) {
  std::vector<std::string> missing = required;
  sort_array(missing);
  // std::unique drops neighbouring duplicates only, so the sort has to come first. Required names
  // gone, gone and nonexistent end as gone alone, because nonexistent holds "none".
  uniq_array(missing);
  remove_function_array(missing);
  std::erase_if(missing, [&](const std::string &n) { return contains(found, n); });
  if (missing.empty()) return 0;
  printf(
      "\n\nERROR: Unrefrenced blocks\nThe following blocks are reference by the next_ptr but "
      "not found:\n\n");
  for (const std::string &n : missing) printf("\t%s \n", n.c_str());
  return -1;
}

int verify_init_string(NodePtr *const *nodes, const std::vector<std::string> &found,
                       char separator) {
  for (int i = 0; nodes && nodes[i]; i++) {
    if (nodes[i]->type != NODE_PDD || !nodes[i]->record) continue;
    const PddNode *pdd = static_cast<const PddNode *>(nodes[i]->record);
    // The || stops at the first failure, so one run reports one bad item even when both sequences
    // have some.
    if (check_sequence(pdd->init_sequence, "init_sequence", found, separator) ||
        check_sequence(pdd->banner_init_sequence, "banner_init_sequence", found, separator))
      return -1;
  }
  return 0;
}

std::string remove_string_char(const std::string &text, char c) {
  std::string result;
  for (char ch : text)
    if (ch != c) result.push_back(ch);
  return result;
}
