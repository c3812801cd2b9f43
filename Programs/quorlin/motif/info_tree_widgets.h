// The information tree drawn on the graphic view's options card: one line
// per shown node, a folder button before a line with children, then its
// picture and its text; a folder button opens or closes its line and moves
// the lines below. The tree and every record of its lines go with the
// card's widgets.
#pragma once

#include <X11/Intrinsic.h>

#include <memory>
#include <vector>

#include "Programs/quorlin/motif/info_tree.h"

// The widgets of one drawn line: folder button (on a line with children),
// picture button and label, in this order.
struct TreeRow {
  int count;
  int y;
  Widget widgets[3];
};

// One drawn tree.
struct TreeRecord {
  Widget top = nullptr;  // the scrolled window
  std::vector<TreeRow> rows;
  int threshold = 0;  // lines from this y on are (re)made
  TreeNode *current = nullptr;
  std::unique_ptr<TreeNode> root;
  int ypos = 10;  // where the next line goes while the tree is laid out
};

// Builds and shows the tree of root in parent and gives it the root. Returns
// the scrolled window "sw".
Widget CreateListTree(Widget parent, std::unique_ptr<TreeNode> root);
Widget xmCreateTreeWidget(Widget parent, std::unique_ptr<TreeNode> root);
// Lays the root's children out from y 10: when create is set in a new
// scrolled window "sw" (400 by 260 at 10, 10) on parent, else on parent
// itself, the tree's board; only lines at or below the tree's threshold get
// widgets.
void CreateTreeWidget(Widget parent, TreeRecord *tree, int create);
// The lines of node's children and, below each open child, of its own, at
// depth.
void InitTree(Widget board, TreeNode *node, TreeRecord *tree, int depth);
// The line of the tree's current node at x, y; returns the next line's y.
int CreateTreeItem(Widget board, int x, int y, const char *text, TreeRecord *tree);
// Activate callback of a folder button: opens or closes its line.
void TreeCB(Widget folder, XtPointer line, XtPointer callData);
