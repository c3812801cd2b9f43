/*
 * Draws an information tree as rows of Motif widgets, and redraws it from a clicked line
 * downwards. CreateTreeWidget sets the starting height, and InitTree walks the open nodes depth
 * first, passing each one to CreateTreeItem through the record's current field. TreeCB flips a
 * node, destroys the rows from that line on and runs the same walk again, with the threshold
 * protecting the rows above. The TreeRecord holds this shared state and is freed with the scrolled
 * window; each TreeLine is freed with its folder button.
 */
#include "Programs/quorlin/motif/info_tree_widgets.h"

#include <Xm/BulletinB.h>
#include <Xm/DrawnB.h>
#include <Xm/Label.h>
#include <Xm/ScrolledW.h>

#include <string>

#include "Programs/quorlin/motif/xztpixmap.h"

namespace {

constexpr int kTop = 10;
constexpr int kLineHeight = 25;
constexpr int kIndent = 40;
constexpr int kLeft = 20;
constexpr int kPictureOffset = 22;
constexpr int kLabelOffset = 45;
constexpr Dimension kButtonSize = 20;
constexpr int kIconSize = 20;
// The scrolled window on the card.
constexpr Position kWindowX = 10;
constexpr Position kWindowY = 10;
constexpr Dimension kWindowWidth = 400;
constexpr Dimension kWindowHeight = 260;

// What a folder button's callback needs of its line. Freed with the button.
struct TreeLine {
  TreeRecord *tree;
  TreeNode *node;
  // Stays correct for the button's whole life, because opening or closing a line above remakes
  // this row with a new record.
  int y;
};

void freeLine(Widget, XtPointer line, XtPointer) { delete static_cast<TreeLine *>(line); }
void freeTree(Widget, XtPointer tree, XtPointer) { delete static_cast<TreeRecord *>(tree); }

// A borderless drawn button of 20 by 20 showing picture; bare when the
// picture cannot be read.
Widget pictureButton(Widget board, const char *name, int x, int y, const std::string &picture) {
  const std::string directory = createPixmapPath(kIconSize);
  int height = 0;
  int width = 0;
  const Pixmap pixmap = LoadXpmPixmap(board, directory.c_str(), picture.c_str(), &height, &width);
  Widget button = XtVaCreateManagedWidget(
      name, xmDrawnButtonWidgetClass, board, XmNx, x, XmNy, y, XmNwidth, kButtonSize, XmNheight,
      kButtonSize, XmNborderWidth, 0, XmNhighlightThickness, 0, XmNshadowThickness, 0,
      XmNrecomputeSize, False, XmNlabelType, XmPIXMAP, nullptr);
  if (pixmap) XtVaSetValues(button, XmNlabelPixmap, pixmap, nullptr);
  return button;
}

void destroyRow(const TreeRow &row) {
  for (int i = 0; i < row.count; ++i) XtDestroyWidget(row.widgets[i]);
}

}  // namespace

Widget CreateListTree(Widget parent, std::unique_ptr<TreeNode> root) {
  return xmCreateTreeWidget(parent, std::move(root));
}

Widget xmCreateTreeWidget(Widget parent, std::unique_ptr<TreeNode> root) {
  auto *tree = new TreeRecord;
  tree->root = std::move(root);
  CreateTreeWidget(parent, tree, 1);
  // Added after CreateTreeWidget because that call sets top. From here on the window owns the
  // record, and through it the nodes.
  XtAddCallback(tree->top, XmNdestroyCallback, freeTree, tree);
  return tree->top;
}

void CreateTreeWidget(Widget parent, TreeRecord *tree, int create) {
  // Each pass starts from the top again, since the walk also recounts the lines whose widgets are
  // kept.
  tree->ypos = kTop;
  Widget board = parent;
  if (create) {
    tree->top = XtVaCreateManagedWidget("sw", xmScrolledWindowWidgetClass, parent, XmNwidth,
                                        kWindowWidth, XmNheight, kWindowHeight, XmNx, kWindowX,
                                        XmNy, kWindowY, XmNscrollingPolicy, XmAUTOMATIC, nullptr);
    board = XtVaCreateManagedWidget("sw", xmBulletinBoardWidgetClass, tree->top, nullptr);
    XtVaSetValues(tree->top, XmNworkWindow, board, nullptr);
  }
  if (tree->root) InitTree(board, tree->root.get(), tree, 0);
}

void InitTree(Widget board, TreeNode *node, TreeRecord *tree, int depth) {
  // A folded node hides all its descendants but leaves their own flags alone, so reopening it
  // brings back the folders that were open inside.
  if (!node->expanded) return;
  for (const std::unique_ptr<TreeNode> &child : node->children) {
    tree->current = child.get();
    // At depth 1 the folder button stands at x 60, the picture at 82 and the label at 105;
    // successive lines lie at y 10, 35, 60 and so on.
    tree->ypos =
        CreateTreeItem(board, depth * kIndent + kLeft, tree->ypos, child->text.c_str(), tree);
    InitTree(board, child.get(), tree, depth + 1);
  }
}

int CreateTreeItem(Widget board, int x, int y, const char *text, TreeRecord *tree) {
  // A line above the threshold keeps the widgets it has, and its place.
  if (y < tree->threshold) return y + kLineHeight;
  TreeNode *node = tree->current;
  TreeRow row{};
  row.y = y;
  if (node->count() > 0) {
    const bool open = node->expanded;
    Widget folder = pictureButton(board, open ? "O" : "C", x, y, open ? "folder_open" : "folder");
    auto *line = new TreeLine{tree, node, y};
    XtAddCallback(folder, XmNactivateCallback, TreeCB, line);
    XtAddCallback(folder, XmNdestroyCallback, freeLine, line);
    row.widgets[row.count++] = folder;
  }
  // A line without children starts its row here, so its count is 2 and destroyRow never touches
  // the unused third place.
  row.widgets[row.count++] = pictureButton(board, "C", x + kPictureOffset, y, node->picture);
  row.widgets[row.count++] = XtVaCreateManagedWidget(text, xmLabelWidgetClass, board, XmNx,
                                                     x + kLabelOffset, XmNy, y, nullptr);
  // Appending in drawing order keeps the rows sorted by y, which the removal loop in TreeCB relies
  // on.
  tree->rows.push_back(row);
  return y + kLineHeight;
}

void TreeCB(Widget folder, XtPointer data, XtPointer) {
  // Outside event dispatch the button and its record go at once when its
  // row is destroyed: everything needed is taken first.
  const TreeLine line = *static_cast<TreeLine *>(data);
  Widget board = XtParent(folder);
  line.node->expanded = 1 - line.node->expanded;
  TreeRecord *tree = line.tree;
  // The clicked line is remade too, because its folder picture changes. With lines at 10, 35 and
  // 60, a click at 35 destroys the rows at 60 and 35 and keeps the one at 10.
  tree->threshold = line.y;
  // Rows are made in increasing y, so those at and below the line are last.
  while (!tree->rows.empty() && tree->rows.back().y >= tree->threshold) {
    // A copy, because pop_back would leave a reference dangling before the widgets are destroyed.
    const TreeRow row = tree->rows.back();
    tree->rows.pop_back();
    destroyRow(row);
  }
  CreateTreeWidget(board, tree, 0);
}
