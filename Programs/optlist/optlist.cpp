// optlist: the job and banner options of a queue's printer description, or
// of a description named directly, listed for a person on standard output.
//
//   optlist -P queue | -f description [-j] [-b] [-l] [-w width]
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Programs/filter_common/option_lister.h"
#include "common_libraries/NLS/nls.h"

namespace {

enum : int {
  MSG_BANNER_OPTIONS = 158,
  MSG_DEFAULT = 162,
  MSG_STRING_ENTRY = 163,
  MSG_JOB_OPTIONS = 166,
  MSG_NUMBER_ENTRY = 167,
  MSG_NO_BANNER_OPTIONS = 168,
  MSG_NO_JOB_OPTIONS = 169,
  MSG_GL_OPTIONS = 289,
  MSG_PCL_OPTIONS = 366,
  MSG_PPDS_OPTIONS = 367,
  MSG_PS_OPTIONS = 368,
};

const char *const kProgram = "optlist";
const char *const kSectionRule = "--------------------------\n";

// A composed message as a string.
std::string message(int n, ...) {
  va_list args;
  va_start(args, n);
  std::unique_ptr<char, decltype(&FRee)> text(theNLSText(n, args), &FRee);
  va_end(args);
  return text ? text.get() : "";
}

void print_header(FILE *out, const std::string &title) {
  const char *rule = "-----------------------------------------------------------\n";
  fputs(rule, out);
  fprintf(out, ">>>>>>>>>>          %s          <<<<<<<<<<\n", title.c_str());
  fputs(rule, out);
}

// Only the blocks of the four data streams are listed, each under its title.
bool data_stream_heading(FILE *out, const std::string &name) {
  const struct {
    const char *name;
    int title;
  } streams[] = {{"ps", MSG_PS_OPTIONS},
                 {"pcl", MSG_PCL_OPTIONS},
                 {"ppds", MSG_PPDS_OPTIONS},
                 {"gl", MSG_GL_OPTIONS}};
  for (const auto &stream : streams) {
    if (name != stream.name) continue;
    print_header(out, message(stream.title));
    return true;
  }
  return false;
}

void string_entry(FILE *out, const char *default_text, int max_length) {
  fputs(message(MSG_STRING_ENTRY, default_text, max_length).c_str(), out);
}

void number_entry(FILE *out, int minimum, int maximum, int default_value) {
  fputs(message(MSG_NUMBER_ENTRY, minimum, maximum, default_value).c_str(), out);
}

ListingStyle optlist_style() {
  ListingStyle style;
  style.prints_description_line = true;
  style.data_stream_heading = data_stream_heading;
  style.job_heading = std::string("\n") + kSectionRule + message(MSG_JOB_OPTIONS) + kSectionRule;
  style.no_job_options = message(MSG_NO_JOB_OPTIONS);
  style.banner_heading = kSectionRule + message(MSG_BANNER_OPTIONS) + kSectionRule;
  style.no_banner_options = message(MSG_NO_BANNER_OPTIONS);
  style.entry_end = "\n\n";
  style.after_tag_field = " ";
  style.default_marker = message(MSG_DEFAULT);
  style.value_separator = ", ";
  style.line_break = "\n" + std::string(26, ' ');
  style.string_entry = string_entry;
  style.number_entry = number_entry;
  style.end_of_output = "";
  return style;
}

}  // namespace

int main(int argc, char **argv) {
  openNLSMessageCatalogue(1);
  ListingStyle style = optlist_style();
  return run_option_lister(kProgram, argc, argv, style, stdout);
}
