// An owning handle on the node tree of a binary description file (a
// printer description, the device database), as the filters read one.
#pragma once

#include <string>

#include "datamodel/nodes.h"

class DescriptionTree {
 public:
  DescriptionTree() = default;
  ~DescriptionTree() { reset(); }
  DescriptionTree(DescriptionTree &&other) noexcept : top_(other.top_) { other.top_ = nullptr; }
  DescriptionTree &operator=(DescriptionTree &&other) noexcept;
  DescriptionTree(const DescriptionTree &) = delete;
  DescriptionTree &operator=(const DescriptionTree &) = delete;

  // The tree of the file at path; empty when the file cannot be read (the
  // reader's lines on standard error), holds no node, or its top is not the
  // menu "The Top Menu". Messages of the caller's own are left to it.
  static DescriptionTree read(const std::string &path);

  explicit operator bool() const { return top_ != nullptr; }
  // The top link ("The Top Menu"), or null when empty.
  NodePtr *get() const { return top_; }
  // Its menu, or null when empty.
  MenuNode *menu() const { return top_ ? static_cast<MenuNode *>(top_->record) : nullptr; }
  // Frees the tree; the handle is empty afterwards.
  void reset();

 private:
  explicit DescriptionTree(NodePtr *top) : top_(top) {}
  NodePtr *top_ = nullptr;
};
