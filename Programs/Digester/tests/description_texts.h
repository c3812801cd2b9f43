// Small text descriptions for the compiler's tests, put together from
// blocks: every block writes one keyword and its value per line.
#pragma once

#include <string>

namespace texts {

// Nothing is escaped, so s must not hold a quote itself.
inline std::string q(const std::string &s) { return "\"" + s + "\""; }

// The block is twelve lines long. ChecksTheDataStreamListAgainstTheDescriptionBlocks expects a
// fixed line number after two such blocks, so a line added here shifts that number.
inline std::string pdd_block(const std::string &name, const std::string &init = "none",
                             const std::string &banner = "none") {
  return "pdd_block " + q(name) + " {\n" + "init_sequence " + q(init) + "\n" +
         "banner_init_sequence " + q(banner) + "\n" +
         "init_modes \"${27}E\"\n"
         "end_string \"${27}%-12345X\"\n"
         "special_string1 \"none\"\n"
         "special_string2 \"s2\"\n"
         "special_string3 \"s3\"\n"
         "special_char1 1\n"
         "special_char2 2\n"
         "special_char3 3\n"
         "}\n";
}

inline std::string ddd_block(const std::string &name, const std::string &transport) {
  return "ddd_block " + q(name) + " {\ntransport " + q(transport) + "\n}\n";
}

// Three lines, then extra just as given; extra holds optional item lines such as p_code or
// next_ptr and must end in its own newline.
inline std::string item(const std::string &label, const std::string &value,
                        const std::string &extra = "") {
  return "title " + q(label) + "\ndesc " + q(label + " item") + "\nvalue " + q(value) + "\n" +
         extra;
}

// The items go in unchanged, so a default_item line can stand between them. The block takes no
// next_ptr, since the grammar refuses one here; in a list the next_ptr belongs to the items.
inline std::string list_block(const std::string &name, const std::string &items) {
  return "list " + q(name) + " {\ntitle " + q(name + " title") + "\nprompt \"Choose\"\n" +
         "help \"List_Help\"\noption_type list {\n" + items + "}\n}\n";
}

inline std::string string_block(const std::string &name, const std::string &next = "",
                                const std::string &body = "") {
  // A given body replaces the whole default body, so a test that changes one line has to write out
  // the others too.
  std::string b = body.empty() ? "valid_type 1 2\n"
                                 "default_string \"ab\"\n"
                                 "exclude_chars_set \"#\"\n"
                                 "include_chars_set \"_\"\n"
                                 "max_length 8\n"
                                 "validation_function \"none\"\n"
                               : body;
  // The conditional needs its parentheses, because + binds tighter than ?:. An empty next leaves
  // the line out, and the compiled field then reads "none".
  return "string " + q(name) + " {\ntitle " + q(name + " title") + "\nprompt \"Type\"\n" +
         "help \"String_Help\"\n" + (next.empty() ? "" : "next_ptr " + q(next) + "\n") +
         "option_type string {\n" + b + "}\n}\n";
}

inline std::string number_block(const std::string &name, const std::string &next = "",
                                const std::string &body = "") {
  // The default printer code refers to the block's own name: ps_copies gives "@PJL SET COPIES =
  // $${ps_copies}${10}". The default value 1 lies within the range 1 to 99, as the compiler
  // requires.
  std::string b = body.empty() ? "default_value 1\n"
                                 "decimal 0\n"
                                 "min 1\n"
                                 "max 99\n"
                                 "number_type 0\n"
                                 "validation_function \"none\"\n"
                                 "p_code \"@PJL SET COPIES = $${" +
                                     name + "}${10}\"\n"
                               : body;
  return "number " + q(name) + " {\ntitle " + q(name + " title") + "\nprompt \"Count\"\n" +
         "help \"Number_Help\"\n" + (next.empty() ? "" : "next_ptr " + q(next) + "\n") +
         "option_type number {\n" + b + "}\n}\n";
}

// Entries stand directly in the block, without an option_type body, and must end in a newline
// before the closing brace.
inline std::string menu_block(const std::string &name, const std::string &entries,
                              const std::string &next = "") {
  return "menus " + q(name) + " {\ntitle " + q(name + " title") + "\nprompt \"Pick\"\n" +
         "help \"Menu_Help\"\n" + (next.empty() ? "" : "next_ptr " + q(next) + "\n") + entries +
         "}\n";
}

// A printer description of one block and the given option groups.
inline std::string pdd(const std::string &groups) {
  // The text after "# DESCRIPTION: " is what the compiler puts in the description list, so outputs
  // made from this text are listed as "Test printer".
  return "# DESCRIPTION: Test printer\npdd_file\n" + pdd_block("ps") + groups;
}

}  // namespace texts
