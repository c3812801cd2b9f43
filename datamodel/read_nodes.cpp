// The reader of the binary description files.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common_libraries/trace/trace_switch.h"
#include "datamodel/binary_description.h"
#include "datamodel/binary_records.h"
#include "datamodel/plain_file.h"

namespace {

// The state of the file being read: one file at a time, held whole in
// memory while its records are decoded.
RecordReader *in = nullptr;
NodePtr *node_table[kNodeTableSlots];
int node_count = 0;
// The first node of each name, as find_node0 finds it in the table: a menu's
// children are looked up here rather than by a search of the whole table.
std::unordered_map<std::string_view, NodePtr *> first_of_name;

// Strings of one record, in file order.
using Strings = std::vector<std::string>;

// True when the table has no room left: the record is then read past and
// dropped without anything being made for it.
bool table_full() { return node_count >= kMaxFileNodes; }

// Reads one string block, tracing it.
int read_block(const char *reader, int wanted, Strings &strings, bool keep) {
  size_t offset = in->offset();
  StringBlockHeader header;
  int result = read_string_block(*in, wanted, strings, keep, &header);
  if (qn_tracing(QN_TRACE_TABLES))
    fprintf(debug_file, "%s: offset %ld, string count %d, string bytes %d\n", reader,
            static_cast<long>(offset), header.count, header.bytes);
  return result;
}

// Reads count integers.
int read_ints(int *values, int count) {
  for (int i = 0; i < count; i++)
    if (in->get_int(values[i])) return -1;
  return 0;
}

// The next slot of the table.
void file_node(NodePtr *node) {
  node_table[node_count++] = node;
  if (node->name) first_of_name.emplace(node->name, node);
}

// Files the record as the next node, named by its tag; on failure the
// record is freed by its type.
int add_node(int type, void *record, const char *tag) {
  NodePtr *node = create_node_ptr(type, record, tag);
  if (!node) {
    freeNodeRecord(type, record);
    return -1;
  }
  file_node(node);
  return 0;
}

}  // namespace

NodePtr *find_node0(NodePtr **table, const char *name) {
  for (int i = 0; table[i]; i++)
    if (cmpstr(table[i]->name, name) == 0) return table[i];
  return nullptr;
}

int read_string_node() {
  bool keep = !table_full();
  Strings s;
  int ints[2];  // valid type, maximum length
  if (read_block("read_string_node", 10, s, keep) || read_ints(ints, 2) || !keep) return -1;
  if (ints[1] > kMaxStringLength) return -1;
  // title, tag, description, help, next, default, exclude, include,
  // validation function, printer code
  StringNode *node = createStringNode(s[0].c_str(), s[2].c_str(), s[1].c_str(), s[3].c_str(),
                                      s[4].c_str(), s[5].c_str(), ints[0], s[7].c_str(),
                                      s[6].c_str(), ints[1], s[8].c_str(), s[9].c_str());
  if (!node) return -1;
  return add_node(NODE_STRING, node, s[1].c_str());
}

int read_number_node() {
  bool keep = !table_full();
  Strings s;
  int ints[5];  // default, decimals, minimum, maximum, number type
  if (read_block("read_number_node", 7, s, keep) || read_ints(ints, 5) || !keep) return -1;
  // title, tag, description, help, next, printer code, validation function
  NumberNode *node =
      createNumberNode(s[0].c_str(), s[2].c_str(), s[1].c_str(), s[3].c_str(), s[4].c_str(),
                       ints[0], ints[1], ints[2], ints[3], s[6].c_str(), s[5].c_str(), ints[4]);
  if (!node) return -1;
  return add_node(NODE_NUMBER, node, s[1].c_str());
}

namespace {

// The item records of a list, read before the list is made so that an item
// count the file cannot hold allocates nothing: label, description, value,
// printer code, next.
using Item = std::array<std::string, 5>;

int read_items(int count, std::vector<Item> &items, bool keep) {
  for (int i = 0; i < count; i++) {
    int code;
    Strings s;
    if (!in->get_code(code) || code != static_cast<int>(NodeFileCode::ListItem)) return -1;
    if (read_block("read_list_struct", 5, s, keep)) return -1;
    if (keep) items.push_back({s[0], s[1], s[2], s[3], s[4]});
  }
  return 0;
}

// Fills the list's items from what read_items read.
void fill_items(ListNode *list, const std::vector<Item> &items) {
  for (int i = 0; i < list->count; i++) {
    const Item &t = items[static_cast<size_t>(i)];
    addListItem(list, i, t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(), t[4].c_str());
  }
}

// Frees a menu made by the reader without touching its children's records,
// which belong to the nodes they were found as.
void free_menu_alone(MenuNode *menu) {
  for (int i = 0; i < menu->count; i++) {
    menu->children[i].type = NODE_PLACEHOLDER;
    menu->children[i].record = nullptr;
  }
  freeMenuNode(menu, 0);
}

// Frees the links of the table when no tree can be made of them.
void free_table() {
  for (int i = 0; i < node_count; i++) {
    NodePtr *node = node_table[i];
    if (node->type == NODE_MENU) {
      free_menu_alone(static_cast<MenuNode *>(node->record));
      node->record = nullptr;
    }
    freeNodePtr(node, 0);
    node_table[i] = nullptr;
  }
  node_count = 0;
}

}  // namespace

int read_list_struct(ListNode *list) {
  std::vector<Item> items;
  if (read_items(list->count, items, true)) return -1;
  fill_items(list, items);
  return 0;
}

int read_list_node() {
  bool keep = !table_full();
  Strings s;
  int ints[2];  // default item, item count
  if (read_block("read_list_node", 4, s, keep) || read_ints(ints, 2)) return -1;
  // A list of no items cannot be made; what follows is read as records.
  if (ints[1] <= 0) return -1;
  std::vector<Item> items;
  if (read_items(ints[1], items, keep) || !keep) return -1;
  // label, tag, description, help
  ListNode *list =
      createListNode(s[0].c_str(), s[2].c_str(), s[1].c_str(), s[3].c_str(), ints[0], ints[1]);
  if (!list) return -1;
  fill_items(list, items);
  return add_node(NODE_LIST, list, s[1].c_str());
}

int read_menu_node() {
  bool keep = !table_full();
  Strings s, names;
  int count;
  if (read_block("read_menu_node", 5, s, keep) || in->get_int(count)) return -1;
  // A menu of no children cannot be made; what follows is read as records.
  if (count <= 0) return -1;
  if (read_block("read_menu_node", count, names, keep) || !keep) return -1;
  std::vector<NodePtr *> children;
  for (int i = 0; i < count; i++) {
    auto found = first_of_name.find(names[static_cast<size_t>(i)]);
    if (found == first_of_name.end()) return -1;
    children.push_back(found->second);
  }
  // title, tag, prompt, help, next
  MenuNode *menu = create_menu_node(s[0].c_str(), s[1].c_str(), s[2].c_str(), s[3].c_str(),
                                    s[4].c_str(), count, nullptr);
  if (!menu) return -1;
  for (int i = 0; i < count; i++) {
    const NodePtr *child = children[static_cast<size_t>(i)];
    addMenuNode(menu, i, child->name, child->type, child->record);
  }
  NodePtr *node = create_node_ptr(NODE_MENU, menu, s[1].c_str());
  if (!node) {
    free_menu_alone(menu);
    return -1;
  }
  file_node(node);
  if (qn_tracing(QN_TRACE_TABLES)) print_node_ptr(node, 1);
  return 0;
}

int read_pdd_node() {
  bool keep = !table_full();
  Strings s;
  int ints[3];  // special_char1 to 3
  if (read_block("read_pdd_node", 8, s, keep) || read_ints(ints, 3) || !keep) return -1;
  // tag, init_sequence, banner_init_sequence, init_modes, end_string,
  // special_string1 to 3
  char *t[8];
  for (int i = 0; i < 8; i++) t[i] = dupstr(s[static_cast<size_t>(i)].c_str());
  PddNode *node =
      create_pdd_node(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], ints[0], ints[1], ints[2]);
  if (!node) {
    fputs("Error : Malloc failed\n", stderr);
    return -1;
  }
  return add_node(NODE_PDD, node, s[0].c_str());
}

int read_ddd_node() {
  bool keep = !table_full();
  Strings s;
  if (read_block("read_ddd_node", 2, s, keep) || !keep) return -1;
  // tag, transport
  DddNode *node = create_ddd_node(s[1].c_str());
  if (node) node->tag = dupstr(s[0].c_str());
  if (!node || !node->tag) {
    fputs("Error : Malloc failed\n", stderr);
    freeDddNode(node);
    return -1;
  }
  return add_node(NODE_DDD, node, s[0].c_str());
}

int read_node_ptr() {
  int code;
  if (!in->get_code(code)) return -1;
  switch (static_cast<NodeFileCode>(code)) {
    case NodeFileCode::String:
      read_string_node();
      break;
    case NodeFileCode::SCList:
      read_list_node();
      break;
    case NodeFileCode::Number:
      read_number_node();
      break;
    case NodeFileCode::Menu:
      read_menu_node();
      break;
    case NodeFileCode::Ddd:
      read_ddd_node();
      break;
    case NodeFileCode::Pdd:
      read_pdd_node();
      break;
    default:
      break;  // an unknown code, or an item outside a list: one word skipped
  }
  return 0;
}

namespace {

// The tree of the file open on fd (closed here); the three lines on standard
// error and null when fd is -1.
NodePtr *readTree(int fd, const char *path) {
  node_count = 0;
  memset(node_table, 0, sizeof node_table);
  first_of_name.clear();
  if (fd < 0) {
    fputs("ERROR !! \n", stderr);
    fprintf(stderr, "An error has occurred while trying to read : %s\n", path);
    fprintf(stderr, "Can't open [ %s ] for reading.\n", path);
    return nullptr;
  }
  // A file that cannot be read to its end gives what could be read, as a
  // short read of a record would.
  std::string bytes;
  read_whole_file(fd, bytes);
  RecordReader reader(bytes, fd);
  in = &reader;
  while (read_node_ptr() == 0) {
  }
  in = nullptr;
  first_of_name.clear();
  close(fd);
  // The top menu adopts every link of the table; with no nodes it cannot be
  // made and the file gives no tree.
  MenuNode *top = create_menu_node("wow", "we", "did", "it!", "Really?", node_count, node_table);
  if (!top) {
    free_table();
    return nullptr;
  }
  NodePtr *link = create_node_ptr(NODE_MENU, top, "The Top Menu");
  if (!link) freeMenuNode(top, 0);
  return link;
}

}  // namespace

NodePtr *read_parsed_node_ptr(const char *path) {
  return readTree(open(path, O_RDONLY | O_CLOEXEC), path);
}

NodePtr *read_installed_node_ptr(const char *path) {
  return readTree(openPlainFile(AT_FDCWD, path, true), path);
}
