/*
 * Finds one topic in a marked text file and shows its lines as a help node. The topic is the
 * caller's tag or, without one, the help text of the node on top, and the path is built from the
 * install folder and the language. The reader fills a darray that its caller owns; if that stays
 * empty, three messages saying what was looked for and where take its place.
 */
#include "Programs/quorlin/core/help_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/darray.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"

namespace {

constexpr const char *kBeginMarker = "))Begin: ";
constexpr const char *kEndMarker = "))End: ";
constexpr int kPieceLength = 80;

bool startsWith(const char *text, const std::string &prefix) {
  return std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

// The record is cast by the node's type, so a case added here must name the struct that such a
// node's record really holds.
const char *nodeHelp(const NodePtr *node) {
  if (!node->record) return nullptr;
  switch (node->type) {
    case NODE_MENU:
      return static_cast<const MenuNode *>(node->record)->help;
    case NODE_LIST:
    case NODE_EXISTING_LIST:
      return static_cast<const ListNode *>(node->record)->help;
    case NODE_STRING:
      return static_cast<const StringNode *>(node->record)->help;
    case NODE_NUMBER:
      return static_cast<const NumberNode *>(node->record)->help;
    default:
      return nullptr;
  }
}

void addMessage(darray *lines, int number, const char *argument) {
  char *text = NLSText(number, argument);
  darray_add(lines, text ? text : "");
  Free(text);
}

}  // namespace

int ReadHelp(const char *path, const char *tag, darray *lines) {
  if (!tag || !*tag || !path) return -1;
  FILE *file = std::fopen(path, "r");
  if (!file) return -1;
  const std::string begin = std::string(kBeginMarker) + tag;
  const std::string end = std::string(kEndMarker) + tag;
  bool started = false;
  char piece[kPieceLength + 1];
  // fgets stores at most 80 characters and a NUL, so a line of 100 characters arrives as pieces of
  // 80 and 20, and only the second carries the line feed.
  while (std::fgets(piece, sizeof piece, file)) {
    if (startsWith(piece, kBeginMarker)) {
      if (!started && startsWith(piece, begin)) started = true;
    } else if (startsWith(piece, kEndMarker)) {
      // Markers of other topics are skipped without ending the open one, but the prefix rule holds
      // here too: for the tag "abc", "))End: abcd" also ends it.
      if (started && startsWith(piece, end)) break;
    } else if (started) {
      const std::size_t length = std::strlen(piece);
      if (length > 0 && (piece[length - 1] == '\n' || piece[length - 1] == '\r'))
        piece[length - 1] = '\0';
      darray_add(lines, piece);
    }
  }
  std::fclose(file);
  return 0;
}

char *getHelpTag() {
  NodePtr *top = getTopNode();
  if (getRealName() == TOOL_QUORLIN && !top)
    return Strdup(getDisplayMode() == DISPLAY_MOTIF ? "quorlin_help_X_tag"
                                                    : "quorlin_help_char_tag");
  if (!top) return nullptr;
  const char *help = nodeHelp(top);
  return help ? Strdup(help) : nullptr;
}

void FindHelp(const char *file, const char *tag) {
  char *found = tag ? nullptr : getHelpTag();
  const char *topic = tag ? tag : found ? found : "Not_Available";
  std::string path = paths::install_path("/etc/catalogs/");
  path += getLanguageVar();
  path += "/";
  path += file ? file : "quorlin.help";
  darray *lines = nullptr;
  if (darray_new(&lines)) {
    if (ReadHelp(path.c_str(), topic, lines) != 0 || lines->count == 0) {
      addMessage(lines, msg::HLPHelpNotFound_2457, nullptr);
      addMessage(lines, msg::HLPHelpTag_2458, topic);
      addMessage(lines, msg::HLPHelpFile_2459, path.c_str());
    }
    if (NodePtr *node = create_node_ptr(NODE_HELP, lines, "")) {
      display(node);
      freeNodePtr(node, 0);
    }
    // The node pointed at these lines, so they are freed only after it is gone.
    darray_free(&lines);
  }
  Free(found);
}
