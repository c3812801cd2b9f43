// A compiled description read back with the data model's reader, freed the
// way such a tree must be: once, through its top menu.
#pragma once

#include <cstring>
#include <string>

#include "datamodel/binary_description.h"

class ReadBack {
 public:
  explicit ReadBack(const std::string &path) : top_(read_parsed_node_ptr(path.c_str())) {}
  ~ReadBack() {
    if (!top_) return;
    freeMenuNode(static_cast<MenuNode *>(top_->record), 0);
    top_->record = nullptr;
    freeNodePtr(top_, 0);
  }
  ReadBack(const ReadBack &) = delete;
  ReadBack &operator=(const ReadBack &) = delete;

  bool ok() const { return top_ != nullptr; }
  const MenuNode *menu() const { return static_cast<const MenuNode *>(top_->record); }
  int count() const { return menu()->count; }
  const NodePtr &child(int i) const { return menu()->children[i]; }

  // The record of the first child of that name and type, or null.
  template <class Record>
  const Record *find(const char *name, int type) const {
    for (int i = 0; i < count(); i++)
      if (strcmp(child(i).name, name) == 0 && child(i).type == type)
        return static_cast<const Record *>(child(i).record);
    return nullptr;
  }

 private:
  NodePtr *top_;
};
