/*
 * Turns a filled form tree into tag=value text, writes it to a file, and reads such a file back
 * into the option list. Writing starts in tagLinesOf, which walks from the root menu through
 * Check_node and the Chase functions; they recurse and share one TagLines that gathers the text
 * and the first refusal. The file is touched only after the whole walk has passed. Both readers
 * end in Read_tags_at.
 */
#include "Programs/quorlin/core/lp/tag_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/atomic_file.h"
#include "datamodel/plain_file.h"
#include "datamodel/program_options.h"
#include "datamodel/text_lines.h"

namespace {

// The mode a file created now would get.
mode_t creationMode() {
  // umask reports the old mask only while setting a new one, so the mask is zero until the second
  // call puts it back; no file may be created between the two. A mask of 022 gives 0666 & ~022 =
  // 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The first character of text that cannot stand in a line of a tag file:
// a line end anywhere, and in a tag also "=", which ends the tag.
char badCharacter(const std::string &text, bool isTag) {
  for (char c : text)
    if (c == '\n' || c == '\r' || (isTag && c == '=')) return c;
  return '\0';
}

void refuse(TagLines &lines, char c, const std::string &text, const std::string &tag) {
  // Later refusals are dropped, so the report names the first bad entry in walk order, although
  // the walk itself goes on.
  if (lines.refused) return;
  lines.refused = true;
  lines.refusedCharacter = c;
  lines.refusedText = text;
  lines.refusedTag = tag;
}

void addLine(TagLines &lines, const char *tag, const char *value) {
  if (!tag || !*tag) return;
  std::string key = tag;
  // A null value still writes a line with nothing after the "=", while a null or empty tag has
  // already written none.
  std::string text = value ? value : "";
  if (char c = badCharacter(key, true)) return refuse(lines, c, key, key);
  if (char c = badCharacter(text, false)) return refuse(lines, c, text, key);
  lines.text += key + "=" + text + "\n";
}

}  // namespace

void Check_node(const NodePtr *node, TagLines &lines) {
  if (!node || !node->record) return;
  switch (node->type) {
    case NODE_MENU:
      Chase_menu(static_cast<const MenuNode *>(node->record), lines);
      break;
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      Chase_sclist(static_cast<const ListNode *>(node->record), lines);
      break;
    case NODE_STRING:
      Chase_string(static_cast<const StringNode *>(node->record), lines);
      break;
    case NODE_NUMBER:
      Chase_number(static_cast<const NumberNode *>(node->record), lines);
      break;
    default:
      break;
  }
}

void Chase_menu(const MenuNode *menu, TagLines &lines) {
  // A menu that holds itself, directly or further down, is walked once.
  if (!menu || std::find(lines.menus.begin(), lines.menus.end(), menu) != lines.menus.end()) return;
  // The list holds just the path from the root to this menu. Popping it afterwards lets a menu
  // that hangs under two separate parents be written under both.
  lines.menus.push_back(menu);
  for (int i = 0; i < menu->count && menu->children; ++i) Check_node(&menu->children[i], lines);
  lines.menus.pop_back();
}

void Chase_sclist(const ListNode *list, TagLines &lines) {
  // Without a valid choice no line is written, not even an empty one: with 3 items, a current of
  // -1 or 3 is skipped.
  if (!list || !list->items || list->current < 0 || list->current >= list->count) return;
  addLine(lines, list->tag, list->items[list->current].value);
}

void Chase_string(const StringNode *node, TagLines &lines) {
  if (node) addLine(lines, node->tag, node->value);
}

void Chase_number(const NumberNode *node, TagLines &lines) {
  if (node) addLine(lines, node->tag, node->valueText);
}

namespace {

// The lines of tree; false after message 487 or 216.
bool tagLinesOf(NodePtr *tree, TagLines &lines) {
  if (!tree || tree->type != NODE_MENU) {
    NLSCreateErrorNode(msg::ZTKBadPointer_487, NLSErrorType, "Q_D_I", nullptr,
                       tree ? tree->type : 0);
    return false;
  }
  Check_node(tree, lines);
  if (lines.refused) {
    NLSCreateErrorNode(msg::GENBadChar_216, NLSErrorType, "Q_D_I", nullptr, lines.refusedCharacter,
                       lines.refusedText.c_str(), lines.refusedTag.c_str());
    return false;
  }
  return true;
}

int writtenOrReported(bool written, const char *path) {
  if (written) return 0;
  NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "Q_D_I", nullptr,
                     path ? path : "");
  return -1;
}

}  // namespace

int Que_dev_input(const char *path, NodePtr *tree, TagFileWrite how) {
  TagLines lines;
  if (!tagLinesOf(tree, lines)) return -1;
  std::string file = path ? path : "";
  return writtenOrReported(how == TagFileWrite::create
                               ? createFileContents(file, lines.text, creationMode())
                               : replaceFileContents(file, lines.text, creationMode()),
                           path);
}

int Que_dev_input_at(int dir, const char *name, const char *path, NodePtr *tree, TagFileWrite how) {
  TagLines lines;
  if (!tagLinesOf(tree, lines)) return -1;
  // name finds the file within dir; path serves only the message.
  std::string file = name ? name : "";
  return writtenOrReported(how == TagFileWrite::create
                               ? createFileContentsAt(dir, file, lines.text, creationMode())
                               : replaceFileContentsAt(dir, file, lines.text, creationMode()),
                           path);
}

int Read_tags(const char *path) { return Read_tags_at(AT_FDCWD, path, path); }

int Read_tags_at(int dir, const char *name, const char *path) {
  // The files lie in the spool, which belongs to lp: a link there is not
  // followed, and a fifo is not waited on.
  FILE *file = openPlainStream(dir, name, false);
  if (!file) {
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "Show_V", nullptr,
                       path ? path : "");
    return -1;
  }
  char line[TEXT_LINE_SIZE];
  while (readBoundedLine(file, line)) {
    // On a line without a line end strcspn gives the full length, so the write falls on the
    // terminator already there.
    line[std::strcspn(line, "\n")] = '\0';
    // Only the first "=" splits: "a=b=c" gives the key "a" and the value "b=c".
    char *equals = std::strchr(line, '=');
    const char *value = "";
    if (equals) {
      *equals = '\0';
      value = equals + 1;
    }
    if (*line) option_add(line, value);
  }
  std::fclose(file);
  return 0;
}
