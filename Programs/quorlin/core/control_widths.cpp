// The column widths that the renderers lay a menu or a choice list out by,
// measured on the texts as they will be shown ("MSG#" references resolved).
#include <algorithm>
#include <string>

#include "Programs/quorlin/core/control.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/nodes.h"

namespace {

// Wider labels are cut on screen.
constexpr int kLabelCut = 25;
// The least label room of a sub-menu or function entry.
constexpr int kEntryLabel = 5;

// The caller's pointer itself is replaced, so the node keeps the resolved text and the widths are
// taken from what will be drawn. A null text stays null.
void translate(char *&text) {
  if (text) text = NLSTranslate(text, 1);
}

// Running maxima over a menu's children. They start at zero, so a menu without measurable children
// yields zero widths and still counts as all static.
struct Widths {
  int title = 0;
  int prompt = 0;
  int label = 0;
  bool onlyStatic = true;

  void measure(const char *titleText, int promptLength, int labelLength) {
    title = std::max(title, lenstr(titleText));
    prompt = std::max(prompt, promptLength);
    label = std::max(label, labelLength);
  }
};

// The prompt of a number field is measured together with its range: "Port" with limits 1 and 9
// becomes "Port (1 - 9)", 12 characters instead of 4.
std::string rangePrompt(const NumberNode *field) {
  return std::string(field->description ? field->description : "") + " (" +
         std::to_string(field->minimum) + " - " + std::to_string(field->maximum) + ")";
}

void measureChild(NodePtr &child, Widths &widths) {
  if (!child.record) return;
  switch (child.type) {
    case NODE_MENU: {
      auto *menu = static_cast<MenuNode *>(child.record);
      translate(menu->title);
      translate(menu->prompt);
      widths.measure(menu->title, lenstr(menu->prompt), kEntryLabel);
      break;
    }
    case NODE_LIST:
    case NODE_EXISTING_LIST: {
      auto *list = static_cast<ListNode *>(child.record);
      translate(list->label);
      translate(list->description);
      // An index outside the items, such as -1 for no choice, must not be used to reach an item;
      // the list then asks for no label room.
      const bool hasItem = list->current >= 0 && list->current < list->count;
      char **itemLabel = hasItem ? &list->items[list->current].label : nullptr;
      if (itemLabel) translate(*itemLabel);
      widths.measure(list->label, lenstr(list->description), itemLabel ? lenstr(*itemLabel) : 0);
      break;
    }
    case NODE_STRING: {
      auto *field = static_cast<StringNode *>(child.record);
      translate(field->title);
      translate(field->description);
      // The label room is the longest text the field accepts, not its present text, so the layout
      // need not change while the user types.
      widths.measure(field->title, lenstr(field->description), field->maxLength);
      break;
    }
    case NODE_NUMBER: {
      auto *field = static_cast<NumberNode *>(child.record);
      translate(field->title);
      translate(field->description);
      const int prompt = static_cast<int>(rangePrompt(field).size());
      widths.measure(field->title, prompt, lenstr(field->valueText));
      break;
    }
    case NODE_STATIC: {
      auto *line = static_cast<StaticNode *>(child.record);
      translate(line->label);
      translate(line->value);
      widths.measure(line->label, 0, lenstr(line->value));
      // Returns instead of breaking, so that a static line leaves onlyStatic as it was; the entry
      // types that break out of the switch clear it.
      return;
    }
    case NODE_FUNCTION: {
      auto *function = static_cast<FunctionNode *>(child.record);
      translate(function->label);
      widths.measure(function->label, lenstr(function->label), kEntryLabel);
      break;
    }
    default:
      return;
  }
  widths.onlyStatic = false;
}

}  // namespace

void findMenuWidths(MenuNode *menu) {
  Widths widths;
  if (menu)
    for (int i = 0; i < menu->count; ++i) measureChild(menu->children[i], widths);
  setTitleWidth(widths.title);
  setPromptWidth(widths.prompt);
  // The cut applies to the final maximum: a string field of 40 characters gives 25, while a widest
  // label of 12 stays 12.
  setLabelWidth(std::min(widths.label, kLabelCut));
  setAllStatic(widths.onlyStatic ? 1 : 0);
}

// Sets the same label width as findMenuWidths, so the later of the two calls decides it. Here the
// width is not cut at kLabelCut.
void findSCListWidth(ListNode *list) {
  int description = 0;
  int label = 0;
  if (list) {
    for (int i = 0; i < list->count; ++i) {
      ListStruct &item = list->items[i];
      translate(item.description);
      translate(item.label);
      description = std::max(description, lenstr(item.description));
      label = std::max(label, lenstr(item.label));
    }
  }
  setDescWidth(description);
  setLabelWidth(label);
}
