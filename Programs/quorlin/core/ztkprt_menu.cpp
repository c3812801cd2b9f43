/*
 * Loads the installed form tree at start-up and cuts the ztkprt menu in it down to what this run
 * may offer. Control enters through initZtkprtMemory, which finds the menu and hands the same list
 * to each editing step, so the edits change the main node's tree in place. The steps depend on
 * their order, since one counts from the end of the list and another wipes codes that an earlier
 * one reads.
 */
#include "Programs/quorlin/core/ztkprt_menu.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/start.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/binary_description.h"
#include "datamodel/file_kinds.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/privilege.h"

namespace {

constexpr const char *kZtkprtMenu = "ztkprtTopNode";
// The old package's entries close the menu.
constexpr int kOldPackageItems = 4;
constexpr int kBrokenInstallation = -1;
constexpr int kReadlinkLimit = 1024;

void freeItem(ListStruct &item) {
  Free(item.label);
  Free(item.description);
  Free(item.value);
  Free(item.printer_code);
  Free(item.next);
  item = ListStruct{};
}

bool codeHas(const ListStruct &item, char letter) {
  return item.printer_code && strchr(item.printer_code, letter);
}

// The root's record is taken for a menu without a check of its type, so the caller must pass a
// tree whose root is one.
ListNode *findZtkprtMenu(NodePtr *tree) {
  auto *top = tree ? static_cast<MenuNode *>(tree->record) : nullptr;
  if (!top) return nullptr;
  for (int i = 0; i < top->count; ++i) {
    NodePtr &child = top->children[i];
    if (cmpstr(child.name, kZtkprtMenu) != 0) continue;
    // Only a choice list can be the menu; another node of that name cannot.
    if (child.type != NODE_LIST && child.type != NODE_EXISTING_LIST) return nullptr;
    return static_cast<ListNode *>(child.record);
  }
  return nullptr;
}

void dropLastItems(ListNode *list, int n) {
  while (n-- > 0 && list->count > 0) freeItem(list->items[--list->count]);
}

// A menu without a server offers none of its entries.
void dropServerItems(ListNode *list) {
  std::string help = std::string(list->help ? list->help : "") + "_NS";
  replaceString(&list->help, help.c_str());
  // Kept items close the gaps: with the second of three dropped, the third moves to slot 1 and the
  // count ends at 2. Slot 2 then still holds the pointers of slot 1 and has to be cleared, or the
  // strings would have two owners.
  int kept = 0;
  for (int i = 0; i < list->count; ++i) {
    if (codeHas(list->items[i], 'S')) {
      freeItem(list->items[i]);
    } else {
      list->items[kept++] = list->items[i];
    }
  }
  for (int i = kept; i < list->count; ++i) list->items[i] = ListStruct{};
  list->count = kept;
}

// An item without a printer code is offered to privileged users only.
void clearRemovedAndPrivileged(ListNode *list) {
  for (int i = 0; i < list->count; ++i) {
    ListStruct &item = list->items[i];
    // A removed entry leaves an empty slot and the count stays, so the items after it keep their
    // positions.
    if (cmpstr(item.label, "remove_this_entry") == 0) {
      freeItem(item);
    } else if (codeHas(item, 'Y')) {
      Free(item.printer_code);
      item.printer_code = nullptr;
    }
  }
}

// The first two items are the privileged entry and its unprivileged
// stand-in: one of them stays first, the second slot stays empty.
void choosePrivilegedPair(ListNode *list) {
  if (list->count < 2) return;
  if (!isPrivilidged()) {
    freeItem(list->items[0]);
    list->items[0] = list->items[1];
    list->items[1] = ListStruct{};
  } else {
    freeItem(list->items[1]);
  }
}

}  // namespace

int oldPackageExist() {
  static const int exists = [] {
    const std::string link = paths::fixed_path("/usr/bin/chvirprt");
    char target[kReadlinkLimit + 1];
    // readlink fails on a plain file, so only a link gets further. It writes no terminator, hence
    // the spare byte in the buffer.
    const ssize_t n = readlink(link.c_str(), target, kReadlinkLimit);
    if (n <= 0) return 0;
    target[n] = '\0';
    std::string path = target;
    // A relative target counts from the link's directory: "../x/y" becomes "/usr/bin/../x/y" when
    // the link is in "/usr/bin".
    if (path[0] != '/') path = link.substr(0, link.rfind('/') + 1) + path;
    return file_type(path.c_str(), "regular") == 0 ? 1 : 0;
  }();
  return exists;
}

void initZtkprtMemory() {
  initFormStacks();
  const std::string path = paths::install_path("/etc/ldd.b");
  NodePtr *tree = read_installed_node_ptr(path.c_str());
  if (!tree) cleanUpAndExit(kBrokenInstallation);
  setMainNode(tree);
  ListNode *list = findZtkprtMenu(tree);
  if (!list) {
    fputs("Main memory item not found!\n", stdout);
    cleanUpAndExit(kBrokenInstallation);
  }
  Free(list->tag);
  list->tag = nullptr;
  // Goes first, while the old package's entries are still the last four. The server items go
  // before the codes are cleared, as an item coded both 'S' and 'Y' would lose its 'S' there.
  if (!oldPackageExist()) dropLastItems(list, kOldPackageItems);
  const bool server = getLocalServer(nullptr, nullptr) != nullptr;
  if (!server) dropServerItems(list);
  clearRemovedAndPrivileged(list);
  if (server) choosePrivilegedPair(list);
}
