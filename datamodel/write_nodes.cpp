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

// Each record starts with this code, which tells its kind.
void put_code(Out &out, NodeFileCode code) { put_int(out, static_cast<int>(code)); }

// Puts the values in the order given, without a count before them, so the order in each call below
// is part of the file format.
void put_ints(Out &out, std::initializer_list<int> values) {
  for (int v : values) put_int(out, v);
}

// Nodes of the types a file holds.
bool written_type(int type) {
  // Both the node count in write_parsed_node_ptr and the skipping in put_node_ptr use this test,
  // so the number checked against the limit is the number of nodes put. Other types, such as
  // static entries, are left out.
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
  // The mask can be read only by setting it, so the second call puts it back at once. A mask of
  // 027, for example, gives 0750.
  mode_t mask = umask(0);
  umask(mask);
  return 0755 & ~mask;
}

// Each puts one record, or reports why it cannot be stored and gives -1
// (the record may then be partly put).
int put_string_node(Out &out, const StringNode *n) {
  // Checked before anything is put, because a length above the limit could be written but not read
  // back.
  if (n->maxLength > kMaxStringLength) {
    fprintf(stderr,
            "manage_binary: write_string_node(): \n'%s' may be %d characters long, at most %d "
            "can be read.\n",
            text(n->tag), n->maxLength, kMaxStringLength);
    return -1;
  }
  put_code(out, NodeFileCode::String);
  // The order of the texts is the file's order and has to match the reader. A result other than 0
  // means that the block could not be stored.
  if (put_string_block(
          out, {text(n->title), text(n->tag), text(n->description), text(n->help), text(n->next),
                text(n->defaultValue), text(n->excludeSet), text(n->includeSet),
                text(n->validationFunction), text(n->printerCode)}))
    return -1;
  put_ints(out, {n->validType, n->maxLength});
  return 0;
}

int put_list_struct(Out &out, const ListStruct *item) {
  put_code(out, NodeFileCode::ListItem);
  return put_string_block(out, {text(item->label), text(item->description), text(item->value),
                                text(item->printer_code), text(item->next)});
}

int put_list_node(Out &out, const ListNode *list) {
  put_code(out, NodeFileCode::SCList);
  if (put_string_block(
          out, {text(list->label), text(list->tag), text(list->description), text(list->help)}))
    return -1;
  // The number of items goes before the items, which follow as records with codes of their own.
  // One item that cannot be stored fails the whole list.
  put_ints(out, {list->defaultItem, list->count});
  for (int i = 0; i < list->count; i++)
    if (put_list_struct(out, &list->items[i])) return -1;
  return 0;
}

int put_number_node(Out &out, const NumberNode *n) {
  put_code(out, NodeFileCode::Number);
  if (put_string_block(out, {text(n->title), text(n->tag), text(n->description), text(n->help),
                             text(n->next), text(n->printerCode), text(n->validationFunction)}))
    return -1;
  // The default and the limits are put as the scaled integers the node holds, so they mean
  // something only together with decimals: 5000 with 1 decimal is 500.0.
  put_ints(out, {n->defaultValue, n->decimals, n->minimum, n->maximum, n->numberType});
  return 0;
}

int put_menu_node(Out &out, const MenuNode *menu) {
  // The reader takes at most this many names from the block of children.
  if (menu->count > kMaxBlockStrings) {
    fprintf(stderr,
            "manage_binary: write_menu_node(): \nmenu '%s' has %d entries, at most %d fit.\n",
            text(menu->tag), menu->count, kMaxBlockStrings);
    return -1;
  }
  std::vector<const char *> names;
  // Only the children's names are stored, not their records, so each child has to be written as a
  // node of its own. The pointers are borrowed from the menu and used before it can change.
  for (int i = 0; i < menu->count; i++) names.push_back(text(menu->children[i].name));
  put_code(out, NodeFileCode::Menu);
  if (put_string_block(out, {text(menu->title), text(menu->tag), text(menu->prompt),
                             text(menu->help), text(menu->next)}))
    return -1;
  put_int(out, menu->count);
  return put_string_block(out, names);
}

int put_ddd_node(Out &out, const DddNode *n) {
  put_code(out, NodeFileCode::Ddd);
  return put_string_block(out, {text(n->tag), text(n->transport)});
}

int put_pdd_node(Out &out, const PddNode *n) {
  put_code(out, NodeFileCode::Pdd);
  if (put_string_block(out, {text(n->tag), text(n->init_sequence), text(n->banner_init_sequence),
                             text(n->init_modes), text(n->end_string), text(n->special_string1),
                             text(n->special_string2), text(n->special_string3)}))
    return -1;
  // The special characters are put as integers after the block of texts, not as text.
  put_ints(out, {n->special_char1, n->special_char2, n->special_char3});
  return 0;
}

int put_node_ptr(Out &out, const NodePtr *node) {
  // A type that files do not hold counts as success with nothing put. This comes before the check
  // of the record, so such a node may lack one.
  if (!written_type(node->type)) return 0;
  if (!node->record) {
    fprintf(stderr, "manage_binary: write_node_ptr(): \nnode '%s' has no record.\n",
            text(node->name));
    return -1;
  }
  switch (node->type) {
    case NODE_STRING:
      return put_string_node(out, static_cast<const StringNode *>(node->record));
    case NODE_LIST:
      return put_list_node(out, static_cast<const ListNode *>(node->record));
    case NODE_NUMBER:
      return put_number_node(out, static_cast<const NumberNode *>(node->record));
    case NODE_MENU:
      return put_menu_node(out, static_cast<const MenuNode *>(node->record));
    case NODE_DDD:
      return put_ddd_node(out, static_cast<const DddNode *>(node->record));
    // Only NODE_PDD can get here, because written_type has let through just six types and the
    // other five have their cases. A type added there needs a case here too, or its record would
    // be taken for a PddNode.
    default:
      return put_pdd_node(out, static_cast<const PddNode *>(node->record));
  }
}

// One record, built in memory by put and written in one call: nothing is
// written when it cannot be stored.
template <class Record>
int write_record(int fd, int (*put)(Out &, const Record *), const Record *record) {
  Out out;
  // No message is added here, since the put function has already reported the reason.
  if (put(out, record)) return -1;
  if (write_all(fd, out.data(), out.size())) return 0;
  fprintf(stderr, "manage_binary: write failed: %s\n", strerror(errno));
  return -1;
}

}  // namespace

// This and the writers below differ only in the put function they pass, from which Record is
// deduced. Each gives 0, or -1 after a message.
int write_string_node(int fd, const StringNode *n) { return write_record(fd, put_string_node, n); }
int write_list_struct(int fd, const ListStruct *item) {
  return write_record(fd, put_list_struct, item);
}
int write_list_node(int fd, const ListNode *list) { return write_record(fd, put_list_node, list); }
int write_number_node(int fd, const NumberNode *n) { return write_record(fd, put_number_node, n); }
int write_menu_node(int fd, const MenuNode *menu) { return write_record(fd, put_menu_node, menu); }
int write_ddd_node(int fd, const DddNode *n) { return write_record(fd, put_ddd_node, n); }
int write_pdd_node(int fd, const PddNode *n) { return write_record(fd, put_pdd_node, n); }
int write_node_ptr(int fd, const NodePtr *node) { return write_record(fd, put_node_ptr, node); }

// Prints to standard output, while the other messages here go to standard error. strerrordesc_np
// gives null for a number it does not know, hence the second text.
void print_error_msg(int error) {
  printf("\nerrno = %d:\t", error);
  if (const char *description = strerrordesc_np(error))
    printf(" %s \n", description);
  else
    printf(" unknown error\n");
}

// nodes ends with a null pointer, and ".b" is added to name. Gives 0 when the complete file is in
// place, else -1.
int write_parsed_node_ptr(NodePtr **nodes, const char *name) {
  std::string path = std::string(name) + ".b";
  int written = 0;
  for (int i = 0; nodes[i]; i++) written += written_type(nodes[i]->type);
  struct stat st;
  // lstat does not follow links, so a link whose target is missing still counts as something to
  // overwrite. The result only chooses the wording.
  if (lstat(path.c_str(), &st) == 0)
    fprintf(stderr, "overwriting '%s' ...", path.c_str());
  else
    fprintf(stderr, "creating '%s' ...", path.c_str());
  // Comes before the temporary file is made, so there is nothing to remove on this way out.
  if (written > kMaxFileNodes) {
    fprintf(stderr, "Failed.\nmanage_binary: a file holds at most %d nodes, not %d.\n",
            kMaxFileNodes, written);
    return -1;
  }
  // A temporary file beside the old one, renamed over it when complete: a
  // link at the path is replaced, not followed, and a failure leaves the old
  // file whole.
  std::string temp = path + ".XXXXXX";
  // mkstemp replaces the X's in temp itself, so temp then holds the real name for the later unlink
  // and rename. It creates the file for its owner alone, and fchmod then gives it the usual
  // permissions.
  int fd = mkstemp(temp.data());
  if (fd < 0 || fchmod(fd, file_mode()) != 0) {
    // The descriptor is valid here when only fchmod failed, and then the new file has to go too.
    if (fd >= 0) {
      close(fd);
      unlink(temp.c_str());
    }
    fputs("Failed.\n", stderr);
    fprintf(stderr, "open failed: can't open %s for writing.\n", path.c_str());
    return -1;
  }
  // The whole file is built before anything is written, and written in one
  // call.
  Out out;
  for (int i = 0; nodes[i]; i++) {
    // One node that cannot be stored ends the whole write. Nothing has reached the temporary file
    // yet, and the file at path is untouched.
    if (put_node_ptr(out, nodes[i])) {
      close(fd);
      unlink(temp.c_str());
      return -1;
    }
  }
  // fsync runs only after a complete write, and errno is taken at once, before another call can
  // change it. The data is forced to disk before the rename, so that the new name does not point
  // to contents still missing after a crash.
  int error = !write_all(fd, out.data(), out.size()) || fsync(fd) != 0 ? errno : 0;
  // The file is closed whatever happened before, but an earlier error is kept because it names the
  // first cause.
  if (close(fd) != 0 && !error) error = errno;
  // Only a file written, synced and closed without error takes the final name. Both names are in
  // one directory, so the rename replaces the old file in a single step.
  if (!error && rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    // Also covers a failed rename, after which the finished file still has its temporary name.
    unlink(temp.c_str());
    fputs("Failed.\n", stderr);
    print_error_msg(error);
    return -1;
  }
  fputs("Successful.\n", stderr);
  return 0;
}
