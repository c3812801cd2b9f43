/*
 * Prints the options of each description block in a top menu whose heading the style accepts. A
 * block holds only the names of its options, in comma-separated sequences, so each name is looked
 * up again in the same top menu and printed by the kind of node found. Column counting and
 * wrapping are done here, while headings, separators and the entries for strings and numbers come
 * from the style. All output goes to one stream, so the order of calls is the order of the
 * listing.
 */
#include "Programs/filter_common/option_walk.h"

#include <cstring>
#include <string>

namespace {

// The values of a list start in this column, one past the name's field.
constexpr int kTagColumns = 26;
// Towards wrapping a value counts its length and two columns for its
// separator; the default value ten more for its marker.
constexpr int kItemExtra = 2;
constexpr int kDefaultItemExtra = 12;

const char *text_or_empty(const char *text) { return text ? text : ""; }

}  // namespace

void OptionWalk::print_tag_value(const NodePtr &top, const ListingSettings &settings) {
  const MenuNode *menu = static_cast<const MenuNode *>(top.record);
  for (int i = 0; i < menu->count; i++) {
    const NodePtr &child = menu->children[i];
    if (child.type != NODE_PDD || !child.record) continue;
    const char *name = text_or_empty(child.name);
    // The style gets the stream for its heading; false from it leaves out the whole block.
    if (!style_.data_stream_heading(out_, name)) continue;
    print_block(name, *static_cast<const PddNode *>(child.record), top, settings);
  }
}

void OptionWalk::print_block(const char *name, const PddNode &block, const NodePtr &top,
                             const ListingSettings &settings) {
  if (settings.job &&
      print_section_heading(block.init_sequence, style_.no_job_options, style_.job_heading))
    print_sequence(block.init_sequence, top, settings);
  if (settings.banner && print_section_heading(block.banner_init_sequence, style_.no_banner_options,
                                               style_.banner_heading)) {
    // These three are found through the block's name: block "ps" looks for "ps_banner_page" and so
    // on, ahead of the options in its own sequence.
    for (const char *option : {"banner_page", "banner_file", "execute_banner"}) {
      std::string tag = std::string(name) + "_" + option;
      print_this_node(tag.c_str(), top, settings.long_format, settings.width);
    }
    print_sequence(block.banner_init_sequence, top, settings);
  }
}

// A sequence of "none" names no options.
bool OptionWalk::print_section_heading(const char *sequence, const std::string &none,
                                       const std::string &heading) {
  // A null or empty sequence is not "none": it gets the heading, and print_sequence then adds
  // nothing.
  bool listed = strcmp(text_or_empty(sequence), "none") != 0;
  fputs((listed ? heading : none).c_str(), out_);
  return listed;
}

// The options a sequence names, separated by commas; an empty item names none.
void OptionWalk::print_sequence(const char *sequence, const NodePtr &top,
                                const ListingSettings &settings) {
  std::string names = text_or_empty(sequence);
  size_t at = 0;
  // For "a,b" at runs 0, 2 and then 4, past the size of 3, which ends the loop; "a," gives a last,
  // empty name at 2.
  while (at <= names.size()) {
    size_t end = names.find(',', at);
    if (end == std::string::npos) end = names.size();
    std::string name = names.substr(at, end - at);
    if (!name.empty()) print_this_node(name.c_str(), top, settings.long_format, settings.width);
    at = end + 1;
  }
}

void OptionWalk::print_this_node(const char *name, const NodePtr &top, bool long_format,
                                 int width) {
  const MenuNode *menu = static_cast<const MenuNode *>(top.record);
  // The search goes on after a match, so nodes that share a name are all printed, under a single
  // end of entry. That end is written even when no node matches.
  for (int i = 0; i < menu->count; i++) {
    const NodePtr &child = menu->children[i];
    if (!child.record || strcmp(text_or_empty(child.name), name) != 0) continue;
    switch (child.type) {
      case NODE_LIST:
        print_list_tag_value(*static_cast<const ListNode *>(child.record), long_format, width);
        break;
      case NODE_STRING:
        print_string_tag_value(*static_cast<const StringNode *>(child.record));
        break;
      case NODE_NUMBER:
        print_number_tag_value(*static_cast<const NumberNode *>(child.record));
        break;
      default:
        break;
    }
  }
  fputs(style_.entry_end.c_str(), out_);
}

// The option's name is its tag after the data stream and the underscore; a
// tag without one is shown whole.
void OptionWalk::print_tag_field(const char *tag) {
  // Cut at the first underscore only: "ps_banner_page" shows as "banner_page".
  const char *underscore = strchr(text_or_empty(tag), '_');
  fprintf(out_, "%-25s%s", underscore ? underscore + 1 : text_or_empty(tag),
          style_.after_tag_field.c_str());
}

void OptionWalk::print_list_tag_value(const ListNode &list, bool long_format, int width) {
  print_tag_field(list.tag);
  // A width of 80 leaves 54 columns for the values.
  int available = width - kTagColumns;
  int running = 0;
  for (int i = 0; i < list.count; i++)
    running = print_list_struct_tag_value(list.items[i], running, i == list.count - 1,
                                          i == list.defaultItem, long_format, available);
}

int OptionWalk::print_list_struct_tag_value(const ListStruct &item, int running, bool last,
                                            bool is_default, bool long_format, int available) {
  const char *value = text_or_empty(item.value);
  int item_width = static_cast<int>(strlen(value)) + (is_default ? kDefaultItemExtra : kItemExtra);
  // With 54 columns available and 50 used, "auto" counts 4 + 2 = 6 and goes to a new line, as 56
  // is not below 54; an exact fit wraps too. The long format breaks before every value, the first
  // included.
  if (running + item_width >= available || long_format) {
    fputs(style_.line_break.c_str(), out_);
    running = item_width;
  } else {
    running += item_width;
  }
  fputs(value, out_);
  if (is_default) fputs(style_.default_marker.c_str(), out_);
  // In the long format the line breaks separate the values.
  if (!last && !long_format) fputs(style_.value_separator.c_str(), out_);
  return running;
}

void OptionWalk::print_string_tag_value(const StringNode &node) {
  print_tag_field(node.tag);
  // A default of one blank stands for none.
  const char *default_text = text_or_empty(node.defaultValue);
  style_.string_entry(out_, strcmp(default_text, " ") == 0 ? "" : default_text, node.maxLength);
}

void OptionWalk::print_number_tag_value(const NumberNode &node) {
  print_tag_field(node.tag);
  style_.number_entry(out_, node.minimum, node.maximum, node.defaultValue);
}
