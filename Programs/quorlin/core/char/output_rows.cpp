// The item rows of menus, lists, fields and statics.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/output_internal.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_internal.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/nodes.h"

namespace {

constexpr int kValueMargin = 10;      // kept free right of every value
constexpr int kWideLabelMargin = 20;  // a label column wider than the screen
constexpr int kLabelCut = 22;         // a label longer than its row
constexpr int kNumberColumn = 5;      // "%3d) "

int len(const char *text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// A null text or a negative room gives an empty string.
std::string prefix(const char *text, int room) {
  return std::string(text ? text : "").substr(0, static_cast<std::size_t>(std::max(room, 0)));
}

}  // namespace

namespace output {

// The reference parameter puts the returned text back into the node's own field; a copy of the
// pointer made before the call must not be used afterwards.
void translate(char *&text) {
  if (text) text = NLSTranslate(text, 1);
}

std::string padded(const char *text, int width, bool cut) {
  std::string out = text ? text : "";
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  if (out.size() < w) out.append(w - out.size(), ' ');
  if (cut && out.size() > w) out.resize(w);
  return out;
}

std::string tailFitted(const char *value, int room) {
  const std::string text = value ? value : "";
  room = std::max(room, 0);
  if (static_cast<int>(text.size()) <= room) return text;
  // The marker itself is shortened when room is under 2. "abcdefgh" in a room of 5 gives "< fgh":
  // two characters of marker, three of tail.
  const std::string marker = std::string("< ").substr(0, static_cast<std::size_t>(room));
  const auto tail = static_cast<std::size_t>(room) - marker.size();
  return marker + text.substr(text.size() - tail);
}

}  // namespace output

void printLineItem(int n, const char *left, const char *right) {
  char number[16];
  if (n != 0)
    std::snprintf(number, sizeof number, "%3d) ", n);
  else
    std::snprintf(number, sizeof number, "%*s", kNumberColumn, "");
  std::string row =
      ti::neutralised(std::string(number) + (left ? left : "") + "  " + (right ? right : ""));
  // Texts wider than the form's widths are cut here as a last resort.
  row.resize(std::min(row.size(), static_cast<std::size_t>(std::max(getNumOfCols(), 0))));
  stringPutp(row.c_str(), 1);
  newLine();
}

void printMenuLine(int n, MenuNode *menu) {
  output::translate(menu->title);
  printLineItem(n, menu->title, " ");
}

void printFunctionLine(int n, FunctionNode *function) {
  output::translate(function->label);
  printLineItem(n, function->label, " ");
}

void printListLine(int n, ListNode *list, int titleWidth) {
  output::translate(list->label);
  char *choice = nullptr;
  // An index outside the items leaves choice null, which prints as an empty value. The pointer is
  // read after the translation, since that may replace the label.
  if (list->current >= 0 && list->current < list->count) {
    output::translate(list->items[list->current].label);
    choice = list->items[list->current].label;
  }
  printListItem(n, list->label, choice, titleWidth);
}

void printListItem(int n, const char *label, const char *value, int width) {
  const int w = getNumOfCols();
  const int column = width > w ? w - kWideLabelMargin : width;
  std::string left;
  int room = 0;
  if (len(label) <= w - kValueMargin) {
    left = output::padded(label, column, false);
    // A full row comes to w - 1 when the label fits its column: with w 80 and column 30 that is 5
    // + 30 + 2 + 42 = 79. A label longer than the column but not over w - 10 can make the row too
    // long, and printLineItem then cuts it.
    room = w - (column - 2) - kValueMargin;
  } else {
    left = prefix(label, w - kLabelCut) + " >";
    // The room is 12 whatever the screen width. At w 80 the row is 5 for the number, 58 of label,
    // 2 of marker, 2 of gap and 12 of value, 79 in total.
    room = w - (w - kLabelCut) - kValueMargin;
  }
  printLineItem(n, left.c_str(), prefix(value, room).c_str());
}

void printStringLine(int n, StringNode *node, int width) {
  output::translate(node->title);
  const std::string left = output::padded(node->title, width, false);
  // With w 80 and width 30 the value gets 40 characters; when the width takes up the screen the
  // room goes negative and the value is left out.
  const int room = getNumOfCols() - width - kValueMargin;
  printLineItem(n, left.c_str(), output::tailFitted(node->value, room).c_str());
}

void printNumberLine(int n, NumberNode *node, int width) {
  output::translate(node->title);
  const std::string left = output::padded(node->title, width, false);
  const int room = getNumOfCols() - width - kValueMargin;
  printLineItem(n, left.c_str(), prefix(node->valueText, room).c_str());
}

void printStaticLine(StaticNode *node, int width) {
  const int w = getNumOfCols();
  const bool allStatic = charScreenHooks().getAllStatic() != 0;
  const bool hasValue = len(node->value) > 0;
  int column = width;
  // At w 80 a wider column becomes 40 in a mixed form, which leaves the value 80 - 40 - 10 = 30
  // characters.
  if (width > w) column = allStatic ? (hasValue ? w - kValueMargin : w - 1) : w / 2;
  output::translate(node->label);
  const std::string left = output::padded(node->label, column, true);
  // Null and empty differ here: a null value centres the title, an empty one goes on to the plain
  // line or item row below.
  if (!node->value) {
    printALine(left.c_str(), LINE_CENTRED);
    return;
  }
  const std::string right = output::tailFitted(node->value, w - column - kValueMargin);
  if (allStatic) {
    printALine((hasValue ? left + "  " + right : left).c_str(), LINE_PLAIN);
    newLine();
  } else {
    printLineItem(0, left.c_str(), right.c_str());
  }
}
