#include "Programs/filter_common/description_tree.h"

#include <cstring>

#include "datamodel/binary_description.h"

namespace {

bool has_top_menu(const NodePtr *top) {
  return top->type == NODE_MENU && top->record && strcmp(top->name, "The Top Menu") == 0;
}

}  // namespace

DescriptionTree &DescriptionTree::operator=(DescriptionTree &&other) noexcept {
  if (this != &other) {
    reset();
    top_ = other.top_;
    other.top_ = nullptr;
  }
  return *this;
}

DescriptionTree DescriptionTree::read(const std::string &path) {
  NodePtr *top = read_parsed_node_ptr(path.c_str());
  if (top && !has_top_menu(top)) {
    freeNodePtr(top, 0);
    top = nullptr;
  }
  return DescriptionTree(top);
}

void DescriptionTree::reset() {
  if (!top_) return;
  // The file's menus share the records of the top menu's children, which
  // the top menu frees once.
  freeMenuNode(static_cast<MenuNode *>(top_->record), 0);
  top_->record = nullptr;
  freeNodePtr(top_, 0);
  top_ = nullptr;
}
