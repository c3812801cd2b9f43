// The printer's general information as the lines of a small collapsible
// tree, the contents of the graphic view's options card: the print server's
// model, colour, duplex and serial number, and folders for the inputs, the
// outputs, the installed options and the supplies. No X here; the card draws
// the tree (info_tree_widgets.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

struct GeneralInfo;
struct PrinterEntry;

// One line of the tree. Texts are whole, and a line has any number of
// children: names and table counts come from the printer.
struct TreeNode {
  int expanded = 0;     // 1 while the children are shown
  std::string text;     // the line's text
  std::string picture;  // base name of a picture of the 20-pixel icon set
  std::vector<std::unique_ptr<TreeNode>> children;

  int count() const { return static_cast<int>(children.size()); }
  // Appends a folded child and returns it.
  TreeNode *add(std::string text, std::string picture);
};

// Fills root (made expanded, its children replaced) with the lines of the
// printer's general information: the print-server line always (message
// 2511, "Unknown", for a type without a text of its own), the rest only when
// info is given. Printer types 7 and 251 show no colour line and not their
// last option; info itself is left as it is. Table rows beyond a table's
// capacity, and missing rows, are not shown.
void PrintGeneralInfo(const PrinterEntry *entry, const GeneralInfo *info, TreeNode *root);
