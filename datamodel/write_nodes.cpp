// The writer of the binary description files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datamodel/binary_description.h"
#include "datamodel/binary_records.h"

namespace {

// Texts as records hold them; a missing one is written as the empty string.
const char *text(const char *s) { return s ? s : ""; }

int write_code(int fd, NodeFileCode code) { return write_int(fd, static_cast<int>(code)); }

int write_ints(int fd, std::initializer_list<int> values) {
  for (int v : values)
    if (write_int(fd, v)) return -1;
  return 0;
}

// Nodes of the types a file holds.
bool written_type(int type) {
  switch (type) {
    case NODE_STRING:
    case NODE_LIST:
    case NODE_NUMBER:
    case NODE_MENU:
    case NODE_DDD:
    case NODE_PDD:
      return true;
    default:
      return false;
  }
}

// The permission bits of a new file: 0755 less the process's mask, as a
// file created with those bits would get.
mode_t file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0755 & ~mask;
}

}  // namespace

int write_string_node(int fd, const StringNode *n) {
  if (n->maxLength > kMaxStringLength) {
    fprintf(stderr,
            "manage_binary: write_string_node(): \n'%s' may be %d characters long, at most %d "
            "can be read.\n",
            text(n->tag), n->maxLength, kMaxStringLength);
    return -1;
  }
  if (write_code(fd, NodeFileCode::String) ||
      write_string_block(
          fd, {text(n->title), text(n->tag), text(n->description), text(n->help), text(n->next),
               text(n->defaultValue), text(n->excludeSet), text(n->includeSet),
               text(n->validationFunction), text(n->printerCode)}))
    return -1;
  return write_ints(fd, {n->validType, n->maxLength});
}

int write_list_struct(int fd, const ListStruct *item) {
  if (write_code(fd, NodeFileCode::ListItem)) return -1;
  return write_string_block(fd, {text(item->label), text(item->description), text(item->value),
                                 text(item->printer_code), text(item->next)});
}

int write_list_node(int fd, const ListNode *list) {
  if (write_code(fd, NodeFileCode::SCList) ||
      write_string_block(
          fd, {text(list->label), text(list->tag), text(list->description), text(list->help)}) ||
      write_ints(fd, {list->defaultItem, list->count}))
    return -1;
  for (int i = 0; i < list->count; i++)
    if (write_list_struct(fd, &list->items[i])) return -1;
  return 0;
}

int write_number_node(int fd, const NumberNode *n) {
  if (write_code(fd, NodeFileCode::Number) ||
      write_string_block(fd, {text(n->title), text(n->tag), text(n->description), text(n->help),
                              text(n->next), text(n->printerCode), text(n->validationFunction)}))
    return -1;
  return write_ints(fd, {n->defaultValue, n->decimals, n->minimum, n->maximum, n->numberType});
}

int write_menu_node(int fd, const MenuNode *menu) {
  // The reader takes at most this many names from the block of children.
  if (menu->count > kMaxBlockStrings) {
    fprintf(stderr,
            "manage_binary: write_menu_node(): \nmenu '%s' has %d entries, at most %d fit.\n",
            text(menu->tag), menu->count, kMaxBlockStrings);
    return -1;
  }
  std::vector<const char *> names;
  for (int i = 0; i < menu->count; i++) names.push_back(text(menu->children[i].name));
  if (write_code(fd, NodeFileCode::Menu) ||
      write_string_block(fd, {text(menu->title), text(menu->tag), text(menu->prompt),
                              text(menu->help), text(menu->next)}) ||
      write_int(fd, menu->count))
    return -1;
  return write_string_block(fd, names);
}

int write_ddd_node(int fd, const DddNode *n) {
  if (write_code(fd, NodeFileCode::Ddd)) return -1;
  return write_string_block(fd, {text(n->tag), text(n->transport)});
}

int write_pdd_node(int fd, const PddNode *n) {
  if (write_code(fd, NodeFileCode::Pdd) ||
      write_string_block(fd, {text(n->tag), text(n->init_sequence), text(n->banner_init_sequence),
                              text(n->init_modes), text(n->end_string), text(n->special_string1),
                              text(n->special_string2), text(n->special_string3)}))
    return -1;
  return write_ints(fd, {n->special_char1, n->special_char2, n->special_char3});
}

int write_node_ptr(int fd, const NodePtr *node) {
  if (!written_type(node->type)) return 0;
  if (!node->record) {
    fprintf(stderr, "manage_binary: write_node_ptr(): \nnode '%s' has no record.\n",
            text(node->name));
    return -1;
  }
  switch (node->type) {
    case NODE_STRING:
      return write_string_node(fd, static_cast<const StringNode *>(node->record));
    case NODE_LIST:
      return write_list_node(fd, static_cast<const ListNode *>(node->record));
    case NODE_NUMBER:
      return write_number_node(fd, static_cast<const NumberNode *>(node->record));
    case NODE_MENU:
      return write_menu_node(fd, static_cast<const MenuNode *>(node->record));
    case NODE_DDD:
      return write_ddd_node(fd, static_cast<const DddNode *>(node->record));
    default:
      return write_pdd_node(fd, static_cast<const PddNode *>(node->record));
  }
}

void print_error_msg(int error) {
  printf("\nerrno = %d:\t", error);
  if (const char *description = strerrordesc_np(error))
    printf(" %s \n", description);
  else
    printf(" unknown error\n");
}

int write_parsed_node_ptr(NodePtr **nodes, const char *name) {
  std::string path = std::string(name) + ".b";
  int written = 0;
  for (int i = 0; nodes[i]; i++) written += written_type(nodes[i]->type);
  struct stat st;
  if (lstat(path.c_str(), &st) == 0)
    fprintf(stderr, "overwriting '%s' ...", path.c_str());
  else
    fprintf(stderr, "creating '%s' ...", path.c_str());
  if (written > kMaxFileNodes) {
    fprintf(stderr, "Failed.\nmanage_binary: a file holds at most %d nodes, not %d.\n",
            kMaxFileNodes, written);
    return -1;
  }
  // A temporary file beside the old one, renamed over it when complete: a
  // link at the path is replaced, not followed, and a failure leaves the old
  // file whole.
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0 || fchmod(fd, file_mode()) != 0) {
    if (fd >= 0) {
      close(fd);
      unlink(temp.c_str());
    }
    fputs("Failed.\n", stderr);
    fprintf(stderr, "open failed: can't open %s for writing.\n", path.c_str());
    return -1;
  }
  for (int i = 0; nodes[i]; i++) {
    if (write_node_ptr(fd, nodes[i])) {
      close(fd);
      unlink(temp.c_str());
      return -1;
    }
  }
  int error = fsync(fd) != 0 ? errno : 0;
  if (close(fd) != 0 && !error) error = errno;
  if (!error && rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    unlink(temp.c_str());
    fputs("Failed.\n", stderr);
    print_error_msg(error);
    return -1;
  }
  fputs("Successful.\n", stderr);
  return 0;
}
