// The walk over a compiled printer description that lists its job and
// banner options, in a listing style.
#pragma once

#include <cstdio>
#include <string>

#include "Programs/filter_common/listing_style.h"
#include "datamodel/nodes.h"

class OptionWalk {
 public:
  OptionWalk(const ListingStyle &style, FILE *out) : style_(style), out_(out) {}

  // Every description block of the top menu, in file order.
  void print_tag_value(const NodePtr &top, const ListingSettings &settings);
  // Every option of the top menu named name, then the end of the entry.
  void print_this_node(const char *name, const NodePtr &top, bool long_format, int width);
  void print_list_tag_value(const ListNode &list, bool long_format, int width);
  // One value of a list, after a line break when it does not fit in the
  // available width; returns the running width after it.
  int print_list_struct_tag_value(const ListStruct &item, int running, bool last, bool is_default,
                                  bool long_format, int available);
  void print_string_tag_value(const StringNode &node);
  void print_number_tag_value(const NumberNode &node);

 private:
  void print_tag_field(const char *tag);
  void print_block(const char *name, const PddNode &block, const NodePtr &top,
                   const ListingSettings &settings);
  // The heading of a block's job or banner section, or the text that it has
  // none; true when it has options.
  bool print_section_heading(const char *sequence, const std::string &none,
                             const std::string &heading);
  void print_sequence(const char *sequence, const NodePtr &top, const ListingSettings &settings);

  const ListingStyle &style_;
  FILE *out_;
};
